#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "comm/CMarketTable.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "comm/PacketReader.h"
#include "comm/RequestIndexApi.h"
#include "comm/ServerFlags.h"
#include "comm/TickRecord.h"
#include "comm/TradingMinutes.h"
#include "grid/CGridSpread.h"
#include "grid/CGridTrendDetail.h"
#include "grid/CTableBaseWndDetail.h"
#include "grid/ColumnDefApi.h"
#include "platform/net/CommEvent.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "tests/disk/ProviderFixture.h"
#include "tests/grid/GridFixture.h"
#include "tests/support/CompleteAnswer.h"
#include "views/CZelCoolTab.h"
#include "views/CoolTabItem.h"

namespace gridtest {
namespace {

constexpr WORD kStockType = 0x1101;
constexpr WORD kTimeField = 11000;
constexpr WORD kPriceField = 11001;
constexpr WORD kVolumeField = 11005;
constexpr WORD kInterestField = 11007;
constexpr WORD kSpreadVolumeField = 11067;
constexpr WORD kShareField = 11069;
constexpr WORD kInnerField = 11068;
constexpr WORD kOuterField = 11070;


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

std::string TickBytes(const std::vector<TickRecord>& ticks) {
    std::string bytes;
    for (const TickRecord& tick : ticks) {
        std::string one(TickRecord::kSize, '\0');
        Put(one, 0, tick.minuteIndex);
        Put(one, 2, tick.flag);
        Put(one, 3, tick.second);
        Put(one, 4, tick.price);
        Put(one, 8, tick.volume);
        Put(one, 12, tick.bid);
        Put(one, 16, tick.ask);
        Put(one, 20, tick.extra);
        bytes += one;
    }
    return bytes;
}

// A detail grid of one stock of a quoted market, set up as the detail
// page sets it up, and the answers it takes.
class DetailTableTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        StockServerFlags = 0;
        DestroyAllMarketTables();
        BuildColumnDefTable();
        disktest::AddQuotedMarket(0x1100, {{kStockType, "600001", 1000}});
        disktest::AddMarket(0x4000, {{0x4001, "IF0001", 3000}});
        disktest::AddMarket(0x8000, {{0x8001, "USDJPY", 1000}});
        parent_ = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 1000, 700}));
    }
    void TearDown() override {
        DestroyAllMarketTables();
        GridFixture::TearDown();
    }

    template <class Grid>
    Grid* Open(WORD type, const char* code) {
        auto* grid = new Grid;
        EXPECT_NE(grid->Create(CRect(0, 0, 10, 10), parent_, 0, WS_CHILD | WS_VISIBLE), 0);
        grid->MoveWindow(0, 0, 900, 600);
        PageInfo page{};
        page.stockCode.marketType = type;
        std::memcpy(page.stockCode.code, code, std::strlen(code));
        grid->SetStockRecord(page);
        grid->SetupGrid(CTableBaseWnd::GridSetupFor(page, "缺省"));
        return grid;
    }

    static std::string Answer(const CKxGridTable& grid, WORD type, const std::vector<TickRecord>& ticks) {
        std::string packet(kRequestHeaderSize, '\0');
        Put(packet, 0, type);
        Put(packet, 2, GetCurrentRequestIndex());
        Put(packet, 4, grid.GetRequestKey());
        Put(packet, 8, grid.GetCurrentStock()->code);
        Put(packet, 16, static_cast<std::int32_t>(ticks.size()));
        return packet + TickBytes(ticks);
    }
    // A Hong Kong 0x0A06 answer: one block of the stock's later trades.
    static std::string TwinAnswer(const CKxGridTable& grid, const TickRecord& tick) {
        std::string twin = Answer(grid, 0x0A06, {});
        Put(twin, 16, std::int32_t{1});
        twin += std::string(reinterpret_cast<const char*>(&grid.GetCurrentStock()->code), 8);
        return twin + std::string("\x01\0\0\0", 4) + TickBytes({tick});
    }
    static void Deliver(CKxGridTable& grid, const std::string& packet) {
        const CommEvent event = testsupport::CompleteAnswerEvent(packet);
        grid.OnCommData(&event);
    }
    // A 0x0A01 push of the grid's stock: minute, second, last price,
    // cumulative volume, bid and ask.
    static void Push(CKxGridTable& grid, int minute, int second, int price, std::uint32_t volume, int bid, int ask) {
        std::string push(kRequestHeaderSize + 144, '\0');
        Put(push, 0, WORD{0x0A01});
        Put(push, 16, std::int32_t{1});
        const std::size_t record = kRequestHeaderSize;
        Put(push, record, grid.GetCurrentStock()->code);
        Put(push, record + 8, static_cast<WORD>(minute));
        Put(push, record + 10, static_cast<WORD>(second));
        Put(push, record + 44, price);
        Put(push, record + 48, volume);
        Put(push, record + 56, bid);
        Put(push, record + 96, ask);
        Deliver(grid, push);
    }
    static CString Cell(const CKxGridTable& grid, int record, WORD field) {
        return grid.GetItemText(record + grid.GetFixedRowCount(), grid.GetColumnIndexByField(field));
    }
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
    EXPECT_THAT(Volumes(*grid), testing::ElementsAre(1000u, 200u, 300u, 0u));
    ASSERT_EQ(grid->GetFixedRowCount(), 1);
    EXPECT_EQ(Cell(*grid, 0, kTimeField), "09:31");
    EXPECT_EQ(Cell(*grid, 1, kTimeField), "   .12");
    EXPECT_EQ(Cell(*grid, 2, kTimeField), "09:32");
    EXPECT_EQ(Cell(*grid, 0, kVolumeField).Left(1), " ");
    EXPECT_EQ(Cell(*grid, 1, kVolumeField).Left(1), "+");
    EXPECT_EQ(Cell(*grid, 2, kVolumeField).Left(1), "-");
    EXPECT_EQ(CString(Cell(*grid, 1, kVolumeField)).Trim(), "+2");
    // The newest trade's row has the focus.
    EXPECT_EQ(grid->GetFocusCell().row, 4);
}

