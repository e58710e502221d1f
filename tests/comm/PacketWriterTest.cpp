/*
 * Checks that packets put together by PacketWriter have their fields at the byte offsets of the
 * protocol and that PacketReader gets the same values back. The writer starts from a header or
 * from nothing, takes values either at its end or at a given offset, and hands over the bytes with
 * Take. A round trip alone would not notice an offset that is wrong on both sides, so the tests
 * also compare with literal numbers. Several packets write over the last header fields on purpose,
 * so the order and the width of each Put matter.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "comm/InfoPacketLayout.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/PromptPacketLayout.h"
#include "comm/RequestHeader.h"
#include "comm/ServerFilePacket.h"
#include "comm/TimedRequestEntry.h"

namespace packetwritertest {
namespace {

// The view is made from the string's own bytes, so each test keeps the result of Take in a named
// variable for as long as it reads from it.
PacketReader ReaderOf(const std::string& bytes) { return PacketReader(bytes.data(), static_cast<int>(bytes.size())); }

// Reads raw bytes without PacketReader, so a mistake shared by writer and reader still shows.
// Copying the bytes also works at offsets that do not suit the type's alignment. There is no check
// of the length, so the caller makes sure that the value lies inside the string.
template <class T>
T ValueAt(const std::string& bytes, std::size_t at) {
    T value{};
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// The fields hold distinct values, two of them negative or wide, so that a swapped or shortened
// field changes a result. Tests that just need a stock code call this with type 0 and take the
// code from it.
RequestHeader SampleHeader(WORD type) {
    RequestHeader header;
    header.type = type;
    header.requestIndex = 7;
    header.route = 5;
    header.key = 0x12345678;
    header.code = StockCode{0x1101, {'6', '0', '0', '0', '0', '1'}};
    header.count = -3;
    header.option = 9;
    return header;
}

// The header's fields sit where every peer reads them.
TEST(PacketWriterTest, WritesTheHeaderAtItsWireOffsetsAndTheReaderReadsItBack) {
    const std::string packet = PacketWriter(SampleHeader(kPacketQuotes)).Take();
    // The raw reads below go up to offset 20, so the test stops here if the packet is shorter.
    ASSERT_EQ(packet.size(), 20u);
    EXPECT_EQ(ValueAt<WORD>(packet, 0), kPacketQuotes);
    EXPECT_EQ(ValueAt<BYTE>(packet, 2), 7);
    EXPECT_EQ(ValueAt<BYTE>(packet, 3), 5);
    EXPECT_EQ(ValueAt<DWORD>(packet, 4), 0x12345678u);
    EXPECT_EQ(ValueAt<StockCode>(packet, 8), SampleHeader(0).code);
    EXPECT_EQ(ValueAt<std::int16_t>(packet, 16), -3);
    EXPECT_EQ(ValueAt<std::int16_t>(packet, 18), 9);

    const PacketReader reader = ReaderOf(packet);
    const RequestHeader read = reader.Header();
    const RequestHeader written = SampleHeader(kPacketQuotes);
    // Comparing the memory as a whole works because the fields leave no gaps: 2 + 1 + 1 + 4 + 8 +
    // 2 + 2 = 20 bytes. It also covers the fields not checked one by one.
    EXPECT_EQ(std::memcmp(&read, &written, sizeof read), 0);
    EXPECT_EQ(reader.Key(), 0x12345678u);
    EXPECT_EQ(reader.Option(), 9);
    // A packet too short for the whole header still has its type.
    EXPECT_EQ(ReaderOf(packet.substr(0, 4)).Type(), kPacketQuotes);
    // Four bytes hold the type, the index and the route. The key would start at 4, so it reads as
    // zero.
    EXPECT_EQ(ReaderOf(packet.substr(0, 4)).Header().key, 0u);
}

TEST(PacketWriterTest, PutsValuesAndRecordsAppendedOrAtAnOffsetFillingGapsWithZeros) {
    PacketWriter writer(SampleHeader(kPacketHighLowStatistics));
    // Put with one argument appends, with two it writes at the offset given first. The spelled-out
    // types fix how many bytes are written: 42 takes offsets 20 to 23, and -1 at 30 brings the
    // size to 32, with six zeros in between.
    writer.Put(std::int32_t{42});
    writer.Put(std::size_t{30}, std::int16_t{-1});
    EXPECT_EQ(writer.Size(), 32u);
    // This lies inside the packet, so it replaces the header's count and option, -3 and 9, and the
    // size stays 32.
    writer.Put(std::size_t{16}, std::int32_t{2});
    // Text fills exactly the width given: the long text is cut to "abcd", the short one gets two
    // zeros. Both together take offsets 32 to 39, so the levels start at 40.
    writer.Text("abcdefgh", 4);
    writer.Text("xy", 4);
    const std::vector<QuoteLevelRecord> levels = {{100, 1}, {99, 2}};
    writer.Records<QuoteLevelRecord>(levels);
    const std::string packet = writer.Take();
    ASSERT_EQ(packet.size(), 32u + 8 + 16);

    const PacketReader reader = ReaderOf(packet);
    EXPECT_EQ(reader.Get<std::int32_t>(20), 42);
    EXPECT_EQ(reader.Get<std::int32_t>(24), 0) << "the gap is zeros";
    EXPECT_EQ(reader.Get<std::int16_t>(30), -1);
    EXPECT_EQ(reader.Get<std::int32_t>(kWideCountAt), 2) << "a wide count over count and option";
    // The length is passed because the expected string contains zeros, at which a plain literal
    // would end.
    EXPECT_EQ(reader.Bytes(32, 8), std::string("abcdxy\0\0", 8));
    const PacketRecords<QuoteLevelRecord> read = reader.Records<QuoteLevelRecord>(40, 2);
    ASSERT_TRUE(read.Whole());
    EXPECT_EQ(read[1].price, 99);
    EXPECT_EQ(read[1].volume, 2u);
}

// Each family written with the writer is read back by the reader at the
// offsets the peers use.
TEST(PacketWriterTest, EachFamilyRoundTripsAtItsWireOffsets) {
    // "at" comes from the layout constants and structures, "wire" is the same place written out as
    // a number. Changing a structure's members or their order therefore fails here, even though
    // writer and reader would still agree with each other.
    struct Case {
        const char* family;
        std::size_t at;
        std::size_t wire;
    };
    // The entries are of three kinds: places in the packet, often a record's start plus a member's
    // offset; bare member offsets, which count from the record's own start; and the sizes of whole
    // requests or records, named "end". For the sorted report the request starts at 20 and "first"
    // follows a two-byte selector, which gives 22.
    const Case offsets[] = {
        {"history bar count", historylayout::kBarCountAt, 16}, {"history bars", historylayout::kBarsAt, 20},
        {"positioned bars", historylayout::kPositionedBarsAt, 24}, {"depth records", depthlayout::kRecordsAt, 20},
        {"push records", quotelayout::kPushRecordsAt, 20},       {"price limit", pricelimitlayout::kRecordAt, 20},
        {"mass upper level", masslayout::kUpperAt, 22},            {"mass zeros", masslayout::kZerosAt, 24},
        {"mass push records", masslayout::kPushRecordsAt, 18},   {"field mask 2", fieldquotelayout::kMask2At, 20},
        {"field entries", fieldquotelayout::kEntriesAt, 28},      {"trend day record", trendlayout::kDayRecordAt, 16},
        {"minute quote", trendlayout::kMinuteQuoteAt, 20},         {"tick list", trendlayout::kTickListAt, 20},
        {"quote ticks", trendlayout::kTicksAt, 156},               {"index body", indextrendlayout::kBodyAt, 16},
        {"broker entries", brokerqueuelayout::kEntriesAt, 20},     {"bso records", bsolayout::kRecordsAt, 28},
        {"day request start", dayrequestlayout::kStartAt, 28},    {"day request date", dayrequestlayout::kDateAt, 32},
        {"ranking count", rankinglayout::kCountAt, 18},            {"ranking records", rankinglayout::kRecordsAt, 24},
        {"batch lengths", kBatchLengthsAt, 18},
        {"index tickers", indextickerlayout::kRecordsAt, 20},
        {"ticker members", offsetof(IndexTickerRecord, members), 30},
        {"statistics record", statisticslayout::kRecordAt, 16},
        {"day figures end", statisticslayout::kDayFiguresSize, 68},
        {"Hong Kong statistics end", statisticslayout::kHongKongSize, 80},
        {"Hong Kong figures", statisticslayout::kHongKongFiguresAt, 48},
        {"field request selector", fieldquotelayout::kSelectorAt, 28},
        {"field request listed", fieldquotelayout::kListedAt, 30},
        {"field request codes", fieldquotelayout::kCodesAt, 32},
        {"field request block", fieldquotelayout::kBlockNameAt, 36},
        {"sorted report first", sortedreportlayout::kRequestAt + offsetof(SortedReportRequest, first), 22},
        {"sorted report order", sortedreportlayout::kRequestAt + offsetof(SortedReportRequest, descending), 26},
        {"sorted report field", sortedreportlayout::kRequestAt + offsetof(SortedReportRequest, field), 28},
        {"sorted report listed", sortedreportlayout::kListedAt, 32},
        {"sorted report codes", sortedreportlayout::kCodesAt, 36},
        {"sorted report block", sortedreportlayout::kBlockNameAt, 40},
        {"ranking file", rankinglayout::kRequestAt + offsetof(RankingRequest, file), 26},
        {"tick16 records", tick16layout::kRecordsAt, 20},
        {"report record slot", reportrecordlayout::kSlotAt, 16},
        {"report record data", reportrecordlayout::kDataAt, 24},
        {"broker seat blocks", brokerseatlayout::kBlocksAt, 20},
        {"broker seat place side", offsetof(BrokerSeatPlace, buying), 8},
        {"account notice user", accountnoticelayout::kUserAt, 48},
        {"account notice days", accountnoticelayout::kDaysLeftAt, 68},
        {"process list text length", offsetof(ServerProcessListHead, textLength), 12},
        {"process list entries", processlistlayout::kEntriesAt, 28},
        {"stock request code", stockrequestlayout::kCodeAt, 20},
        {"stock request items", stockrequestlayout::kItemsAt, 28},
        {"trend days request end", stockrequestlayout::kTrendDaysSize, 40},
        {"recent ticks", stockrequestlayout::kRecentTicksAt, 28},
        {"recent ticks request end", stockrequestlayout::kRecentTicksSize, 36},
        {"day ticks request end", stockrequestlayout::kDayTicksSize, 44},
        {"field request end", fieldquotelayout::kCodesRequestSize, 44},
        {"trend day points", trendlayout::kDayPointsAt, 140},
        {"trend day point rate", offsetof(TrendDayPoint, rate), 8},
        {"stock update entries", stockupdatelayout::kEntriesAt, 36},
        {"stock update extra value", offsetof(StockUpdateRecord, extraValue), 12},
        {"notice request value", noticerequestlayout::kValueAt, 280},
        {"compressed answer length", offsetof(CompressedAnswerHead, unpackedLength), 8},
        {"info command name", infocommandlayout::kNameAt, 16},
        {"info command long name", infocommandlayout::kLongNameAt, 23},
        {"info command codes", infocommandlayout::kCodesAt, 22},
        {"info request title", infolayout::kRequestBlockOffset + offsetof(InfoItemBlock, title), 164},
        {"text request text", kPayloadAt + sizeof(TextRequestHead), 28},
        {"bar upload code", offsetof(BarUploadHead, code), 12},
        {"account request user", accountrequestlayout::kRecordAt + offsetof(AccountRequestRecord, user), 23},
        {"account request limit", accountrequestlayout::kRecordAt + offsetof(AccountRequestRecord, limit), 56},
        {"account request comment", accountrequestlayout::kRecordAt + offsetof(AccountRequestRecord, comment), 62},
        {"prompt date", promptlayout::kDateAt, 87},
        {"file request end", serverfilelayout::kRequestSize, 284},
        {"stamp request end", serverfilelayout::kStampRequestSize, 28},
        {"delivered file length", deliveredfilelayout::kFilesAt + offsetof(DeliveredFileHead, length), 280},
        {"index minute rising", tick16layout::kRecordsAt + offsetof(IndexMinute16Record, rising), 32},
        {"basic field quote amount", fieldquotelayout::kEntriesAt + offsetof(BasicFieldQuoteEntry, amount), 48},
    };
    // EXPECT rather than ASSERT lets the loop go on, so one run names each family that has moved.
    for (const Case& c : offsets) EXPECT_EQ(c.at, c.wire) << c.family;

    // A history answer: the wide count, then the bars.
    const std::vector<HistoryBarRecord> bars = {{20240102, 1, 2, 3, 4, 5, 6, 7}, {20240103, 8, 9, 10, 11, 12, 13, 14}};
    PacketWriter history(SampleHeader(kPacketBars));
    // The count is four bytes wide and covers the header's count and option. It is cast because
    // the size of a vector is wider and would run on into the first bar at 20.
    history.Put(historylayout::kBarCountAt, static_cast<std::int32_t>(bars.size()));
    history.Records<HistoryBarRecord>(historylayout::kBarsAt, bars);
    const std::string historyBytes = history.Take();
    const PacketReader historyAnswer = ReaderOf(historyBytes);
    // The count is taken from the packet and not from the vector, so the test also fails if the
    // count was written at the wrong place or width.
    const auto readBars =
        historyAnswer.Records<HistoryBarRecord>(historylayout::kBarsAt, historyAnswer.Get<std::int32_t>(historylayout::kBarCountAt));
    ASSERT_TRUE(readBars.Whole());
    // The bar's values are numbered in the order of its members; the close is the fifth, which is
    // 11 in the second bar.
    EXPECT_EQ(readBars[1].close, 11);
    EXPECT_EQ(historyAnswer.Type(), kPacketBars);

    // A day request: the code, the first record, the count and the date.
    PacketWriter day(SampleHeader(kPacketTicks));
    // These values are appended, so their widths alone place them: the code takes 20 to 27, the
    // two short numbers start at 28 and 30, and the date at 32 ends the request at 36. A plain int
    // for one of the short ones would push the date two bytes on.
    day.Put(SampleHeader(0).code);
    day.Put(std::int16_t{-1});
    day.Put(std::int16_t{0});
    day.Put(std::int32_t{20240315});
    const std::string dayBytes = day.Take();
    const PacketReader dayRequest = ReaderOf(dayBytes);
    EXPECT_EQ(dayBytes.size(), dayrequestlayout::kRequestSize);
    EXPECT_EQ(dayRequest.CodeAt(dayrequestlayout::kCodeAt), SampleHeader(0).code);
    EXPECT_EQ(dayRequest.Get<std::int16_t>(dayrequestlayout::kStartAt), -1);
    EXPECT_EQ(dayRequest.Get<std::int32_t>(dayrequestlayout::kDateAt), 20240315);

    // A day of minutes: the day's record over the header's count, then
    // its points.
    PacketWriter trendDay(SampleHeader(kPacketAverageTrendDay));
    TrendDayRecord dayRecord;
    dayRecord.date = 20240502;
    dayRecord.minuteCount = 2;
    // The record starts at 16, over the header's count and option, and reaches to 140, where the
    // appended points then begin. Writing the points first would put them at 20, and the record
    // would overwrite them.
    trendDay.Put(trendlayout::kDayRecordAt, dayRecord);
    trendDay.Records<TrendDayPoint>(std::vector<TrendDayPoint>{{301000, 10, 1.5f, {}}, {302000, 30, -2.0f, {}}});
    const std::string trendDayBytes = trendDay.Take();
    const PacketReader trendDayAnswer = ReaderOf(trendDayBytes);
    EXPECT_EQ(trendDayAnswer.Get<std::int32_t>(trendlayout::kDayDateAt), 20240502);
    // The number of points comes from the day's own record, since the header's count no longer
    // exists once that record is written over it.
    const auto points = trendDayAnswer.Records<TrendDayPoint>(
        trendlayout::kDayPointsAt, trendDayAnswer.Get<std::int16_t>(trendlayout::kDayMinuteCountAt));
    ASSERT_TRUE(points.Whole());
    EXPECT_EQ(points[1].price, 302000);
    EXPECT_EQ(points[1].rate, -2.0f);

    // A sorted report request read back field by field where the offline
    // provider reads its rows' selection.
    PacketWriter sorted(SampleHeader(kPacketSortedReport));
    // The request fills offsets 20 to 35, so the code appended next lands at 36, where the list of
    // codes is read. The 2 is the stated number of listed codes; one code is enough for this test,
    // which reads just the first.
    sorted.Put(SortedReportRequest{0x0800, 20, 10, 1, 0, 10049, 2, {}});
    sorted.Put(SampleHeader(0).code);
    const std::string sortedBytes = sorted.Take();
    const PacketReader sortedRequest = ReaderOf(sortedBytes);
    EXPECT_EQ(sortedRequest.Get<WORD>(sortedreportlayout::kSelectorAt), 0x0800);
    EXPECT_EQ(sortedRequest.Get<std::int16_t>(sortedreportlayout::kListedAt), 2);
    EXPECT_EQ(sortedRequest.CodeAt(sortedreportlayout::kCodesAt), SampleHeader(0).code);
    // Reading the request as one structure must agree with the single reads above, which use their
    // own offsets.
    const auto asked = sortedRequest.Get<SortedReportRequest>(sortedreportlayout::kRequestAt);
    EXPECT_EQ(asked.first, 20);
    EXPECT_EQ(asked.field, 10049);
}

// Writes one record into a writer without a header and reads it from the same place. The size
// check shows that such a writer starts empty: the packet is the zero-filled gap before the offset
// plus the record, and with offset 0 the record alone.
template <class T>
T WrittenAndReadBack(const T& record, std::size_t at) {
    PacketWriter packet;
    packet.Put(at, record);
    const std::string bytes = packet.Take();
    EXPECT_EQ(bytes.size(), at + sizeof(T));
    return ReaderOf(bytes).Get<T>(at);
}

// Records written where their packets carry them read back whole.
TEST(PacketWriterTest, RecordsReadBackAsWritten) {
    // The code and the last value are checked because they stand near both ends of the record, so
    // a member of another width between them would show.
    const StockUpdateRecord update = WrittenAndReadBack(StockUpdateRecord{SampleHeader(0).code, 101, 70, {}},
                                                        stockupdatelayout::kEntriesAt);
    EXPECT_EQ(update.code, SampleHeader(0).code);
    EXPECT_EQ(update.extraValue, 70);
    EXPECT_EQ(WrittenAndReadBack(NoticeRequestRecord{{}, 8}, noticerequestlayout::kRecordAt).value, 8);
    // This head is placed at 0 because it opens its packet instead of following the 20-byte
    // header. The bar upload below does the same and carries its own code, at 12.
    const CompressedAnswerHead compressed = WrittenAndReadBack(CompressedAnswerHead{0x8001, 0, 12, 40}, 0);
    EXPECT_EQ(compressed.packedLength, 12);
    EXPECT_EQ(compressed.unpackedLength, 40);
    // The block is zeroed first. The copy takes the 11 characters of the path without a
    // terminator, and the zero already behind them is what lets the text comparison end in the
    // right place.
    InfoItemBlock block{};
    block.contentEnd = 1200;
    std::memcpy(block.path, "news\\n1.htm", 11);
    const InfoItemBlock readBlock = WrittenAndReadBack(block, infolayout::kRequestBlockOffset);
    EXPECT_EQ(readBlock.contentEnd, 1200u);
    EXPECT_STREQ(readBlock.path, "news\\n1.htm");
    const BarUploadHead upload = WrittenAndReadBack(BarUploadHead{{}, 2, 0x10, SampleHeader(0).code}, 0);
    EXPECT_EQ(upload.dataKind, 0x10);
    EXPECT_EQ(upload.code, SampleHeader(0).code);
    EXPECT_EQ(WrittenAndReadBack(TextRequestHead{7, 12}, kPayloadAt).length, 12u);
    AccountRequestRecord account{};
    account.overtime = 5;
    std::memcpy(account.user, "zhang", 5);
    const AccountRequestRecord readAccount = WrittenAndReadBack(account, accountrequestlayout::kRecordAt);
    EXPECT_EQ(readAccount.overtime, 5);
    // The name is compared over its five bytes, so this does not depend on what follows it in the
    // field.
    EXPECT_EQ(std::string(readAccount.user, 5), "zhang");
}

// A batch: its count in the header, the lengths from the option on, the
// packets back to back after them.
TEST(PacketWriterTest, ABatchCarriesItsLengthsFromTheOptionFieldOn) {
    RequestHeader header;
    header.type = kPacketBatch;
    header.count = 2;
    PacketWriter writer(header);
    const std::string one = PacketWriter(SampleHeader(kPacketQuotes)).Take();
    const std::string two = "abc";
    // The numbers must match the packets added below: a bare header of 20 bytes and three letters.
    // They start at 18, so the first replaces the option and the second takes 20 and 21, which
    // makes the packets begin at 22.
    writer.Records<std::int16_t>(kBatchLengthsAt, std::vector<std::int16_t>{20, 3});
    writer.Bytes(one);
    writer.Bytes(two);
    const std::string batch = writer.Take();
    // 18 bytes of header before the option, 4 for the two lengths, and 20 + 3 for the packets.
    ASSERT_EQ(batch.size(), 18u + 4 + 23);
    const PacketReader reader = ReaderOf(batch);
    const auto lengths = reader.Records<std::int16_t>(kBatchLengthsAt, reader.Count());
    ASSERT_TRUE(lengths.Whole());
    EXPECT_EQ(lengths[0], 20);
    EXPECT_EQ(reader.Option(), 20) << "the first length is the header's option";
    // A slice over the first packet reads as a packet of its own, with its own header and key. The
    // second starts where the first ends, at 22 + 20 = 42.
    EXPECT_EQ(reader.Slice(22, 20).Key(), 0x12345678u);
    EXPECT_EQ(reader.Bytes(42, 3), "abc");
}

// The records of the index minute list and of the block report's quotes
// read back as written, the count cutting them to what the packet holds.
TEST(PacketWriterTest, IndexMinuteAndBasicQuoteRecordsReadBackAsWritten) {
    // The amounts here and below are binary fractions such as 26.25, which a float holds exactly,
    // so they can be compared with EXPECT_EQ.
    const std::vector<IndexMinute16Record> minutes = {{1100, 100, 10.5F, 3, 2}, {1101, 250, 26.25F, 4, 1}};
    PacketWriter points(SampleHeader(kPacketTick16Records));
    points.Records<IndexMinute16Record>(tick16layout::kRecordsAt, minutes);
    const std::string pointBytes = points.Take();
    const PacketReader pointAnswer = ReaderOf(pointBytes);
    // A record takes 16 bytes and 32 follow the header, so the stated three are cut to two. The
    // size is asserted before the second record is used.
    const auto readMinutes = pointAnswer.Records<IndexMinute16Record>(tick16layout::kRecordsAt, 3);
    EXPECT_FALSE(readMinutes.Whole()) << "three said, two held";
    ASSERT_EQ(readMinutes.size(), 2u);
    EXPECT_EQ(readMinutes[1].volume, 250u);
    EXPECT_EQ(readMinutes[1].amount, 26.25F);
    EXPECT_EQ(readMinutes[1].falling, 1);

    const BasicFieldQuoteEntry entry{SampleHeader(0).code, 990, 1010, 12300, 4.5F};
    PacketWriter quotes(SampleHeader(kPacketFieldQuotes));
    // The length ends at 28, and the bytes it skips after the header become zeros. That is what
    // lets the entry be appended right at the place where entries are read; without this Put it
    // would start at 20.
    quotes.Put(fieldquotelayout::kLengthAt, static_cast<std::uint32_t>(sizeof entry));
    quotes.Put(entry);
    const std::string quoteBytes = quotes.Take();
    const PacketReader quoteAnswer = ReaderOf(quoteBytes);
    const auto read = quoteAnswer.Get<BasicFieldQuoteEntry>(fieldquotelayout::kEntriesAt);
    EXPECT_EQ(read.code, SampleHeader(0).code);
    EXPECT_EQ(read.last, 1010);
    EXPECT_EQ(read.volume, 12300);
    // The amount is the entry's last member: the code takes 8 bytes and three numbers 12, so it
    // lies at 28 + 20 = 48. The literal offset checks this without using the structure.
    EXPECT_EQ(quoteAnswer.Get<float>(48), 4.5F);
}

}  // namespace
}  // namespace packetwritertest
