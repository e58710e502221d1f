/*
 * Checks the file that keeps a market's day: a 16-byte header, one 318-byte record per stock, then
 * the data areas with ticks and minute items. Tests write through the store functions or
 * WriteRecordData, and read back either the raw bytes with FenFile or one stock's area with
 * DataArea. ReloadMarket plays a new run of the program, so what is still there afterwards came
 * from the disk. The later tests damage the file, kill the writer and limit the file size, and
 * expect old data or new data but no mixture.
 */
#include <cstring>
#include <map>
#include <optional>

#include "comm/StockFiles.h"
#include "disk/files/MarketRecordFiles.h"
#include "platform/sys/FileSystem.h"
#include "tests/disk/ProviderFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/KillLoop.h"

namespace disktest {
namespace market_records_test {

const StockCode kStockA = Code(0x1101, "600001");
const StockCode kStockB = Code(0x1101, "600002");
// Room for a full day: 18 ticks of 24 bytes make 432, and 241 minute items of 36 bytes make 8676,
// together 9108.
constexpr int kDayArea = 432 + 36 * 241;

std::vector<StockEntry> ThreeStocks() { return {{0x1101, "600001"}, {0x1101, "600002"}, {0x1101, "600003"}}; }

// The market's table must exist, as the path is taken from it. Tests that remove the table fetch
// the path or the contents first.
std::string FenFile(WORD marketType = 0x1100) {
    return ReadProgramFile(GetFenshiFilePath(*GetMarketTable(marketType), "fen"));
}

// The stock's data area, or "<none>".
std::string DataArea(const StockCode& code) {
    CMassDataFile file;
    std::vector<BYTE> area;
    if (!GetMarketRecordFile(code, file) || file.ReadData(code, area, nullptr, 0) == nullptr) return "<none>";
    return std::string(area.begin(), area.end());
}

// Minute items whose bytes count up from first.
std::string Items(int count, int first = 1) {
    std::string items(static_cast<std::size_t>(count) * 36, '\0');
    // The 36 bytes of an item are equal, so Items(2) is 36 ones followed by 36 twos, and a lost or
    // shifted item shows up in a comparison. Values wrap after 255.
    for (std::size_t i = 0; i < items.size(); ++i) items[i] = static_cast<char>(first + i / 36);
    return items;
}

// Starts the market again as a new run of the program would.
CMarketTable* ReloadMarket(const std::vector<StockEntry>& stocks, BOOL rebuild = FALSE) {
    // Dropping the table first makes AddMarket start from nothing, so the save has only the file
    // on disk to compare with.
    RemoveMarketTable(0x1100);
    CMarketTable* table = AddMarket(0x1100, stocks);
    EXPECT_TRUE(SaveMarketCodeTable(table, rebuild));
    return table;
}

class MarketRecordFilesTest : public DiskTest {
protected:
    // Each test starts with a saved file that has records for three stocks.
    void SetUp() override {
        DiskTest::SetUp();
        ReloadMarket(ThreeStocks());
    }
};

TEST_F(MarketRecordFilesTest, AFileHoldsAtMostTenThousandStocks) {
    std::vector<std::string> texts;
    for (int i = 0; i < 12000; ++i) {
        CString text;
        text.Format("%06d", i);
        texts.push_back(text.str());
    }
    std::vector<StockEntry> stocks;
    // The pointers are taken after texts is complete, because a growing vector moves its strings.
    for (const std::string& text : texts) stocks.push_back({0x1101, text.c_str()});
    ReloadMarket(stocks);
    const std::string file = FenFile();
    // 12000 stocks were offered, but the file stops at 10000 records: 16 + 3180000 bytes.
    ASSERT_EQ(file.size(), 16u + 10000u * 318u);
    EXPECT_EQ(file.substr(0, 16), Bytes(RecordFileHeader{12344321, 20240315, 4000, 10000}));
    // The last record is the stock at index 9999, so the first ten thousand are kept in their
    // order.
    EXPECT_EQ(file.substr(16 + 9999 * 318, 8), Bytes(Code(0x1101, "009999")));
    // A later save of the same market keeps the file.
    ASSERT_TRUE(StoreTrendData(Code(0x1101, "000005"), nullptr, nullptr, nullptr, 0, Items(2).data(), 2));
    // The list still has 12000 stocks while the header says 10000. The save must allow for the
    // limit, or it would take this for another list and start the file over.
    ReloadMarket(stocks);
    // The 432 bytes for ticks are part of the area even though no tick was stored; two items add
    // 72.
    EXPECT_EQ(DataArea(Code(0x1101, "000005")).size(), 432u + 72u);
}

TEST_F(MarketRecordFilesTest, ASaveOnTheSameDayKeepsTheDataAreas) {
    ASSERT_TRUE(StoreTrendData(kStockA, nullptr, nullptr, nullptr, 0, Items(5).data(), 5));
    const std::string area = DataArea(kStockA);
    ASSERT_EQ(area.size(), 432u + 5 * 36);
    ReloadMarket(ThreeStocks());
    EXPECT_EQ(DataArea(kStockA), area);

    // Another stock count, or a rebuild, starts the file over.
    auto four = ThreeStocks();
    four.push_back({0x1101, "600004"});
    ReloadMarket(four);
    EXPECT_EQ(DataArea(kStockA), "<none>");
    EXPECT_EQ(FenFile().size(), 16u + 4 * 318);
    // Stores an area again, so that the rebuild below has something to clear.
    ASSERT_TRUE(StoreTrendData(kStockA, nullptr, nullptr, nullptr, 0, Items(5).data(), 5));
    ReloadMarket(four, TRUE);
    EXPECT_EQ(DataArea(kStockA), "<none>");
}

TEST_F(MarketRecordFilesTest, OfTwoStocksWithOneCodeTextTheLaterHasTheRecord) {
    ReloadMarket({{0x1101, "600001"}, {0x1102, "600001"}});
    const StoredQuote quote = MakeQuote(kStockA, 3);
    // The quote is stored under type 0x1101, yet lands in the record of type 0x1102: the record is
    // found by the code text, and the later stock has taken it over.
    ASSERT_TRUE(StoreQuote(kStockA, quote));
    const std::string file = FenFile();
    ASSERT_EQ(file.size(), 16u + 2 * 318);
    EXPECT_EQ(file.substr(16, 8), Bytes(kStockA));
    EXPECT_EQ(file.substr(16 + 318, 8), Bytes(Code(0x1102, "600001")));
    // Inside a record, 8 bytes of code and 16 about the data area come before the 24-byte head.
    // The first stock's head stays zero.
    EXPECT_EQ(file.substr(16 + 24, 24), std::string(24, '\0'));
    EXPECT_EQ(file.substr(16 + 318 + 24, 24), Bytes(quote.head));
}

TEST_F(MarketRecordFilesTest, DataWritesKeepTheTicksOrTheLengthAsTheyShould) {
    const std::string first = std::string(432, 'T') + Items(5) + std::string(kDayArea - 432 - 180, '\0');
    // The third argument is the length in use and the fourth the room to reserve. A full day is
    // reserved here, but just 432 + 180 = 612 bytes count as data.
    ASSERT_TRUE(WriteRecordData(kStockA, first.data(), 432 + 180, kDayArea));
    EXPECT_EQ(DataArea(kStockA), first.substr(0, 612));
    // Up to 432 bytes: only those are replaced and the length stays.
    ASSERT_TRUE(WriteRecordData(kStockA, std::string(100, 'n').data(), 100, kDayArea));
    const std::string ticks = std::string(100, 'n') + std::string(332, 'T');
    EXPECT_EQ(DataArea(kStockA), ticks + Items(5));
    // Longer: the ticks stay and the rest is replaced.
    const std::string longer = std::string(432, 'x') + Items(10, 50);
    ASSERT_TRUE(WriteRecordData(kStockA, longer.data(), static_cast<int>(longer.size()), kDayArea));
    EXPECT_EQ(DataArea(kStockA), ticks + Items(10, 50));
}

TEST_F(MarketRecordFilesTest, TrendDataKeepsTheLastEighteenTicks) {
    std::string ticks(25 * 24, '\0');
    for (std::size_t i = 0; i < ticks.size(); ++i) ticks[i] = static_cast<char>(1 + i / 24);
    const StoredQuote quote = MakeQuote(kStockA, 2);
    ASSERT_TRUE(StoreTrendData(kStockA, quote.body.data(), quote.head.data(), ticks.data(), 25, nullptr, 0));
    // 25 ticks less the 18 that fit leaves 7 to drop from the front, and 18 * 24 bytes fill the
    // tick part exactly.
    EXPECT_EQ(DataArea(kStockA), ticks.substr(7 * 24));
    // Skips the header, the code and the area fields to reach the 24-byte head and the 112-byte
    // body behind it.
    const std::string record = FenFile().substr(16 + 8 + 16, 24 + 112);
    EXPECT_EQ(record, Bytes(quote.head) + Bytes(quote.body));
    // With no quote, ticks or items there is nothing to store, and the call says so.
    EXPECT_FALSE(StoreTrendData(kStockA, nullptr, nullptr, nullptr, 0, nullptr, 0));
}

TEST_F(MarketRecordFilesTest, ADayStoredAtOnceLeavesWhatItsTicksThenItsItemsStoredInTurnLeave) {
    const struct {
        int ticks;
        // The pairs cover more ticks than the 18 kept, no ticks, no items, and more items than the
        // 241 of a day.
        int items;
    } cases[] = {{25, 5}, {0, 5}, {25, 0}, {3, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ticks << " ticks, " << c.items << " items");
        // The rebuild clears both stocks, so no area from the previous pair can make the two sides
        // agree.
        ReloadMarket(ThreeStocks(), TRUE);
        std::string ticks(static_cast<std::size_t>(c.ticks) * 24, '\0');
        for (std::size_t i = 0; i < ticks.size(); ++i) ticks[i] = static_cast<char>(1 + i / 24);
        const std::string items = Items(c.items);
        const char* tickData = c.ticks > 0 ? ticks.data() : nullptr;
        const char* itemData = c.items > 0 ? items.data() : nullptr;
        const StoredQuote quote = MakeQuote(kStockA, 4);
        ASSERT_TRUE(StoreDayData(kStockA, quote.body.data(), quote.head.data(), tickData, c.ticks, itemData, c.items));
        // The second stock gets the same day in two calls. Without ticks this first call has a
        // quote but no area data and returns FALSE, which is expected here; its record is still
        // compared below.
        EXPECT_EQ(StoreTrendData(kStockB, quote.body.data(), quote.head.data(), tickData, c.ticks, nullptr, 0) != FALSE,
                  c.ticks > 0);
        if (c.items > 0) {
            ASSERT_TRUE(StoreTrendData(kStockB, nullptr, nullptr, nullptr, 0, itemData, c.items));
        }
        EXPECT_EQ(DataArea(kStockA), DataArea(kStockB));
        const std::string file = FenFile();
        EXPECT_EQ(file.substr(16 + 8 + 16, 24 + 112), file.substr(16 + 318 + 8 + 16, 24 + 112));
    }
    EXPECT_FALSE(StoreDayData(kStockA, nullptr, nullptr, nullptr, 0, nullptr, 0));
}

TEST_F(MarketRecordFilesTest, MoreMinuteItemsThanTheDayHasStayInsideTheArea) {
    ASSERT_TRUE(StoreTrendData(kStockA, nullptr, nullptr, nullptr, 0, Items(5).data(), 5));
    // The second stock's area is written after the first one's, so items running past the first
    // area would show as a change here.
    ASSERT_TRUE(StoreTrendData(kStockB, nullptr, nullptr, nullptr, 0, Items(5, 9).data(), 5));
    const std::string areaB = DataArea(kStockB);
    const std::string items = Items(300);
    ASSERT_TRUE(StoreTrendData(kStockA, nullptr, nullptr, nullptr, 0, items.data(), 300));
    // Of the 300 items the first 241 are kept. No ticks were stored, so their part reads as zeros.
    EXPECT_EQ(DataArea(kStockA), std::string(432, '\0') + items.substr(0, 241 * 36));
    EXPECT_EQ(DataArea(kStockB), areaB);
}

TEST_F(MarketRecordFilesTest, AnAreaThatOutgrowsItsRoomMovesToTheEnd) {
    ASSERT_TRUE(WriteRecordData(kStockA, std::string(600, 'a').data(), 500, 600));
    ASSERT_TRUE(WriteRecordData(kStockB, std::string(600, 'b').data(), 500, 600));
    // 900 bytes do not fit the 600 reserved, so the area moves. Its first 432 bytes are taken
    // along from the old place and only the other 468 are new.
    ASSERT_TRUE(WriteRecordData(kStockA, std::string(900, 'A').data(), 900, 900));
    const std::string grown = std::string(432, 'a') + std::string(468, 'A');
    EXPECT_EQ(DataArea(kStockA), grown);
    EXPECT_EQ(DataArea(kStockB), std::string(500, 'b'));
    // The room each area has is found again when the file is reopened.
    ReloadMarket(ThreeStocks());
    ASSERT_TRUE(WriteRecordData(kStockB, std::string(1000, 'B').data(), 1000, 1000));
    // 850 bytes fit the 900 reserved before the reload, so this write can stay in place, while the
    // 1000 bytes above exceed the second stock's 600.
    ASSERT_TRUE(WriteRecordData(kStockA, std::string(850, 'z').data(), 850, 900));
    EXPECT_EQ(DataArea(kStockA), grown.substr(0, 432) + std::string(418, 'z'));
    EXPECT_EQ(DataArea(kStockB), std::string(500, 'b').substr(0, 432) + std::string(568, 'B'));
}

TEST_F(MarketRecordFilesTest, DamagedFilesAreNotTrusted) {
    ASSERT_TRUE(StoreTrendData(kStockA, nullptr, nullptr, nullptr, 0, Items(5).data(), 5));
    // Taken while the table exists, since the table is removed before the file is replaced.
    const CString path = GetFenshiFilePath(*GetMarketTable(0x1100), "fen");
    std::string file = FenFile();
    // The stored area offset of the first stock now points into the records.
    const std::int32_t intoRecords = 20;
    // Header 16, code 8 and 8 more bytes lead to the offset field. The value 20 lies within the
    // first record, which covers bytes 16 to 333, so an area written there would overwrite
    // records.
    std::memcpy(file.data() + 16 + 8 + 8, &intoRecords, sizeof intoRecords);
    RemoveMarketTable(0x1100);
    ASSERT_TRUE(plat::ReplaceFileContents(path.str(), file));
    ReloadMarket(ThreeStocks());
    EXPECT_EQ(DataArea(kStockA), "<none>");
    const std::string records = FenFile().substr(0, 16 + 3 * 318);
    ASSERT_TRUE(StoreTrendData(kStockA, nullptr, nullptr, nullptr, 0, Items(2).data(), 2));
    // The first record rightly changes when it gets a new area, so only the other two are
    // compared.
    EXPECT_EQ(FenFile().substr(16 + 318, 2 * 318), records.substr(16 + 318, 2 * 318));

    // A file cut inside its records is written anew; one without its magic has no records to read.
    RemoveMarketTable(0x1100);
    // Keeps the header and one record, although the header counts three.
    ASSERT_TRUE(plat::ReplaceFileContents(path.str(), file.substr(0, 16 + 318)));
    ReloadMarket(ThreeStocks());
    EXPECT_EQ(FenFile().size(), 16u + 3 * 318);
    // The magic is the first four bytes; the rest of the file stays valid, so it alone decides.
    ASSERT_TRUE(plat::ReplaceFileContents(path.str(), "XXXX" + FenFile().substr(4)));
    RemoveMarketTable(0x1100);
    // The market is added but not saved, so that the damaged file is the one opened.
    AddMarket(0x1100, ThreeStocks());
    CMassDataFile opened(GetMarketTable(0x1100), FALSE);
    // Starts at -1 to show that ReadAll sets the count to 0 itself.
    int count = -1;
    EXPECT_EQ(opened.ReadAll(count), nullptr);
    EXPECT_EQ(count, 0);
    // Its index is empty too: the file cannot answer.
    EXPECT_FALSE(IsRecordFileReady(&opened, 0));
}

TEST_F(MarketRecordFilesTest, QuoteUpdatesChangeOnlyTheFieldsTheyCarry) {
    // Adds a second market without saving it, so its stock is known but has no record file.
    AddMarket(0x1200, {{0x1201, "000001"}});
    const StoredQuote quoteA = MakeQuote(kStockA, 1);
    ASSERT_TRUE(StoreQuote(kStockA, quoteA));
    const std::string before = FenFile();
    // Price and volume of the body, the second head value.
    const DWORD mask1 = (1u << 3) | (1u << 4);
    const DWORD mask2 = 1u << 1;
    const auto entry = [](const StockCode& code, std::int32_t price) {
        // The values follow the code in the order of the mask bits, so 7000 sends 7000 to body[3],
        // 7001 to body[4] and 7002 to head[1].
        return Bytes(code) + Bytes(price) + Bytes(price + 1) + Bytes(price + 2);
    };
    // The three entries in the middle have no record to go to: a code not in the list, a market
    // that was never added and a market without a file. The second stock comes last to show that
    // they are skipped and do not end the run.
    const std::string entries = entry(kStockA, 7000) + entry(Code(0x1100, "1A0001"), 1) +
                                entry(Code(0x1301, "300001"), 2) + entry(Code(0x1201, "000001"), 3) +
                                entry(kStockB, 8000);
    // 16 leading bytes, two masks and the length of the entries: five entries of 20 bytes make
    // 100, and the block 128.
    const std::string block =
        std::string(16, '\0') + Bytes(mask1) + Bytes(mask2) + Bytes(static_cast<DWORD>(entries.size())) + entries;

    // One byte short of the stated length, the whole block is refused and not even its complete
    // entries are applied.
    EXPECT_FALSE(StoreQuoteUpdates(block.data(), static_cast<int>(block.size()) - 1));
    EXPECT_NE(ReadRunLog().find("离线数据包长度错误"), std::string::npos);
    EXPECT_EQ(FenFile(), before);

    EXPECT_TRUE(StoreQuoteUpdates(block.data(), static_cast<int>(block.size())));
    StoredQuote updatedA = quoteA;
    updatedA.body[3] = 7000;
    updatedA.body[4] = 7001;
    updatedA.head[1] = 7002;
    // No quote was stored for this stock before, so the values the update does not carry are still
    // zero.
    StoredQuote updatedB;
    updatedB.body[3] = 8000;
    updatedB.body[4] = 8001;
    updatedB.head[1] = 8002;
    const std::string file = FenFile();
    EXPECT_EQ(file.substr(16 + 8 + 16, 136), Bytes(updatedA.head) + Bytes(updatedA.body));
    EXPECT_EQ(file.substr(16 + 318 + 8 + 16, 136), Bytes(updatedB.head) + Bytes(updatedB.body));
    EXPECT_EQ(file.substr(16 + 2 * 318), before.substr(16 + 2 * 318));
}


// The write of version v: one of the three stocks gets an area of ticks
// and a number of minute items that goes up and down, so that areas are
// rewritten in place and outgrow their room.
struct AreaWrite {
    StockCode code;
    std::string area;

