#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chart/core/CKxDrawObj.h"
#include "chart/core/CKxView.h"
#include "chart/core/CPageRegion.h"
#include "chart/core/PageLayout.h"
#include "chart/core/RegionKindApi.h"
#include "comm/CMarketTable.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/StockLookup.h"
#include "disk/info/InfoFolders.h"
#include "formula/CZelMainLink.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/IniFile.h"
#include "foundation/ViewFlagBits.h"
#include "platform/afx/CDocument.h"
#include "platform/core/CArchive.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/net/CommEvent.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/CMemFile.h"
#include "tests/shell/ShellFiles.h"
#include "tests/shell/TickerFixture.h"
#include "tests/support/CompleteAnswer.h"
#include "tests/support/ui/UiTest.h"
#include "widgets/HistoryWindowApi.h"

namespace viewtest {

// Stand-ins of the regions that the view creates by class name; they keep
// what they were given. The classified-index, ADL/BBI and Gann regions
// stay unregistered, as in a program that lacks them.
class PageRegionStandIn : public CKxDrawObj, public CPageRegion {
public:
    // Joins the view's object list only when asked; the link to the view is set in both cases.
    int AttachToView(CKxView* view, BOOL addSelf) override {
        SetView(view);
        if (addSelf) view->AddObject(this);
        return 1;
    }
    CStockInfo* SetStock(CStockInfo* stock) override {
        SetStockInfo(stock);
        return stock;
    }
    void SetUpRegion(const PageRegionArgs& given) override { args = given; }
    void SetSubIndicator(int code, BOOL) override { subIndicator = code; }
    // Only the period is recorded. A first opening passes the period in args instead, so an entry
    // here shows that the region was reused.
    int SetPeriod(int period, CStockInfo*, CKxView*, BOOL) override {
        periods.push_back(period);
        return 0;
    }
    void ClearReuseFlag() override { reuseCleared = true; }
    // This color is how the drawing test tells the region's fill from the background.
    void Draw(CDC* dc, const RECT&) override { dc->FillSolidRect(&m_rect, RGB(1, 2, 3)); }
    // Keeps the event's address, not a copy, so the event must live until the test has compared
    // it.
    void OnAnswer(const PacketReader& answer, CKxView*) override { answers.push_back(answer.Report()); }
    BOOL IsKindOfClass() const override { return kindOfClass; }
    int OnLineCommand(CKxView*, int code, BOOL flag) override {
        lineCommands.push_back({code, flag});
        return 1;
    }

    PageRegionArgs args;
    // -1 means that no sub-indicator has been set yet.
    int subIndicator = -1;
    std::vector<int> periods;
    bool reuseCleared = false;
    std::vector<const CommEvent*> answers;
    // The view asks for this before it passes on a line command; a test sets it to FALSE to have
    // the command refused.
    BOOL kindOfClass = TRUE;
    std::vector<std::pair<int, BOOL>> lineCommands;
};

class StockTrendStandIn : public PageRegionStandIn {
    DECLARE_DYNCREATE(StockTrendStandIn)
};
IMPLEMENT_DYNCREATE(StockTrendStandIn, CKxDrawObj)
REGISTER_REGION_KIND(StockTrendStandIn, RegionKind::kStockTrend);

// Serves the K-line pages of shares and of indexes alike, page kinds 4 and 5 in the table of
// cases.
class TechAnalysisStandIn : public PageRegionStandIn {
    DECLARE_DYNCREATE(TechAnalysisStandIn)
};
IMPLEMENT_DYNCREATE(TechAnalysisStandIn, CKxDrawObj)
REGISTER_REGION_KIND(TechAnalysisStandIn, RegionKind::kTechAnalysis);

// Opened for the main indexes (page kind 9) and also for other indexes (page kind 6).
class IndexTrendStandIn : public PageRegionStandIn {
    DECLARE_DYNCREATE(IndexTrendStandIn)
};
IMPLEMENT_DYNCREATE(IndexTrendStandIn, CKxDrawObj)
REGISTER_REGION_KIND(IndexTrendStandIn, RegionKind::kMajorIndexTrend);

// The view keeps this one as its right-hand panel, and hides and shows it through a style.
class RightPanelStandIn : public PageRegionStandIn {
    DECLARE_DYNCREATE(RightPanelStandIn)
};
IMPLEMENT_DYNCREATE(RightPanelStandIn, CKxDrawObj)
REGISTER_REGION_KIND(RightPanelStandIn, RegionKind::kRightPanel);

// The region of page 132, which opens without a stock.
class BasicInfoStandIn : public PageRegionStandIn {
    DECLARE_DYNCREATE(BasicInfoStandIn)
};
IMPLEMENT_DYNCREATE(BasicInfoStandIn, CKxDrawObj)
REGISTER_REGION_KIND(BasicInfoStandIn, RegionKind::kRightBasicInfo);

namespace {

// A page view's chart side: it accepts every record and records what it
// is asked to create and repaint.
class PageView : public CKxView {
public:
    BOOL CanOpenPage(const PageInfo&) override { return TRUE; }
    // A null object stands for the whole view and is recorded like the others.
    int RepaintObject(CKxBase* object) override {
        repaints.push_back(object);
        return 1;
    }
    CDocument* GetDocument() override { return &document; }
    // Pages that are table windows end here instead of in a region, so the recorded name is the
    // only trace of them.
    int OpenTableWindow(PageTable table) override {
        panes.push_back(table == PageTable::kQuote ? "report" : table == PageTable::kDetail ? "detail" : "other");
        return 1;
    }
    int GetIndicatorList(LPCTSTR, std::vector<IndicatorGroupEntry>* list) override {
        *list = indicators;
        // The count goes back beside the filled list; both come from indicators, which is empty
        // unless a test fills it.
        return static_cast<int>(list->size());
    }

