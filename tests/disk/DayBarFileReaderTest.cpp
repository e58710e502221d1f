/*
 * Checks how the readers of ".dad" and ".vtq" day-bar files index a file's blocks by stock and
 * hand back the bars. A test builds the file bytes in memory, writes them under the program
 * folder, opens them with a reader and then asks for one stock at a time, either as converted
 * records or as short packed ones. Lookups depend on the index Open builds, so the tests with
 * damaged input look at which blocks survived, not just at Open's result.
 */
#include <cstring>

#include "comm/MarketType.h"
#include "comm/PacketWriter.h"
#include "disk/jobs/DadFileReader.h"
#include "disk/files/RequestPayload.h"
#include "disk/jobs/VtqFileReader.h"
#include "disk/jobs/VtqFormat.h"
#include "foundation/DateTime.h"
#include "tests/disk/DataJobFixture.h"

namespace disktest {
namespace {


// Seconds of a local date at 15:00, as ".dad" files stamp their bars.
std::int64_t DadTime(int date) { return DateToTime(date) + 15 * 3600; }

DadBar DadDay(int date, float open, float volume = 1200.0f) {
    return {DadTime(date), open, open + 1, open - 1, open + 0.5f, 98765.0f, FloatBits(volume)};
}

class DayBarFileReaderTest : public DataJobTest {
protected:
    // ReadBars takes the stock from raw request bytes, so the code is packed behind a request
    // header first. The result is null when the file holds no kept block for the stock. The price
    // unit scales ".dad" prices, 11.25 becoming 11250 at 1000, while ".vtq" prices come back
    // unscaled.
    const KLineArray* Bars(CBarSource& reader, const StockCode& code, int priceUnit = 1000) {
        PacketWriter request{RequestHeader()};
        request.Put(code);
        return reader.ReadBars(request.Data().data(), priceUnit);
    }
    // The path matters as much as the bytes, because a reader also refuses a file by its
    // extension. The flag passed here is tied to no variable, so tests that stop a job must call
    // Open themselves.
    BOOL Open(DadFileReader& reader, const CString& path, const std::string& bytes) {
        WriteProgramFile(path, bytes);
        return reader.Open(path, ContinueFlag());
    }
};

TEST_F(DayBarFileReaderTest, DadBlocksAreReadFromTheFirstMarker) {
    DadFileReader reader;
    // Eight bytes that belong to no block come first, so the reader has to search for the first
    // marker instead of assuming it at offset 0.
    const std::string bytes = std::string(6, 'j') + std::string(2, '\0') + DadBlockBytes("SH600000", {DadDay(20031001, 10.5f), DadDay(20031002, 11.25f)}) +
                              DadBlockBytes("SZ0001  ", {DadDay(20031001, 7.0f)});
    ASSERT_EQ(Open(reader, "C:\\JolenStar\\in\\all.DAD", bytes), 1);
    const KLineArray* bars = Bars(reader, kShanghaiStock);
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->size(), 2u);
    const KLineRecord& bar = (*bars)[1];
    // The file stamps bars with seconds at 15:00 local time; the record must carry the plain date.
    EXPECT_EQ(bar.time, 20031002);
    EXPECT_EQ(bar.open, 11250);
    EXPECT_EQ(bar.high, 12250);
    EXPECT_EQ(bar.low, 10250);
    EXPECT_EQ(bar.close, 11750);
    // Amount at offset 20, volume at 24.
    EXPECT_EQ(BarField(bar, 20), 98765u);
    EXPECT_EQ(BarField(bar, 24), 1200u);
    // "SZ0001" names the Shenzhen stock 000001, not the Shanghai index.
    ASSERT_NE(Bars(reader, kShenzhenStock), nullptr);
    EXPECT_EQ(Bars(reader, kShenzhenStock)->front().open, 7000);
    EXPECT_EQ(Bars(reader, kShanghaiIndex), nullptr);
}

TEST_F(DayBarFileReaderTest, IndexVolumesAreWholeNumbersAndBadNumbersAreClamped) {
    DadFileReader reader;
    // For an index the four volume bytes are a whole number, not a float. 4000000000 is above
    // 2147483647, so it survives only if it stays unsigned.
    DadBar index = DadDay(20031001, 1300.0f);
    index.volumeBits = 4000000000u;
    // The other prices are computed from the open, so they are not numbers either. The prices must
    // turn into 0, the amount of 1e20 must stop at 0x7FFFFFFF and the volume of -5 must become 0.
    DadBar wild = DadDay(20031001, std::numeric_limits<float>::quiet_NaN(), -5.0f);
    wild.amount = 1e20f;
    ASSERT_EQ(Open(reader, "C:\\JolenStar\\in\\x.dad", DadBlockBytes("SH000001", {index}) + DadBlockBytes("SH600000", {wild})), 1);
    EXPECT_EQ(BarField(Bars(reader, kShanghaiIndex, 100)->front(), 24), 4000000000u);
    const KLineRecord bar = Bars(reader, kShanghaiStock)->front();
    EXPECT_EQ(bar.open, 0);
    EXPECT_EQ(BarField(bar, 20), 0x7FFFFFFFu);
    EXPECT_EQ(BarField(bar, 24), 0u);
}

// The first block is kept in each case because the second block's marker follows it. What comes
// after the second block decides whether that one counts; two 0xFF bytes are too few to pass as a
// marker.
TEST_F(DayBarFileReaderTest, OnlyBlocksFollowedByAMarkerOrTheEndCount) {
    const std::string first = DadBlockBytes("SH600000", {DadDay(20031001, 10.0f)});
    const std::string last = DadBlockBytes("SZ000001", {DadDay(20031001, 7.0f), DadDay(20031002, 7.5f)});
    const struct {
        std::string tail;
        bool lastKept;
    } cases[] = {
        {"", true},
        {"junk", false},
        {std::string(2, '\xFF'), false},
    };
    for (const auto& c : cases) {
        DadFileReader reader;
        ASSERT_EQ(Open(reader, "C:\\JolenStar\\in\\x.dad", first + last + c.tail), 1);
        EXPECT_NE(Bars(reader, kShanghaiStock), nullptr);
        EXPECT_EQ(Bars(reader, kShenzhenStock) != nullptr, c.lastKept) << c.tail;
    }
    DadFileReader reader;
    // Losing ten bytes damages only the second bar of the last block, yet the whole block is
    // dropped, including its complete first bar.
    ASSERT_EQ(Open(reader, "C:\\JolenStar\\in\\x.dad", first + last.substr(0, last.size() - 10)), 1);
    EXPECT_NE(Bars(reader, kShanghaiStock), nullptr);
    EXPECT_EQ(Bars(reader, kShenzhenStock), nullptr);
}

// Two blocks for one stock are not merged: the lookup gives one bar, the one from the earlier
// block.
TEST_F(DayBarFileReaderTest, TheFirstBlockOfAStockWins) {
    VtqFileReader reader;
    const std::string bytes = VtqFileBytes({{kShanghaiStock, {Bar(20031001, 10)}}, {kShanghaiStock, {Bar(20031002, 20)}}});
    ASSERT_EQ(Open(reader, "C:\\JolenStar\\in\\x.vtq", bytes), 1);
    ASSERT_EQ(Bars(reader, kShanghaiStock)->size(), 1u);
    EXPECT_EQ(Bars(reader, kShanghaiStock)->front().open, 10);
}

TEST_F(DayBarFileReaderTest, VtqRecordsComeBackAsWritten) {
    VtqFileReader reader;
    KLineArray written;
    // The times are consecutive numbers, not real calendar dates, which is enough to tell 2500
    // records apart.
    for (int day = 0; day < 2500; ++day) written.push_back(Bar(20000101 + day, 100 + day, 7 + day));
    // This value needs more than 16 bits, and the short record has two bytes for it, so 0x2345 is
    // what remains.
    written[3].extra = 0x12345;
    ASSERT_EQ(Open(reader, "C:\\JolenStar\\in\\long.VTQ", VtqFileBytes({{kShanghaiStock, written}})), 1);
    // 75000 bytes of records: beyond what a 16-bit length holds.
    const KLineArray* bars = Bars(reader, kShanghaiStock);
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(std::memcmp(&(*bars)[i], &written[i], kVtqBarBytes), 0) << i;
        // The converted bars do not carry the stored two-byte value; the field is set to
        // 0x7FFFFFFF instead. The stored value can be seen through ReadShortRecords.
        EXPECT_EQ((*bars)[i].extra, 0x7FFFFFFF);
    }
    const std::string* records = reader.ReadShortRecords(kShanghaiStock);
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->size(), written.size() * kVtqRecordSize);
    std::uint16_t low = 0;
    // A record is 30 bytes, so the two bytes of record 3 start at 3 * 30 + 28 = 118.
    std::memcpy(&low, records->data() + 3 * kVtqRecordSize + 28, sizeof low);
    EXPECT_EQ(low, 0x2345);
}