    static AreaWrite Of(int version) {
        const StockEntry stock = ThreeStocks()[static_cast<std::size_t>(version % 3)];
        // Versions 1, 4 and 7 go to the second stock with 6, 21 and 6 items. The items' bytes
        // start at the version number, so two writes of equal length still differ.
        return {Code(stock.type, stock.code), std::string(432, 'T') + Items(1 + (version * 5) % 30, version)};
    }
};

std::optional<int> HeldAreaVersion(int reported) {
    // Reopening the file is what finishes a half-done write.
    ReloadMarket(ThreeStocks());
    // The writer may be killed after finishing a write but before reporting it, so the version
    // after the reported one is valid too.
    for (int version : {reported, reported + 1}) {
        std::map<std::string, std::string> areas;
        // Replays the writes in order, so each stock ends with its latest area. Keeping old ticks
        // makes no difference, as they are T bytes in each version.
        for (int v = 1; v <= version; ++v) areas[std::string(AreaWrite::Of(v).code.CodeView())] = AreaWrite::Of(v).area;
        bool held = true;
        for (const StockEntry& stock : ThreeStocks()) {
            const auto area = areas.find(stock.code);
            // A stock that no version has reached yet must have no area.
            held = held && DataArea(Code(stock.type, stock.code)) == (area != areas.end() ? area->second : "<none>");
        }
        if (held) return version;
    }
    // The file matches neither state, which means that a write was left half done.
    return std::nullopt;
}

TEST_F(MarketRecordFilesTest, AKilledWriterLeavesEachAreaBeforeOrAfterItsWrite) {
    testsupport::KillLoop kills(20240315);
    const testsupport::KillFigures figures = kills.Run(
        testsupport::KillCount(20),
        [](int version) {
            const AreaWrite write = AreaWrite::Of(version);
            // The length serves as the room as well, so no space is spare and the next longer area
            // of that stock has to move.
            const int length = static_cast<int>(write.area.size());
            return WriteRecordData(write.code, write.area.data(), length, length) != FALSE;
        },
        HeldAreaVersion, [] { ReloadMarket(ThreeStocks(), TRUE); });
    EXPECT_EQ(figures.failures, 0) << "of " << figures.kills << " kills";
}

TEST_F(MarketRecordFilesTest, AnAreaWriteOnAFullDiskFailsAndChangesNothing) {
    ASSERT_TRUE(WriteRecordData(kStockA, std::string(600, 'a').data(), 500, 600));
    const std::string before = FenFile();
    {
        // The limit is the present size, so the file cannot grow. It ends with this block, before
        // the file is checked.
        const testsupport::FileSizeLimit full(before.size());
        EXPECT_FALSE(WriteRecordData(kStockA, std::string(900, 'A').data(), 900, 900));
        // 550 bytes would fit the 600 reserved, yet this write fails under the limit too and must
        // leave the old 500 bytes as they were.
        EXPECT_FALSE(WriteRecordData(kStockA, std::string(550, 'B').data(), 550, 600));
    }
    EXPECT_TRUE(FenFile() == before);
    EXPECT_EQ(DataArea(kStockA), std::string(500, 'a'));
    // The index still knows the room the area has.
    ASSERT_TRUE(WriteRecordData(kStockA, std::string(550, 'B').data(), 550, 600));
    // The same write now succeeds in the old place. Had the room been forgotten, the area would
    // have moved and the file grown.
    EXPECT_EQ(FenFile().size(), before.size());
    EXPECT_EQ(DataArea(kStockA), std::string(432, 'a') + std::string(118, 'B'));
}

}  // namespace market_records_test
}  // namespace disktest
