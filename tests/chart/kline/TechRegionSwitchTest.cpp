// A technical-analysis region following the user: periods and stocks
// switched, indicator sets saved and applied, stocks overlaid, the
// region's commands, dropped formulas and the double click.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/core/ChartRequestRecords.h"
#include "chart/core/CostDistribution.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/figure/CDrawHint.h"
#include "chart/figure/CDrawLineTool.h"
#include "chart/figure/LineToolRegistry.h"
#include "comm/CStockInfo.h"
#include "comm/PacketTypes.h"
#include "comm/StockLookup.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CValue.h"
#include "formula/CommonIndicatorList.h"
#include "formula/FavoriteEntryApi.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/CPublicData.h"
#include "platform/afx/CWinApp.h"
#include "platform/controls/DialogConstants.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/InputApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "tests/chart/kline/TechRegionFixture.h"

namespace klinetest {
namespace {

// A user line that draws nothing.
class BlankLine : public CDrawLineTool {
public:
    using CDrawLineTool::CDrawLineTool;
    // The base class still keeps the line's rectangle, type and owner, so the tests can add, store
    // and count such a line without any geometry of its own.
    PixelSegment GetSegment(int) const override { return {}; }
    void DrawShape(CDC*) override {}
};

// A page view that records what the region asks of it and reads the
// saved indicator set as the page views do.
class AskingView : public charttest::RecordingView {
public:
    // Codes are kept in the order asked, so a test can compare the whole sequence. The data is
    // cast for 30010 alone, because the other codes need not carry a ChartTipRequest. The answer
    // is 1 whatever the code.
    int OnObjectRequest(int code, void* data) override {
        asked.push_back(code);
        if (code == 30010) tipTitle = static_cast<ChartTipRequest*>(data)->title;
        return 1;
    }
    // The name serves as both section and entry, the same pair SavedSet and SaveSet use, so a text
    // written by SaveSet is what a region reads back here. A missing entry gives an empty list and
    // 0.
    int GetIndicatorList(LPCTSTR name, std::vector<IndicatorGroupEntry>* list) override {
        *list = ParseIndicatorSet(AfxGetApp()->GetProfileString(name, name, ""));
        return static_cast<int>(list->size());
    }
    // Setting modeView lets a test check that a region refuses to save its panes while its view is
    // in a mode.
    BOOL TestModeFlags() override { return modeView; }

    std::vector<int> asked;
    CString tipTitle;
    BOOL modeView = FALSE;
};

// The regions are locals of each test body, so they are destroyed before TearDown runs and before
// page_ goes, which keeps the view pointer they hold valid.
class TechRegionSwitchTest : public TechRegionFixture {
protected:
    // The base fixture is set up first, and page_ has its main data before a test opens a region
    // on it.
    void SetUp() override {
        TechRegionFixture::SetUp();
        page_.SetMainData(&main_);
    }
    // The key state lies outside the fixture. Releasing the keys here keeps a test that stopped at
    // a failed ASSERT while holding Shift or Ctrl from passing the key on to the next test.
    void TearDown() override {
        HoldKeys({});
        TechRegionFixture::TearDown();
    }

    // The default period 6 is the day period. Without a set the region opens with its standard
    // panes, KLINE with MA and 净值, then VOL, then MACD, which many expectations below start from.
    std::unique_ptr<OpenRegion> Page(const std::vector<IndicatorGroupEntry>* set = nullptr, int period = 6) {
        auto region = std::make_unique<OpenRegion>(CRect(0, 0, 800, 600), &page_,
                                                   const_cast<CStockInfo*>(Share()), 3, period, 0, 0, set);
        region->AttachToView(&page_, TRUE);
        return region;
    }
    // The page with day bars of its stock, the same bars of every overlay.
    std::unique_ptr<OpenRegion> PageWithBars() {
        // The answer is built from the region itself, after it is attached, and delivered by hand,
        // so the bars are there when this returns.
        auto region = Page();
        Deliver(*region, BarAnswer(*region, kPacketBars, Bars()));
        return region;
    }
    // The bar counts of 3 expected throughout the tests come from the length of this list.
    static KLineArray Bars() { return {Bar(kMon, 10000), Bar(kTue, 11000), Bar(kWed, 12000)}; }

    // The codes keep the order of the blocks: the main stock first, then the overlays. The tests
    // compare whole lists, so they check the order as well as the members.
    static std::vector<std::string> BlockCodes(const CCutTechAnalysis& region) {
        std::vector<std::string> codes;
        for (const auto& block : region.GetBlocks()) codes.emplace_back(block->stock.GetCode().GetString());
        return codes;
    }
    static int MainChartType(const CCutTechAnalysis& region) {
        return region.GetMainFigure()->GetSeries()->GetChartType();
    }