    CDocument document;
    std::vector<CKxBase*> repaints;
    std::vector<std::string> panes;
    std::vector<IndicatorGroupEntry> indicators;
};

// The flags word packs two values: the low half is the period or sub-indicator, the high half a
// parameter. 0x00070005 means period 5 and parameter 7.
PageInfo Page(std::uint32_t type, WORD market, const char* code, std::uint32_t flags = 0) {
    PageInfo page;
    page.pageWord = type;
    page.secondWord = flags;
    page.stockCode = shelltest::TickerCode(market, code);
    return page;
}

// Null without a region. EXPECT_STREQ takes null as equal to null only, so the table of cases can
// expect a missing region that way.
const char* RegionClass(CKxView& view) {
    return view.GetCurrentRegion() ? view.GetCurrentRegion()->GetRuntimeClass()->m_lpszClassName : nullptr;
}

PageRegionStandIn* StandIn(CKxView& view) { return dynamic_cast<PageRegionStandIn*>(view.GetCurrentRegion()); }

// Shares and indexes of Shanghai and Shenzhen, and a futures market.
class ViewObjectTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        shelltest::AddTickerMarket(0x1100, 1000,
                                   {{0x1100, "1A0001", "上证指数", 0},
                                    {0x1100, "1A0009", "其他指数", 0},
                                    {0x1101, "600000", "甲", 0},
                                    {0x1101, "600001", "乙", 0},
                                    {0x1101, "600002", "丙", 0}});
        // The Shanghai shares are sub-market 1, positions 2-4.
        SubMarketRecord& shares = FindMarketTable(0x1100)->marketImage.subMarkets[1];
        std::strcpy(shares.name, "A");
        shares.stockCount = 3;
        shares.firstIndex = 2;
        shelltest::AddTickerMarket(0x1200, 1000, {{0x1201, "000001", "丁", 0}});
        shelltest::AddTickerMarket(0x4100, 1000, {{0x4101, "IF01", "期指", 0}});
        // Without main data OpenPage stops before it takes over the record.
        view_.SetMainData(&mainData_);
    }
    void TearDown() override {
        DestroyAllMarketTables();
        UiTest::TearDown();
    }

    CStockInfo* Stock(WORD market, const char* code) {
        const StockCode stockCode = shelltest::TickerCode(market, code);
        return FindStockByCode(&stockCode, FALSE);
    }
    // The view's history gets an entry for the current region, as the
    // base view adds one for every page it opens.
    void Remember(PageView& view) {
        // Call it after OpenPage, while the region is current. The page record is copied, but
        // region and stock are only pointed to.
        auto entry = std::make_unique<PageHistoryEntry>();
        entry->object = view.GetCurrentRegion();
        entry->page = *view.GetPageInfo();
        entry->stock = view.GetCurrentStockInfo();
        view.GetPageHistory().push_back(std::move(entry));
    }

    // Declared before view_, so it is destroyed after the view that was given its address.
    CZelMainLink mainData_;
    PageView view_;
};

// Each case opens one record and checks how the stock changes it. Page 105 with the index 1A0001
// becomes 36, and 36 with a share becomes 105; 96 turns into 18 for the main index, and 113 into
// 40 for another index.
TEST_F(ViewObjectTest, PageTypeFollowsTheStocksMarketAndPicksTheRegion) {
    struct Case {
        std::uint32_t type;
        WORD market;
        const char* code;
        // The page word after the stock's market has been taken into account, which may differ
        // from the requested type.
        std::uint32_t opened;
        int kind;
        const char* region;
    };
    const Case cases[] = {
        {105, 0x1101, "600000", 105, 4, "TechAnalysisStandIn"},
        {105, 0x1100, "1A0001", 36, 5, "TechAnalysisStandIn"},
        {36, 0x1201, "000001", 105, 4, "TechAnalysisStandIn"},
        {96, 0x1201, "000001", 96, 3, "StockTrendStandIn"},
        {96, 0x1100, "1A0001", 18, 9, "IndexTrendStandIn"},
        {113, 0x1100, "1A0009", 40, 6, "IndexTrendStandIn"},
        // Index pages 16-34 stay; the ADL/BBI and classified-index
        // regions are missing, so those pages open without a region.
        {21, 0x1101, "600000", 21, 7, nullptr},
        {24, 0x1100, "1A0001", 24, 8, nullptr},
        {112, 0x1101, "600000", 112, 0, nullptr},
    };
    for (const Case& c : cases) {
        // A new view for each case, so that no region left from the case before can be reused.
        PageView view;
        view.SetMainData(&mainData_);
        const PageInfo page = Page(c.type, c.market, c.code);
        EXPECT_EQ(view.OpenPage(page, TRUE, TRUE, 0, 0, FALSE), 0);
        SCOPED_TRACE(testing::Message() << c.type << " " << c.code);
        EXPECT_EQ(view.GetLastOpenedPage().pageWord, c.opened);
        EXPECT_EQ(view.GetPageInfo()->pageWord, c.opened);
        EXPECT_EQ(view.GetPageKind(), c.kind);
        EXPECT_STREQ(RegionClass(view), c.region);
        // The remaining checks need a region; the cases without one have been checked in full by
        // now.
        if (c.region == nullptr) continue;
        EXPECT_EQ(*view.GetObjectList(), CKxView::ObjectList{view.GetCurrentRegion()});
        EXPECT_EQ(view.GetCurrentStockInfo()->code, Stock(c.market, c.code)->code);
        EXPECT_TRUE(view.IsMainRegion(view.GetCurrentRegion()));
    }
}