// Short records use the same 30-byte layout for both file kinds: here the seconds become a date,
// the open stays an unscaled float and the last two bytes are zero.
TEST_F(DayBarFileReaderTest, DadShortRecordsCarryDates) {
    DadFileReader reader;
    ASSERT_EQ(Open(reader, "C:\\JolenStar\\in\\x.dad", DadBlockBytes("SH600000", {DadDay(20031001, 10.5f)})), 1);
    const std::string* records = reader.ReadShortRecords(kShanghaiStock);
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->size(), kVtqRecordSize);
    std::int32_t date = 0;
    float open = 0;
    std::memcpy(&date, records->data(), 4);
    std::memcpy(&open, records->data() + 4, 4);
    EXPECT_EQ(date, 20031001);
    EXPECT_EQ(open, 10.5f);
    EXPECT_EQ(records->substr(28), std::string(2, '\0'));
}

TEST_F(DayBarFileReaderTest, FilesOfAnotherKindDoNotOpen) {
    const std::string vtq = VtqFileBytes({{kShanghaiStock, {Bar(20031001)}}});
    std::string badMagic = vtq;
    badMagic[0] = 'X';  // a file, not a packet
    // The cases fail for a wrong first byte, for a file of only 15 bytes, and for two extensions
    // that are not ".vtq" although their content is valid.
    const struct {
        const char* path;
        std::string bytes;
    } cases[] = {
        {"C:\\JolenStar\\in\\a.vtq", badMagic},
        {"C:\\JolenStar\\in\\b.vtq", vtq.substr(0, 15)},
        {"C:\\JolenStar\\in\\c.dad", vtq},
        {"C:\\JolenStar\\in\\d.vtqx", vtq},
    };
    for (const auto& c : cases) {
        VtqFileReader reader;
        EXPECT_EQ(Open(reader, c.path, c.bytes), 0) << c.path;
        EXPECT_EQ(Bars(reader, kShanghaiStock), nullptr);
    }
    VtqFileReader reader;
    EXPECT_EQ(reader.Open("C:\\JolenStar\\in\\missing.vtq", ContinueFlag()), 0);
    ASSERT_EQ(Open(reader, "C:\\JolenStar\\in\\e.vtq", vtq), 1);
    // Opening again replaces the index, so the stock written to e.vtq must no longer be found.
    EXPECT_EQ(reader.Open("", ContinueFlag()), 1);
    EXPECT_EQ(Bars(reader, kShanghaiStock), nullptr);
}

