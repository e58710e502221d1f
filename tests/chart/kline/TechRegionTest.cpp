/*
 * Checks a chart page of panes, figures and splitters: how it is built, laid out, stored and
 * loaded again, and how its figures are deleted, moved and asked for flags. The fixture makes
 * pages on a recording view and passes them through an archive in memory; PanesOf turns a page
 * into lists of figure names, so that a whole structure is compared at once. A round trip can also
 * write the list of indicators to the application's profile, which is why each test gets its own
 * CWinApp before it makes a page.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/core/ChartSeries.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "comm/CStockInfo.h"
#include "foundation/ViewFlagBits.h"
#include "platform/afx/CWinApp.h"
#include "platform/core/CArchive.h"
#include "platform/sys/CMemFile.h"
#include "tests/chart/core/ChartObjectFixture.h"
#include "tests/chart/kline/SeriesFixture.h"
#include "tests/chart/kline/TechRegionFixture.h"

namespace klinetest {
namespace {

// The one text is both the section and the key in the profile.
constexpr char kIndicatorEntry[] = "日线初始指标组合";

class TechRegionTest : public SeriesTest {
protected:
    void SetUp() override {
        SeriesTest::SetUp();
        app_ = std::make_unique<CWinApp>();
        // AModeViewDoesNotTouchTheInitialIndicatorList expects an empty entry, so nothing stored
        // by another test may show through here.
        app_->m_pszProfileName = "C:\\JolenStar\\TechRegion.ini";
    }
    void TearDown() override {
        app_.reset();
        SeriesTest::TearDown();
    }

    // The code, the width of 600 and the page byte 7 are fixed, which is where those numbers in
    // the expectations come from. The stock is a local that ends with the call, so the region must
    // have taken what it needs from it by then.
    std::unique_ptr<CCutTechAnalysis> PageRegion(WORD marketType, int figureCount, int period = 6, BYTE mode = 0,
                                                 int height = 450) {
        CStockInfo stock;
        stock.code.marketType = marketType;
        stock.code.SetCode("600000");
        return std::make_unique<CCutTechAnalysis>(CRect(0, 0, 600, height), &view_, &stock, figureCount, period, 7,
                                                  mode, nullptr);
    }


    // Stores the region and loads the bytes into a new one made by the default constructor, so
    // whatever the result holds beyond its defaults, view and rectangle came from the archive.
    static std::unique_ptr<CCutTechAnalysis> RoundTrip(CCutTechAnalysis& region, CKxView* loadView) {
        CMemFile file;
        {
            // CArchive buffers what it writes. Closing it inside this block puts all the bytes in
            // the file before the file is rewound and read.
            CArchive store(&file, CArchive::store);
            region.Serialize(store);
            store.Close();
        }
        file.SeekToBegin();
        CArchive load(&file, CArchive::load);
        auto loaded = std::make_unique<CCutTechAnalysis>();
        // The view and the rectangle come before Serialize, since the caller compares pane
        // rectangles right after loading. The size is the one PageRegion uses by default, so both
        // pages have the same layout.
        loaded->SetView(loadView);
        loaded->SetRect(CRect(0, 0, 600, 450), nullptr);
        loaded->Serialize(load);
        return loaded;
    }

    // The default is empty, so an empty answer means that no list was written.
    static CString SavedIndicators() { return AfxGetApp()->GetProfileString(kIndicatorEntry, kIndicatorEntry, ""); }

    // The profile the stored indicator list goes to.
    std::unique_ptr<CWinApp> app_;
    // A member, so that it outlives the regions, which are locals of the tests and were given its
    // address.
    charttest::RecordingView view_;
};

// The market word and the figure count choose the panes together. Counts of 0 and 4 give the same
// three panes as 3, 0x4101 has OPI in the third pane, 0x9101 has KDJ in the second, and mode 1
// leaves the K-line alone even when three figures are asked for.
TEST_F(TechRegionTest, ANewPageBuildsTheStandardPanesForItsMarketAndFigureCount) {
    const Panes stockPanes{{"KLINE", "MA", "净值"}, {"VOL"}, {"MACD"}};
    struct Case {
        WORD marketType;
        int figureCount;
        BYTE mode;
        Panes panes;
    } cases[] = {
        {0x1101, 3, 0, stockPanes},
        {0x1101, 0, 0, stockPanes},
        {0x1101, 4, 0, stockPanes},
        {0x1101, 2, 0, {{"KLINE", "MA", "净值"}, {"VOL"}}},
        {0x1101, 1, 0, {{"KLINE", "MA", "净值"}}},
        {0x4101, 3, 0, {{"KLINE", "MA", "净值"}, {"VOL"}, {"OPI"}}},
        {0x9101, 3, 0, {{"KLINE", "MA", "净值"}, {"KDJ"}, {"MACD"}}},
        {0x1101, 3, 1, {{"KLINE"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.marketType << " n=" << c.figureCount << " mode " << int(c.mode));
        auto region = PageRegion(c.marketType, c.figureCount, 6, c.mode);
        EXPECT_EQ(PanesOf(*region), c.panes);
        ASSERT_NE(region->GetMainFigure(), nullptr);
        EXPECT_EQ(region->GetMainFigure()->GetId(), CCutTechAnalysis::kMainFigureId);
        EXPECT_EQ(region->FigureOfBlock(*region->GetMainBlock()), region->GetMainFigure());
        EXPECT_EQ(region->GetSplitterCount(), static_cast<int>(c.panes.size()) - 1);
        // The bottom figure is the first member of the last pane. On a page of one pane that is
        // the main figure itself.
        const auto& lastPane = *region->GetGroups().back();
        EXPECT_EQ(region->GetBottomFigure(), region->GetFigure(lastPane.GetMemberIds().front()));
        // Outside mode 1 the first pane holds two figures besides the K-line and the other panes
        // hold one each: three panes make 3 + 2 = 5 figures, one pane makes 3. In mode 1 there is
        // one pane with one figure.
        EXPECT_EQ(region->GetFigureCount(), static_cast<int>(region->GetGroups().size()) + (c.mode == 1 ? 0 : 2));
    }
}

TEST_F(TechRegionTest, ANewPageKeepsItsArgumentsAndStartsFromTheResetState) {
    auto region = PageRegion(0x1101, 3, 12);
    // Not every period is taken as given: 12 becomes 6, while 9 below stays 9.
    EXPECT_EQ(region->GetPeriod(), 6);
    EXPECT_EQ(PageRegion(0x1101, 3, 9)->GetPeriod(), 9);
    EXPECT_EQ(region->GetPageByte(), 7);
    EXPECT_EQ(region->GetPeriodCaption(), CString("日线"));
    EXPECT_EQ(region->GetTitle(), CString("[技术分析]"));
    EXPECT_EQ(region->GetZoomLevel(), -1);
    EXPECT_EQ(region->GetCursorBar(), -1);
    EXPECT_EQ(region->GetPriceUnit(), 1000);
    EXPECT_EQ(region->GetBarMergeMode(), CCutTechAnalysis::kMergePlain);
    EXPECT_DOUBLE_EQ(region->GetMaxPercent(), 50.0);
    EXPECT_DOUBLE_EQ(region->GetMinPercent(), -50.0);
    EXPECT_FALSE(region->HasOverlays());
    // The id -1 finds the main figure instead of none, so a lookup with it must not be read as a
    // test for a missing figure.
    EXPECT_EQ(region->GetFigure(static_cast<DWORD>(-1)), region->GetMainFigure());
    // The net value is hidden here, yet PanesOf lists it in the first pane: being a member of a
    // pane does not mean being shown.
    EXPECT_FALSE(region->GetFigure(CCutTechAnalysis::kNetValueFigureId)->IsVisible());
    EXPECT_TRUE(region->GetFigure(CCutTechAnalysis::kMacdFigureId)->HasStyle(CKxDrawObj::kStyleSelected));
    // The volume figure shows whole volumes, the others prices.
    EXPECT_EQ(region->GetFigure(CCutTechAnalysis::kVolumeFigureId)->GetDecimals(), 0);
    EXPECT_EQ(region->GetMainFigure()->GetDecimals(), 2);
}

TEST_F(TechRegionTest, LayoutDividesTheHeightAmongThePanes) {
    // Each pair is a pane's top and bottom. Two panes divide 400 as 5 to 3, 250 and 150, and meet
    // at 250. Of three panes in 450 the first ends at 300, and each later one starts one pixel
    // below the end of the one before, at 301 and 364.
    struct Case {
        int figureCount;
        int height;
        std::vector<std::pair<int, int>> panes;
    } cases[] = {
        {2, 400, {{0, 250}, {250, 400}}},
        {3, 450, {{0, 300}, {301, 363}, {364, 450}}},
        {1, 450, {{0, 450}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figureCount);
        auto region = PageRegion(0x1101, c.figureCount, 6, 0, c.height);
        const auto& groups = region->GetGroups();
        ASSERT_EQ(groups.size(), c.panes.size());
        for (std::size_t i = 0; i < groups.size(); ++i) {
            const CRect rect = groups[i]->GetRect();
            EXPECT_EQ(std::make_pair(int(rect.top), int(rect.bottom)), c.panes[i]) << "pane " << i;
            // Every member of a pane is drawn in the pane, and only the last
            // pane shows the time axis.
            for (DWORD id : groups[i]->GetMemberIds()) {
                CDrawTechKLine* figure = region->GetFigure(id);
                EXPECT_EQ(figure->GetRect(), rect);
                EXPECT_EQ(figure->GetChartPainter()->HasFlags(CChartPainter::kBottomMargin) != 0,
                          i + 1 == groups.size());
            }
        }
        // A splitter bar lies at the bottom of every pane but the last.
        for (int s = 0; s < region->GetSplitterCount(); ++s) {
            const CKxBase* splitter = region->GetSplitter(s);
            EXPECT_TRUE(splitter->IsVisible());
            EXPECT_EQ(splitter->GetRect().top, c.panes[static_cast<std::size_t>(s)].second);
        }
    }
}

TEST_F(TechRegionTest, APageComesBackWithItsPanesFiguresAndIds) {
    auto region = PageRegion(0x1101, 3);
    // A new page has zoom level -1. Zooming first makes the stored level differ from it, so a
    // level lost on the way is noticed.
    region->ApplyZoomLevel(1, &view_, FALSE);
    region->ApplyZoomLevel(2, &view_, FALSE);
    auto loaded = RoundTrip(*region, &view_);
    EXPECT_EQ(loaded->GetZoomLevel(), 11);
    EXPECT_FLOAT_EQ(loaded->GetMainFigure()->GetBarPitch(), region->GetMainFigure()->GetBarPitch());
    EXPECT_EQ(PanesOf(*loaded), PanesOf(*region));
    EXPECT_EQ(loaded->GetPeriod(), 6);
    EXPECT_EQ(loaded->GetPageByte(), 7);
    EXPECT_EQ(loaded->GetPeriodCaption(), CString("日线"));
    ASSERT_NE(loaded->GetMainFigure(), nullptr);
    EXPECT_EQ(loaded->GetMainFigure()->GetId(), CCutTechAnalysis::kMainFigureId);
    // The main chart is titled by its stock, not by its formula's name.
    const IndicatorRef& title = loaded->GetMainFigure()->GetSeries()->m_ref;
    EXPECT_TRUE(title.TestFlags(CTechAnalysisObj::kSecondTextValid));
    EXPECT_EQ(title.secondText, region->GetMainFigure()->GetSeries()->m_ref.secondText);
    EXPECT_EQ(loaded->GetBottomFigure()->GetId(), CCutTechAnalysis::kMacdFigureId);
    EXPECT_EQ(loaded->GetSplitterCount(), 2);
    // Not a fund: the net value stays hidden.
    EXPECT_FALSE(loaded->GetFigure(CCutTechAnalysis::kNetValueFigureId)->IsVisible());
    // The same 301 to 363 that a new page of this height gives its middle pane, worked out from
    // the rectangle set before loading.
    EXPECT_EQ(loaded->GetGroups()[1]->GetRect(), CRect(0, 301, 600, 363));
    // Names in a pane are joined by commas and a semicolon ends each pane, the last one too. The
    // hidden net value is in the list.
    EXPECT_EQ(SavedIndicators(), CString("KLINE,MA,净值;VOL;MACD;"));
}

TEST_F(TechRegionTest, AnotherMainChartTypeKeepsTheStocksTitle) {
    auto region = PageRegion(0x1101, 3);
    // A copy, so that it keeps the old text whatever the command does to the series.
    const CString stockTitle = region->GetMainFigure()->GetSeries()->m_ref.secondText;
    region->OnCommand(CTechAnalysisKLine::kBarChart);
    // Fetched again after the command, since a reference taken earlier might belong to a series
    // that is gone.
    const IndicatorRef& title = region->GetMainFigure()->GetSeries()->m_ref;
    EXPECT_EQ(region->GetMainFigure()->GetSeries()->GetChartType(), CTechAnalysisKLine::kBarChart);
    EXPECT_TRUE(title.TestFlags(CTechAnalysisObj::kSecondTextValid));
    EXPECT_EQ(title.secondText, stockTitle);
}

TEST_F(TechRegionTest, AModeViewDoesNotTouchTheInitialIndicatorList) {
    auto region = PageRegion(0x1101, 2);
    // With this flag cleared the round trip leaves the profile alone; the test before last runs
    // the same steps with the flag untouched and finds a list. The loaded page is dropped, as only
    // the profile matters here.
    view_.SetViewFlags(viewflag::kNested, FALSE);
    RoundTrip(*region, &view_);
    EXPECT_EQ(SavedIndicators(), CString());
}

TEST_F(TechRegionTest, StoredPanesWithoutFiguresLoadNoFigures) {
    // No panes; then a pane of two figures without series before a pane
    // with one.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CCutTechAnalysis empty;
        // The qualified call writes the base class part alone. The rest of the record follows by
        // hand, in the order in which the page reads it.
        empty.CCutBase::Serialize(ar);
        ar << BYTE{3} << LONG{8} << CString("月线") << LONG{-1} << LONG{0};
        empty.CCutBase::Serialize(ar);
        // After the -1 come 2 panes: the first with 2 figures, each a 0 for no series, the second
        // with 1 figure, a 1 for its series, then its name and at the end its id.
        ar << BYTE{3} << LONG{8} << CString("月线") << LONG{-1} << LONG{2} << LONG{2} << LONG{0} << LONG{0} << LONG{1}
           << LONG{1} << CString("VOL") << LONG{1} << DWORD{CCutTechAnalysis::kVolumeFigureId};
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CCutTechAnalysis noPanes;
    // Both pages are read from one archive in turn, so the first must take exactly its own record
    // or the second starts in the wrong place.
    noPanes.Serialize(ar);
    EXPECT_EQ(noPanes.GetFigureCount(), 0);
    // Both pointers are null on a page without figures, so code that may meet such a page has to
    // test them.
    EXPECT_EQ(noPanes.GetMainFigure(), nullptr);
    EXPECT_EQ(noPanes.GetBottomFigure(), nullptr);
    EXPECT_EQ(noPanes.GetPeriod(), 8);
    CCutTechAnalysis emptyPane;
    emptyPane.Serialize(ar);
    // The pane whose figures had no series is dropped and does not stay behind empty.
    EXPECT_EQ(PanesOf(emptyPane), (Panes{{"VOL"}}));
    // Without the main figure the last one made takes its place.
    EXPECT_EQ(emptyPane.GetMainFigure(), emptyPane.GetFigure(CCutTechAnalysis::kVolumeFigureId));
    EXPECT_EQ(emptyPane.GetBottomFigure(), emptyPane.GetMainFigure());
}


TEST_F(TechRegionTest, DeletingAFigureTakesItsEmptiedPaneAndASplitterAndLaysOutAfresh) {
    auto region = PageRegion(0x1101, 3, 6, 0, 400);
    // An answer of 0 means that nothing was deleted. The main figure is refused without
    // kDeleteMainFigure, also under the id -1, and 0x7777 belongs to no figure. A deletion answers
    // 2.
    EXPECT_EQ(region->DeleteFigure(CCutTechAnalysis::kMainFigureId, 0), 0);
    EXPECT_EQ(region->DeleteFigure(static_cast<DWORD>(-1), 0), 0);
    EXPECT_EQ(region->DeleteFigure(0x7777, 0), 0);
    EXPECT_EQ(region->DeleteFigure(CCutTechAnalysis::kVolumeFigureId, 0), 2);
    EXPECT_EQ(PanesOf(*region), (Panes{{"KLINE", "MA", "净值"}, {"MACD"}}));
    EXPECT_EQ(region->GetSplitterCount(), 1);
    EXPECT_EQ(region->GetFigure(CCutTechAnalysis::kVolumeFigureId), nullptr);
    // Two panes are left, and they divide 400 as a new page of two panes does, 250 to 150.
    EXPECT_EQ(region->GetGroups()[0]->GetRect().bottom, 250);
    EXPECT_EQ(region->GetBottomFigure(), region->GetFigure(CCutTechAnalysis::kMacdFigureId));
    // A figure sharing a pane leaves the pane; the one left first is drawn
    // in its own area.
    const DWORD ma = region->GetGroups()[0]->GetMemberIds()[1];
    // The flag in the second argument lets the main figure go. MA was next in the pane and takes
    // over as main figure.
    EXPECT_EQ(region->DeleteFigure(CCutTechAnalysis::kMainFigureId, CCutTechAnalysis::kDeleteMainFigure), 2);
    EXPECT_FALSE(region->GetFigure(ma)->IsSharedArea());
    EXPECT_EQ(region->GetMainFigure(), region->GetFigure(ma));
}

TEST_F(TechRegionTest, AFigureMovesIntoAnotherPaneOrAPaneOfItsOwn) {
    auto region = PageRegion(0x1101, 3);
    // The id is read before the moves, because they change where MA stands in the groups.
    const DWORD ma = region->GetGroups()[0]->GetMemberIds()[1];
    // Into the MACD pane: the VOL pane empties and goes.
    EXPECT_EQ(region->MoveFigureToGroup(CCutTechAnalysis::kVolumeFigureId, CCutTechAnalysis::kMacdFigureId, FALSE), 1);
    // A figure that joins a pane goes behind its members.
    EXPECT_EQ(PanesOf(*region), (Panes{{"KLINE", "MA", "净值"}, {"MACD", "VOL"}}));
    EXPECT_TRUE(region->GetFigure(CCutTechAnalysis::kVolumeFigureId)->IsSharedArea());
    // A pane of its own above the last pane.
    EXPECT_EQ(region->MoveFigureToGroup(ma, CCutTechAnalysis::kLastPaneTarget, TRUE), 1);
    EXPECT_EQ(PanesOf(*region), (Panes{{"KLINE", "净值"}, {"MA"}, {"MACD", "VOL"}}));
    EXPECT_FALSE(region->GetFigure(ma)->IsSharedArea());
    // A figure alone in its pane trades places instead.
    EXPECT_EQ(region->MoveFigureToGroup(ma, CCutTechAnalysis::kFirstPaneTarget, TRUE), 1);
    EXPECT_EQ(PanesOf(*region), (Panes{{"MA"}, {"KLINE", "净值"}, {"MACD", "VOL"}}));
    // The main figure changes with the panes: once MA is on top it is the main figure, though the
    // K-line is still on the page.
    EXPECT_EQ(region->GetMainFigure(), region->GetFigure(ma));
    // A move onto itself and a move of an unknown id answer 0.
    EXPECT_EQ(region->MoveFigureToGroup(ma, ma, FALSE), 0);
    EXPECT_EQ(region->MoveFigureToGroup(0x7777, ma, FALSE), 0);
}

TEST_F(TechRegionTest, ANewRectangleKeepsThePanesShares) {
    auto region = PageRegion(0x1101, 2, 6, 0, 400);
    region->SetRect(CRect(0, 0, 600, 800), nullptr);
    // The shares of the old height are kept: 250 of 400 becomes 500 of 800.
    EXPECT_EQ(region->GetGroups()[0]->GetRect().bottom, 500);
    EXPECT_EQ(region->GetGroups()[1]->GetRect(), CRect(0, 500, 600, 800));
}

TEST_F(TechRegionTest, FlagTestsCountTheFiguresOfAPaneOrAll) {
    auto region = PageRegion(0x1101, 3);
    region->GetFigure(CCutTechAnalysis::kMacdFigureId)->GetSeries()->AddSignalMarks(ChartSeries::kTradeSignals);
    EXPECT_TRUE(region->AnyFigureFlag(ChartSeries::kTradeSignals, CCutTechAnalysis::kLastPaneTarget));
    // A target of 0 asks the figures of all panes.
    EXPECT_TRUE(region->AnyFigureFlag(ChartSeries::kTradeSignals, 0));
    EXPECT_FALSE(region->AnyFigureFlag(ChartSeries::kTradeSignals, CCutTechAnalysis::kFirstPaneTarget));
    EXPECT_TRUE(region->AnyVisibleFigureFlag(ChartSeries::kTechIndicator, CCutTechAnalysis::kFirstPaneTarget));
    // With the whole pane hidden only the test for visible figures changes its answer;
    // AnyFigureFlag does not look at visibility.
    for (DWORD id : region->GetGroups()[0]->GetMemberIds()) region->GetFigure(id)->Show(FALSE, nullptr);
    EXPECT_FALSE(region->AnyVisibleFigureFlag(ChartSeries::kTechIndicator, CCutTechAnalysis::kFirstPaneTarget));
    EXPECT_TRUE(region->AnyFigureFlag(ChartSeries::kTechIndicator, CCutTechAnalysis::kFirstPaneTarget));
}

}  // namespace
}  // namespace klinetest