// A resize pages the rows before the first answer has come.
TEST_F(DetailTableTest, PagingNoRowsKeepsTheHeaderRow) {
    auto* grid = Open<CGridTrendDetail>(kStockType, "600001");
    grid->SetPagedRowCount(0, -1, 0);
    EXPECT_EQ(grid->GetFixedRowCount(), 1);
}

// A day of more trades than a 16-bit row number holds pages to its end.
TEST_F(DetailTableTest, PagesOfALongDayRunPastTheSixteenBitRowsToTheLastTrade) {
    auto* grid = Open<CGridTrendDetail>(kStockType, "600001");
    constexpr int kTrades = 33000;
    constexpr int kSixteenBitRows = 32767;
    std::vector<TickRecord> ticks;
    ticks.reserve(kTrades);
    for (int k = 0; k < kTrades; ++k) {
        ticks.push_back(Tick(k / 200, k % 60, 1000 + k % 7, static_cast<std::uint32_t>(100 * (k + 1)), 1000, 1010));
    }
    Deliver(*grid, Answer(*grid, 0x0601, ticks));
    ASSERT_EQ(grid->Ticks().size(), static_cast<std::size_t>(kTrades));
    const int lastRow = grid->GetFixedRowCount() + kTrades - 1;
    const CKxGridCtrl::PageEntry* page = grid->GetCurrentPageRange();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->last, lastRow) << "the refill shows the newest trade's page";
    EXPECT_EQ(grid->GetFocusDataRow(), lastRow);

    // Back to a page below the boundary, then PageDown to the end.
    int pagesBack = 0;
    while (grid->GetCurrentPageRange()->first > kSixteenBitRows) {
        grid->SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
        ASSERT_LT(++pagesBack, 100);
    }
    int previousLast = grid->GetCurrentPageRange()->last;
    for (int k = 0; k < pagesBack; ++k) {
        grid->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
        page = grid->GetCurrentPageRange();
        ASSERT_EQ(page->first, previousLast + 1) << "page " << k;
        previousLast = page->last;
    }
    EXPECT_EQ(previousLast, lastRow);
    EXPECT_EQ(grid->GetCurrentPage(), grid->GetPageCount() - 1);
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
    Push(*grid, m0931 + 1, 3, 1020, 1000, 1010, 1020);
    EXPECT_THAT(Volumes(*grid), testing::ElementsAre(1000u));
    Push(*grid, m0931 + 1, 4, 1020, 1500, 1010, 1020);
    EXPECT_THAT(Volumes(*grid), testing::ElementsAre(1000u, 500u));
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
    Put(tooShort, 16, std::int32_t{5000});
    Deliver(*grid, tooShort);
    // Another grid's key.
    std::string other = Answer(*grid, 0x0601, {Tick(2, 0, 1010, 3000, 1000, 1010)});
    Put(other, 4, grid->GetRequestKey() + 1);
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
    EXPECT_EQ(Cell(*grid, 1, kInterestField), "-30");
    EXPECT_EQ(Cell(*grid, 0, kInterestField), " ");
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
    grid->OnHeaderClick(GridCellId{0, priceColumn}, -1);
    EXPECT_THAT(prices(), testing::ElementsAre(1010, 1020, 1030));
    grid->OnHeaderClick(GridCellId{0, priceColumn}, -1);
    EXPECT_THAT(prices(), testing::ElementsAre(1030, 1020, 1010));
    grid->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(grid->GetSortColumn(), -1);
    EXPECT_THAT(prices(), testing::ElementsAre(1030, 1020, 1010));
    // Another column starts ascending.
    grid->OnHeaderClick(GridCellId{0, priceColumn}, -1);
    EXPECT_EQ(grid->GetSortOrder(), 1);
}

