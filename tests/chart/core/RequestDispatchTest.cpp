/*
 * Tests how request packets are grouped by server kind, delayed, and packed into batch packets.
 * The tests build packets with Request, pass them to SendRequestPackets in a RequestList or
 * straight to PackAndSendRequests, move the test clock, and read back what the recording offline
 * provider was handed. Sent parses those hand-offs with ReadBatch, and Bodies reduces them to the
 * quote requests' payloads. The waiting requests and the two switches are global state, so
 * TearDown puts them back between tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chart/core/RequestDispatchApi.h"
#include "comm/CStockInfo.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"
#include "comm/TimedRequestEntry.h"
#include "frame/CodeListRequests.h"
#include "frame/CommRequestApi.h"
#include "platform/base/ByteReader.h"
#include "platform/sys/Clock.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "tests/frame/RecordingOfflineTarget.h"
#include "tests/shell/TickerFixture.h"
#include "tests/support/ui/UiTest.h"

namespace charttest {
namespace {

using shelltest::TickerCode;

// A request of the kind (route byte kind << 2 | operator) with the body.
std::string Request(int kind, int op, BYTE sequence, std::string_view body) {
    RequestHeader header;
    header.type = kPacketQuotes;
    header.requestIndex = sequence;
    // Kind 5 with operator 0 gives 0x14, kind 1 with operator 1 gives 0x05; KindOf shifts the
    // operator bits out again.
    header.route = static_cast<BYTE>(kind << 2 | op);
    PacketWriter packet(header);
    packet.Bytes(body);
    return packet.Take();
}

// A batch packet read back, its total length checked.
struct Batch {
    BYTE sequence = 0;
    BYTE route = 0;
    // Entry lengths from the packet's table, in the order of entries; 0 marks an entry without
    // packet.
    std::vector<WORD> slots;
    std::vector<std::string> entries;
};

// The first 16 bytes are type (2), sequence (1), route (1) and 12 that are skipped; the entry
// count follows, then one length word for each entry.
Batch ReadBatch(const std::string& packet) {
    plat::ByteReader in(packet);
    Batch batch;
    EXPECT_EQ(in.U16(), kPacketBatch);
    batch.sequence = in.U8();
    batch.route = in.U8();
    in.Skip(12);
    const WORD count = in.U16();
    // The expected size grows with each length read: two entries of 0 and 21 bytes give the table
    // offset + 4 + 21.
    std::size_t total = kBatchLengthsAt + 2u * count;
    for (WORD i = 0; i < count; ++i) {
        batch.slots.push_back(in.U16());
        total += batch.slots.back();
    }
    // The entries lie back to back behind the length table, so each offset is the sum of the
    // lengths before it.
    std::size_t at = kBatchLengthsAt + 2u * count;
    for (const WORD slot : batch.slots) {
        batch.entries.push_back(packet.substr(at, slot));
        at += slot;
    }
    // Bytes left over at the end fail here too, so a caller that expects trailing bytes must cut
    // them off first.
    EXPECT_EQ(packet.size(), total);
    return batch;
}

// The packet must hold at least offset + 2 bytes. The copy avoids a misaligned read and takes the
// bytes in the machine's own order.
WORD U16At(const std::string& packet, std::size_t offset) {
    WORD value = 0;
    std::memcpy(&value, packet.data() + offset, sizeof value);
    return value;
}
WORD TypeOf(const std::string& packet) { return U16At(packet, 0); }
// The cast comes before the shift because a signed char such as 0xFE would otherwise give -1
// instead of 63.
int KindOf(const std::string& packet) { return static_cast<BYTE>(packet[3]) >> 2; }
// The codes of a code-list request.
std::vector<StockCode> CodesOf(const std::string& list) {
    // The code count stands at byte 16 and the codes, 8 bytes each, start at byte 20. An empty
    // list skips the copy, since data() of an empty vector may be null.
    std::vector<StockCode> codes(U16At(list, 16));
    if (!codes.empty()) std::memcpy(codes.data(), list.data() + 20, 8 * codes.size());
    return codes;
}

// The dispatcher with no channel connected: every batch reaches the
// recording offline provider.
class RequestDispatchTest : public testsupport::UiTest {
protected:
    // Waiting requests go first, so that a delayed send of one test cannot fire in the next; then
    // the switches that tests change get their usual values back.
    void TearDown() override {
        DiscardPendingRequests();
        PacketTimingSwitch() = 0;
        SetMultiServerSwitch(1);
        UiTest::TearDown();
    }
    // Parses the whole recording anew at each call, so the count is cumulative until a test clears
    // offline_.handed.
    std::vector<Batch> Sent() const {
        std::vector<Batch> batches;
        for (const frametest::OfflineHandOff& handed : offline_.handed) batches.push_back(ReadBatch(handed.packet));
        return batches;
    }
    // The bodies of the quote requests sent, in order.
    std::vector<std::string> Bodies() const {
        std::vector<std::string> bodies;
        for (const Batch& batch : Sent()) {
            for (const std::string& entry : batch.entries) {
                // The empty check must come first, as TypeOf reads two bytes. Code lists have
                // other types and drop out; substr(20) cuts off the request header.
                if (!entry.empty() && TypeOf(entry) == kPacketQuotes) bodies.push_back(entry.substr(20));
            }
        }
        return bodies;
    }

    frametest::RecordingOfflineTarget offline_;
};

// Follows one mixed list through the delayed path: what happens to the caller's slots, what leaves
// at once, and what the two batches hold once the delay is over.
TEST_F(RequestDispatchTest, PacketsLeaveGroupedByKindAfter150msWithTheirCodeLists) {
    CStockInfo share;
    share.code = TickerCode(0x1101, "600000");
    CStockInfo hongKong;
    hongKong.code = TickerCode(0x2101, "00005");
    RequestList list;
    // Wider than the header's one-byte index on purpose: the code lists below carry only the low
    // byte, 5.
    list.requestIndex = 0x105;
    // A packet too long for a batch entry stays the caller's; one too
    // short to have a server kind is deleted.
    const std::string tooShort = "\x01\x02";
    const std::string tooLong = Request(1, 0, 5, std::string(0x8000, 'x'));
    list.packets = {Request(1, 1, 5, "one"), Request(5, 0, 5, "five"), "", tooShort, Request(1, 0, 5, "two"), tooLong};
    // The first share is listed twice, yet the code lists sent later name it once.
    list.codes = {&share, &hongKong, &share};
    EXPECT_EQ(SendRequestPackets(list), 1);
    EXPECT_EQ(list.packets, (std::vector<std::string>{"", "", "", "", "", tooLong})) << "the slots are kept";

    // At once only a batch of empty code lists to kind 1.
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].sequence, 0);
    EXPECT_EQ(sent[0].route, 0);
    ASSERT_EQ(sent[0].entries.size(), 2u);
    // The length 4 is needed because the literal holds a zero byte that would end a plain C
    // string. The last of the four bytes, 4, is kind 1 << 2; with the 24 zeros the empty list is
    // 28 bytes long.
    EXPECT_EQ(sent[0].entries[0], std::string("\x01\x0A\x00\x04", 4) + std::string(24, '\0'));
    EXPECT_EQ(TypeOf(sent[0].entries[1]), kPacketMarketCodeList);
    EXPECT_TRUE(CodesOf(sent[0].entries[1]).empty());
    EXPECT_EQ(offline_.handed[0].option, 1u) << "no connection";

    // One millisecond before the delay ends nothing more may have left; the next millisecond
    // releases both groups.
    plat::Clock::Advance(kRequestDelayMs - 1);
    EXPECT_EQ(Sent().size(), 1u);
    plat::Clock::Advance(1);
    sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    // The expected codes in order of first mention, without the repeated share.
    const std::vector<StockCode> codes{share.code, hongKong.code};
    // Kind 1 first, as its group was made first: the packets with their
    // operator bits alone in the route byte, then the code lists.
    ASSERT_EQ(sent[1].entries.size(), 4u);
    EXPECT_EQ(sent[1].route, 1) << "the operator bits of every packet";
    // The route byte was built as 5 (1 << 2 | 1) and leaves as 1; the bytes from offset 4 on are
    // unchanged.
    EXPECT_EQ(sent[1].entries[0], std::string("\x01\x02\x05\x01", 4) + Request(1, 1, 5, "one").substr(4));
    EXPECT_EQ(sent[1].entries[1], std::string("\x01\x02\x05\x00", 4) + Request(1, 0, 5, "two").substr(4));
    EXPECT_EQ(TypeOf(sent[1].entries[2]), kPacketCodeList);
    EXPECT_EQ(sent[1].entries[2][2], 5) << "the list's request index";
    EXPECT_EQ(KindOf(sent[1].entries[2]), 1);
    EXPECT_EQ(CodesOf(sent[1].entries[2]), codes);
    // One packet of kind 5 and the two code lists.
    ASSERT_EQ(sent[2].entries.size(), 3u);
    EXPECT_EQ(sent[2].entries[0].substr(4), Request(5, 0, 5, "five").substr(4));
    EXPECT_EQ(KindOf(sent[2].entries[1]), 5);

    plat::Clock::Advance(1000);
    EXPECT_EQ(Sent().size(), 3u) << "sent once";

    // Also while one server takes every kind.
    SetMultiServerSwitch(0);
    RequestList shortOnly{1, {tooShort}, {}, kRequestSendNow | kRequestNoSubscription};
    // With nothing left after the short packet is deleted and no subscription wanted, no batch is
    // made, so the count stays at 3.
    SendRequestPackets(shortOnly);
    EXPECT_EQ(shortOnly.packets, std::vector<std::string>{""});
    EXPECT_EQ(Sent().size(), 3u);
}

// Each case sends "first" with index 1, then "second" 100 ms later with its own flags and index,
// and checks which bodies leave and in what order.
TEST_F(RequestDispatchTest, ANewerDelayedSendReplacesTheWaitingOneUnlessItKeepsIt) {
    const struct {
        const char* what;
        UINT flags;
        int index;
        std::vector<std::string> bodies;
    } cases[] = {
        {"a newer send", 0, 2, {"second"}},
        {"kept waiting for its own index", kRequestKeepWaiting, 1, {"first"}},
        {"kept waiting for another index", kRequestKeepWaiting, 2, {"second"}},
        {"sent at once", kRequestSendNow, 1, {"second", "first"}},
    };
    for (const auto& c : cases) {
        // The recording is emptied so that Bodies shows this case alone.
        offline_.handed.clear();
        RequestList first{1, {Request(1, 0, 1, "first")}, {}, kRequestNoSubscription};
        RequestList second{c.index, {Request(1, 0, 1, "second")}, {}, kRequestNoSubscription | c.flags};
        SendRequestPackets(first);
        // 100 ms is less than the delay, so the first send is still waiting when the second
        // arrives.
        plat::Clock::Advance(100);
        SendRequestPackets(second);
        // A full delay from here covers both the rest of the first wait and the whole of the
        // second. In the last case "second" left at 100 ms and "first" follows when its own wait
        // ends.
        plat::Clock::Advance(kRequestDelayMs);
        EXPECT_EQ(Bodies(), c.bodies) << c.what;
        EXPECT_EQ(second.packets[0], "") << c.what << ": taken even when dropped";
    }
}

// A list whose packets are all unusable does not wait for the delay, even though its flags do not
// ask for an immediate send.
TEST_F(RequestDispatchTest, CodesWithoutPacketsSubscribeAtOnceAtEveryKindWithPushes) {
    CStockInfo share;
    share.code = TickerCode(0x1101, "600000");
    // A packet with no server kind is deleted; the first batch packs the
    // caller's slots and empties them.
    RequestList list{9, {Request(0, 0, 9, "")}, {&share}, 0};
    SendRequestPackets(list);
    // Unlike the delayed path, which blanks the slots and keeps them, this path leaves the vector
    // itself empty.
    EXPECT_TRUE(list.packets.empty());
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 5u);
    std::vector<int> kinds;
    for (const Batch& batch : sent) {
        ASSERT_GE(batch.entries.size(), 2u);
        // Counted from the end because the first batch has the caller's empty slot ahead of its
        // two code lists.
        const std::string& codeList = batch.entries[batch.entries.size() - 2];
        kinds.push_back(KindOf(codeList));
        EXPECT_EQ(CodesOf(codeList), std::vector<StockCode>{share.code});
    }
    // One batch for each of these kinds, in this order; kind 3 gets none.
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 4, 5, 6}));
    EXPECT_EQ(sent[0].slots[0], 0) << "the deleted packet's entry stays empty";
    plat::Clock::Advance(1000);
    EXPECT_EQ(Sent().size(), 5u);
}

// Each case sends one packet of kind 5 and checks two route bytes separately: the packet's own
// byte 3 and the one in the batch header.
TEST_F(RequestDispatchTest, OperatorBitsAndTheTimedFormShapeTheBatch) {
    const struct {
        const char* what;
        int op;
        UINT flags;
        BYTE timing;
        BYTE packetRoute;  // the packet's byte 3 in the batch
        BYTE batchRoute;
    } cases[] = {
        {"operator 0", 0, 0, 0, 0x00, 0x00},
        {"operator 2 turns every bit on", 2, 0, 0, 0xFE, 0xFE},
        {"operator 3", 3, 0, 0, 0xFF, 0xFF},
        {"operator bits forced to 1", 0, kRequestOperatorBitsOne, 0, 0x00, 0x01},
        {"timed form", 1, kRequestOperatorBitsOne, 1, 0x01, 0x00},
    };
    for (const auto& c : cases) {
        offline_.handed.clear();
        PacketTimingSwitch() = c.timing;
        // For operator 2 the route byte is built as 0x16 (5 << 2 | 2) and must leave as 0xFE; for
        // operator 3 it goes from 0x17 to 0xFF.
        const std::string packet = Request(5, c.op, 3, "body");
        RequestList list{3, {packet}, {}, kRequestSendNow | kRequestNoSubscription | c.flags};
        SendRequestPackets(list);
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u) << c.what;
        EXPECT_EQ(sent[0].route, c.batchRoute) << c.what;
        std::string entry = sent[0].entries[0];
        if (c.timing != 0) {
            plat::ByteReader wrapper(entry);
            EXPECT_EQ(wrapper.U16(), kPacketTimedEntry);
            EXPECT_EQ(wrapper.U16(), 0);
            // The wrapper names the length of the packet without itself: 20 header bytes and 4 of
            // "body" make 24.
            EXPECT_EQ(wrapper.U32(), packet.size());
            EXPECT_EQ(wrapper.U32(), GetTickCount());
            EXPECT_EQ(wrapper.U32(), 0u);
            // Without the wrapper the entry can go through the same checks as the plain form.
            entry = entry.substr(kTimedEntryWrapperSize);
        }
        EXPECT_EQ(static_cast<BYTE>(entry[3]), c.packetRoute) << c.what;
        EXPECT_EQ(entry.substr(4), packet.substr(4)) << c.what;
    }

    // The timed form counts a wrapper for an entry without packet too;
    // its bytes stay zero at the end.
    std::vector<std::string> packets{"", Request(1, 0, 0, "x")};
    std::string batch;
    EXPECT_EQ(PackAndSendRequests(0, packets, nullptr, 0, 1, 0, &batch), 1);
    EXPECT_TRUE(packets.empty());
    // The 4 bytes are two length words and the 21 are the header and "x". Two wrappers are counted
    // although only one packet is there to wrap.
    EXPECT_EQ(batch.size(), kBatchLengthsAt + 4u + 21u + 2u * kTimedEntryWrapperSize);
    // The unused wrapper at the end is cut off first, since ReadBatch demands that the lengths add
    // up to the packet size.
    EXPECT_EQ(ReadBatch(batch.substr(0, batch.size() - kTimedEntryWrapperSize)).slots,
              (std::vector<WORD>{0, 21 + kTimedEntryWrapperSize}));
    EXPECT_EQ(batch.substr(batch.size() - kTimedEntryWrapperSize), std::string(kTimedEntryWrapperSize, '\0'));
    // The first call emptied packets, so this one has no entry to work on.
    EXPECT_EQ(PackAndSendRequests(0, packets, nullptr, 0, 1, 0, &batch), 0) << "nothing to pack";
}

TEST_F(RequestDispatchTest, MoreEntriesThanABatchCountsLeaveAsSeveralBatches) {
    // The largest number of entries that the batch's 16-bit count can name; one more would wrap it
    // to 0.
    const std::size_t most = 0xFFFF;
    std::vector<std::string> packets(most, Request(1, 0, 3, "a"));
    packets.push_back(Request(1, 0, 3, "last"));
    const std::vector<std::string> given = packets;
    std::string batch;
    // An output string can take one batch only, so 65536 packets are refused as a whole, with
    // nothing packed or handed over.
    EXPECT_EQ(PackAndSendRequests(3, packets, nullptr, 0, 1, 0, &batch), 0) << "one batch cannot hold them";
    EXPECT_TRUE(packets == given) << "the packets stay the caller's";
    EXPECT_TRUE(offline_.handed.empty());

    // A list without codes still adds its two code-list entries, which is why the second batch
    // below holds three.
    const CodeListRequests noCodes{StockCodeList()};
    EXPECT_EQ(PackAndSendRequests(3, packets, &noCodes, 0, 1, 0, nullptr), 1);
    EXPECT_TRUE(packets.empty());
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].entries.size(), most);
    ASSERT_EQ(sent[1].entries.size(), 3u);
    // The whole packet is equal here, route byte 4 included: a direct call does not strip the kind
    // bits as SendRequestPackets does.
    EXPECT_EQ(sent[1].entries[0], given.back());
    EXPECT_EQ(TypeOf(sent[1].entries[1]), kPacketCodeList);
}

TEST_F(RequestDispatchTest, TheTimerWindowIsAHiddenPopup) {
    const HWND window = CreateRequestTimerWindow()->GetSafeHwnd();
    // A second call must give the same window back, not make another.
    EXPECT_EQ(CreateRequestTimerWindow()->GetSafeHwnd(), window);
    EXPECT_FALSE(IsWindowVisible(window));
    // WS_POPUP is the top bit of the style, so it is cast to compare as the same signed value that
    // GetWindowLong returns.
    EXPECT_EQ(GetWindowLong(window, GWL_STYLE) & WS_POPUP, static_cast<LONG>(WS_POPUP));
    EXPECT_EQ(GetWindowLong(window, GWL_EXSTYLE), 0x40000);
}

}  // namespace
}  // namespace charttest