// A row placed after a run that holds its words would never be found.
TEST(PageLayoutTest, EveryPageRowIsTheRowOfEachOfItsWords) {
    for (const PageLayout& row : kPageLayouts) {
        ASSERT_LE(row.first, row.last);
        // Rows that open nothing are left out, as their words may be found in another row.
        if (row.opening == PageOpening::kNone) continue;
        // Compares addresses: a word covered by an earlier row would return that row and fail,
        // even if the contents were alike.
        for (std::uint32_t word = row.first; word <= row.last; ++word) EXPECT_EQ(FindPageLayout(word), &row) << word;
    }
}

// The index pages are the rows of the index view kinds: the index trends,
// the ADL/BBI pages and the classified lists, not the index K-line.
TEST(PageLayoutTest, TheIndexPagesAreTheRowsOfTheIndexViewKinds) {
    // Walks the words 0 to 299 and holds the table's answer against the page-word rules, so a
    // change to one without the other shows up here.
    for (std::uint32_t word = 0; word < 300; ++word) {
        const bool index = pageword::NamesItsIndex(word) || word == pageword::kIndexTrend;
        EXPECT_EQ(IsIndexPageWord(word), index) << word;
    }
}

TEST_F(ViewObjectTest, PanePagesNeedNoStockAndUnknownPagesAreNotRemembered) {
    // No market and no code: table pages open before a stock is looked for.
    view_.OpenPage(Page(130, 0, ""), TRUE, TRUE, 0, 0, FALSE);
    view_.OpenPage(Page(101, 0, ""), TRUE, TRUE, 0, 0, FALSE);
    EXPECT_EQ(view_.panes, (std::vector<std::string>{"report", "detail"}));
    EXPECT_EQ(view_.GetPageKind(), viewkind::kTablePane);
    EXPECT_EQ(view_.GetLastOpenedPage().pageWord, 101u);

    // 100 lies inside the detail range but is no page; a missing stock
    // and a missing main data object stop before anything opens.
    view_.OpenPage(Page(100, 0, ""), TRUE, TRUE, 0, 0, FALSE);
    view_.OpenPage(Page(105, 0x1101, "999999"), TRUE, TRUE, 0, 0, FALSE);
    // Neither failed opening may replace the record of the last page that did open, 101.
    EXPECT_EQ(view_.GetLastOpenedPage().pageWord, 101u);
    EXPECT_EQ(view_.panes.size(), 2u);
    // This view gets no main data, so its page record stays at 0 although the stock exists.
    PageView orphan;
    orphan.OpenPage(Page(105, 0x1101, "600000"), TRUE, TRUE, 0, 0, FALSE);
    EXPECT_EQ(orphan.GetPageInfo()->pageWord, 0u);

    // The chart library's own view opens K-line pages only: any other
    // record becomes a K-line record without regions.
    CKxView chart;
    chart.SetMainData(&mainData_);
    // Asked for 96, the base view records 105, makes no region and does not note the page as
    // opened.
    chart.OpenPage(Page(96, 0x1101, "600000"), TRUE, TRUE, 0, 0, FALSE);
    EXPECT_EQ(chart.GetPageInfo()->pageWord, 105u);
    EXPECT_EQ(chart.GetCurrentRegion(), nullptr);
    EXPECT_EQ(chart.GetLastOpenedPage().pageWord, 0u);
}

// The same page is opened twice: mode 2 leaves the history window visible, mode 1 hides it.
TEST_F(ViewObjectTest, OpeningAPageHidesTheHistoryWindowExceptInHistoryMode) {
    CWnd* history = CWnd::FromHandle(MakeTopLevel());
    SetHistoryWindow(history);
    view_.SetPageMode(2);
    view_.OpenPage(Page(105, 0x1101, "600000"), TRUE, TRUE, 0, 0, FALSE);
    EXPECT_TRUE(history->IsWindowVisible());
    view_.SetPageMode(1);
    view_.OpenPage(Page(105, 0x1101, "600000"), TRUE, TRUE, 0, 0, FALSE);
    EXPECT_FALSE(history->IsWindowVisible());
    // The history window is global; it is cleared here so that a later test does not reach this
    // test's window.
    SetHistoryWindow(nullptr);
}