TEST_F(DetailTableTest, PriceLevelsMergeByPriceWithTheHighestFirst) {
    auto* grid = Open<CGridSpread>(kStockType, "600001");
    Deliver(*grid, Answer(*grid, 0x0601,
                          {Tick(1, 0, 1010, 1000, 1000, 1010), Tick(2, 0, 1000, 1500, 1000, 1010),
                           Tick(3, 0, 1010, 2000, 1000, 1010),
                           // Midway between bid and ask: 5 splits 2 and 2.
                           Tick(4, 0, 1005, 2005, 1000, 1010)}));
    ASSERT_EQ(grid->Rows().size(), 3u);
    EXPECT_EQ(grid->Rows()[0]->price, 1010);
    EXPECT_EQ(grid->Rows()[0]->volume, 1500);
    EXPECT_EQ(grid->Rows()[0]->outerVolume, 1500);
    EXPECT_EQ(grid->Rows()[2]->innerVolume, 500);
    EXPECT_EQ(grid->Rows()[1]->innerVolume, 2);
    EXPECT_EQ(grid->Rows()[1]->outerVolume, 2);
    // A push midway gives the odd unit to the ask.
    Push(*grid, 5, 0, 1005, 2010, 1000, 1010);
    EXPECT_EQ(grid->Rows()[1]->innerVolume, 4);
    EXPECT_EQ(grid->Rows()[1]->outerVolume, 5);
    // A new higher price comes first.
    Push(*grid, 6, 0, 1020, 2100, 1010, 1020);
    EXPECT_EQ(grid->Rows()[0]->price, 1020);
    EXPECT_EQ(grid->Rows()[0]->volume, 90);
}

// Prices arriving in no order: each level is found again, prices between
// or beyond them are not, and the rows stand highest first.
TEST_F(DetailTableTest, ScatteredPricesFindTheirLevels) {
    auto* grid = Open<CGridSpread>(kStockType, "600001");
    std::vector<TickRecord> ticks;
    std::uint32_t volume = 0;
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
    for (const std::int32_t missing : {995, 1005, 1042, 1065, 1075}) EXPECT_EQ(grid->FindLevel(missing), nullptr) << missing;
}

TEST_F(DetailTableTest, ShareOfTheDayShowsTwoDecimalsAndTwoSpaces) {
    auto* grid = Open<CGridSpread>(kStockType, "600001");
    Deliver(*grid, Answer(*grid, 0x0601, {Tick(1, 0, 1010, 1000, 1000, 1010), Tick(2, 0, 1000, 2000, 1000, 1010)}));
    EXPECT_EQ(Cell(*grid, 0, kShareField), "50.00  ");
    EXPECT_EQ(CString(Cell(*grid, 0, kSpreadVolumeField)).Trim(), "10");
}