    // The default is empty, so a set never written and a set written empty look alike to the
    // tests.
    static CString SavedSet() {
        return AfxGetApp()->GetProfileString(CCutTechAnalysis::kInitialIndicatorsEntry,
                                             CCutTechAnalysis::kInitialIndicatorsEntry, "");
    }
    static void SaveSet(const char* text) {
        AfxGetApp()->WriteProfileString(CCutTechAnalysis::kInitialIndicatorsEntry,
                                        CCutTechAnalysis::kInitialIndicatorsEntry, text);
    }
    // The whole table of 256 keys is replaced, not merged, so an empty list releases everything.
    // 0x80 is the high bit that marks a key as down in the Windows key state, and a key must lie
    // in 0 to 255 to index the table.
    static void HoldKeys(const std::vector<int>& keys) {
        std::array<BYTE, 256> state{};
        for (int key : keys) state[static_cast<std::size_t>(key)] = 0x80;
        SetKeyboardState(state.data());
    }
    // Only technical formulas are searched. The tests hand the pointer on as drop data and do not
    // delete it.
    static CExpression* Formula(const char* name) {
        return GetPublicFormulaObjects().FindFormula(name, CExpression::kTechnical);
    }

    AskingView page_;
    // The message boxes shown, answered with answer_.
    std::vector<std::string> boxes_;
    // The hook reads this when a box is shown, so a test can change it between calls. Unless a
    // test sets IDYES, the question about the percent scale is declined.
    INT_PTR answer_ = IDNO;
    // Declared after boxes_ and answer_, so both exist before the hook can run and outlive it,
    // members being destroyed in reverse order. Each box is kept as "caption:text"; other kinds of
    // modal window get no answer from here.
    plat::ModalHook::Scope boxAnswers_{[this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
        boxes_.emplace_back((request.caption + ":" + request.text).GetString());
        return answer_;
    }};
};

// The first name of a piece heads the group and the rest are its members: "MACD,,KDJ" gives MACD
// with KDJ, the empty name between the commas being dropped. A piece holding only a comma has no
// names and makes no group, so ";;,;" parses to nothing.
TEST(IndicatorSetTextTest, GroupsSplitAtSemicolonsAndNamesAtCommasSkippingEmptyPieces) {
    const auto groups = ParseIndicatorSet("KLINE,MA;;VOL;MACD,,KDJ;");
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0], (IndicatorGroupEntry{"KLINE", {"MA"}}));
    EXPECT_EQ(groups[1], (IndicatorGroupEntry{"VOL", {}}));
    EXPECT_EQ(groups[2], (IndicatorGroupEntry{"MACD", {"KDJ"}}));
    EXPECT_TRUE(ParseIndicatorSet("").empty());
    EXPECT_TRUE(ParseIndicatorSet(";;,;").empty());
}

