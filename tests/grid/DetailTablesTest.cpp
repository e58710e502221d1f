/*
 * Feeds the detail grids with packets put together by hand and checks the records they keep, the
 * text of their cells, what they paint and the requests they build. A test opens a grid for a
 * stock, writes an answer whose header carries that grid's key and stock, and passes it to
 * ReceiveAnswer. Records can be read at once, while cells of a page already shown may change only
 * after Pump has let the grid paint. Answers are built after the grid has its stock, because the
 * header is copied from it. The market tables are global and are set up anew for each test.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "comm/CMarketTable.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "comm/ServerFlags.h"
#include "comm/TickRecord.h"
#include "comm/TradingMinutes.h"
#include "foundation/CPublicData.h"
#include "grid/CGridHisBuySellOrder.h"
#include "grid/CGridMajorIndexDetail.h"
#include "grid/CGridSpread.h"
#include "grid/CGridTechDetail.h"
#include "grid/CGridTrendDetail.h"
#include "grid/GridPaintApi.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/win/ModalHook.h"
#include "views/CDlgHisBuySellSetDate.h"
#include "grid/CTableBaseWndDetail.h"
#include "grid/ColumnDefApi.h"
#include "platform/net/CommEvent.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "tests/disk/ProviderFixture.h"
#include "tests/grid/GridFixture.h"
#include "tests/support/CompleteAnswer.h"
#include "tests/support/QuotePushPacket.h"
#include "views/CZelCoolTab.h"
#include "views/CoolTabItem.h"

namespace gridtest {
namespace {

constexpr WORD kStockType = 0x1101;
// Columns are addressed by field id, since their positions differ between markets; Cell turns an
// id into a position. The first four belong to the list of trades and the others to the price
// table.
constexpr WORD kTimeField = 11000;
constexpr WORD kPriceField = 11001;
constexpr WORD kVolumeField = 11005;
constexpr WORD kInterestField = 11007;
constexpr WORD kSpreadVolumeField = 11067;
constexpr WORD kShareField = 11069;
constexpr WORD kInnerField = 11068;
constexpr WORD kOuterField = 11070;


// For most markets used here volume is the day's running total, so a grid works out a trade as the
// difference between two ticks. The extra value carries the open interest of a futures contract.
TickRecord Tick(int minute, int second, int price, std::uint32_t volume, int bid, int ask, std::uint32_t extra = 0) {
    TickRecord tick;
    tick.minuteIndex = static_cast<WORD>(minute);
    tick.second = static_cast<BYTE>(second);
    tick.price = price;
    tick.volume = volume;
    tick.bid = bid;
    tick.ask = ask;
    tick.extra = extra;
    return tick;
}

// An answer's header: the grid's current request, key and stock.
RequestHeader HeaderFor(const CKxGridTable& grid, WORD type) {
    RequestHeader header;
    header.type = type;
    header.requestIndex = GetCurrentRequestIndex();
    header.key = grid.GetRequestKey();
    header.code = grid.GetCurrentStock()->code;
    return header;
}

// A detail grid of one stock of a quoted market, set up as the detail
// page sets it up, and the answers it takes.
class DetailTableTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        StockServerFlags = 0;
        // Tables of an earlier test would still hold their stocks and prices, so they go before
        // the three markets are added.
        DestroyAllMarketTables();
        BuildColumnDefTable();
        // The last number is the price that changes are measured against. Prices are in
        // thousandths here: 1000 is shown as 1.00.
        disktest::AddQuotedMarket(0x1100, {{kStockType, "600001", 1000}});
        disktest::AddMarket(0x4000, {{0x4001, "IF0001", 3000}});
        disktest::AddMarket(0x8000, {{0x8001, "USDJPY", 1000}});
        parent_ = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 1000, 700}));
    }
    void TearDown() override {
        DestroyAllMarketTables();
        GridFixture::TearDown();
    }

    // The kind selects the page and with it what a grid lists, such as each minute or each fifth.
    // For the history bars the flags word carries the period, 6 standing for days in these tests.
    // The height decides how many rows fit a page.
    template <class Grid>
    Grid* Open(WORD type, const char* code, std::uint32_t kind = 0, std::uint32_t flags = 0, int height = 600) {
        auto* grid = new Grid;
        EXPECT_NE(grid->Create(CRect(0, 0, 10, 10), parent_, 0, WS_CHILD | WS_VISIBLE), 0);
        grid->MoveWindow(0, 0, 900, height);
        // Starts as zeros, so a code shorter than its field, such as 00005, is followed by zero
        // bytes although only its characters are copied.
        PageInfo page{};
        page.pageWord = kind;
        page.secondWord = flags;
        page.stockCode.marketType = type;
        std::memcpy(page.stockCode.code, code, std::strlen(code));
        // The stock goes in before the setup, because columns and row blocks depend on its market.
        grid->SetStockRecord(page);
        grid->SetupGrid(CTableBaseWnd::GridSetupFor(page, "缺省"));
        return grid;
    }

    // The count goes to a fixed place in the packet and the records follow it. Tests of broken
    // answers later overwrite that count in the finished text.
    static std::string Answer(const CKxGridTable& grid, WORD type, const std::vector<TickRecord>& ticks) {
        PacketWriter packet(HeaderFor(grid, type));
        packet.Put(trendlayout::kTickListCountAt, static_cast<std::int32_t>(ticks.size()));
        packet.Records<TickRecord>(ticks);
        return packet.Take();
    }
    // A Hong Kong 0x0A06 answer: one block of the stock's later trades.
    static std::string TwinAnswer(const CKxGridTable& grid, const TickRecord& tick) {
        PacketWriter twin(HeaderFor(grid, kPacketMinutePush));
        // The first 1 counts the blocks and the second the trades inside the block, with the
        // stock's code between them.
        twin.Put(kWideCountAt, std::int32_t{1});
        twin.Put(grid.GetCurrentStock()->code);
        twin.Put(std::int32_t{1});
        twin.Put(tick);
        return twin.Take();
    }
    // The grid takes the packet inside this call, with no connection and no message loop between,
    // so its records can be checked on the next line.
    static void Deliver(CKxGridTable& grid, const std::string& packet) {
        const CommEvent event = testsupport::CompleteAnswerEvent(packet);
        grid.ReceiveAnswer(&event);
    }
    // A 0x0A01 push of the grid's stock: minute, second, last price,
    // cumulative volume, bid and ask.
    static void Push(CKxGridTable& grid, int minute, int second, int price, std::uint32_t volume, int bid, int ask) {
        // A push is matched by the stock's code, not by a request key, so none is written here.
        // The remaining fields of head and body stay zero.
        QuoteRecordHead head{grid.GetCurrentStock()->code, {}};
        head.values.minute = static_cast<std::uint16_t>(minute);
        head.values.second = static_cast<std::uint8_t>(second);
        StockQuoteBody body{};
        body.last = price;
        body.volume = volume;
        body.bids[0].price = bid;
        body.asks[0].price = ask;
        Deliver(grid, testsupport::QuotePushPacket(head, body));
    }
    // Counts body rows of the page shown from 0 and adds the header: with one fixed row, record 0
    // is grid row 1.
    static CString Cell(const CKxGridTable& grid, int record, WORD field) {
        return grid.GetItemText(record + grid.GetFixedRowCount(), grid.GetColumnIndexByField(field));
    }
    // These are the volumes the grid keeps, one trade's own each, not the running totals that were
    // sent.
    static std::vector<std::uint32_t> Volumes(const CGridTrendDetail& grid) {
        std::vector<std::uint32_t> volumes;
        for (const TickRecord& tick : grid.Ticks()) volumes.push_back(tick.volume);
        return volumes;
    }
};

TEST_F(DetailTableTest, TickAnswerListsTradesOfAtLeastOneLotWithTimesAndMarks) {
    auto* grid = Open<CGridTrendDetail>(kStockType, "600001");
    ASSERT_EQ(GetLotSize(&grid->GetCurrentStock()->code, 0), 100);
    const int m0931 = ClockToMinuteIndex(kStockType, 931);
    // Minute indexes start at 0, so the last trading minute is the count less one.
    const int close = GetTradingMinuteCount(kStockType) - 1;
    Deliver(*grid, Answer(*grid, 0x0601,
                          {Tick(m0931, 0, 1010, 1000, 1000, 1010),
                           // 50 more: below one lot, skipped; the next counts from it.
                           Tick(m0931, 5, 1010, 1050, 1000, 1010),
                           // At the previous ask: bought.
                           Tick(m0931, 12, 1010, 1250, 1000, 1010),
                           // A price change without volume before the close.
                           Tick(m0931 + 1, 0, 1020, 1250, 1000, 1010),
                           // At the previous bid: sold.
                           Tick(m0931 + 1, 40, 1000, 1550, 990, 1000),
                           // The same at the close is listed.
                           Tick(close, 0, 995, 1550, 990, 1000)}));
    // The running totals 1000, 1050, 1250, 1250, 1550, 1550 become 1000, 200, 300 and 0. The 50 is
    // dropped without moving the base, so the next trade is 1250 - 1000 = 200. The unchanged total
    // is dropped during the day but kept at the close.
    EXPECT_THAT(Volumes(*grid), testing::ElementsAre(1000u, 200u, 300u, 0u));
    ASSERT_EQ(grid->GetFixedRowCount(), 1);
    EXPECT_EQ(Cell(*grid, 0, kTimeField), "09:31");
    // The first trade of a minute shows the clock and later ones only their seconds. The third
    // trade came at second 40, yet it opens a new minute and shows 09:32.
    EXPECT_EQ(Cell(*grid, 1, kTimeField), "   .12");
    EXPECT_EQ(Cell(*grid, 2, kTimeField), "09:32");
    // The first trade has no quote before it to compare with, so it carries neither mark.
    EXPECT_EQ(Cell(*grid, 0, kVolumeField).Left(1), " ");
    EXPECT_EQ(Cell(*grid, 1, kVolumeField).Left(1), "+");
    EXPECT_EQ(Cell(*grid, 2, kVolumeField).Left(1), "-");
    // 200 shares at a lot size of 100 are 2 lots.
    EXPECT_EQ(CString(Cell(*grid, 1, kVolumeField)).Trim(), "+2");
    // The newest trade's row has the focus.
    EXPECT_EQ(grid->GetFocusCell().row, 4);
}

// A resize pages the rows before the first answer has come.
TEST_F(DetailTableTest, PagingNoRowsKeepsTheHeaderRow) {
    auto* grid = Open<CGridTrendDetail>(kStockType, "600001");
    // With no rows there is no page to lay out; the header row must still be counted, since later
    // fills place their rows below it.
    grid->SetPagedRowCount(0, -1, 0);
    EXPECT_EQ(grid->GetFixedRowCount(), 1);
}

// A day of more trades than a 16-bit row number holds pages to its end.
TEST_F(DetailTableTest, PagesOfALongDayRunPastTheSixteenBitRowsToTheLastTrade) {
    auto* grid = Open<CGridTrendDetail>(kStockType, "600001");
    // Just past 32767, so a row number cut to 16 bits would turn negative before the last trade.
    constexpr int kTrades = 33000;
    constexpr int kSixteenBitRows = 32767;
    std::vector<TickRecord> ticks;
    ticks.reserve(kTrades);
    for (int k = 0; k < kTrades; ++k) {
        // The running total grows by 100 per tick, so each trade is exactly one lot and none is
        // dropped. The minute reaches 32999 / 200 = 164.
        ticks.push_back(Tick(k / 200, k % 60, 1000 + k % 7, static_cast<std::uint32_t>(100 * (k + 1)), 1000, 1010));
    }
    Deliver(*grid, Answer(*grid, 0x0601, ticks));
    ASSERT_EQ(grid->Ticks().size(), static_cast<std::size_t>(kTrades));
    // Grid rows count the header too: 1 + 33000 - 1 = 33000.
    const int lastRow = grid->GetFixedRowCount() + kTrades - 1;
    const CKxGridCtrl::PageEntry* page = grid->GetCurrentPageRange();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->last, lastRow) << "the refill shows the newest trade's page";
    EXPECT_EQ(grid->GetFocusDataRow(), lastRow);

    // Back to a page below the boundary, then PageDown to the end.
    int pagesBack = 0;
    // Goes back until the page starts at or below the boundary. The limit of 100 ends the test if
    // a key press stops moving the page.
    while (grid->GetCurrentPageRange()->first > kSixteenBitRows) {
        grid->SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
        ASSERT_LT(++pagesBack, 100);
    }
    int previousLast = grid->GetCurrentPageRange()->last;
    // As many steps forward as back must end on the last page, each starting one row after the one
    // before it, with no row skipped or shown twice.
    for (int k = 0; k < pagesBack; ++k) {
        grid->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
        page = grid->GetCurrentPageRange();
        ASSERT_EQ(page->first, previousLast + 1) << "page " << k;
        previousLast = page->last;
    }
    EXPECT_EQ(previousLast, lastRow);
    EXPECT_EQ(grid->GetCurrentPage(), grid->GetPageCount() - 1);
    // Cells are addressed by their place on the screen, so the day's row is brought back to the
    // page: its distance from the page's first row, plus the header.
    const int lastOnScreen = lastRow - page->first + grid->GetFixedRowCount();
    EXPECT_EQ(CString(grid->GetItemText(lastOnScreen, grid->GetColumnIndexByField(kVolumeField))).Trim(), "1");
}

TEST_F(DetailTableTest, SecondsShowAfterTheFirstTickOfAMinute) {
    auto* grid = Open<CGridTrendDetail>(kStockType, "600001");
    const int m0931 = ClockToMinuteIndex(kStockType, 931);
    Deliver(*grid, Answer(*grid, 0x0601,
                          {Tick(m0931, 0, 1010, 1000, 1000, 1010), Tick(m0931, 12, 1010, 1200, 1000, 1010),
                           Tick(m0931, 40, 1010, 1400, 1000, 1010)}));
    EXPECT_EQ(Cell(*grid, 0, kTimeField), "09:31");
    EXPECT_EQ(Cell(*grid, 1, kTimeField), "   .12");
    EXPECT_EQ(Cell(*grid, 2, kTimeField), "   .40");
}

TEST_F(DetailTableTest, PushesAddTradesOnlyWhenTheVolumeGrew) {
    auto* grid = Open<CGridTrendDetail>(kStockType, "600001");
    const int m0931 = ClockToMinuteIndex(kStockType, 931);
    Deliver(*grid, Answer(*grid, 0x0601, {Tick(m0931, 0, 1010, 1000, 1000, 1010)}));
    // The price has moved but the total is still 1000, so no trade has happened.
    Push(*grid, m0931 + 1, 3, 1020, 1000, 1010, 1020);
    EXPECT_THAT(Volumes(*grid), testing::ElementsAre(1000u));
    Push(*grid, m0931 + 1, 4, 1020, 1500, 1010, 1020);
    EXPECT_THAT(Volumes(*grid), testing::ElementsAre(1000u, 500u));
    // 1500 - 1000 = 500 shares, which are 5 lots, and the price 1020 is not below the ask before
    // it, so it counts as bought.
    EXPECT_EQ(CString(Cell(*grid, 1, kVolumeField)).Trim(), "+5");
    // A push of the same second adds nothing either.
    Push(*grid, m0931 + 1, 4, 1030, 1700, 1020, 1030);
    EXPECT_EQ(grid->Ticks().size(), 2u);
}

TEST_F(DetailTableTest, MalformedAndForeignAnswersChangeNothing) {
    auto* grid = Open<CGridTrendDetail>(kStockType, "600001");
    Deliver(*grid, Answer(*grid, 0x0601, {Tick(1, 0, 1010, 1000, 1000, 1010)}));
    // A count beyond the records the answer holds.
    std::string tooShort = Answer(*grid, 0x0601, {Tick(2, 0, 1010, 3000, 1000, 1010)});
    // The packet holds one record but claims 5000. The whole answer is refused; not even the
    // record that is there is taken.
    Put(tooShort, trendlayout::kTickListCountAt, std::int32_t{5000});
    Deliver(*grid, tooShort);
    // Another grid's key.
    std::string other = Answer(*grid, 0x0601, {Tick(2, 0, 1010, 3000, 1000, 1010)});
    // One more than the grid's own key, with the rest of the answer valid, so only the key can be
    // the reason to refuse it.
    Put(other, offsetof(RequestHeader, key), grid->GetRequestKey() + 1);
    Deliver(*grid, other);
    EXPECT_THAT(Volumes(*grid), testing::ElementsAre(1000u));
}

TEST_F(DetailTableTest, ColumnsAndBlocksFollowTheMarket) {
    struct Case {
        WORD type;
        const char* code;
        int columns;
        int blocks;
    };
    // The currency pair needs only three columns, so its rows run in three blocks side by side.
    for (const Case& c : {Case{kStockType, "600001", 6, 1}, Case{0x4001, "IF0001", 8, 1}, Case{0x8001, "USDJPY", 3, 3}}) {
        auto* grid = Open<CGridTrendDetail>(c.type, c.code);
        EXPECT_EQ(grid->GetColumnCount(), c.columns) << c.code;
        EXPECT_EQ(grid->GetRowBlocks(), c.blocks) << c.code;
    }
}

TEST_F(DetailTableTest, FuturesShowTheSignedChangeOfOpenInterest) {
    auto* grid = Open<CGridTrendDetail>(0x4001, "IF0001");
    Deliver(*grid, Answer(*grid, 0x0601,
                          {Tick(1, 0, 3010, 100, 3000, 3010, 5000), Tick(2, 0, 3010, 300, 3000, 3010, 4970)}));
    // 4970 - 5000 = -30. The first tick has nothing before it to compare with and shows a single
    // space.
    EXPECT_EQ(Cell(*grid, 1, kInterestField), "-30");
    EXPECT_EQ(Cell(*grid, 0, kInterestField), " ");
}

// A row shows what was worked out against the tick that arrived before it,
// whatever the sort; a tick without a price shows the one before it and
// keeps its own; the time sorts by minute, then second.
TEST_F(DetailTableTest, RowsKeepTheirArrivalValuesAfterASort) {
    auto* grid = Open<CGridTrendDetail>(0x4001, "IF0001");
    // The changes worked out on arrival are none, -30, +20 and +40. The third tick has price 0 and
    // shows the 3000 before it. Worked out again after a sort, both columns would compare with the
    // wrong neighbours.
    Deliver(*grid, Answer(*grid, 0x0601,
                          {Tick(1, 50, 3010, 100, 3000, 3010, 5000), Tick(2, 5, 3000, 300, 3000, 3010, 4970),
                           Tick(3, 0, 0, 400, 3000, 3010, 4990), Tick(3, 20, 3020, 600, 3000, 3010, 5030)}));
    // The texts are sorted before they are compared, so a new order of the rows alone changes
    // nothing; only a different value in a row does.
    const auto rows = [&] {
        std::vector<std::string> shown;
        for (int row = 0; row < 4; ++row) {
            shown.push_back((Cell(*grid, row, kPriceField) + "|" + Cell(*grid, row, kInterestField)).str());
        }
        std::sort(shown.begin(), shown.end());
        return shown;
    };
    const std::vector<std::string> arrived = rows();
    grid->OnHeaderClick(GridCellId{0, grid->GetColumnIndexByField(kPriceField)}, -1);
    EXPECT_EQ(rows(), arrived);
    // An ascending sort by price puts the tick without a price first, which shows that the record
    // still holds 0 though the cell shows 3000.
    EXPECT_EQ(grid->Ticks()[0].price, 0) << "the record keeps its price";
    grid->OnHeaderClick(GridCellId{0, grid->GetColumnIndexByField(kInterestField)}, -1);
    EXPECT_EQ(rows(), arrived);
    grid->OnHeaderClick(GridCellId{0, grid->GetColumnIndexByField(kTimeField)}, -1);
    std::vector<std::pair<int, int>> times;
    for (const TickRecord& tick : grid->Ticks()) times.emplace_back(tick.minuteIndex, tick.second);
    // Second 50 of minute 1 comes before second 5 of minute 2, so the minute decides first and the
    // second only within it.
    EXPECT_THAT(times, testing::ElementsAre(std::pair(1, 50), std::pair(2, 5), std::pair(3, 0), std::pair(3, 20)));
    EXPECT_EQ(rows(), arrived);
}

TEST_F(DetailTableTest, HeaderClicksSortAndEscapeOnlyClearsTheSort) {
    auto* grid = Open<CGridTrendDetail>(kStockType, "600001");
    Deliver(*grid, Answer(*grid, 0x0601,
                          {Tick(1, 0, 1010, 1000, 1000, 1010), Tick(2, 0, 1030, 1200, 1000, 1010),
                           Tick(3, 0, 1020, 1400, 1000, 1010)}));
    const int priceColumn = grid->GetColumnIndexByField(kPriceField);
    const auto prices = [&] {
        std::vector<int> list;
        for (const TickRecord& tick : grid->Ticks()) list.push_back(tick.price);
        return list;
    };
    // The first click on a column sorts upwards and a second one on the same column turns the
    // order round.
    grid->OnHeaderClick(GridCellId{0, priceColumn}, -1);
    EXPECT_THAT(prices(), testing::ElementsAre(1010, 1020, 1030));
    grid->OnHeaderClick(GridCellId{0, priceColumn}, -1);
    EXPECT_THAT(prices(), testing::ElementsAre(1030, 1020, 1010));
    grid->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    // Escape forgets which column is sorted but does not bring back the order of arrival.
    EXPECT_EQ(grid->GetSortColumn(), -1);
    EXPECT_THAT(prices(), testing::ElementsAre(1030, 1020, 1010));
    // Another column starts ascending.
    grid->OnHeaderClick(GridCellId{0, priceColumn}, -1);
    // With the sort cleared, the same column counts as new and starts ascending again, where 1
    // stands for ascending.
    EXPECT_EQ(grid->GetSortOrder(), 1);
}

TEST_F(DetailTableTest, PriceLevelsMergeByPriceWithTheHighestFirst) {
    auto* grid = Open<CGridSpread>(kStockType, "600001");
    // The totals give trades of 1000, 500, 500 and 5. The first and third, at the ask 1010, join
    // in one level of 1500. The second, at the bid 1000, is an inner 500. Unlike the list of
    // trades, this table also counts the 5, which is less than a lot.
    Deliver(*grid, Answer(*grid, 0x0601,
                          {Tick(1, 0, 1010, 1000, 1000, 1010), Tick(2, 0, 1000, 1500, 1000, 1010),
                           Tick(3, 0, 1010, 2000, 1000, 1010),
                           // Midway between bid and ask: 5 splits 2 and 3, the odd unit the ask's.
                           Tick(4, 0, 1005, 2005, 1000, 1010)}));
    ASSERT_EQ(grid->Rows().size(), 3u);
    EXPECT_EQ(grid->Rows()[0]->price, 1010);
    EXPECT_EQ(grid->Rows()[0]->volume, 1500);
    EXPECT_EQ(grid->Rows()[0]->outerVolume, 1500);
    EXPECT_EQ(grid->Rows()[2]->innerVolume, 500);
    EXPECT_EQ(grid->Rows()[1]->innerVolume, 2);
    EXPECT_EQ(grid->Rows()[1]->outerVolume, 3);
    // A push midway as well.
    Push(*grid, 5, 0, 1005, 2010, 1000, 1010);
    EXPECT_EQ(grid->Rows()[1]->innerVolume, 4);
    EXPECT_EQ(grid->Rows()[1]->outerVolume, 6);
    // A new higher price comes first.
    Push(*grid, 6, 0, 1020, 2100, 1010, 1020);
    EXPECT_EQ(grid->Rows()[0]->price, 1020);
    // 2100 - 2010 = 90: a new level gets only the volume since the last push, not the day's total.
    EXPECT_EQ(grid->Rows()[0]->volume, 90);
}

TEST_F(DetailTableTest, ManyPriceLevelsOpenOnTheirFirstPage) {
    auto* grid = Open<CGridSpread>(kStockType, "600001");
    std::vector<TickRecord> ticks;
    for (int k = 0; k < 300; ++k) {
        // Each tick has a price of its own, which gives 300 levels, more than one page holds.
        ticks.push_back(Tick(k / 2, k % 60, 1000 + k, static_cast<std::uint32_t>(100 * (k + 1)), 999 + k, 1001 + k));
    }
    Deliver(*grid, Answer(*grid, 0x0601, ticks));
    ASSERT_GT(grid->GetPageCount(), 1);
    // The list of trades opens at its end, where the newest is; this table opens at the top, where
    // the highest price stands.
    EXPECT_EQ(grid->GetCurrentPage(), 0) << "the last row's page holds the lowest prices";
    EXPECT_EQ(grid->GetCurrentPageRange()->first, grid->GetFixedRowCount());
}

// Prices arriving in no order: each level is found again, prices between
// or beyond them are not, and the rows stand highest first.
TEST_F(DetailTableTest, ScatteredPricesFindTheirLevels) {
    auto* grid = Open<CGridSpread>(kStockType, "600001");
    std::vector<TickRecord> ticks;
    std::uint32_t volume = 0;
    // 1045 comes last and belongs between 1040 and 1050, so a level may have to be put in the
    // middle of those held.
    for (const std::int32_t price : {1040, 1000, 1070, 1010, 1060, 1020, 1050, 1030, 1045}) {
        volume += 100;
        ticks.push_back(Tick(static_cast<int>(ticks.size()) + 1, 0, price, volume, price - 5, price + 5));
    }
    Deliver(*grid, Answer(*grid, 0x0601, ticks));
    ASSERT_EQ(grid->Rows().size(), ticks.size());
    for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_GT(grid->Rows()[i - 1]->price, grid->Rows()[i]->price);
    for (const TickRecord& tick : ticks) {
        const CGridSpread::PriceLevel* level = grid->FindLevel(tick.price);
        ASSERT_NE(level, nullptr) << tick.price;
        EXPECT_EQ(level->price, tick.price);
    }
    // 995 and 1075 lie outside the levels and the other three between two of them. A search must
    // answer null there, not the nearest level.
    for (const std::int32_t missing : {995, 1005, 1042, 1065, 1075}) EXPECT_EQ(grid->FindLevel(missing), nullptr) << missing;
}

// Received volumes whose sums pass 32 bits saturate a level's sums.
TEST_F(DetailTableTest, ALevelsVolumesSaturate) {
    auto* grid = Open<CGridSpread>(kStockType, "600001");
    // With no answer before it, the first push counts as a trade of its whole total, 2000000000.
    // The second adds as much again, and 4000000000 is beyond the largest signed 32-bit value,
    // 2147483647, where the sums stop.
    Push(*grid, 1, 0, 1010, 2000000000u, 1000, 1010);
    Push(*grid, 2, 0, 1010, 4000000000u, 1000, 1010);
    ASSERT_EQ(grid->Rows().size(), 1u);
    EXPECT_EQ(grid->Rows()[0]->volume, 2147483647);
    EXPECT_EQ(grid->Rows()[0]->outerVolume, 2147483647);
}

TEST_F(DetailTableTest, ShareOfTheDayShowsTwoDecimalsAndTwoSpaces) {
    auto* grid = Open<CGridSpread>(kStockType, "600001");
    Deliver(*grid, Answer(*grid, 0x0601, {Tick(1, 0, 1010, 1000, 1000, 1010), Tick(2, 0, 1000, 2000, 1000, 1010)}));
    // 1000 of the day's 2000 shares were traded at this price, which is 50 percent.
    EXPECT_EQ(Cell(*grid, 0, kShareField), "50.00  ");
    EXPECT_EQ(CString(Cell(*grid, 0, kSpreadVolumeField)).Trim(), "10");
}

TEST_F(DetailTableTest, PushesFindTheirLevelAfterASortByVolume) {
    auto* grid = Open<CGridSpread>(kStockType, "600001");
    // The totals give 100 at 1030, 300 at 1020 and 200 at 1010, so sorting upwards by volume puts
    // 1030 first.
    Deliver(*grid, Answer(*grid, 0x0601,
                          {Tick(1, 0, 1030, 100, 1020, 1030), Tick(2, 0, 1020, 400, 1010, 1020),
                           Tick(3, 0, 1010, 600, 1000, 1010)}));
    // A click on the header of 分手.
    CRect header;
    ASSERT_TRUE(grid->GetCellRect(0, grid->GetColumnIndexByField(kSpreadVolumeField), header));
    // Goes through the window's mouse messages, where other tests call OnHeaderClick directly.
    Click(grid->m_hWnd, header.CenterPoint());
    ASSERT_EQ(grid->Rows()[0]->price, 1030);
    // Lets the grid finish the painting the click asked for, so that the refill found waiting
    // below comes from the push.
    Pump();
    Push(*grid, 4, 0, 1030, 700, 1020, 1030);
    // Pushes into the levels shown refill the page when it paints next.
    EXPECT_TRUE(grid->IsRefillPending());
    // The level already holds 200 shares, but the cell keeps showing 1 lot until the page is
    // filled again.
    EXPECT_EQ(CString(Cell(*grid, 0, kSpreadVolumeField)).Trim(), "1");
    Pump();
    EXPECT_FALSE(grid->IsRefillPending());
    EXPECT_EQ(CString(Cell(*grid, 0, kSpreadVolumeField)).Trim(), "2");
    Push(*grid, 5, 0, 1040, 800, 1030, 1040);
    ASSERT_EQ(grid->Rows().size(), 4u);
    // A level is found by its price even while the rows stand in the order of their volumes: 100 +
    // (700 - 600) = 200.
    EXPECT_EQ(grid->FindLevel(1030)->volume, 200);
    EXPECT_EQ(grid->FindLevel(1040)->volume, 100);
    // The new price joins the sorted rows at their end.
    EXPECT_EQ(grid->Rows().back()->price, 1040);
}

// A Hong Kong stock asks for its trades twice: its 0x0601 answer carries
// each trade's own volume, the 0x0A06 answer adds later trades, and
// pushes add nothing.
TEST_F(DetailTableTest, HongKongTradesComeFromBothAnswersAndNotFromPushes) {
    disktest::AddMarket(0x2000, {{0x2001, "00005", 500}});
    auto* ticks = Open<CGridTrendDetail>(0x2001, "00005");
    auto* prices = Open<CGridSpread>(0x2001, "00005");
    for (CKxGridTable* grid : {static_cast<CKxGridTable*>(ticks), static_cast<CKxGridTable*>(prices)}) {
        // The first request is returned and further ones are added to this list; for this market
        // there is one more.
        std::vector<std::string> more;
        const std::string first = grid->BuildRequests(3, -1, nullptr, &more);
        EXPECT_EQ(PacketReader(first.data(), static_cast<int>(first.size())).Type(), 0x0601);
        ASSERT_EQ(more.size(), 1u);
        EXPECT_EQ(PacketReader(more[0].data(), static_cast<int>(more[0].size())).Type(), 0x0A06);
        EXPECT_EQ(more[0].size(), 28u);
        // These volumes are each trade's own: 2000, then 0, which is dropped, then 1000. Read as
        // running totals, the last would be a fall.
        Deliver(*grid, Answer(*grid, 0x0601,
                              {Tick(1, 0, 510, 2000, 505, 510, 'A'), Tick(1, 9, 505, 0, 505, 510, 'A'),
                               Tick(2, 0, 505, 1000, 505, 510, 'A')}));
        Deliver(*grid, TwinAnswer(*grid, Tick(3, 0, 515, 500, 510, 515, 'A')));
        Push(*grid, 4, 0, 520, 9000, 515, 520);
    }
    // The push with a total of 9000 has left no trade. Later trades for this market come in the
    // second kind of answer.
    EXPECT_THAT(Volumes(*ticks), testing::ElementsAre(2000u, 1000u, 500u));
    ASSERT_EQ(prices->Rows().size(), 3u);
    EXPECT_EQ(prices->Rows()[0]->price, 515);
    EXPECT_EQ(prices->Rows()[0]->volume, 500);
    EXPECT_EQ(prices->FindLevel(510)->volume, 2000);
    EXPECT_EQ(prices->FindLevel(520), nullptr);
    // A price table showing a past day keeps out the twin answers.
    prices->ModifyGridFlags(0x800000, FALSE);
    Deliver(*prices, TwinAnswer(*prices, Tick(5, 0, 530, 100, 525, 530, 'A')));
    EXPECT_EQ(prices->FindLevel(530), nullptr);
}

// The price table's bar columns stand between two lines in the
// horizontal-line colour, and none of its columns can be resized.
TEST_F(DetailTableTest, BarColumnsHaveLinesBesideThemAndColumnsKeepTheirWidths) {
    auto* grid = Open<CGridSpread>(kStockType, "600001");
    Deliver(*grid, Answer(*grid, 0x0601, {Tick(1, 0, 1010, 1000, 1000, 1010), Tick(2, 0, 1000, 2000, 1000, 1010)}));
    const int outer = grid->GetColumnIndexByField(kOuterField);
    const int inner = grid->GetColumnIndexByField(kInnerField);
    CRect outerCell;
    CRect innerCell;
    ASSERT_TRUE(grid->GetCellRect(1, outer, outerCell));
    ASSERT_TRUE(grid->GetCellRect(1, inner, innerCell));
    const COLORREF line = GetPublicData()->GetColorItem(78)->GetColor();
    // If both colours were the same, finding the line's colour at a pixel would prove little.
    ASSERT_NE(line, GetPublicData()->GetColorItem(4)->GetColor());
    const auto dc = PaintRecorded(grid->m_hWnd);
    // The middle of the row keeps clear of lines drawn along its upper and lower edges.
    const int y = outerCell.CenterPoint().y;
    EXPECT_EQ(dc->GetPixel(outerCell.left, y), line);
    // The second line stands just past the inner column, at its left edge plus its width.
    EXPECT_EQ(dc->GetPixel(innerCell.left + grid->GetColumnWidth(inner), y), line);
    for (int column = 0; column < grid->GetColumnCount(); ++column) EXPECT_EQ(grid->CanDragHeader(0, column), 0);
}

// The detail page's container with a page of each kind: one tab, its
// caption, its grid.
TEST_F(DetailTableTest, ContainerShowsOneTableOfThePagesKind) {
    disktest::AddMarket(0x5900, {{0x5900, "EURUSD", 1000}});
    auto container = std::make_unique<CTableBaseWndDetail>();
    PageInfo page{};
    page.pageWord = 97;
    page.stockCode.marketType = kStockType;
    std::memcpy(page.stockCode.code, "600001", 6);
    // The container is created once and then shows page after page, so each case also checks that
    // the tab and grid of the case before are replaced.
    ASSERT_TRUE(container->CreateTable(page, CRect(0, 0, 800, 500), parent_, 1));
    disktest::AddMarket(0x1200, {{0x1200, "399001", 300000}});
    struct Case {
        std::uint32_t kind;
        WORD type;
        const char* code;
        const char* caption;
        const char* grid;
    };
    // Kind and market together decide. Kind 101 gives daily bars for a stock but the list of
    // trades for a currency pair, and kinds 99 and 98 change from trades and prices to minute rows
    // for the index.
    for (const Case& c : {Case{97, kStockType, "600001", "成交明细", "CGridTrendDetail"},
                          Case{98, kStockType, "600001", "分价表", "CGridSpread"},
                          Case{99, kStockType, "600001", "一分钟成交明细", "CGridTrendDetail"},
                          Case{100, kStockType, "600001", "成交明细", "CGridTrendDetail"},
                          Case{101, 0x5900, "EURUSD", "成交明细", "CGridTrendDetail"},
                          Case{101, kStockType, "600001", "日线成交明细", "CGridTechDetail"},
                          Case{104, kStockType, "600001", "买卖盘明细", "CGridHisBuySellOrder"},
                          Case{99, 0x1200, "399001", "大盘一分钟成交明细", "CGridMajorIndexDetail"},
                          Case{98, 0x1200, "399001", "大盘五分钟成交明细", "CGridMajorIndexDetail"}}) {
        page.pageWord = c.kind;
        // Cleared first, so that nothing of the code before is left behind.
        page.stockCode = StockCode{};
        page.stockCode.marketType = c.type;
        std::memcpy(page.stockCode.code, c.code, 6);
        container->OpenTablePage(page, 0, FALSE);
        EXPECT_EQ(container->GetTabStrip()->GetItemCount(), 1) << c.kind;
        EXPECT_EQ(container->GetTabStrip()->GetItemRecord(0)->text, c.caption) << c.kind;
        CKxGridTable* grid = container->GetActiveTable();
        ASSERT_NE(grid, nullptr) << c.kind;
        EXPECT_STREQ(grid->GetRuntimeClass()->m_lpszClassName, c.grid) << c.kind;
        EXPECT_EQ(container->GetTitleText().Find(c.caption), 0) << c.kind;
    }
    // The page's day commands reach the order-book history.
    page.pageWord = 104;
    page.stockCode = StockCode{};
    page.stockCode.marketType = kStockType;
    std::memcpy(page.stockCode.code, "600001", 6);
    container->OpenTablePage(page, 0, FALSE);
    auto* orders = dynamic_cast<CGridHisBuySellOrder*>(container->GetActiveTable());
    ASSERT_NE(orders, nullptr);
    // Starts as true, so the false checked below must have been written by the call.
    bool pastDay = true;
    EXPECT_TRUE(container->ActiveGridPicksDay(&pastDay));
    EXPECT_FALSE(pastDay);
    // The command goes in at the container and has to reach the grid inside it, whose date moves
    // back one day.
    container->OnTableCommand(CGridHisBuySellOrder::kDayBeforeCommand);
    EXPECT_EQ(orders->GetDate(), 20240314);
    EXPECT_TRUE(container->ActiveGridPicksDay(&pastDay));
    EXPECT_TRUE(pastDay);
}


// A header of an answer to the grid, its count left to the caller.
// A 0x0605 answer of points 0 .. count - 1: the value, the day's volume
// 100 per minute (none at the open), turnover and the counts.
std::string IndexPoints(const CKxGridTable& grid, int count, std::int32_t value) {
    RequestHeader header = HeaderFor(grid, kPacketTick16Records);
    // This answer keeps its count in the header, in 16 bits, where the trade answers keep theirs
    // in the body.
    header.count = static_cast<std::int16_t>(count);
    PacketWriter packet(header);
    for (int i = 0; i < count; ++i) {
        packet.Put(IndexMinute16Record{value, static_cast<std::uint32_t>(i * 100), static_cast<float>(i * 10),
                                       static_cast<std::uint16_t>(i), 0});
    }
    return packet.Take();
}

// The index's pushed record (in a share market's record length): minute,
// value, day's volume and turnover.
std::string IndexPush(const CKxGridTable& grid, int minute, std::int32_t value, std::uint32_t volume) {
    // Does not use HeaderFor: a push answers no request, so it carries no key and is matched by
    // the code in its record.
    RequestHeader header;
    header.type = kPacketCodeList;
    PacketWriter push(header);
    push.Put(quotelayout::kPushCountAt, std::int32_t{1});
    QuoteRecordHead head{grid.GetCurrentStock()->code, {}};
    head.values.minute = static_cast<std::uint16_t>(minute);
    push.Put(head);
    IndexQuoteBody body{};
    body.last = value;
    body.volume = volume;
    body.amount = static_cast<float>(volume);
    push.Put(body);
    // An index record's body is shorter than a stock's, but records in this market all have the
    // stock's length. The filling makes the packet as long as a reader of such records expects.
    push.PadTo(quotelayout::kPushRecordsAt + sizeof(QuoteRecordHead) + sizeof(StockQuoteBody));
    return push.Take();
}

std::vector<int> Minutes(const CGridMajorIndexDetail& grid) {
    std::vector<int> minutes;
    for (const IndexMinuteRecord& record : grid.Records()) minutes.push_back(record.minute);
    return minutes;
}

// The 7 is the request's number and turns up as the packet's third byte. The last argument is null
// because these tables ask with one packet.
std::string Build(CKxGridTable& grid) { return grid.BuildRequests(7, -1, nullptr, nullptr); }

TEST_F(DetailTableTest, DayTablesAskForTheirDataInTheirOwnLayouts) {
    auto* index = Open<CGridMajorIndexDetail>(kStockType, "600001", 102);
    const std::string points = Build(*index);
    ASSERT_EQ(points.size(), 28u);
    // The type is stored low byte first, so 0x0605 is written as 05 06, followed by the request
    // number 7.
    EXPECT_EQ(points.substr(0, 3), std::string("\x05\x06\x07", 3));
    EXPECT_EQ(points.substr(16, 2), std::string("\x01\x00", 2));
    EXPECT_EQ(points.substr(20, 8), points.substr(8, 8)) << "the stock twice";

    auto* bars = Open<CGridTechDetail>(kStockType, "600001", 101, 6, 120);
    const std::string history = Build(*bars);
    ASSERT_EQ(history.size(), CGridTechDetail::kRequestSize);
    EXPECT_EQ(history.substr(0, 2), std::string("\x02\x04", 2));
    EXPECT_EQ(history.substr(16, 2), std::string("\x03\x00", 2));
    // Copied out of the text rather than read in place, since the bytes of a string need not be
    // aligned for the structure.
    BarRequestBody body{};
    std::memcpy(&body, history.data() + 20, sizeof body);
    EXPECT_EQ(body.periodCount, 1);
    EXPECT_EQ(body.periodUnit, 0x10) << "days";
    EXPECT_EQ(body.serverPosition, 0);
    EXPECT_EQ(body.wanted, 50) << "a short grid asks for 50";
    EXPECT_EQ(body.code, bars->GetCurrentStock()->code);
    auto* tall = Open<CGridTechDetail>(kStockType, "600001", 101, 6, 600);
    BarRequestBody tallBody{};
    // The text returned by Build lives until the end of this statement, long enough for the copy.
    std::memcpy(&tallBody, Build(*tall).data() + 20, sizeof tallBody);
    EXPECT_GT(tallBody.wanted, 50) << "three grids full";

    auto* orders = Open<CGridHisBuySellOrder>(kStockType, "600001", 104);
    const std::string book = Build(*orders);
    ASSERT_EQ(book.size(), CGridHisBuySellOrder::kRequestSize);
    EXPECT_EQ(book.substr(0, 2), std::string("\x02\x06", 2));
    // The two bytes F0 FF are -16 as a signed 16-bit number stored low byte first.
    EXPECT_EQ(book.substr(16, 4), std::string("\xF0\xFF\x00\x00", 4));
    EXPECT_EQ(book.substr(20, 8), book.substr(8, 8));
    // The date takes the last four of these bytes, from offset 32 on, where the day commands' test
    // reads it again.
    EXPECT_EQ(book.substr(28, 8), std::string("\xFF\xFF\x00\x00\x00\x00\x00\x00", 8)) << "today is date 0";
    // Building has a side effect: it notes the day as asked, so a second call for the same day
    // gives nothing to send.
    EXPECT_TRUE(Build(*orders).empty()) << "the day shown is not asked again";
    // Only stocks' books are read: a futures contract asks for none.
    auto* futures = Open<CGridHisBuySellOrder>(0x4001, "IF0001", 104);
    EXPECT_TRUE(Build(*futures).empty());
}

TEST_F(DetailTableTest, IndexMinutesListEveryMinuteOrEveryFifthAndTheLast) {
    struct Case {
        std::uint32_t kind;
        int points;
        std::size_t rows;
        int last;
    };
    // 241 points are the minutes 0 to 240, and minute 0 is dropped for its zero volume, which
    // leaves 240 rows. Every fifth minute up to 240 gives 48 rows. With 243 points the last
    // minute, 242, is no fifth one but is listed too, which makes 49.
    for (const Case& c : {Case{102, 241, 240, 240}, Case{103, 241, 48, 240}, Case{103, 243, 49, 242}}) {
        auto* grid = Open<CGridMajorIndexDetail>(kStockType, "600001", c.kind);
        Deliver(*grid, IndexPoints(*grid, c.points, 1100));
        const std::vector<int> minutes = Minutes(*grid);
        ASSERT_EQ(minutes.size(), c.rows) << c.kind << " " << c.points;
        EXPECT_EQ(minutes.front(), c.kind == 102 ? 1 : 5) << "the open had no volume";
        EXPECT_EQ(minutes.back(), c.last);
        const IndexMinuteRecord first = grid->Records()[0];
        const IndexMinuteRecord second = grid->Records()[1];
        const std::uint32_t firstRow = first.rowVolume;
        const std::uint32_t secondRow = second.rowVolume;
        EXPECT_EQ(firstRow, std::uint32_t{first.volume}) << "the first row's whole volume";
        // Each row has the volume since the row before it: 100 for single minutes and 1000 - 500 =
        // 500 for every fifth.
        EXPECT_EQ(secondRow, second.volume - first.volume);
    }
    auto* grid = Open<CGridMajorIndexDetail>(kStockType, "600001", 102);
    std::string tooShort = IndexPoints(*grid, 3, 1100);
    // The header claims 300 points while the packet holds 3, so no row may be made, not even from
    // those three.
    Put(tooShort, offsetof(RequestHeader, count), std::int16_t{300});
    Deliver(*grid, tooShort);
    EXPECT_TRUE(grid->Records().empty());
}

TEST_F(DetailTableTest, IndexPushesAddTheNextMinuteWithTheVolumeSinceTheLast) {
    auto* grid = Open<CGridMajorIndexDetail>(kStockType, "600001", 102);
    // The points have totals of 0, 100 and 200, so rows stand for minutes 1 and 2.
    Deliver(*grid, IndexPoints(*grid, 3, 1100));
    Deliver(*grid, IndexPush(*grid, 2, 1110, 250));
    EXPECT_THAT(Minutes(*grid), testing::ElementsAre(1, 2)) << "the minute of the last row";
    Deliver(*grid, IndexPush(*grid, 3, 1120, 350));
    EXPECT_THAT(Minutes(*grid), testing::ElementsAre(1, 2, 3));
    // 350 - 200 = 150. The refused push had a total of 250, and counting from it would give 100,
    // so a push that adds no row must not move the base either.
    EXPECT_EQ(std::uint32_t{grid->Records().back().rowVolume}, 150u);
    Deliver(*grid, IndexPush(*grid, 4, 1120, 350));
    EXPECT_EQ(grid->Records().size(), 3u) << "no new volume";
    Deliver(*grid, IndexPush(*grid, 5, 1130, 450));
    // 450 - 350 = 100, again counted from the last row; minute 4 brought no volume and left no
    // row.
    EXPECT_EQ(std::uint32_t{grid->Records().back().rowVolume}, 100u);
    auto* five = Open<CGridMajorIndexDetail>(kStockType, "600001", 103);
    // Six points reach minute 5, the only row. Minute 7 is refused although its volume grew;
    // minute 10 is the next fifth one.
    Deliver(*five, IndexPoints(*five, 6, 1100));
    Deliver(*five, IndexPush(*five, 7, 1120, 900));
    Deliver(*five, IndexPush(*five, 10, 1120, 1000));
    EXPECT_THAT(Minutes(*five), testing::ElementsAre(5, 10)) << "five-minute rows only";
}

// The list opens on a full page ending at the newest minute, whatever
// the rows a page holds, and a pushed minute moves that page on by a row.
TEST_F(DetailTableTest, IndexMinutesOpenOnAFullPageEndingAtTheNewest) {
    auto* grid = Open<CGridMajorIndexDetail>(kStockType, "600001", 102);
    Deliver(*grid, IndexPoints(*grid, 241, 1100));
    const int perPage = grid->GetRowsPerBlock();
    ASSERT_GT(perPage, 1);
    // If 240 rows filled whole pages, pages counted from the top would also end at the newest row,
    // and the test could not tell the two apart.
    ASSERT_NE(240 % perPage, 0) << "the rows do not fill whole pages";
    const int lastRow = grid->GetFixedRowCount() + 240 - 1;
    const CKxGridCtrl::PageEntry* page = grid->GetCurrentPageRange();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->last, lastRow);
    EXPECT_EQ(page->last - page->first + 1, perPage);
    grid->SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
    // The older entry is still in hand as page, so the new page's last row is compared with the
    // row just above it.
    EXPECT_EQ(grid->GetCurrentPageRange()->last, page->first - 1) << "the page before joins on";
    // Goes back to the newest page first, since that is the page a pushed minute is to move.
    grid->SendMessage(WM_KEYDOWN, VK_END, 0);
    Deliver(*grid, IndexPush(*grid, 241, 1110, 100000));
    page = grid->GetCurrentPageRange();
    EXPECT_EQ(page->last, lastRow + 1);
    EXPECT_EQ(page->last - page->first + 1, grid->GetRowsPerBlock());
}

TEST_F(DetailTableTest, IndexRowsShowTheChangePercentWithTwoDecimals) {
    disktest::AddMarket(0x1200, {{0x1200, "399001", 300000}});
    auto* grid = Open<CGridMajorIndexDetail>(0x1200, "399001", 102);
    Deliver(*grid, IndexPoints(*grid, 2, 310000));
    // (310000 - 300000) / 300000 is 3.33 percent. The text is searched because the cell holds more
    // than the number.
    EXPECT_NE(CString(Cell(*grid, 0, 11043)).Find("3.33"), -1) << Cell(*grid, 0, 11043).GetString();
    // The first character is a mark and is cut off; 100 shares are 1 lot.
    EXPECT_EQ(Cell(*grid, 0, 11048).Mid(1), "1") << "lots of 100";
    EXPECT_EQ(Cell(*grid, 0, 11040), "09:31");
}

// A point without a value shows the value of the point before it, also
// after a sort has moved it away from that point.
TEST_F(DetailTableTest, IndexPointsWithoutValueKeepTheValueBeforeThemThroughASort) {
    disktest::AddMarket(0x1200, {{0x1200, "399001", 300000}});
    auto* grid = Open<CGridMajorIndexDetail>(0x1200, "399001", 102);
    std::string points = IndexPoints(*grid, 4, 310000);
    // Overwrites two values in the finished packet: minute 2 gets none and minute 3 gets 305000,
    // while minutes 0 and 1 keep 310000.
    Put(points, tick16layout::kRecordsAt + sizeof(IndexMinute16Record) * 2, std::int32_t{0});
    Put(points, tick16layout::kRecordsAt + sizeof(IndexMinute16Record) * 3, std::int32_t{305000});
    Deliver(*grid, points);
    grid->OnHeaderClick(GridCellId{0, grid->GetColumnIndexByField(11041)}, -1);
    // Minute 3 has the lowest value. Minute 2 sorts as the 310000 it took over and stays behind
    // minute 1; sorted as 0 it would come first.
    EXPECT_THAT(Minutes(*grid), testing::ElementsAre(3, 1, 2));
    EXPECT_EQ(Cell(*grid, 2, 11041), Cell(*grid, 1, 11041));
    EXPECT_EQ(Cell(*grid, 2, 11042), Cell(*grid, 1, 11042));
    // The change column sorts as it shows.
    grid->OnHeaderClick(GridCellId{0, grid->GetColumnIndexByField(11042)}, -1);
    EXPECT_THAT(Minutes(*grid), testing::ElementsAre(3, 1, 2));
}

// A bar of a day at a close.
KLineRecord Bar(std::int32_t date, std::int32_t close, std::uint32_t volume = 1000) {
    // All four prices are the same, so none is zero; the table drops a bar without an open.
    KLineRecord bar{};
    bar.time = date;
    bar.open = close;
    bar.high = close;
    bar.low = close;
    bar.close = close;
    bar.volume = volume;
    return bar;
}

std::vector<std::int32_t> Closes(const CGridTechDetail& grid) {
    std::vector<std::int32_t> closes;
    for (const CGridTechDetail::ShownBar& shown : grid.ShownBars()) closes.push_back(shown.bar.close);
    return closes;
}

TEST_F(DetailTableTest, BarsMergeByDateAndShowFiveBarAverages) {
    auto* grid = Open<CGridTechDetail>(kStockType, "600001", 101, 6);
    grid->MergeBars({Bar(20240311, 100), Bar(20240312, 200), Bar(20240313, 300), Bar(20240314, 400),
                     Bar(20240315, 500, 2000)});
    // Fewer than five bars have no mean yet, so the fourth shows its own close. The fifth has (100
    // + 200 + 300 + 400 + 500) / 5 = 300 and a volume of (4 * 1000 + 2000) / 5 = 1200.
    EXPECT_EQ(grid->ShownBars()[3].averageClose, 400) << "the fourth bar's own close";
    EXPECT_EQ(grid->ShownBars()[4].averageClose, 300) << "the mean of five";
    EXPECT_EQ(grid->ShownBars()[4].averageVolume, 1200u);
    // The page is filled once, when the grid paints.
    EXPECT_TRUE(grid->IsRefillPending());
    Pump();
    EXPECT_FALSE(grid->IsRefillPending());
    EXPECT_EQ(Cell(*grid, 3, 11027).Mid(1), "0.40");
    EXPECT_EQ(Cell(*grid, 0, 11020), "2024/03/11");
    // An older answer overlapping by one date: its bar of that date
    // replaces the one held; a bar without an open is dropped.
    KLineRecord noOpen = Bar(20240307, 70);
    noOpen.open = 0;
    grid->MergeBars({noOpen, Bar(20240308, 80), Bar(20240311, 111)});
    // The bar of the 7th is dropped, the 8th goes in front, and the close of the 11th changes from
    // 100 to 111. The merge goes by date, so an answer with older bars may come after newer ones.
    EXPECT_THAT(Closes(*grid), testing::ElementsAre(80, 111, 200, 300, 400, 500));

    auto* minutes = Open<CGridTechDetail>(kStockType, "600001", 101, 2);
    KLineRecord late = Bar(0, 100);
    // The last eight digits are month, day, hour and minute. The number is larger than a signed
    // 32-bit value can hold, so the field becomes negative and has to be read as unsigned again to
    // give 03/15 13:30.
    late.time = static_cast<std::int32_t>(3403151330u);
    minutes->MergeBars({late});
    Pump();
    EXPECT_EQ(Cell(*minutes, 0, 11020), "03/15 13:30");
}

// The texts a grid draws in its field's column, body rows only.
std::vector<plat::DrawRecord> DrawnColumnRecords(CKxGridTable& grid, WORD field) {
    plat::RecordingDC dc(900, 600);
    // Makes the grid paint into the recording context, which keeps each text with its place and
    // colour. Its size is the size Open gives a grid by default.
    grid.SendMessage(WM_PRINTCLIENT, dc.m_hDC.value, PRF_CLIENT);
    CRect header;
    grid.GetCellRect(0, grid.GetColumnIndexByField(field), header);
    std::vector<plat::DrawRecord> drawn;
    for (const plat::DrawRecord& text : dc.RecordsOf(plat::DrawOp::Text)) {
        const CPoint at = text.points.front();
        // Keeps texts that start below the header and lie within the column's edges, with one
        // pixel allowed on the right.
        if (at.y > header.bottom && text.rect.left >= header.left && text.rect.right <= header.right + 1) {
            drawn.push_back(text);
        }
    }
    return drawn;
}

std::vector<std::string> DrawnColumnTexts(CKxGridTable& grid, WORD field) {
    std::vector<std::string> texts;
    for (const plat::DrawRecord& text : DrawnColumnRecords(grid, field)) texts.push_back(text.text);
    return texts;
}

// The price table's volumes at a price, 分手 and 分手比%, read in the
// total volume's colour, not in the flat price's.
TEST_F(DetailTableTest, PriceTableVolumesReadInTheTotalVolumeColour) {
    auto* grid = Open<CGridSpread>(kStockType, "600001");
    Deliver(*grid, Answer(*grid, 0x0601, {Tick(1, 0, 1010, 1000, 1000, 1010), Tick(2, 0, 1000, 2000, 1000, 1010)}));
    // The rows are filled in when the grid paints, so that has to happen before the drawing is
    // recorded.
    Pump();
    const COLORREF volume = GetPublicData()->GetColorItem(12)->GetColor();
    ASSERT_NE(volume, GetPublicData()->GetColorItem(11)->GetColor());
    for (const WORD field : {kSpreadVolumeField, kShareField}) {
        const std::vector<plat::DrawRecord> drawn = DrawnColumnRecords(*grid, field);
        // Two prices were traded, so each column draws two texts; a missing one would otherwise
        // let the colour check pass unnoticed.
        ASSERT_EQ(drawn.size(), 2u) << field;
        for (const plat::DrawRecord& text : drawn) EXPECT_EQ(text.color, volume) << field << " " << text.text;
    }
}

// A fall shows its minus in the change columns, as the page's panel does.
TEST_F(DetailTableTest, ChangeColumnsDrawTheMinusOfAFall) {
    disktest::AddMarket(0x1200, {{0x1200, "399001", 300000}});
    auto* index = Open<CGridMajorIndexDetail>(0x1200, "399001", 102);
    Deliver(*index, IndexPoints(*index, 2, 290000));
    auto* bars = Open<CGridTechDetail>(kStockType, "600001", 101, 6);
    KLineRecord fall = Bar(20240311, 900);
    // With no bar before it, the change is taken from the bar's own open: 900 - 1000 = -100, shown
    // as -0.10.
    fall.open = 1000;
    bars->MergeBars({fall});
    Pump();
    struct Case {
        CKxGridTable* grid;
        WORD field;
        const char* shown;
    };
    // For the index, 290000 - 300000 = -10000 is shown as -10.00 and is -3.33 percent of 300000.
    for (const Case& c : {Case{index, 11042, "-10.00"}, Case{index, 11043, "-3.33"}, Case{bars, 11021, "-0.10"}}) {
        EXPECT_THAT(DrawnColumnTexts(*c.grid, c.field), testing::Contains(std::string(c.shown))) << c.field;
    }
}

// Counts the requests instead of sending them.
class CountedTechDetail : public CGridTechDetail {
public:
    // Takes the place of the real sending, so the tests see when the grid wants older bars without
    // needing a connection.
    void SendRequests(int, int, int, int) override { ++sent; }
    int sent = 0;
};

TEST_F(DetailTableTest, PagingBackToTheFirstPagesAsksForOlderBarsAndForwardNever) {
    auto* grid = Open<CountedTechDetail>(kStockType, "600001", 101, 6);
    Build(*grid);
    PacketWriter bars(HeaderFor(*grid, kPacketBars));
    bars.Put(historylayout::kBarCountAt, std::int32_t{300});
    // Each month gets 28 bars, so the dates rise and are real days: the last, i = 299, is
    // 20231120.
    for (int i = 0; i < 300; ++i) bars.Put(HistoryBarOf(Bar(20230101 + i % 28 + i / 28 * 100, 100 + i)));
    const std::string answer = bars.Take();
    Deliver(*grid, answer);
    ASSERT_GE(grid->GetPageCount(), 4);
    EXPECT_FALSE(grid->WantsMore());
    // The next request starts behind the 300 bars received, which is how the grid reaches further
    // back each time.
    EXPECT_EQ(grid->RequestBody().serverPosition, 300);
    const int last = grid->GetCurrentPage();
    grid->OnScrollKey(VK_PRIOR);
    // One page back and one forward from the end stay clear of the first pages, so nothing is
    // asked.
    grid->OnScrollKey(VK_NEXT);
    EXPECT_EQ(grid->sent, 0);
    EXPECT_EQ(grid->GetCurrentPage(), last);
    while (grid->GetCurrentPage() > 2) grid->OnScrollKey(VK_PRIOR);
    EXPECT_EQ(grid->sent, 0);
    grid->OnScrollKey(VK_PRIOR);
    EXPECT_EQ(grid->GetCurrentPage(), 1);
    EXPECT_EQ(grid->sent, 1) << "onto page 1";
    // The dates are the ones already held, so the merge adds no bar, and paging forward afterwards
    // asks for nothing.
    Deliver(*grid, answer);
    grid->OnScrollKey(VK_NEXT);
    EXPECT_EQ(grid->sent, 1);
    grid->OnScrollKey(VK_HOME);
    EXPECT_EQ(grid->sent, 2);
}

// Home, and Page Up onto the first pages, ask for older bars; the bars of
// the page paged to stay shown when they come, and when none come the
// oldest page stays, not the newest bars.
TEST_F(DetailTableTest, ThePagePagedToStaysShownWhenOlderBarsCome) {
    auto* grid = Open<CountedTechDetail>(kStockType, "600001", 101, 6);
    Build(*grid);
    // The first date decides whether an answer repeats the bars held or brings older ones.
    const auto answerOf = [&grid](int count, std::int32_t firstDate) {
        PacketWriter bars(HeaderFor(*grid, kPacketBars));
        bars.Put(historylayout::kBarCountAt, std::int32_t{count});
        for (int i = 0; i < count; ++i) {
            bars.Put(HistoryBarOf(Bar(firstDate + i % 28 + i / 28 * 100, 100 + i)));
        }
        return bars.Take();
    };
    const std::string answer = answerOf(300, 20230101);
    Deliver(*grid, answer);
    ASSERT_GE(grid->GetPageCount(), 4);
    ASSERT_EQ(grid->GetCurrentPage(), grid->GetPageCount() - 1);
    grid->SendMessage(WM_KEYDOWN, VK_HOME, 0);
    ASSERT_EQ(grid->sent, 1);
    // The answer repeats the same 300 dates, which stands for a server without older bars; the
    // grid has to stay on page 0.
    Deliver(*grid, answer);
    EXPECT_EQ(grid->GetCurrentPage(), 0);

    grid->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    grid->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    // Two pages on and one back: page 1 is reached from page 2, which asks for the second time.
    grid->SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
    ASSERT_EQ(grid->sent, 2);
    ASSERT_EQ(grid->GetCurrentPage(), 1);
    // The bar first on the page paged to is on the page shown after.
    const int fixed = grid->GetFixedRowCount();
    const auto pagedRow = static_cast<std::size_t>(grid->GetCurrentPageRange()->first - fixed);
    // The bar is remembered by its date, because older bars go in front and move its row number.
    const std::int32_t pagedTo = grid->ShownBars()[pagedRow].bar.time;
    // 100 bars from 2021 all come before those of 2023, so each bar held moves down by 100 rows.
    Deliver(*grid, answerOf(100, 20210101));
    const auto* page = grid->GetCurrentPageRange();
    ASSERT_NE(page, nullptr);
    const auto& shown = grid->ShownBars();
    const auto at = std::find_if(shown.begin(), shown.end(), [&](const auto& bar) { return bar.bar.time == pagedTo; });
    ASSERT_NE(at, shown.end());
    const int row = static_cast<int>(at - shown.begin()) + fixed;
    // The bar may stand one row above the page's first row, so the test does not ask for an exact
    // position.
    EXPECT_GE(row, page->first - 1);
    EXPECT_LE(row, page->last);
}

// A snapshot of a minute: its day's volume and price, bid 1 at bid.
BuySellOrderData Snapshot(int minute, std::uint32_t volume, std::int32_t price, std::int32_t bid) {
    BuySellOrderData snapshot{};
    snapshot.minute = static_cast<std::int16_t>(minute);
    snapshot.lotSize = 100;
    snapshot.volume = volume;
    snapshot.price = price;
    snapshot.reserved = 1000;
    // The levels move away from each other in steps of 10: bids run down from bid and asks up from
    // bid + 10. Bid volumes grow by 1000 a level while each ask has 500.
    for (int level = 0; level < 5; ++level) {
        snapshot.bids[level] = {bid - level * 10, 1000u * static_cast<unsigned>(level + 1)};
        snapshot.asks[level] = {bid + 10 + level * 10, 500u};
    }
    return snapshot;
}

std::string OrderAnswer(const CKxGridTable& grid, std::int32_t date, const std::vector<BuySellOrderData>& snapshots) {
    // Date 0 stands for today, the day a newly opened table shows.
    PacketWriter packet(HeaderFor(grid, kPacketBsoRecords));
    packet.Put(bsolayout::kDateAt, date);
    packet.Put(bsolayout::kCountAt, static_cast<std::int32_t>(snapshots.size()));
    packet.Records<BuySellOrderData>(snapshots);
    return packet.Take();
}

// A pushed quote: its last volume, price, day's volume and bid 1.
std::string QuotePush(const CKxGridTable& grid, int minute, std::uint32_t volume, std::int32_t price) {
    QuoteRecordHead head{grid.GetCurrentStock()->code, {}};
    head.values.minute = static_cast<std::uint16_t>(minute);
    // Bid 1 is set to the traded price itself, and the lot size is filled in, which answered
    // snapshots may leave at 0.
    head.values.lastVolume = 100;
    StockQuoteBody body{};
    body.last = price;
    body.volume = volume;
    body.bids[0].price = price;
    body.lot = 100;
    return testsupport::QuotePushPacket(head, body);
}

TEST_F(DetailTableTest, OrderBookRowsShowTheTradeAndFiveLevelsOnFourLines) {
    auto* grid = Open<CGridHisBuySellOrder>(kStockType, "600001", 104);
    const int m0931 = ClockToMinuteIndex(kStockType, 931);
    Deliver(*grid, OrderAnswer(*grid, 0, {Snapshot(m0931, 5000, 1000, 1000), Snapshot(m0931 + 1, 8000, 1020, 1000)}));
    ASSERT_EQ(grid->Snapshots().size(), 2u);
    // The first snapshot has none before it, so its trade is the whole 5000 shares, 50 lots. The
    // second has 8000 - 5000 = 3000, 30 lots, at 1020, above both the bid and the ask of 1010.
    EXPECT_EQ(Cell(*grid, 0, 11082), CString("09:31\r\n 1.00\r\n?50\r\n-卖")) << "the whole day's volume, at bid 1";
    EXPECT_EQ(Cell(*grid, 1, 11082), CString("09:32\r\n+1.02\r\n?30\r\n+买"));
    // The best ask 1010 with 500 shares stands over the best bid 1000 with 1000 shares, each
    // volume in lots of 100.
    EXPECT_EQ(Cell(*grid, 0, 11083), CString("+1.01\r\n?5\r\n 1.00\r\n?10"));
    // The sold trade in the fall colour, the bought one in the rise colour.
    const auto dc = PaintRecorded(grid->m_hWnd);
    std::vector<COLORREF> sold;
    std::vector<COLORREF> bought;
    for (const plat::DrawRecord& text : dc->RecordsOf(plat::DrawOp::Text)) {
        if (text.text == "卖") sold.push_back(text.color);
        if (text.text == "买") bought.push_back(text.color);
    }
    // The match asks for exactly one text of each kind, so a word drawn twice or not at all fails
    // as well as a wrong colour.
    EXPECT_THAT(sold, testing::ElementsAre(gridpaint::ItemColor(gridpaint::kFall)));
    EXPECT_THAT(bought, testing::ElementsAre(gridpaint::ItemColor(gridpaint::kRise)));

    // Two identical pushes add one row; a Hong Kong layout or a count past
    // the packet changes nothing.
    Deliver(*grid, QuotePush(*grid, m0931 + 2, 9000, 1030));
    Deliver(*grid, QuotePush(*grid, m0931 + 2, 9000, 1030));
    // The first push brings 9000 - 8000 = 1000 shares. The second has the same total and adds
    // nothing.
    EXPECT_EQ(grid->Snapshots().size(), 3u);
    std::string hongKong = OrderAnswer(*grid, 0, {Snapshot(1, 1, 1, 1)});
    Put(hongKong, offsetof(RequestHeader, type), WORD{0x0607});
    Deliver(*grid, hongKong);
    std::string tooShort = OrderAnswer(*grid, 0, {Snapshot(1, 1, 1, 1)});
    // The answer holds one snapshot and claims nine, so all of it is refused.
    Put(tooShort, bsolayout::kCountAt, std::int32_t{9});
    Deliver(*grid, tooShort);
    EXPECT_EQ(grid->Snapshots().size(), 3u);
}

// Rows keep their own trade through a sort, and the time column sorts by
// time though answered snapshots may carry no lot size and pushed ones do.
TEST_F(DetailTableTest, OrderBookSortsByTimeAndKeepsEachRowsTrade) {
    auto* grid = Open<CGridHisBuySellOrder>(kStockType, "600001", 104);
    const int m0931 = ClockToMinuteIndex(kStockType, 931);
    BuySellOrderData later = Snapshot(m0931 + 1, 8000, 1020, 1000);
    later.lotSize = 0;
    Deliver(*grid, OrderAnswer(*grid, 0, {Snapshot(m0931, 5000, 1000, 1000), later}));
    Deliver(*grid, QuotePush(*grid, m0931 + 2, 9000, 1030));
    const int tradeColumn = grid->GetColumnIndexByField(11082);
    const auto times = [&] {
        std::vector<CString> shown;
        for (int row = 0; row < 3; ++row) {
            const CString cell = Cell(*grid, row, 11082);
            // Takes the time from the first line and the lots from the third, which shows for each
            // row whether it kept its own trade.
            shown.push_back(cell.Left(5) + " " + cell.Mid(cell.Find("?"), 3));
        }
        return shown;
    };
    grid->OnHeaderClick(GridCellId{0, tradeColumn}, -1);
    // 5000, 3000 and 1000 shares make 50, 30 and 10 lots. The middle snapshot has no lot size of
    // its own, and its lots still come out right.
    EXPECT_THAT(times(), testing::ElementsAre("09:31 ?50", "09:32 ?30", "09:33 ?10"));
    grid->OnHeaderClick(GridCellId{0, tradeColumn}, -1);
    EXPECT_THAT(times(), testing::ElementsAre("09:33 ?10", "09:32 ?30", "09:31 ?50"));
    // A push after the sort counts from the last one that arrived.
    Deliver(*grid, QuotePush(*grid, m0931 + 3, 9500, 1030));
    // The last row after the downward sort is 09:31 with a total of 5000, but the trade is 9500 -
    // 9000 = 500. The base is the snapshot that arrived last, not the one in the last row.
    EXPECT_EQ(grid->Snapshots().back().traded, 500u);
}

class CountedOrderBook : public CGridHisBuySellOrder {
public:
    void SendRequests(int, int, int, int) override {
        ++sent;
        // The request is built at the moment of sending, because building notes the day as asked
        // and a later call would give an empty text.
        asked = Build(*this);
    }
    int sent = 0;
    std::string asked;
};

TEST_F(DetailTableTest, OrderBookDayCommandsMoveByCalendarDaysUpToTheTradingDay) {
    // Set before the grid opens, as this is the day that counts as today and the last one the
    // commands can reach.
    GetMarketTable(kStockType)->marketImage.header.tradeDate = 20240318;  // a Monday
    auto* grid = Open<CountedOrderBook>(kStockType, "600001", 104);
    // Asks for today first, so that the counts below belong to the day commands alone.
    Build(*grid);
    EXPECT_FALSE(grid->ShowsPastDay());
    EXPECT_EQ(grid->DayTitle(), "今日买卖盘明细");
    grid->OnRankingCommand(CGridHisBuySellOrder::kDayBeforeCommand);
    EXPECT_EQ(grid->GetDate(), 20240317) << "a Sunday";
    EXPECT_EQ(grid->sent, 1);
    std::int32_t asked = 0;
    // The date stands at offset 32: the header, the stock and four further bytes come before it.
    std::memcpy(&asked, grid->asked.data() + 32, sizeof asked);
    EXPECT_EQ(asked, 20240317);
    EXPECT_EQ(grid->DayTitle(), "2024年3月17日买卖盘明细");
    // Pushes are today's only.
    Deliver(*grid, QuotePush(*grid, 3, 9000, 1030));
    EXPECT_TRUE(grid->Snapshots().empty());
    grid->OnRankingCommand(CGridHisBuySellOrder::kDayAfterCommand);
    // The first step returns to the 18th and asks for it. The second would pass the trading day,
    // so the date stays and nothing is sent, which keeps the count at 2.
    grid->OnRankingCommand(CGridHisBuySellOrder::kDayAfterCommand);
    EXPECT_EQ(grid->GetDate(), 20240318) << "no day after the trading day";
    EXPECT_EQ(grid->sent, 2);
    struct Step {
        INT_PTR button;
        int picked;
        int shown;
    };
    // Only the first round changes the day. The second is cancelled, and the third picks the 20th,
    // which lies after the trading day, so both keep 20240301.
    for (const Step& step : {Step{IDOK, 20240301, 20240301}, Step{IDCANCEL, 20240305, 20240301},
                             Step{IDOK, 20240320, 20240301}}) {
        int offered = 0;
        // Answers the dialog in place of a user for as long as this round lasts. Another dialog
        // gets no answer from here.
        plat::ModalHook::Scope answers([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            auto* dialog = dynamic_cast<CDlgHisBuySellSetDate*>(request.object);
            if (dialog == nullptr) return std::nullopt;
            offered = dialog->GetChosenDate();
            // The date is changed before a cancel as well, so the grid must go by the button and
            // not by the date left in the dialog.
            dialog->SetChosenDate(step.picked);
            return step.button;
        });
        const int before = grid->GetDate();
        grid->OnRankingCommand(CGridHisBuySellOrder::kChooseDayCommand);
        // The dialog has to open on the day the table shows, read before the command could change
        // it.
        EXPECT_EQ(offered, before);
        EXPECT_EQ(grid->GetDate(), step.shown) << step.picked;
    }
    // Three rounds sent one request in all, the one for the accepted day.
    EXPECT_EQ(grid->sent, 3);
}

}  // namespace
}  // namespace gridtest