TEST_F(DayBarFileReaderTest, ABlockLongerThanTheFileEndsTheIndexWithALogLine) {
    std::string bytes = VtqFileBytes({{kShanghaiStock, {Bar(20031001)}}, {kShenzhenStock, {Bar(20031001), Bar(20031002)}}});
    // Skips the file header and the whole first block, a head and one record, to reach the length
    // field in the second block's head.
    const std::size_t secondLength = kVtqHeaderSize + kVtqBlockHeadSize + kVtqRecordSize + kVtqLengthOffset;
    // Close to 2^32 on purpose: added to the block's offset in 32 bits it would wrap to a small
    // number and seem to fit in the file.
    const std::uint32_t tooLong = 0xFFFFFFF0u;
    std::memcpy(bytes.data() + secondLength, &tooLong, sizeof tooLong);  // a file, not a packet
    VtqFileReader reader;
    ASSERT_EQ(Open(reader, "C:\\JolenStar\\in\\cut.vtq", bytes), 1);
    EXPECT_NE(Bars(reader, kShanghaiStock), nullptr);
    EXPECT_EQ(Bars(reader, kShenzhenStock), nullptr);
    EXPECT_NE(ReadRunLog().find("C:\\JolenStar\\in\\cut.vtq"), std::string::npos);
}

TEST_F(DayBarFileReaderTest, IndexingStopsWhenTheJobIsStopped) {
    // Progress records reach onProgress_ through this window, so it must be set before the file is
    // opened.
    SetDataJobWindow(window_);
    continueFlag_ = 1;
    int steps = 0;
    onProgress_ = [&](const DataJobProgressRecord& record) {
        // Clearing the flag during the second report lets the first block stay in the index but
        // keeps the second one out. Open still returns 1, with no third report.
        EXPECT_EQ(record.code, kJobStep);
        // The file, then its first block.
        if (++steps == 2) ContinueFlag(&continueFlag_).Store(0);
    };
    VtqFileReader reader;
    WriteProgramFile("C:\\JolenStar\\in\\x.vtq", VtqFileBytes({{kShanghaiStock, {Bar(20031001)}}, {kShenzhenStock, {Bar(20031001)}}}));
    ASSERT_EQ(reader.Open("C:\\JolenStar\\in\\x.vtq", ContinueFlag(&continueFlag_)), 1);
    EXPECT_EQ(steps, 2);
    EXPECT_NE(Bars(reader, kShanghaiStock), nullptr);
    EXPECT_EQ(Bars(reader, kShenzhenStock), nullptr);
}

}  // namespace
}  // namespace disktest