// One region goes through all the cases, so each is a switch from the period before it. The shown
// period must reach the caption, the region and the view's sub code alike: 12 and 0 both end as 6
// with "日线", while 9 stays 9.
TEST_F(TechRegionSwitchTest, APeriodSwitchSetsItsCaptionAndTellsTheView) {
    auto region = Page();
    // A period outside 1 to 10 (a page without one) shows days.
    const struct {
        int period;
        const char* caption;
        int shown;
    } cases[] = {{1, "1分钟", 1}, {2, "5分钟", 2}, {3, "15分钟", 3}, {4, "30分钟", 4}, {5, "60分钟", 5},
                 {6, "日线", 6},  {7, "周线", 7},  {8, "月线", 8},    {10, "180分", 10}, {12, "日线", 6},
                 {0, "日线", 6},  {9, "10日线", 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        region->SetPeriod(c.period, nullptr, &page_, TRUE);
        EXPECT_EQ(region->GetPeriodCaption(), CString(c.caption));
        EXPECT_EQ(region->GetPeriod(), c.shown);
        EXPECT_EQ(page_.GetSubCode(), c.shown);
        EXPECT_EQ(region->GetVolumeUnit(), 1);
    }
    // The days of a multi-day bar come from the option; below 1 counts as 10.
    OptionItem* days = GetPublicData()->GetOptionByKey(26170);
    ASSERT_NE(days, nullptr);
    // The option lives in the public data, which outlasts this test, so its value is kept and put
    // back after the loop.
    const CString kept = days->value;
    for (const auto& [value, caption] : {std::pair{"7", "7日线"}, std::pair{"0", "10日线"}}) {
        days->value = value;
        region->SetPeriod(9, nullptr, &page_, TRUE);
        EXPECT_EQ(region->GetPeriodCaption(), CString(caption));
    }
    days->value = kept;
    // The period is still 9 from the loop above, so a fall back to days, as 0 and 12 get, would
    // show here as 6.
    region->SetPeriod(-1, nullptr, &page_, TRUE);
    EXPECT_EQ(region->GetPeriod(), 9) << "-1 keeps the period";
}

// The value hint of the bar under the mouse tells of that stock's bar in
// that period: it goes when the page opens again on other bars (as the
// view does for F5) or another stock, not only when the mouse moves again.
TEST_F(TechRegionSwitchTest, ABarsValueHintGoesWithTheStockOrPeriodItToldOf) {
    auto region = PageWithBars();
    auto* hint = dynamic_cast<CDrawHint*>(region->GetHintBox(1));
    ASSERT_NE(hint, nullptr);
    // Puts the mouse on the close of bar 0. The point is computed from the figure's own GetBarX
    // and DataToPoint after a draw, so it holds whatever the layout, and the hit test and the
    // mouse move get the same point. Figure and bar are fetched on each call because the test
    // reloads the bars in between.
    const auto hoverBar = [&] {
        CDrawTechKLine* main = region->GetMainFigure();
        plat::RecordingDC dc(800, 600);
        main->Draw(&dc, main->GetRect());
        const KLineRecord& bar = region->GetMainBlock()->working[0];
        const CPoint onBar(static_cast<int>(main->GetBarX(0)), main->DataToPoint(0, bar.close).y);
        region->HitTestHandle(onBar.x, onBar.y, &page_, 0, 0);
        region->OnMouseMove(0, onBar.x, onBar.y);
    };
    hoverBar();
    // The hint must be seen first; otherwise the check that it is gone would pass even if it had
    // never been shown.
    ASSERT_TRUE(hint->IsVisible());
    constexpr int kWeekly = 7;
    region->SetPeriod(kWeekly, nullptr, &page_, TRUE);
    EXPECT_FALSE(hint->IsVisible()) << "the page opened again on the weekly bars";

    // The switch started the block afresh, and hoverBar reads working[0], so the bars have to be
    // delivered again before the second hover.
    Deliver(*region, BarAnswer(*region, kPacketBars, Bars()));
    hoverBar();
    ASSERT_TRUE(hint->IsVisible());
    region->SetStock(Share("600001"));
    EXPECT_FALSE(hint->IsVisible()) << "another stock";
}

TEST_F(TechRegionSwitchTest, TheSameStockOnlyTellsTheViewAnotherStartsAfreshAndShiftKeepsTheZoom) {
    auto region = PageWithBars();
    // A level unlike the starting one is needed, so that keeping it with Shift and losing it
    // without Shift can be told apart.
    region->ApplyZoomLevel(2, &page_, FALSE);
    const int zoom = region->GetZoomLevel();
    ASSERT_NE(zoom, -1);
    // Choosing the current stock answers 0 and leaves the three bars in place, but the view's page
    // info is still given the code.
    EXPECT_EQ(region->SetStock(Share()), 0);
    EXPECT_EQ(region->GetMainBlock()->GetBarCount(), 3) << "nothing switched";
    EXPECT_EQ(page_.GetPageInfo()->stockCode, Share()->code);

    CDrawTechKLine* main = region->GetMainFigure();
    main->AddUserLine(new BlankLine(CRect(10, 10, 60, 60), main));
    // The cost distribution state is shared and not part of the region. It is marked valid by hand
    // so that the switch has something to clear.
    GetCostDistState().valid = 1;
    HoldKeys({VK_SHIFT});
    region->SetStock(Share("600001"));
    EXPECT_TRUE(main->GetUserLines().empty()) << "the new stock's lines come with its bars";
    EXPECT_EQ(GetCostDistState().valid, 0) << "the cost distribution was the old stock's";
    EXPECT_EQ(region->GetZoomLevel(), zoom) << "Shift keeps the zoom";
    EXPECT_EQ(region->GetMainBlock()->stock, Share("600001")->code);
    // The block takes the new stock's code at once, while its bars are gone until an answer is
    // delivered; with no bars there is no cursor bar either, hence -1.
    EXPECT_EQ(region->GetMainBlock()->GetBarCount(), 0);
    EXPECT_EQ(region->GetCursorBar(), -1);
    EXPECT_EQ(page_.GetPageInfo()->stockCode, Share("600001")->code);
    HoldKeys({});
    region->SetStock(Share("600002"));
    EXPECT_NE(region->GetZoomLevel(), zoom) << "the zoom starts afresh";

    // A forced reload resets even the same stock.
    Deliver(*region, BarAnswer(*region, kPacketBars, Bars()));
    // The bars delivered just before make the drop from 3 to 0 visible; the period itself stays as
    // it was because of the -1.
    region->SetPeriod(-1, nullptr, &page_, TRUE);
    EXPECT_EQ(region->GetMainBlock()->GetBarCount(), 0);
}

TEST_F(TechRegionSwitchTest, OverlaysAreLimitedToTwoAndTheFirstTurnsTheMainChartToKLine) {
    auto region = PageWithBars();
    region->OnCommand(CTechAnalysisKLine::kCloseLineChart);
    // The main chart has to be something other than bars here, or the later check that the first
    // overlay turned it to K-line would prove nothing.
    ASSERT_EQ(MainChartType(*region), CTechAnalysisKLine::kCloseLineChart);
    answer_ = IDNO;
    // AddOverlayStock answers 0 when the stock is overlaid and -1 when it is refused. Declining
    // the percent question does not refuse the overlay: the box is recorded and the stock is added
    // all the same.
    EXPECT_EQ(region->AddOverlayStock(Share("600001"), CCutTechAnalysis::kMainFigureId, "KLINE", FALSE, nullptr), 0);
    EXPECT_EQ(MainChartType(*region), CTechAnalysisKLine::kKLineChart);
    EXPECT_EQ(boxes_, std::vector<std::string>{"叠加提示:是否切换到百分比坐标?"});
    EXPECT_EQ(region->AddOverlayStock(Share("600001"), CCutTechAnalysis::kMainFigureId, "KLINE", FALSE, nullptr), -1);
    EXPECT_EQ(boxes_.size(), 1u) << "an overlaid stock is refused silently";
    EXPECT_EQ(region->AddOverlayStock(Share("600002"), CCutTechAnalysis::kMainFigureId, "KLINE", FALSE, nullptr), 0);
    boxes_.clear();
    // 600001 and 600002 already fill the two places, so the third stock is refused, this time with
    // a box. boxes_ is emptied first so that only this message is compared.
    EXPECT_EQ(region->AddOverlayStock(Share("600003"), CCutTechAnalysis::kMainFigureId, "KLINE", FALSE, nullptr), -1);
    EXPECT_EQ(boxes_, std::vector<std::string>{"叠加提示:超出最大叠加支数，不能再叠加！"});
    EXPECT_EQ(BlockCodes(*region), (std::vector<std::string>{"600000", "600001", "600002"}));
    // Each overlay is drawn over the main chart with its own kind number.
    for (std::size_t i = 1; i < region->GetBlocks().size(); ++i) {
        const KLineDataBlock& block = *region->GetBlocks()[i];
        // The kind is the block's index in the list: the first overlay, at index 1, has kind 1 and
        // the second kind 2, while index 0 is the main stock.
        EXPECT_EQ(block.kind, i);
        const CDrawTechKLine* figure = region->FigureOfBlock(block);
        ASSERT_NE(figure, nullptr);
        EXPECT_TRUE(figure->HasStyle(CKxBase::kStyleOverlay));
        // FindGroupOf(nullptr) yields the main chart's pane, so this checks that the overlay
        // shares that pane and did not open its own.
        EXPECT_TRUE(region->FindGroupOf(nullptr)->Contains(figure->GetId()));
        EXPECT_EQ(block.GetBarCount(), 3) << "aligned to the main bars";
        EXPECT_EQ(figure->GetSeries()->m_ref.secondText, CCutTechAnalysis::GetBlockStockName(block))
            << "titled by its stock";
    }
}

TEST_F(TechRegionSwitchTest, APercentAnswerPutsTheMainPaneAndTheOverlayInPercentScale) {
    auto region = PageWithBars();
    answer_ = IDYES;
    region->AddOverlayStock(Share("600001"), CCutTechAnalysis::kMainFigureId, "KLINE", FALSE, nullptr);
    // Each figure in the main pane is checked, the bars, MA, 净值 and the overlay, since one figure
    // left on the value scale would not line up with the rest.
    for (DWORD id : region->FindGroupOf(nullptr)->GetMemberIds()) {
        EXPECT_FALSE(region->GetFigure(id)->GetChartPainter()->HasFlags(CChartPainter::kValueLabels));
    }
    EXPECT_EQ(region->RecalcPercentRange(), 1);
    EXPECT_GT(region->GetMaxPercent(), 0.0);
    EXPECT_LT(region->GetMinPercent(), 0.0);
    EXPECT_NE(region->GetMaxPercent(), 50.0) << "the range of the shown bars";
}

TEST_F(TechRegionSwitchTest, AnOverlaidStockMadeMainKeepsThePercentScale) {
    auto region = PageWithBars();
    answer_ = IDYES;
    region->AddOverlayStock(Share("600001"), CCutTechAnalysis::kMainFigureId, "KLINE", FALSE, nullptr);
    region->SetStock(Share("600001"));
    // The promoted stock 600001 is held as the pending overlay. Asserting it shows that the switch
    // took the path of an overlaid stock made main and not that of an unrelated stock.
    ASSERT_NE(region->GetPendingOverlay(), nullptr);
    for (DWORD id : region->FindGroupOf(nullptr)->GetMemberIds()) {
        EXPECT_FALSE(region->GetFigure(id)->GetChartPainter()->HasFlags(CChartPainter::kValueLabels)) << id;
    }
}

TEST_F(TechRegionSwitchTest, AnOverlaidStockMadeMainLosesItsOverlayAndIsOverlaidAgainOnTheNextSwitch) {
    auto region = PageWithBars();
    region->AddOverlayStock(Share("600001"), CCutTechAnalysis::kMainFigureId, "KLINE", FALSE, nullptr);
    region->SetStock(Share("600001"));
    // 600001 now appears once, as the main stock: its overlay block is gone, and so is the former
    // main stock 600000.
    EXPECT_EQ(BlockCodes(*region), std::vector<std::string>{"600001"});
    ASSERT_NE(region->GetPendingOverlay(), nullptr);
    // With the promoted stock only one overlay fits.
    Deliver(*region, BarAnswer(*region, kPacketBars, Bars()));
    EXPECT_EQ(region->AddOverlayStock(Share("600002"), CCutTechAnalysis::kMainFigureId, "KLINE", FALSE, nullptr), 0);
    // The pending 600001 counts towards the limit of two, so after 600002 there is no room left
    // for 600003.
    EXPECT_EQ(region->AddOverlayStock(Share("600003"), CCutTechAnalysis::kMainFigureId, "KLINE", FALSE, nullptr), -1);
    region->RemoveOverlayFigures();

    region->SetStock(Share("600003"));
    // The pending 600001 returns as an overlay behind the new main stock, and the pending slot is
    // emptied, so a later switch does not add it a second time.
    EXPECT_EQ(BlockCodes(*region), (std::vector<std::string>{"600003", "600001"}));
    EXPECT_EQ(region->GetPendingOverlay(), nullptr);
}

// A set without a main chart gets the standard group KLINE, MA, 净值 in front, so "VOL;MACD;" makes
// three panes. A main chart named in lower case is still recognised and keeps its spelling, so
// nothing is put before "kline".
TEST_F(TechRegionSwitchTest, ASavedSetBuildsTheNewPagesPanesWithTheMainChartFirst) {
    const struct {
        const char* text;
        Panes panes;
    } cases[] = {
        {"VOL;MACD;", {{"KLINE", "MA", "净值"}, {"VOL"}, {"MACD"}}},
        {"kline;VOL;", {{"kline"}, {"VOL"}}},
        {"KLINE,MA;;VOL;MACD;", {{"KLINE", "MA"}, {"VOL"}, {"MACD"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<IndicatorGroupEntry> set = ParseIndicatorSet(c.text);
        auto region = Page(&set, 7);
        EXPECT_EQ(PanesOf(*region), c.panes);
        EXPECT_EQ(region->GetMainFigure()->GetId(), CCutTechAnalysis::kMainFigureId);
        EXPECT_EQ(region->GetPeriodCaption(), CString("周线")) << "the period switch ran";
        // A splitter lies between neighbouring panes, so three panes have two splitters and two
        // panes have one.
        EXPECT_EQ(region->GetSplitterCount(), static_cast<int>(c.panes.size()) - 1);
        // The net value figure exists only where the standard main group was put in, that is in
        // the first case; the other sets do not name 净值, so the lookup gives null.
        if (CDrawTechKLine* netValue = region->GetFigure(CCutTechAnalysis::kNetValueFigureId)) {
            EXPECT_FALSE(netValue->IsVisible()) << "not a fund";
        }
    }
}

TEST_F(TechRegionSwitchTest, TheProfilesMainChartTypeIsAppliedAndAnUnknownOneIsLogged) {
    // The chart type is an entry of its own in the same section as the indicator set, and it is
    // read when a page is opened with a set.
    AfxGetApp()->WriteProfileString(CCutTechAnalysis::kInitialIndicatorsEntry, "主图类型", "CLOSE");
    const std::vector<IndicatorGroupEntry> set = ParseIndicatorSet("VOL;");
    // The first page stays attached while the second takes its bars.
    const auto first = Page(&set);
    EXPECT_EQ(MainChartType(*first), CTechAnalysisKLine::kCloseLineChart);

    auto region = PageWithBars();
    region->GetIndicatorPanes().ApplyMainChartType("NOSUCH");
    // A log that does not exist reads as an empty string, so the two searches below fail as
    // ordinary expectations.
    const std::string log = plat::ReadFileContents((GetAppPath(kPathSetting) + "runlog.dat").str()).value_or("");
    EXPECT_NE(log.find("CutTechAnalysisData"), std::string::npos);
    EXPECT_NE(log.find("3721"), std::string::npos);
    EXPECT_EQ(MainChartType(*region), CTechAnalysisKLine::kKLineChart);
}

TEST_F(TechRegionSwitchTest, SavingWritesThePanesAndKeepsTheHiddenOnesOfAMainOnlyPage) {
    auto region = PageWithBars();
    EXPECT_EQ(region->GetIndicatorPanes().SaveInitialIndicators(), 1);
    // Names within a pane are joined by commas and each pane ends with a semicolon, the form
    // ParseIndicatorSet reads back.
    EXPECT_EQ(SavedSet(), CString("KLINE,MA,净值;VOL;MACD;"));

    page_.modeView = TRUE;
    // The marker text differs from anything the region would write, so it shows that the refused
    // save, which answers 0, left the entry untouched.
    SaveSet("kept");
    EXPECT_EQ(region->GetIndicatorPanes().SaveInitialIndicators(), 0);
    EXPECT_EQ(SavedSet(), CString("kept")) << "a view in a mode writes nothing";
    page_.modeView = FALSE;

    // The double click on the bars shows the main chart alone; saving keeps
    // the rest.
    SaveSet("KLINE,MA;VOL;MACD;");
    region->OnLButtonDblClk(0, 300, 200);
    EXPECT_TRUE(region->IsMainOnly());
    EXPECT_EQ(PanesOf(*region), (Panes{{"KLINE", "MA", "净值"}}));
    EXPECT_EQ(ParseIndicatorSet(SavedSet()).size(), 3u);
    // Only one pane is on the page now, yet the saved set must still hold three groups. Writing
    // just the visible pane would lose VOL and MACD, and the second double click could not bring
    // them back.
    region->GetIndicatorPanes().SaveInitialIndicators();
    EXPECT_EQ(ParseIndicatorSet(SavedSet()).size(), 3u) << CString(SavedSet()).GetString();
    // The second double click brings the panes back.
    region->OnLButtonDblClk(0, 300, 200);
    EXPECT_FALSE(region->IsMainOnly());
    EXPECT_EQ(PanesOf(*region), (Panes{{"KLINE", "MA", "净值"}, {"VOL"}, {"MACD"}}));
    EXPECT_EQ(region->GetMainBlock()->GetBarCount(), 3);
    // No new answer is delivered after the panes return, so the remade figures must have been
    // given the bars the block already held.
    EXPECT_EQ(region->GetMainFigure()->GetBarCount(), 3) << "the figures have the bars";
}

TEST_F(TechRegionSwitchTest, WithoutASavedSetTheDoubleClickRestoresTheDefaultFavourite) {
    plat::AppProfile profile(GetAppPath(kPathSetting) + "JolenStar.ini");
    // The application profile is set by address to an object local to this test, so it is set back
    // to null at the end, before that object goes.
    SetApplicationProfile(&profile);
    auto region = PageWithBars();
    region->OnLButtonDblClk(0, 300, 200);
    ASSERT_TRUE(region->IsMainOnly());
    SaveSet("");
    // KDJ does not belong to the standard panes, so finding it after the double click shows that
    // the favourite was used. The favourite names no main chart, so the standard main group is put
    // in front of it.
    WriteFavoriteEntry("缺省", "VOL;KDJ");
    region->OnLButtonDblClk(0, 300, 200);
    EXPECT_EQ(PanesOf(*region), (Panes{{"KLINE", "MA", "净值"}, {"VOL"}, {"KDJ"}}));
    SetApplicationProfile(nullptr);
}

// The panes are made anew by the double click and by a dropped indicator
// list; the new main chart is titled by the stock and keeps its drawings.
TEST_F(TechRegionSwitchTest, AMainChartMadeAnewKeepsTheStocksTitleAndDrawings) {
    constexpr int kLineKind = 30084;
    // Loading makes a line from its kind number, so the kind needs a maker before LoadUserLines is
    // called. The maker gives the line the rectangle and owner it is handed, so a loaded line
    // belongs to the figure that loads it.
    RegisterLineToolMaker(kLineKind, [](int, const RECT& rect, CKxMinuteFigure* owner) -> CDrawLineTool* {
        return new BlankLine(rect, owner);
    });
    auto region = PageWithBars();
    auto* line = new BlankLine(CRect(10, 10, 60, 60), region->GetMainFigure());
    line->SetLineType(kLineKind);
    region->GetMainFigure()->AddUserLine(line);
    // The line must load from the stock's stored drawings before any pane is remade, since a new
    // main chart can only get it from there.
    ASSERT_EQ(region->GetMainFigure()->LoadUserLines(Share(), TRUE), 1);
    // The main figure is looked up on every call, because each step in between replaces it and a
    // pointer kept from before would no longer be valid.
    const auto expectStockLook = [&region](const char* when) {
        CDrawTechKLine* main = region->GetMainFigure();
        EXPECT_EQ(main->GetSeries()->m_ref.secondText, Share()->GetName()) << when;
        EXPECT_EQ(main->GetUserLines().size(), 1U) << when;
    };
    expectStockLook("the page");

    region->OnLButtonDblClk(0, 300, 200);
    ASSERT_TRUE(region->IsMainOnly());
    expectStockLook("the main chart alone");
    region->OnLButtonDblClk(0, 300, 200);
    ASSERT_FALSE(region->IsMainOnly());
    expectStockLook("the panes back");

    const std::vector<IndicatorGroupEntry> list = ParseIndicatorSet("KLINE;KDJ;");
    RegionDropRecord record;
    record.data = reinterpret_cast<LPARAM>(&list);
    region->OnDropObject(CCutTechAnalysis::kDropIndicatorList, &record);
    EXPECT_EQ(PanesOf(*region), (Panes{{"KLINE"}, {"KDJ"}}));
    expectStockLook("a dropped indicator list");
    // The registry outlives the test, so the maker is taken out again for this kind.
    RegisterLineToolMaker(kLineKind, nullptr);
}

TEST_F(TechRegionSwitchTest, DroppedFormulasOpenReplaceOrLeaveAndAnIndicatorListRebuilds) {
    auto region = PageWithBars();
    RegionDropRecord record;
    record.data = reinterpret_cast<LPARAM>(Formula("KDJ"));
    // The first figure besides the main chart takes the formula.
    region->OnDropObject(CCutTechAnalysis::kDropFormula, &record);
    // VOL, the first pane below the main chart, gives way to KDJ, while MACD stays where it was.
    EXPECT_EQ(PanesOf(*region), (Panes{{"KLINE", "MA", "净值"}, {"KDJ"}, {"MACD"}}));
    // With Ctrl the formula opens a pane of its own.
    HoldKeys({VK_CONTROL});
    record.data = reinterpret_cast<LPARAM>(Formula("RSI"));
    region->OnDropObject(CCutTechAnalysis::kDropFormula, &record);
    HoldKeys({});
    EXPECT_EQ(PanesOf(*region).back(), std::vector<std::string>{"RSI"});
    // The new pane's figure has all three bars at once, without another answer being delivered.
    EXPECT_EQ(region->GetFigure(region->GetGroups().back()->GetMemberIds().front())->GetBarCount(), 3);
    EXPECT_EQ(SavedSet(), CString("KLINE,MA,净值;KDJ;MACD;RSI;"));
    // Into the target's pane.
    record.data = reinterpret_cast<LPARAM>(Formula("VOL"));
    region->OnDropObject(CCutTechAnalysis::kDropIntoPane, &record);
    // Dropping into the pane adds VOL beside KDJ, where a plain formula drop would have replaced
    // KDJ.
    EXPECT_EQ(PanesOf(*region)[1], (std::vector<std::string>{"KDJ", "VOL"}));

    const std::vector<IndicatorGroupEntry> list = ParseIndicatorSet("KLINE;VOL;");
    record.data = reinterpret_cast<LPARAM>(&list);
    // The record carries only the address of the list, so the list must live until this call
    // returns.
    region->OnDropObject(CCutTechAnalysis::kDropIndicatorList, &record);
    EXPECT_EQ(PanesOf(*region), (Panes{{"KLINE"}, {"VOL"}}));
    EXPECT_EQ(SavedSet(), CString("KLINE;VOL;"));

    // A stock dragged from this view is overlaid; from another it is not.
    record.kind = CCutTechAnalysis::kDropStockKind;
    record.data = reinterpret_cast<LPARAM>(Share("600002"));
    region->OnDropObject(0x20000, &record);
    EXPECT_EQ(BlockCodes(*region), (std::vector<std::string>{"600000", "600002"}));
    // So is a stock the view's notice names; the pan mode's notices carry
    // no record.
    ViewNoticeRecord notice{CCutTechAnalysis::kDropStockKind, nullptr, const_cast<CStockInfo*>(Share("600003"))};
    region->OnViewNotification(0x20000, reinterpret_cast<LPARAM>(&notice));
    EXPECT_EQ(BlockCodes(*region), (std::vector<std::string>{"600000", "600002", "600003"}));
    // The 5 stands where a record's address would be, so the region must tell such a notice by its
    // wParam and answer 0 without reading through it.
    EXPECT_EQ(region->OnViewNotification(static_cast<WPARAM>(-1), 5), 0);
}

TEST_F(TechRegionSwitchTest, ADroppedFormulaReplacesThePanePickedLast) {
    auto region = PageWithBars();
    const DWORD macdId = region->GetGroups().back()->GetMemberIds().front();
    // Selecting a series of the MACD figure makes it the target of the drop. Without a selection
    // the same drop would replace VOL, the first figure besides the main chart.
    region->GetFigure(macdId)->SetSeriesSelected(0x800);
    RegionDropRecord record;
    record.data = reinterpret_cast<LPARAM>(Formula("KDJ"));
    region->OnDropObject(CCutTechAnalysis::kDropFormula, &record);
    EXPECT_EQ(PanesOf(*region), (Panes{{"KLINE", "MA", "净值"}, {"VOL"}, {"KDJ"}}));
}

TEST_F(TechRegionSwitchTest, ACommonIndicatorOpensAndDroppingAShownMainChartFormulaRemovesIt) {
    auto region = PageWithBars();
    // The table is searched for the value whose expression is named MACD, skipping entries of
    // other types and values without an expression, and '+' adds it to the common indicators that
    // the command below opens.
    for (CObject* entry : GetPublicFormulaObjects().GetFormulaTable(0)->Order()) {
        auto* value = dynamic_cast<CValue*>(entry);
        if (value != nullptr && value->GetExpression() != nullptr && value->GetExpression()->GetName() == "MACD") {
            LoadIndicatorList(value, 0, 0, '+');
        }
    }
    ASSERT_FALSE(GetFormulaMap().Order().empty());
    region->OnCommand(28827);
    EXPECT_EQ(PanesOf(*region)[1], std::vector<std::string>{"MACD"});
    LoadIndicatorList(nullptr, 0, 0, 'd');

    // A formula drawn over the main chart that is shown there already
    // leaves when it is dropped again.
    CExpression* average = Formula("MA");
    // Only a formula flagged for the main chart is toggled there by a drop; without the flag MA
    // would take over a pane as KDJ does.
    ASSERT_NE(average->TestFlags(CTechAnalysisObj::kFormulaOnMainChart), 0u);
    RegionDropRecord record;
    record.data = reinterpret_cast<LPARAM>(average);
    region->OnDropObject(CCutTechAnalysis::kDropFormula, &record);
    EXPECT_EQ(PanesOf(*region)[0], (std::vector<std::string>{"KLINE", "净值"}));
    // Dropped on the main chart's title, it is drawn over it again.
    region->SetSeriesTarget(region->GetMainFigure());
    region->OnDropObject(CCutTechAnalysis::kDropAtTitle, &record);
    // MA comes back at the end of the group, behind 净值, and not in its former place.
    EXPECT_EQ(PanesOf(*region)[0], (std::vector<std::string>{"KLINE", "净值", "MA"}));
}

TEST_F(TechRegionSwitchTest, TheCommandRowsChangeTheMainChartAxesAndIndications) {
    auto region = PageWithBars();
    const struct {
        UINT id;
        int chartType;
    } types[] = {{28725, 28725}, {28726, 28726}, {28727, 28727}, {28728, 28728}, {28731, 28731}, {28724, 28724}};
    for (const auto& t : types) {
        // A chart type command answers 1, and its id is the very number the series then reports as
        // its type.
        EXPECT_EQ(region->OnCommand(t.id), 1);
        EXPECT_EQ(MainChartType(*region), t.chartType);
    }
    CChartPainter* main = region->GetMainFigure()->GetChartPainter();
    const struct {
        UINT id;
        int axisKind;
    } axes[] = {{28744, 4}, {28745, 8}, {28746, 5}, {28747, 7}, {28732, 0}};
    for (const auto& a : axes) {
        EXPECT_EQ(region->OnCommand(a.id), 0) << a.id << " lays out and answers 0";
        EXPECT_TRUE(main->IsAxisKind(a.axisKind)) << a.id;
    }
    EXPECT_EQ(region->OnCommand(28734), 0);
    EXPECT_EQ(region->OnCommand(29249), 0);
    EXPECT_EQ(region->OnCommand(CCutTechAnalysis::kMergeRuns), 1);
    EXPECT_EQ(region->GetBarMergeMode(), CCutTechAnalysis::kMergeRuns);
    region->OnCommand(28738);
    // The axis side is a bit in the public data shared by all charts, so 28738 sets it and 28737
    // clears it again, leaving it off for what follows.
    EXPECT_NE(GetPublicData()->ChartFlags()[0] & chartflag::kKLineAxisRight, 0u);
    region->OnCommand(28737);
    EXPECT_EQ(GetPublicData()->ChartFlags()[0] & chartflag::kKLineAxisRight, 0u);

    // 显隐指标 twice restores the main pane's indications; the bars stay,
    // though their series is a technical formula too.
    CDrawTechKLine* average = region->GetFigure(region->FindGroupOf(nullptr)->GetMemberIds()[1]);
    // Index 1 in the main pane is MA. Both series get the same flag bit, so the bars cannot stay
    // visible merely because they lack it; the region has to spare the main figure itself.
    average->GetSeries()->m_ref.SetFlagBits(1);
    region->GetMainFigure()->GetSeries()->m_ref.SetFlagBits(1);
    region->OnCommand(28751);
    EXPECT_FALSE(average->IsVisible());
    EXPECT_TRUE(region->GetMainFigure()->IsVisible());
    region->OnCommand(28751);
    EXPECT_TRUE(average->IsVisible());

    // 删除 takes the main chart's bars away, and brings them back.
    const auto mainChartRecords = [&region] {
        // Each count uses a fresh recorder and the same rectangle, so a smaller number means that
        // less was drawn, and an equal one that the bars came back in full.
        plat::RecordingDC dc(800, 600);
        region->GetMainFigure()->Draw(&dc, region->GetRect());
        return dc.Records().size();
    };
    const std::size_t shown = mainChartRecords();
    EXPECT_EQ(region->OnCommand(28730), 1);
    EXPECT_LT(mainChartRecords(), shown);
    region->OnCommand(28730);
    EXPECT_EQ(mainChartRecords(), shown);

    region->OnCommand(28716);
    region->OnCommand(28729);
    region->LoadInfoMines(CPoint());
    // The whole list is compared, so besides the order this shows that none of the commands before
    // these two asked anything of the view.
    EXPECT_EQ(page_.asked, (std::vector<int>{28716, 28729, 30010}));
    EXPECT_EQ(page_.tipTitle, CString("盘后信息地雷"));
}

// This constructor adds the index as a second block straight away. Unlike an overlaid stock, which
// joins the main chart's pane, the index gets its own pane at the bottom, hence two groups for two
// blocks.
TEST_F(TechRegionSwitchTest, TheComparisonPageShowsTheStockOverItsMarketsIndexWhichFollowsIt) {
    CStockInfo* stock = const_cast<CStockInfo*>(Share());
    CCutTechAnalysis region(CRect(0, 0, 800, 600), &page_, stock, 6, nullptr);
    EXPECT_TRUE(region.IsIndexFollowing());
    ASSERT_EQ(region.GetBlocks().size(), 2u);
    EXPECT_EQ(region.GetBlocks()[1]->stock, FindIndexStock(17)->code);
    CDrawTechKLine* index = region.GetFigure(CCutTechAnalysis::kIndexFigureId);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(region.GetBottomFigure(), index);
    EXPECT_EQ(region.GetGroups().size(), 2u) << "the index has a pane of its own";
    EXPECT_EQ(region.FigureOfBlock(*region.GetBlocks()[1]), index);
}

}  // namespace
}  // namespace klinetest
