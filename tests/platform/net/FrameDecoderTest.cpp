/*
 * Exercises the frame decoder with byte streams built in memory: how it cuts frames, which headers
 * it refuses, and how payload buffers are recycled. DecodeInPieces and DecodeOne play the part of
 * a connection, feeding encoded bytes and taking each frame as soon as the decoder reports one.
 * The later tests watch buffer addresses and the pool's counters, so the moment at which a payload
 * pointer is dropped is part of what they test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/ByteWriter.h"
#include "platform/net/FrameDecoder.h"
#include "platform/net/detail/FramePayloadPool.h"

namespace nettest {
namespace {

using plat::FrameDecoder;
using plat::WireFrame;

struct Decoded {
    std::vector<std::pair<WireFrame::Kind, std::string>> frames;
    bool malformed = false;
};

// Feeds the stream in pieces of the given size.
Decoded DecodeInPieces(const std::string& stream, std::size_t piece) {
    FrameDecoder decoder;
    Decoded result;
    for (std::size_t at = 0; at < stream.size() && !result.malformed; at += piece) {
        const auto* data = reinterpret_cast<const BYTE*>(stream.data() + at);
        std::size_t size = std::min(piece, stream.size() - at);
        while (size > 0) {
            std::size_t used = 0;
            // One call may stop at the end of a frame with bytes left over, so the loop moves on
            // by what was used and feeds the rest again. A piece holding several frames goes round
            // once or more for each.
            const auto status = decoder.Feed(data, size, used);
            data += used;
            size -= used;
            if (status == FrameDecoder::Status::Malformed) {
                result.malformed = true;
                // Leaves only the inner loop; the outer loop's condition then stops the stream, so
                // nothing after a malformed header is fed.
                break;
            }
            if (status == FrameDecoder::Status::Frame) {
                auto frame = decoder.TakeFrame();
                result.frames.emplace_back(frame.kind, std::string(frame.payload->View()));
            }
        }
    }
    return result;
}

// Builds a bare 8-byte header (2 + 1 + 1 + 4) field by field, so that a test can put in values no
// proper frame would have.
std::string Header(WORD magic, BYTE version, BYTE kind, DWORD length) {
    plat::ByteWriter writer;
    writer.U16(magic);
    writer.U8(version);
    writer.U8(kind);
    writer.U32(length);
    return writer.Take();
}

TEST(FrameDecoderTest, CutsAStreamIntoFramesHoweverItIsSplit) {
    const std::string big(100000, 'x');
    std::string stream = WireFrame::Encode(WireFrame::Kind::Answer, "first");
    stream += WireFrame::Encode(WireFrame::Kind::Pong, "");
    stream += WireFrame::Encode(WireFrame::Kind::Answer, big);
    stream += WireFrame::Encode(WireFrame::Kind::Notice, "last");
    // The first frame takes 8 + 5 = 13 bytes, so even pieces of 8 soon stop lining up with the
    // headers. Pieces of 1 and 3 split the headers themselves, 4096 splits the big payload, and
    // the last size delivers all four frames in one piece.
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{8}, std::size_t{4096}, stream.size()}) {
        const Decoded decoded = DecodeInPieces(stream, piece);
        EXPECT_FALSE(decoded.malformed) << piece;
        ASSERT_EQ(decoded.frames.size(), 4u) << piece;
        EXPECT_EQ(decoded.frames[0], std::make_pair(WireFrame::Kind::Answer, std::string("first")));
        EXPECT_EQ(decoded.frames[1], std::make_pair(WireFrame::Kind::Pong, std::string()));
        EXPECT_EQ(decoded.frames[2].second, big);
        EXPECT_EQ(decoded.frames[3], std::make_pair(WireFrame::Kind::Notice, std::string("last")));
    }
}

TEST(FrameDecoderTest, RejectsMalformedHeadersForGood) {
    struct Case {
        const char* name;
        std::string header;
    };
    // Each header has one wrong field. The four bytes "data" match the length 4, so a decoder that
    // let a bad magic, version or kind pass would deliver a frame and fail the check for no
    // frames. The last length also catches 32-bit sums: 0xFFFFFFFF + 8 wraps to 7.
    const Case cases[] = {
        {"magic", Header(0x1234, WireFrame::kVersion, 5, 4)},
        {"version", Header(WireFrame::kMagic, 2, 5, 4)},
        {"kind 0", Header(WireFrame::kMagic, WireFrame::kVersion, 0, 4)},
        {"kind 9", Header(WireFrame::kMagic, WireFrame::kVersion, 9, 4)},
        {"oversize", Header(WireFrame::kMagic, WireFrame::kVersion, 5, WireFrame::kMaxPayload + 1)},
        {"huge", Header(WireFrame::kMagic, WireFrame::kVersion, 5, 0xFFFFFFFFu)},
    };
    for (const Case& c : cases) {
        const Decoded decoded = DecodeInPieces(c.header + "data" + WireFrame::Encode(WireFrame::Kind::Pong, ""), 1);
        EXPECT_TRUE(decoded.malformed) << c.name;
        EXPECT_TRUE(decoded.frames.empty()) << c.name;
    }
}

TEST(FrameDecoderTest, ShowsTheArrivingPayloadAndTakesBytesReadIntoIt) {
    FrameDecoder decoder;
    const std::string frame = WireFrame::Encode(WireFrame::Kind::Answer, "0123456789");
    std::size_t used = 0;
    // 12 bytes are the 8-byte header and the first 4 of 10 payload bytes, which leaves 6 to come.
    ASSERT_EQ(decoder.Feed(reinterpret_cast<const BYTE*>(frame.data()), 12, used), FrameDecoder::Status::NeedMore);
    ASSERT_TRUE(decoder.Pending());
    EXPECT_EQ(decoder.PendingKind(), WireFrame::Kind::Answer);
    EXPECT_EQ(decoder.Pending()->Received(), 4u);
    EXPECT_EQ(decoder.Pending()->Size(), 10u);
    // Stands in for a socket read straight into the payload. The bytes count only once
    // CommitDirect is told how many were written.
    std::memcpy(decoder.Pending()->WriteArea(), "456789", 6);
    EXPECT_EQ(decoder.CommitDirect(6), FrameDecoder::Status::Frame);
    EXPECT_EQ(decoder.TakeFrame().payload->View(), "0123456789");
    EXPECT_FALSE(decoder.Pending());
    // With no payload pending there is nothing to commit to, and the decoder answers Malformed.
    EXPECT_EQ(decoder.CommitDirect(1), FrameDecoder::Status::Malformed);
}

// One whole frame of size bytes of fill through the decoder.
std::shared_ptr<plat::detail::FramePayload> DecodeOne(FrameDecoder& decoder, std::size_t size, char fill) {
    const std::string frame = WireFrame::Encode(WireFrame::Kind::Answer, std::string(size, fill));
    std::size_t used = 0;
    EXPECT_EQ(decoder.Feed(reinterpret_cast<const BYTE*>(frame.data()), frame.size(), used),
              FrameDecoder::Status::Frame);
    return decoder.TakeFrame().payload;
}

TEST(FrameDecoderTest, LargePayloadsReuseTheBuffersOfPayloadsLetGo) {
    using plat::detail::FramePayloadPool;
    auto pool = std::make_shared<FramePayloadPool>();
    FrameDecoder decoder(pool);
    constexpr std::size_t kLarge = 1u << 20;

    auto first = DecodeOne(decoder, kLarge, 'a');
    const BYTE* firstBuffer = first->Data();
    auto held = DecodeOne(decoder, kLarge, 'b');
    // The first payload is still held, so its buffer must not be handed out again.
    EXPECT_NE(held->Data(), firstBuffer);
    first.reset();
    EXPECT_EQ(pool->KeptBuffers(), 1u);

    // Too small to take the kept buffer, or too small to be pooled at all.
    auto quarter = DecodeOne(decoder, kLarge / 4, 'c');
    auto small = DecodeOne(decoder, 100, 'd');
    EXPECT_NE(quarter->Data(), firstBuffer);
    // The count stays at 1 after this: a 100-byte payload's buffer is not kept.
    small.reset();
    EXPECT_EQ(pool->KeptBuffers(), 1u);

    auto second = DecodeOne(decoder, kLarge - 10, 'e');
    EXPECT_EQ(second->Data(), firstBuffer);
    EXPECT_EQ(second->View(), std::string(kLarge - 10, 'e'));
    // The reused buffer held 'a' at this position, so the zero after the shorter payload must have
    // been written anew.
    EXPECT_EQ(second->Data()[second->Size()], 0);
    EXPECT_EQ(held->View(), std::string(kLarge, 'b'));

    // Payloads outliving their pool free their buffers themselves.
    decoder = FrameDecoder();
    // The decoder was built on this pool, so it is replaced before the test lets go of its own
    // pointer.
    pool.reset();
    EXPECT_EQ(quarter->View(), std::string(kLarge / 4, 'c'));
}

TEST(FrameDecoderTest, APoolKeepsALimitedNumberOfBuffers) {
    using plat::detail::FramePayloadPool;
    auto pool = std::make_shared<FramePayloadPool>();
    FrameDecoder decoder(pool);
    std::vector<std::shared_ptr<plat::detail::FramePayload>> payloads;
    for (std::size_t i = 0; i < FramePayloadPool::kMaxBuffers + 2; ++i) {
        // All payloads are held at once, so each needs its own buffer. Clearing them offers two
        // more than the pool may keep.
        payloads.push_back(DecodeOne(decoder, FramePayloadPool::kPooledMin, 'x'));
    }
    payloads.clear();
    EXPECT_EQ(pool->KeptBuffers(), FramePayloadPool::kMaxBuffers);
}

// 40 connections that each took four large answers keep no more together
// than the process's share, and one that closed keeps nothing.
TEST(FrameDecoderTest, AllPoolsKeepABoundedShareAndAClosedOneKeepsNothing) {
    using plat::detail::FramePayloadPool;
    constexpr std::size_t kSize = 256u << 10;
    std::vector<std::shared_ptr<FramePayloadPool>> pools;
    for (int i = 0; i < 40; ++i) {
        FrameDecoder decoder(pools.emplace_back(std::make_shared<FramePayloadPool>()));
        std::vector<std::shared_ptr<plat::detail::FramePayload>> payloads;
        // The payloads live together until the end of the round, then go before the decoder does,
        // as they were declared after it. Their pool lives on in the vector to receive the
        // buffers.
        for (std::size_t k = 0; k < FramePayloadPool::kMaxBuffers; ++k) payloads.push_back(DecodeOne(decoder, kSize, 'x'));
    }
    std::size_t kept = 0;
    // Each buffer has one byte more than its payload, for the closing zero: 262144 + 1.
    for (const auto& pool : pools) kept += pool->KeptBuffers() * (kSize + 1);
    EXPECT_GT(kept, 0u);
    EXPECT_LE(kept, FramePayloadPool::kMaxProcessBytes);
    // The counter covers the whole process, so this also needs pools of earlier tests to have
    // given up their share.
    EXPECT_EQ(FramePayloadPool::ProcessKeptBytes(), kept);

    for (const auto& pool : pools) pool->Close();
    EXPECT_EQ(FramePayloadPool::ProcessKeptBytes(), 0u);
    FrameDecoder decoder(pools.front());
    EXPECT_EQ(DecodeOne(decoder, kSize, 'y')->View(), std::string(kSize, 'y'));
    // The payload above was a temporary and is gone by now; a closed pool still serves decoding
    // but does not take the buffer back.
    EXPECT_EQ(pools.front()->KeptBuffers(), 0u);
}

}  // namespace
}  // namespace nettest