TEST_F(ViewObjectTest, RightHandPanelAndBasicInformationTable) {
    // Sets the record without opening a page, so the panel is the first region this view creates.
    view_.SetPageInfo(Page(105, 0x1101, "600000"));
    EXPECT_EQ(view_.OpenRegion(RegionKind::kRightPanel, 0, nullptr), 1);
    CKxDrawObj* panel = view_.GetRMainManager();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(view_.GetCurrentRegion(), panel);
    EXPECT_EQ(view_.GetPageKind(), viewkind::kRightPanel);
    // The panel is told the kind of the page it belongs to, taken before the view's own kind
    // changes to the right panel.
    EXPECT_EQ(StandIn(view_)->args.pageKind, viewkind::kStockKLine);
    view_.SetRightPanelFlag(0);
    EXPECT_TRUE(panel->HasStyle(CKxBase::kStyleNoView));
    EXPECT_EQ(view_.GetRightPanelFlag(), 0);
    // A nonzero value counts as on and reads back as 1.
    view_.SetRightPanelFlag(7);
    EXPECT_FALSE(panel->HasStyle(CKxBase::kStyleNoView));
    EXPECT_EQ(view_.GetRightPanelFlag(), 1);
    // An existing panel comes back only in hosted views.
    view_.DetachRegions(TRUE);
    view_.OpenRegion(RegionKind::kRightPanel, 0, nullptr);
    EXPECT_EQ(view_.GetCurrentRegion(), nullptr);
    view_.SetViewFlags(viewflag::kHosted, FALSE);
    view_.OpenRegion(RegionKind::kRightPanel, 0, nullptr);
    EXPECT_EQ(view_.GetCurrentRegion(), panel);

    // In page mode 1 the table of the page's history entry comes back;
    // in any other mode the own table is made anew.
    view_.OpenPage(Page(132, 0, ""), TRUE, TRUE, 0, 0, FALSE);
    CKxDrawObj* table = view_.GetCurrentRegion();
    ASSERT_NE(table, nullptr);
    // The entry has to be made before the regions are detached, since it takes the region that is
    // current.
    Remember(view_);
    view_.DetachRegions(TRUE);
    // The table found through the history entry is reused, but with the stock passed here, not the
    // one stored in the entry.
    view_.OpenRegion(RegionKind::kRightBasicInfo, 0, Stock(0x1201, "000001"));
    EXPECT_EQ(view_.GetCurrentRegion(), table);
    EXPECT_EQ(table->GetStockInfo()->code, Stock(0x1201, "000001")->code);
    view_.GetPageHistory().clear();
    view_.SetPageMode(2);
    // With the history empty and mode 2 there is no entry to take the table from; the result must
    // be the only object in the list.
    view_.OpenRegion(RegionKind::kRightBasicInfo, 0, nullptr);
    EXPECT_NE(view_.GetCurrentRegion(), nullptr);
    EXPECT_EQ(*view_.GetObjectList(), CKxView::ObjectList{view_.GetCurrentRegion()});
}

// Follows one region of each kind through a first opening and a reuse, to show which values come
// through args and which through the setters.
TEST_F(ViewObjectTest, RegionsAreReusedWithTheNewStockAndPeriod) {
    view_.indicators = ParseIndicatorSet("MACD;KDJ;");
    // Low half 5 is the period, high half 7 the parameter; both must arrive separately in args.
    view_.OpenPage(Page(105, 0x1101, "600000", 0x00070005), TRUE, TRUE, 0, 0, FALSE);
    PageRegionStandIn* kline = StandIn(view_);
    ASSERT_NE(kline, nullptr);
    EXPECT_EQ(kline->args.period, 5);
    EXPECT_EQ(kline->args.parameter, 7);
    EXPECT_EQ(kline->args.pageKind, viewkind::kStockKLine);
    EXPECT_NE(kline->args.indicators, nullptr);
    // The first opening hands the period over in args, so SetPeriod has not been called.
    EXPECT_TRUE(kline->periods.empty());

    // Another market and another stock, but the same page kind, so the K-line region stays and
    // gets period 8 through SetPeriod.
    view_.OpenPage(Page(105, 0x1201, "000001", 8), TRUE, TRUE, 0, 0, FALSE);
    EXPECT_EQ(view_.GetCurrentRegion(), kline);
    EXPECT_EQ(kline->periods, std::vector<int>{8});
    EXPECT_EQ(kline->GetStockInfo()->code, Stock(0x1201, "000001")->code);

    // Futures trends show sub-indicator 51, written back to the page; a
    // reused trend region clears its flag and takes the page's code.
    view_.OpenPage(Page(96, 0x4101, "IF01", 49), TRUE, TRUE, 0, 0, FALSE);
    PageRegionStandIn* trend = StandIn(view_);
    ASSERT_NE(trend, nullptr);
    EXPECT_EQ(trend->subIndicator, 51);
    EXPECT_EQ(view_.GetSubCode(), 51);
    EXPECT_EQ(trend->args.flags, 0x3000u);
    EXPECT_EQ(*view_.GetObjectList(), CKxView::ObjectList{trend}) << "the K-line region is detached";
    view_.OpenPage(Page(96, 0x1101, "600001", 49), TRUE, TRUE, 0, 0, FALSE);
    EXPECT_EQ(view_.GetCurrentRegion(), trend);
    // For a share the requested 49 stands; the 51 of the futures page does not carry over to the
    // reused region.
    EXPECT_EQ(trend->subIndicator, 49);
    EXPECT_TRUE(trend->reuseCleared);
}