TEST_F(DetailTableTest, PushesFindTheirLevelAfterASortByVolume) {
    auto* grid = Open<CGridSpread>(kStockType, "600001");
    Deliver(*grid, Answer(*grid, 0x0601,
                          {Tick(1, 0, 1030, 100, 1020, 1030), Tick(2, 0, 1020, 400, 1010, 1020),
                           Tick(3, 0, 1010, 600, 1000, 1010)}));
    // A click on the header of 分手.
    CRect header;
    ASSERT_TRUE(grid->GetCellRect(0, grid->GetColumnIndexByField(kSpreadVolumeField), header));
    Click(grid->m_hWnd, header.CenterPoint());
    ASSERT_EQ(grid->Rows()[0]->price, 1030);
    Pump();
    Push(*grid, 4, 0, 1030, 700, 1020, 1030);
    // Pushes into the levels shown refill the page when it paints next.
    EXPECT_TRUE(grid->IsRefillPending());
    EXPECT_EQ(CString(Cell(*grid, 0, kSpreadVolumeField)).Trim(), "1");
    Pump();
    EXPECT_FALSE(grid->IsRefillPending());
    EXPECT_EQ(CString(Cell(*grid, 0, kSpreadVolumeField)).Trim(), "2");
    Push(*grid, 5, 0, 1040, 800, 1030, 1040);
    ASSERT_EQ(grid->Rows().size(), 4u);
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
        std::vector<std::string> more;
        const std::string first = grid->BuildRequests(3, -1, nullptr, &more);
        EXPECT_EQ(PacketReader(first.data(), static_cast<int>(first.size())).Type(), 0x0601);
        ASSERT_EQ(more.size(), 1u);
        EXPECT_EQ(PacketReader(more[0].data(), static_cast<int>(more[0].size())).Type(), 0x0A06);
        EXPECT_EQ(more[0].size(), 28u);
        Deliver(*grid, Answer(*grid, 0x0601,
                              {Tick(1, 0, 510, 2000, 505, 510, 'A'), Tick(1, 9, 505, 0, 505, 510, 'A'),
                               Tick(2, 0, 505, 1000, 505, 510, 'A')}));
        Deliver(*grid, TwinAnswer(*grid, Tick(3, 0, 515, 500, 510, 515, 'A')));
        Push(*grid, 4, 0, 520, 9000, 515, 520);
    }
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
    ASSERT_NE(line, GetPublicData()->GetColorItem(4)->GetColor());
    const auto dc = PaintRecorded(grid->m_hWnd);
    const int y = outerCell.CenterPoint().y;
    EXPECT_EQ(dc->GetPixel(outerCell.left, y), line);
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
    ASSERT_TRUE(container->CreateTable(page, CRect(0, 0, 800, 500), parent_, 1));
    struct Case {
        std::uint32_t kind;
        WORD type;
        const char* code;
        const char* caption;
        bool ticks;
        bool prices;
    };
    for (const Case& c : {Case{97, kStockType, "600001", "成交明细", true, false},
                          Case{98, kStockType, "600001", "分价表", false, true},
                          Case{99, kStockType, "600001", "一分钟成交明细", true, false},
                          Case{100, kStockType, "600001", "成交明细", true, false},
                          Case{101, 0x5900, "EURUSD", "成交明细", true, false},
                          Case{99, 0x1100, "000001", "大盘一分钟成交明细", false, false}}) {
        page.pageWord = c.kind;
        page.stockCode = StockCode{};
        page.stockCode.marketType = c.type;
        std::memcpy(page.stockCode.code, c.code, 6);
        container->OpenTablePage(page, 0, FALSE);
        EXPECT_EQ(container->GetTabStrip()->GetItemCount(), 1) << c.kind;
        EXPECT_EQ(container->GetTabStrip()->GetItemRecord(0)->text, c.caption) << c.kind;
        CKxGridTable* grid = container->GetActiveTable();
        EXPECT_EQ(dynamic_cast<CGridTrendDetail*>(grid) != nullptr, c.ticks) << c.kind;
        EXPECT_EQ(dynamic_cast<CGridSpread*>(grid) != nullptr, c.prices) << c.kind;
        if (grid != nullptr) {
            EXPECT_EQ(container->GetTitleText().Find(c.caption), 0) << c.kind;
        }
    }
}

}  // namespace
}  // namespace gridtest
