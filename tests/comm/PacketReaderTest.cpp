/*
 * Checks how a received packet is read: a 20-byte header, then a payload whose stated sizes may be
 * larger than what arrived. The packets are built with PacketWriter and handed to PacketReader as
 * a pointer and a length. Reads past the end give zeros, shorter slices or fewer records, and the
 * reader tells the caller about the shortfall through IsComplete, Copy and Whole. Two more tests
 * cover when a packet counts at all: its request index must be current, and its event must be
 * complete.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "platform/net/CommEvent.h"

namespace commtest {
namespace {

// A header of the type and request index (the other fields given), then
// the payload.
std::string HeaderedPacket(WORD type, BYTE index, const std::string& payload = std::string(),
                           RequestHeader header = RequestHeader()) {
    // The type and the index replace whatever the given header holds in those two fields; the
    // header is a copy, so the caller's own stays unchanged.
    header.type = type;
    header.requestIndex = index;
    PacketWriter packet(header);
    packet.Bytes(payload);
    return packet.Take();
}

// The bytes have to outlive the reader's use, so callers pass a named string, or a temporary that
// they use up within the same expression.
PacketReader ReaderOf(const std::string& bytes) { return PacketReader(bytes.data(), static_cast<int>(bytes.size())); }

TEST(PacketReaderTest, ReadsTheHeaderFieldsAndZeroPastTheEnd) {
    const DWORD key = 0x12345678;
    const StockCode code{0x1101, {'6', '0', '0', '0', '0', '0'}};
    const std::int16_t count = -3;
    const std::int16_t option = 9;
    RequestHeader header;
    header.route = 5;
    header.key = key;
    header.code = code;
    header.count = count;
    header.option = option;
    const std::string packet = HeaderedPacket(kPacketQuotes, 7, "tail", header);
    const PacketReader reader = ReaderOf(packet);
    EXPECT_EQ(reader.Type(), kPacketQuotes);
    EXPECT_EQ(reader.RequestIndex(), 7);
    EXPECT_EQ(reader.Route(), 5);
    EXPECT_EQ(reader.Key(), key);
    EXPECT_EQ(reader.Code(), code);
    EXPECT_EQ(reader.Count(), count);
    EXPECT_EQ(reader.Option(), option);
    EXPECT_TRUE(reader.IsComplete());
    // The packet is 24 bytes long, so just two of the four bytes at 22 exist. The result is zero
    // as a whole, not a value made from the part that is there.
    EXPECT_EQ(reader.Get<DWORD>(22), 0u) << "a field past the end reads as zero";
    EXPECT_EQ(reader.BytesFrom(20), "tail");
    // 19 bytes is one short of the header.
    EXPECT_FALSE(ReaderOf(packet.substr(0, 19)).IsComplete());
    EXPECT_EQ(PacketReader(packet.data(), -1).Length(), 0u);
}

TEST(PacketReaderTest, AnAnswerOfTheLatestRequestOrAPushIsCurrent) {
    // The index is shared by the process and other tests may have moved it, so the test starts
    // from its present value instead of assuming 0.
    const BYTE start = GetCurrentRequestIndex();
    for (int i = 0; i < 256; ++i) NextRequestIndex(1);
    EXPECT_EQ(GetCurrentRequestIndex(), start) << "wraps at 256";
    const BYTE current = NextRequestIndex(1);
    // An answer must carry the current index, and the next one up already fails. A minute push
    // passes with an index seven ahead, and a code list passes with 0. The last packet is a single
    // byte, too short to hold a type.
    const struct {
        std::string packet;
        bool current;
    } cases[] = {
        {HeaderedPacket(kPacketQuotes, current), true},
        {HeaderedPacket(kPacketQuotes, static_cast<BYTE>(current + 1)), false},
        {HeaderedPacket(kPacketMinutePush, static_cast<BYTE>(current + 7)), true},
        {HeaderedPacket(kPacketCodeList, 0), true},
        {"\x01", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ReaderOf(c.packet).IsCurrent(), c.current) << c.packet.size();
}

TEST(PacketReaderTest, TheAnswerOfAReportIsThereOnlyWhenComplete) {
    const std::string packet = HeaderedPacket(kPacketQuotes, 0);
    CommEvent event;
    event.eventCode = CommEvent::kAnswerData;
    event.packet = reinterpret_cast<const BYTE*>(packet.data());
    // The received length already equals the total, so the state alone decides between the two
    // results below.
    event.totalLength = event.receivedLength = static_cast<LONG>(packet.size());
    event.state = CommEvent::kArriving;
    EXPECT_EQ(PacketReader::Of(&event).Length(), 0u);
    event.state = CommEvent::kComplete;
    EXPECT_EQ(PacketReader::Of(&event).Length(), packet.size());
    EXPECT_EQ(PacketReader::Of(nullptr).Length(), 0u);
}

TEST(PacketReaderTest, RecordsInsideAPacketAreCutToIt) {
    const std::string packet = HeaderedPacket(kPacketQuotes, 0, "abcdef");
    const PacketReader reader = ReaderOf(packet);
    // The payload fills offsets 20 to 25, so ten bytes asked for at 22 give four. Offsets inside
    // the slice count from its own start.
    const PacketReader record = reader.Slice(22, 10);
    EXPECT_EQ(record.Length(), 4u);
    EXPECT_EQ(record.BytesFrom(0), "cdef");
    EXPECT_EQ(reader.Slice(40, 4).Length(), 0u);
    EXPECT_EQ(reader.Bytes(22, 10), "cdef");
    EXPECT_EQ(reader.Bytes(21, 2), "bc");

    // The array is left unset on purpose: the zeros after "ef" must have been written by Copy,
    // which clears what it cannot fill even when it returns false.
    char out[6];
    EXPECT_FALSE(reader.Copy(24, out, sizeof out)) << "two bytes held";
    EXPECT_EQ(std::string(out, sizeof out), std::string("ef\0\0\0\0", 6));
    EXPECT_TRUE(reader.Copy(20, out, 6));
    EXPECT_EQ(std::string(out, 6), "abcdef");
    BYTE field[4];
    EXPECT_FALSE(reader.Copy(24, field)) << "a fixed-size field cut short";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(field), 4), std::string("ef\0\0", 4));
    EXPECT_TRUE(reader.Copy(21, field));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(field), 4), "bcde");

    plat::ByteReader stream = reader.StreamFrom(24);
    EXPECT_EQ(stream.Remaining(), 2u);
}

TEST(PacketReaderTest, ACountedRunOfRecordsNeverReadsPastThePacket) {
    // Two whole bars and half of a third after the header.
    std::string payload;
    for (std::int32_t i = 1; i <= 3; ++i) {
        HistoryBarRecord bar{};
        bar.time = 20260101 + i;
        bar.volume = static_cast<std::uint32_t>(100 * i);
        payload.append(reinterpret_cast<const char*>(&bar), sizeof bar);
    }
    // This makes 20 + 80 = 100 bytes. A record takes 32, so the 16 left over after the second bar
    // must not count as a third.
    const std::string packet = HeaderedPacket(kPacketBars, 0, payload.substr(0, 2 * 32 + 16));
    const PacketReader reader = ReaderOf(packet);
    const struct {
        std::size_t offset;
        std::int64_t said;
        std::size_t size;
        bool whole;
    } cases[] = {
        {20, 2, 2, true},     {20, 0, 0, true},       {20, 3, 2, false}, {20, 1000000, 2, false},
        {20, -1, 0, false},   {52, 2, 1, false},      {200, 1, 0, false},
    };
    // The size is the smaller of the stated count and the whole records that fit: from 52 on there
    // are 48 bytes, hence one. A negative count gives no records and is not whole, while a stated
    // 0 is whole and empty.
    for (const auto& c : cases) {
        const PacketRecords<HistoryBarRecord> bars = reader.Records<HistoryBarRecord>(c.offset, c.said);
        EXPECT_EQ(bars.size(), c.size) << c.offset << " " << c.said;
        EXPECT_EQ(bars.Whole(), c.whole) << c.offset << " " << c.said;
    }
    // Three are stated, but the loop ends after the two that are held. The second has i = 2, so
    // its time is 20260101 + 2.
    const PacketRecords<HistoryBarRecord> bars = reader.Records<HistoryBarRecord>(20, 3);
    std::vector<std::uint32_t> volumes;
    for (const HistoryBarRecord& bar : bars) volumes.push_back(bar.volume);
    EXPECT_EQ(volumes, (std::vector<std::uint32_t>{100, 200}));
    EXPECT_EQ(bars[1].time, 20260103);
}

}  // namespace
}  // namespace commtest