// Two pages with two entries are the least that GoBack needs: it drops the newest entry and opens
// the one before it.
TEST_F(ViewObjectTest, GoBackReopensThePreviousPageOfTheHistory) {
    view_.OpenPage(Page(105, 0x1101, "600000"), TRUE, TRUE, 0, 0, FALSE);
    CKxDrawObj* kline = view_.GetCurrentRegion();
    Remember(view_);
    view_.OpenPage(Page(96, 0x1201, "000001"), TRUE, TRUE, 0, 0, FALSE);
    CKxDrawObj* trend = view_.GetCurrentRegion();
    Remember(view_);
    ASSERT_NE(kline, trend);
    EXPECT_EQ(view_.GetHistoryPageInfo().pageWord, 96u);

    EXPECT_EQ(view_.GoBack(), 1);
    EXPECT_EQ(view_.GetCurrentRegion(), kline);
    EXPECT_EQ(view_.GetPageInfo()->pageWord, 105u);
    EXPECT_EQ(view_.GetCurrentStockInfo()->code, Stock(0x1101, "600000")->code);
    // The entry of the page that was left is gone, so a second step back has nothing to go to and
    // changes nothing.
    ASSERT_EQ(view_.GetPageHistory().size(), 1u);
    EXPECT_EQ(view_.GoBack(), 0) << "nothing before the first page";
    EXPECT_EQ(view_.GetCurrentRegion(), kline);

    // Forth again: the trend region is still the view's own.
    view_.OpenPage(Page(96, 0x1201, "000001"), TRUE, TRUE, 0, 0, FALSE);
    // Dropping the history entry did not delete the region; the view still owns it and uses it
    // again for page 96.
    EXPECT_EQ(view_.GetCurrentRegion(), trend);
}

// The history holds a, b and c. Mode 0 answers with the entry after the key's, mode 1 with the one
// before it, mode 2 with the key's own. Where there is no such entry, as after c or before a, the
// answer is null and the history keeps its three entries.
TEST_F(ViewObjectTest, RemovingHistoryEntriesByMode) {
    CKxDrawObj a, b, c, stranger;
    struct Case {
        CKxBase* key;
        int mode;
        CKxBase* answer;
        bool removed;
    };
    const Case cases[] = {
        {&a, 0, &b, true},  {&c, 0, nullptr, false}, {&b, 1, &a, true},
        {&a, 1, nullptr, false}, {&c, 2, &c, true},  {&stranger, 2, nullptr, false},
    };
    for (const Case& test : cases) {
        PageHistory history;
        for (CKxBase* object : {static_cast<CKxBase*>(&a), static_cast<CKxBase*>(&b), static_cast<CKxBase*>(&c)}) {
            history.push_back(std::make_unique<PageHistoryEntry>(PageHistoryEntry{object, {}, nullptr, 0}));
        }
        // Receives ownership of the entry taken out, so the answer can still be read below even if
        // it is that entry.
        std::unique_ptr<PageHistoryEntry> removed;
        PageHistoryEntry* answer = view_.RemoveHistoryEntry(&history, test.key, &removed, test.mode);
        SCOPED_TRACE(testing::Message() << "mode " << test.mode);
        EXPECT_EQ(answer ? answer->object : nullptr, test.answer);
        EXPECT_EQ(removed != nullptr, test.removed);
        EXPECT_EQ(history.size(), test.removed ? 2u : 3u);
    }
}

// One view works with regions that belong to another. What it sets on them is seen by the owner
// too, since there is only one object.
TEST_F(ViewObjectTest, LinkedViewBorrowsRegionsAndHistoryWithoutOwningThem) {
    view_.OpenPage(Page(96, 0x1101, "600000"), TRUE, TRUE, 0, 0, FALSE);
    Remember(view_);
    CKxDrawObj* trend = view_.GetCurrentRegion();

    // On the heap, so that the borrower can be destroyed while view_ and its regions live on.
    auto linked = std::make_unique<PageView>();
    linked->SetMainData(&mainData_);
    EXPECT_EQ(linked->CopyRegionsFrom(nullptr), 0);
    EXPECT_EQ(linked->CopyRegionsFrom(&view_), 1);
    // The linked view has made no region of its own; opening the same page kind takes the borrowed
    // one and gives it the new stock.
    linked->OpenPage(Page(96, 0x1201, "000001"), TRUE, TRUE, 0, 0, FALSE);
    EXPECT_EQ(linked->GetCurrentRegion(), trend);
    const PageInfo first = Page(96, 0x1101, "600000");
    // No object is given as key, so the entry is found by its page record, 96 with 600000, as
    // Remember stored it.
    PageHistoryEntry* found = linked->FindHistoryEntry(&linked->GetPageHistory(), nullptr, &first);
    ASSERT_NE(found, nullptr) << "found in the linked history";
    EXPECT_EQ(found->object, trend);

    // The borrowed region outlives the borrower (the sanitizer checks).
    linked.reset();
    EXPECT_EQ(trend->GetStockInfo()->code, Stock(0x1201, "000001")->code);
}

TEST_F(ViewObjectTest, PagingThroughTheStockList) {
    CKxView::StockList stocks = {Stock(0x1101, "600000"), Stock(0x1101, "600001"), Stock(0x1101, "600002")};
    const PageInfo page = Page(105, 0x1101, "600002");
    // The answer is the position of the record's stock: 600002 is third, so 2.
    EXPECT_EQ(view_.SetStockList(&page, &stocks, -1), 2);
    EXPECT_EQ(view_.NextStock(&page, TRUE), stocks[0]) << "past the end wraps to the first";
    // The step before left the position at 0, so going back wraps to position 2; the record is not
    // needed while a list is set.
    EXPECT_EQ(view_.NextStock(nullptr, FALSE), stocks[2]) << "before the first wraps to the last";
    EXPECT_EQ(view_.SetStockList(&page, view_.GetStockList(), 0), 2) << "the same list keeps its place";

    // Without a list the record's market is asked; without a record,
    // nothing.
    view_.FreeStockList();
    // The order now comes from the sub-market: after 600002, its last share, comes 600000 again,
    // and before it stands 600001.
    EXPECT_EQ(view_.NextStock(&page, TRUE), Stock(0x1101, "600000"));
    EXPECT_EQ(view_.NextStock(&page, FALSE), Stock(0x1101, "600001"));
    EXPECT_EQ(view_.NextStock(nullptr, TRUE), nullptr);
    const PageInfo missing = Page(105, 0x1101, "999999");
    // A stock that is not in the list gives -1, and the view does not keep the list.
    EXPECT_EQ(view_.SetStockList(&missing, &stocks, -1), -1);
    EXPECT_TRUE(view_.GetStockList()->empty()) << "an unpositioned list is emptied";
}

TEST_F(ViewObjectTest, PeriodsCycleAndTheSubCodeKeepsTheFlags) {
    // Pairs of a period and its expected neighbor. The cycle runs from 1 to 9 and wraps, so 9
    // leads to 1; values outside it, such as 0 and 12, lead to 6 in either direction.
    const int next[][2] = {{1, 2}, {4, 5}, {5, 6}, {6, 7}, {9, 1}, {0, 6}, {12, 6}};
    const int previous[][2] = {{1, 9}, {2, 1}, {6, 5}, {7, 6}, {8, 7}, {0, 6}};
    for (const auto& [code, expected] : next) EXPECT_EQ(view_.NextPeriod(code), expected) << code;
    for (const auto& [code, expected] : previous) EXPECT_EQ(view_.PreviousPeriod(code), expected) << code;

    view_.SetPageInfo(Page(105, 0x1101, "600000", 0x12340009));
    // -1 asks for the page's own period: the low half of the flags word is 9, which wraps to 1.
    EXPECT_EQ(view_.NextPeriod(-1), 1);
    view_.SetSubCode(4);
    // From 0x12340009 the low half becomes 4, the top byte 0x12 stays, and the byte below it
    // changes from 0x34 to 0x03.
    EXPECT_EQ(view_.GetPageInfo()->secondWord, 0x12030004u);
    view_.SetViewFlags(viewflag::kNested, FALSE);
    view_.SetSubCode(3);
    // In a nested view the upper half is replaced as a whole: 0x12030004 becomes 0x00010003.
    EXPECT_EQ(view_.GetPageInfo()->secondWord, 0x00010003u);
}

// Drives drawing, hit tests and answers by walking the object list, so its order and its freedom
// from duplicates matter for all three.
TEST_F(ViewObjectTest, DrawsHitTestsAndAnswersTheObjectsInListOrder) {
    view_.OpenPage(Page(105, 0x1101, "600000"), TRUE, TRUE, 0, 0, FALSE);
    PageRegionStandIn* region = StandIn(view_);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->GetOwnerDocument(), &view_.document);
    // The region and the mark do not overlap, so the hit test below can reach only one of them.
    region->MoveTo(CRect(10, 10, 50, 40));
    CKxDrawObj mark(CRect(60, 0, 80, 20));
    view_.AddObject(&mark);
    view_.AddObject(&mark);
    ASSERT_EQ(view_.GetObjectList()->size(), 2u) << "an object is listed once";

    plat::RecordingDC dc(100, 60);
    view_.DrawViewBackground(&dc, CRect(0, 0, 100, 60));
    // Draws after the background: the first recorded fill must be the chart's back color and the
    // second the region's.
    for (CKxBase* object : *view_.GetObjectList()) static_cast<CKxDrawObj*>(object)->Draw(&dc, CRect(0, 0, 100, 60));
    const auto fills = dc.RecordsOf(plat::DrawOp::SolidRect);
    ASSERT_GE(fills.size(), 2u);
    EXPECT_EQ(fills.front().color, CKxView::GetChartBackColor());
    EXPECT_EQ(fills[1].color, RGB(1, 2, 3));

    std::vector<CKxBase*> hits;
    for (CKxBase* object : *view_.GetObjectList()) {
        // A rectangle one pixel wide and high at (20, 20) lies inside the region and left of the
        // mark, which begins at x = 60.
        if (static_cast<CKxDrawObj*>(object)->IntersectsRect(CRect(20, 20, 21, 21))) hits.push_back(object);
    }
    EXPECT_EQ(hits, std::vector<CKxBase*>{region});

    // A push: every push belongs to the latest request.
    std::string push(kRequestHeaderSize, '\0');
    // The header is zero apart from its type.
    std::memcpy(push.data(), &kPacketCodeList, sizeof kPacketCodeList);
    const CommEvent answer = testsupport::CompleteAnswerEvent(push);
    for (CKxBase* object : *view_.GetObjectList()) object->ReceiveAnswer(&answer, &view_);
    // Compares addresses: the region must have been handed this very event, once.
    EXPECT_EQ(region->answers, std::vector<const CommEvent*>{&answer});

    plat::RecordingDC printer(100, 60);
    // The printing flag alone makes the background call draw nothing.
    printer.m_bPrinting = TRUE;
    view_.DrawViewBackground(&printer, CRect(0, 0, 100, 60));
    EXPECT_TRUE(printer.Records().empty()) << "nothing while printing";
    // The mark lives on this function's stack, while view_ is destroyed later, so it must leave
    // the list first.
    view_.RemoveObject(&mark);
}

TEST_F(ViewObjectTest, LineCommandsAndStylesReachTheCurrentRegion) {
    EXPECT_EQ(view_.DeleteAllLines(), 0) << "no region";
    view_.OpenPage(Page(105, 0x1101, "600000"), TRUE, TRUE, 0, 0, FALSE);
    PageRegionStandIn* region = StandIn(view_);
    ASSERT_NE(region, nullptr);
    // Calls six commands in the order of their codes, 0 to 5. The three that act on the selected
    // line pass TRUE, the others FALSE.
    for (int (CKxView::*command)() : {&CKxView::EditSelectedLine, &CKxView::CopySelectedLine,
                                      &CKxView::DeleteSelectedLine, &CKxView::DeleteAllLines,
                                      &CKxView::ShowLineList, &CKxView::LineToolNone}) {
        EXPECT_EQ((view_.*command)(), 1);
    }
    EXPECT_EQ(region->lineCommands, (std::vector<std::pair<int, BOOL>>{
                                        {0, TRUE}, {1, TRUE}, {2, TRUE}, {3, FALSE}, {4, FALSE}, {5, FALSE}}));
    region->kindOfClass = FALSE;
    // A region that does not confirm its class gets no command, and the view answers 0 as it does
    // without a region.
    EXPECT_EQ(view_.EditSelectedLine(), 0);

    CKxDrawObj mark;
    view_.AddObject(&mark);
    // TRUE limits the call to the current region: the mark does not get 0x100, and it keeps 0x200
    // when that is taken from the region.
    view_.AddObjectStyle(0x100, TRUE);
    view_.AddObjectStyle(0x200, FALSE);
    view_.RemoveObjectStyle(0x200, TRUE);
    EXPECT_TRUE(view_.RegionHasStyle(0x100));
    EXPECT_EQ(region->GetStyle(), 0x100u);
    EXPECT_EQ(mark.GetStyle(), 0x200u);
    view_.RemoveObject(&mark);
}

TEST_F(ViewObjectTest, HistoryRecordsTakeTheStocksCodeUnlessTheyNameAnIndex) {
    CStockInfo* share = Stock(0x1101, "600000");
    // The record names 600001 while the entry's stock is 600000, so the update has something to
    // correct.
    PageHistoryEntry entry{nullptr, Page(105, 0x1101, "600001"), share, 0};
    CKxView::UpdateHistoryEntryCode(&entry);
    EXPECT_EQ(entry.page.stockCode, share->code);
    // Page 36 names its index itself; its code must stay, although the entry still points to the
    // share.
    entry.page = Page(36, 0x1100, "1A0001");
    CKxView::UpdateHistoryEntryCode(&entry);
    EXPECT_EQ(entry.page.stockCode, shelltest::TickerCode(0x1100, "1A0001"));

    // Without a region the page record answers, with the page's stock.
    view_.SetPageInfo(Page(105, 0x1201, "000001"));
    EXPECT_EQ(view_.GetHistoryPageInfo().stockCode, Stock(0x1201, "000001")->code);
}

// No class is registered for this region, so creation fails. The page kind is set all the same,
// and the failure shows only in the missing region, the 0 from OpenRegion and the log.
TEST_F(ViewObjectTest, MissingGannRegionIsLoggedAndOpensNothing) {
    view_.OpenPage(Page(116, 0x1101, "600000"), TRUE, TRUE, 0, 0, FALSE);
    EXPECT_EQ(view_.GetCurrentRegion(), nullptr);
    EXPECT_EQ(view_.GetPageKind(), viewkind::kGann);
    EXPECT_EQ(view_.OpenRegion(RegionKind::kGann, 0, Stock(0x1101, "600000")), 0);
    const std::string log = shelltest::ReadTextFile(shelltest::SettingFile("runlog.dat"));
    // The text must match to the character, including the line break, the tabs and the number, so
    // a change to the log's wording or layout fails here.
    EXPECT_NE(log.find("模块：VadoRodiZur  文件：.\\KxViewObj 行：1021 \r\n\t\t\t描述：无可分配内存"), std::string::npos);
}

TEST_F(ViewObjectTest, PageStateAndCurrentRegionRoundTrip) {
    view_.OpenPage(Page(105, 0x1101, "600000", 5), TRUE, TRUE, 0, 0, FALSE);
    view_.SetLayoutKind(2);
    view_.GetCurrentRegion()->MoveTo(CRect(1, 2, 30, 40));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // The page state comes before the region; loading has to read the two in the same order.
        view_.SerializePageState(ar);
        view_.SerializeCurrentRegion(ar);
        // Closing writes out what the archive still buffers, before the file is read again.
        ar.Close();
    }
    PageView loaded;
    loaded.SetMainData(&mainData_);
    // A page of the same kind must be open first, so that there is a region to load into; its
    // other stock and period show that loading really replaces the record.
    loaded.OpenPage(Page(105, 0x1201, "000001"), TRUE, TRUE, 0, 0, FALSE);
    // Storing left the file position at the end, so reading must go back to the start.
    file.Seek(0, CFile::begin);
    {
        CArchive ar(&file, CArchive::load);
        loaded.SerializePageState(ar);
        loaded.SerializeCurrentRegion(ar);
    }
    EXPECT_EQ(loaded.GetPageKind(), viewkind::kStockKLine);
    EXPECT_TRUE(loaded.IsSecondLayout());
    // Compares the record byte for byte: stock 600000 and period 5 are back in place of 000001 and
    // 0.
    EXPECT_EQ(std::memcmp(loaded.GetPageInfo(), view_.GetPageInfo(), sizeof(PageInfo)), 0);
    // The region's position is stored with it and replaces the place the loaded view gave its own
    // region.
    EXPECT_EQ(loaded.GetCurrentRegion()->GetPosRect(), view_.GetCurrentRegion()->GetPosRect());
}

TEST_F(ViewObjectTest, InfoPathRequestsTakeTheKeyOfThePageType) {
    plat::AppProfile profile(GetAppPath(kPathSetting) + "JolenStar.ini");
    // The global profile points to a local object, so it is cleared before the test returns.
    SetApplicationProfile(&profile);
    const CString settings = GetAppPath(kPathSetting);
    IniWriteString("行情站点信息", "Socket/Http/Https_Cur_Server", "主站", settings + "Communication.ini");
    SetInfoProvider("巨潮资讯", FALSE);
    // The %s in the path is the place where the request puts the stock's code.
    IniWriteString("巨潮资讯", "上证盘后资讯路径", "http://h/%s/a.dat", settings + "infopath.ini");

    std::vector<std::string> packets;
    std::vector<int> sizes;
    CStockInfo* share = Stock(0x1101, "600000");
    EXPECT_EQ(view_.BuildInfoPathRequest(share, 7, 105, &packets, &sizes), 1);
    // Type 36 has no key of its own, and nothing goes without a stock.
    EXPECT_EQ(view_.BuildInfoPathRequest(share, 7, 36, &packets, &sizes), 0);
    EXPECT_EQ(view_.BuildInfoPathRequest(nullptr, 7, 105, &packets, &sizes), 0);
    // The two refused calls added nothing; sizes runs parallel to packets and holds one value as
    // well.
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(sizes, std::vector<int>{420});
    EXPECT_NE(packets[0].find("http://h/600000/a.dat"), std::string::npos);
    SetApplicationProfile(nullptr);
}

// Four calls touch the rectangle and the flags, but only two repaints come of them, each with a
// null object for the whole view.
TEST_F(ViewObjectTest, ViewRectAndFlagsRepaintTheWholeViewOnlyWhenAsked) {
    view_.SetViewRect(CRect(0, 0, 10, 10));
    // Sets the rectangle it already has.
    view_.SetViewRect(CRect(0, 0, 10, 10));
    view_.SetViewFlags(0x100, FALSE);
    view_.ClearViewFlags(0x10, TRUE);
    EXPECT_EQ(view_.repaints, (std::vector<CKxBase*>{nullptr, nullptr}));
    EXPECT_TRUE(view_.TestViewFlags(0x120));
    EXPECT_FALSE(view_.TestViewFlags(0x10));
    // The reset also drops the main data and the view rectangle, so the view needs SetMainData
    // again before it can open a page.
    view_.ResetRegions();
    EXPECT_TRUE(view_.TestViewFlags(0x30));
    EXPECT_EQ(view_.GetMainData(), nullptr);
    EXPECT_TRUE(view_.GetViewRectValue().IsRectEmpty());
}

}  // namespace
}  // namespace viewtest
