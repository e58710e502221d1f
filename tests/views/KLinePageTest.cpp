#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/core/PageInfo.h"
#include "chart/core/RequestDispatchApi.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/trend/CCutStockTrend.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "foundation/CPublicData.h"
#include "disk/files/BarFiles.h"
#include "disk/files/BarRequest.h"
#include "disk/files/LocalDataPaths.h"
#include "formula/CExpression.h"
#include "formula/CompManRequest.h"
#include "formula/FormulaLineResult.h"
#include "frame/ProgramInitApi.h"
#include "messages/RegisteredMessages.h"
#include "formula/FormulaNameTables.h"
#include "formula/PublicFormulaObjects.h"
#include "outside/compman/CompManEntries.h"
#include "platform/afx/CWinApp.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/core/LibraryRegistry.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileSystem.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/WinMessages.h"
#include "shell/CCompManLib.h"
#include "shell/CKxMultiDocTemplate.h"
#include "tests/formula/SystemFormulaScope.h"
#include "tests/support/CompleteAnswer.h"
#include "tests/support/QuotePushPacket.h"
#include "tests/support/ui/ClipboardText.h"
#include "tests/support/ui/KLinePageOpen.h"
#include "tests/support/ui/WaitUntil.h"
#include "tests/views/PageFrameFixture.h"
#include "views/CViewCutPage.h"

namespace klinepagetest {
namespace {

constexpr int kStockKLinePage = 105;
constexpr int kStockTrendPage = 96;
constexpr UINT kFormulaManagerCommand = 30006;
// The formula editor's source field.
constexpr int kEditorSourceId = 1050;
constexpr char kRecordingCompMan[] = "KLinePageCompMan.dll";

// The formula manager's requests: their types and formulas.
std::vector<std::string>& CompManRequests() {
    static std::vector<std::string> requests;
    return requests;
}

LRESULT RecordCompManRequest(LONG_PTR, CompManRequest* request) {
    const auto* formula = static_cast<const CExpression*>(request->second);
    char text[64];
    std::snprintf(text, sizeof text, "%04X %s", request->type, formula != nullptr ? formula->GetName().GetString() : "-");
    CompManRequests().emplace_back(text);
    return 1;
}

const plat::LibraryRegistry::EntryRegistrar kRecordCompMan(kRecordingCompMan, kZelOpenExpressEntry,
                                                           &RecordCompManRequest);

// The program started on a generated sample market.
class KLinePageTest : public viewtest::PageAppTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(viewtest::WriteSmallSample());
        // The first page frame reads this sample's tables and registers
        // the offline provider for this program's main window.
        RearmProgramInit();
        PageAppTest::SetUp();
        formulas_.emplace();
    }
    void TearDown() override {
        DiscardPendingRequests();
        formulas_.reset();
        RearmProgramInit();
        PageAppTest::TearDown();
    }

    // The skip-th share of the sample with a long day history.
    static CStockInfo* SampleShare(int skip = 0) {
        std::vector<CStockInfo*> stocks;
        CollectMarketStocks(&stocks, 0x1000);
        for (CStockInfo* stock : stocks) {
            if ((stock->code.marketType & 0xF) != 1) continue;
            const KLineArray* days = ReadLocalDayData(stock->code);
            if (days != nullptr && days->size() > 200 && skip-- == 0) return stock;
        }
        return nullptr;
    }
    // The K-line page of the share opened on the view, as a picked stock or
    // a period item opens it, once its bars came.
    static CCutTechAnalysis* ShowKLine(CViewCutPage* view, CStockInfo* share, std::uint32_t period = 6) {
        PageInfo page;
        page.pageWord = kStockKLinePage;
        page.secondWord = period;
        return testsupport::OpenKLineAndWaitForBars(view, page, share);
    }

    // A K-line page in a frame of its own (frame_); its view, null when
    // the page did not open.
    CViewCutPage* OpenKLineView(int pageWord = kStockKLinePage) {
        frame_ = viewtest::OpenLinkedPage("CViewCutPage", pageWord, &holder_);
        return frame_ != nullptr ? ViewOfPage(PageOfWindow(frame_->GetActiveView())) : nullptr;
    }

    // The first long-history share (share_) on an intraday page of its own
    // (view_); its region, null when the page did not open.
    CCutStockTrend* ShowShareTrend() {
        share_ = SampleShare();
        view_ = share_ != nullptr ? OpenKLineView(kStockTrendPage) : nullptr;
        if (view_ == nullptr) return nullptr;
        PageInfo page;
        page.pageWord = kStockTrendPage;
        page.stockCode = share_->code;
        view_->OpenPage(page, TRUE, TRUE, 0, 0, FALSE);
        view_->ShowPageStock(share_);
        return dynamic_cast<CCutStockTrend*>(view_->GetCurrentRegion());
    }

    // The first long-history share (share_) on a K-line page of its own
    // (view_) with its bars; its region, null when they did not come.
    CCutTechAnalysis* ShowShareKLine() {
        share_ = SampleShare();
        view_ = share_ != nullptr ? OpenKLineView() : nullptr;
        return view_ != nullptr ? ShowKLine(view_, share_) : nullptr;
    }

    // The program's top-level window of that caption, or none.
    static HWND TopWindowCaptioned(const char* caption) {
        struct Search {
            const char* caption;
            HWND found;
        } search{caption, HWND()};
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM data) -> BOOL {
                auto* wanted = reinterpret_cast<Search*>(data);
                char text[128] = {};
                GetWindowText(window, text, sizeof text);
                if (std::strcmp(text, wanted->caption) != 0) return TRUE;
                wanted->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    static void Click(HWND dialog, int id) {
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), static_cast<LPARAM>(GetDlgItem(dialog, id).value));
        Pump();
    }

    std::optional<formulatest::SystemFormulaScope> formulas_;
    std::unique_ptr<CKxMultiDocTemplate> holder_;
    CLinkedPageFrame* frame_ = nullptr;
    CStockInfo* share_ = nullptr;
    CViewCutPage* view_ = nullptr;
};

// A technical-analysis page of a sample share asks for its day bars; the
// offline provider answers from the sample's files, and the page shows
// them with MA, VOL and MACD.
TEST_F(KLinePageTest, ATechnicalAnalysisPageShowsTheSampleHistoryWithItsIndicators) {
    CStockInfo* share = SampleShare();
    ASSERT_NE(share, nullptr);
    const std::size_t days = ReadLocalDayData(share->code)->size();
    CViewCutPage* view = OpenKLineView();
    ASSERT_NE(view, nullptr);
    PageInfo page;
    page.pageWord = kStockKLinePage;
    page.stockCode = share->code;
    view->OpenPage(page, TRUE, TRUE, 0, 0, FALSE);
    auto* region = dynamic_cast<CCutTechAnalysis*>(view->GetCurrentRegion());
    ASSERT_NE(region, nullptr);
    view->ShowPageStock(share);
    plat::Clock::Advance(kRequestDelayMs);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !region->GetMainBlock()->working.empty(); }, "the bars"));
    EXPECT_EQ(region->GetMainBlock()->working.size(), days);
    for (CKxBase* child : region->m_arrChildren) {
        auto* figure = dynamic_cast<CDrawTechKLine*>(child);
        if (figure == nullptr || figure->GetSeries() == nullptr || !figure->IsVisible()) continue;
        SCOPED_TRACE(figure->GetSeries()->m_ref.formulaName.GetString());
        EXPECT_EQ(figure->GetBarCount(), static_cast<int>(days));
        if (figure->GetSeries()->IsKLine()) continue;
        const FormulaLineResult* line = figure->GetSeries()->GetLine(0);
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(IsFormulaValid(line->values[days - 1]));
    }

    // A pushed quote of the trading day moves the last candle.
    const KLineRecord last = region->GetMainBlock()->working.back();
    const std::string push = testsupport::QuotePushPacket(share->code, 100, last.open, last.high + 500, last.low,
                                                        last.close + 30, last.volume * 100 + 100, 0.0f);
    const CommEvent event = testsupport::CompleteAnswerEvent(push);
    region->ReceiveAnswer(&event, view);
    EXPECT_EQ(region->GetMainBlock()->working.size(), days);
    EXPECT_EQ(region->GetMainBlock()->working.back().close, last.close + 30);
    EXPECT_EQ(region->GetMainFigure()->GetBars()[days - 1].close, last.close + 30);
    frame_->DestroyWindow();
}

// Tab toggles the tick chart of a stock's intraday page once: the chart
// leaves the Tab character that follows the key press to the frame.
TEST_F(KLinePageTest, ATabPressTogglesTheIntradayTickChartOnce) {
    CCutStockTrend* region = ShowShareTrend();
    ASSERT_NE(region, nullptr);
    view_->SendMessage(WM_KEYDOWN, VK_TAB, 0);
    view_->SendMessage(WM_CHAR, '\t', 0);
    EXPECT_TRUE(region->HasStyle(CCutStockTrend::kStyleTick));
    frame_->DestroyWindow();
}

// A stock's intraday menu shows what its update rules say: 10%分时图坐标
// ticked while the chart's axis is fixed at 10 %, the Gann tools and the
// star field open for a share.
TEST_F(KLinePageTest, TheIntradayMenuShowsTheStatesOfItsUpdateRules) {
    constexpr UINT kFixedAxis = 29881;
    CCutStockTrend* region = ShowShareTrend();
    ASSERT_NE(region, nullptr);
    std::map<UINT, viewtest::MenuItemLook> looks;
    UINT chosen = 0;
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::PopupMenu) return IDOK;
        looks = viewtest::MenuLooks(request.menu);
        return chosen;
    });
    const auto showMenu = [&](UINT choice) {
        chosen = choice;
        looks.clear();
        CRect client;
        view_->GetClientRect(&client);
        const CPoint at = client.CenterPoint();
        view_->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        Pump();
    };
    showMenu(kFixedAxis);
    ASSERT_FALSE(looks.empty());
    EXPECT_FALSE(looks[kFixedAxis].checked);
    EXPECT_FALSE(looks[kFixedAxis].grayed);
    for (const UINT tool : {30074u, 30075u, 30024u}) EXPECT_FALSE(looks[tool].grayed) << tool;
    EXPECT_EQ(looks[29996].text, "全屏显示\tALT+ENTER");
    showMenu(kFixedAxis);
    EXPECT_TRUE(looks[kFixedAxis].checked) << "the axis was fixed by the first choice";
    showMenu(0);
    EXPECT_FALSE(looks[kFixedAxis].checked);
    frame_->DestroyWindow();
}

// A new K-line page starts from the panes the user left; another stock
// and another period replace the bars of the same region.
TEST_F(KLinePageTest, ANewPageStartsFromTheSavedPanesAndSwitchesStocksAndPeriodsInPlace) {
    CStockInfo* first = SampleShare();
    CStockInfo* second = SampleShare(1);
    ASSERT_NE(second, nullptr);
    AfxGetApp()->WriteProfileString("日线初始指标组合", "日线初始指标组合", "KLINE,MA;MACD;");
    CViewCutPage* view = OpenKLineView();
    ASSERT_NE(view, nullptr);
    CCutTechAnalysis* region = ShowKLine(view, first);
    ASSERT_NE(region, nullptr);
    ASSERT_EQ(region->GetGroups().size(), 2u);
    EXPECT_EQ(region->GetFigure(region->GetGroups()[1]->GetMemberIds().front())->GetSeries()->m_ref.formulaName,
              CString("MACD"));

    EXPECT_EQ(ShowKLine(view, second), region);
    EXPECT_EQ(region->GetMainBlock()->working.size(), ReadLocalDayData(second->code)->size());
    EXPECT_EQ(region->GetGroups().size(), 2u) << "the panes stay";

    EXPECT_EQ(ShowKLine(view, second, 7), region);
    EXPECT_EQ(region->GetPeriodCaption(), CString("周线"));
    EXPECT_LT(region->GetMainBlock()->working.size(), ReadLocalDayData(second->code)->size() / 4);

    // A period command's F8 names its period; a plain F8 steps on.
    view->SendMessage(WM_KEYDOWN, VK_F8, MAKELPARAM(g_msgParent, 9));
    EXPECT_EQ(view->GetPageInfo()->secondWord & 0xFFu, 9u);
    view->SendMessage(WM_KEYDOWN, VK_F8, 0);
    EXPECT_NE(view->GetPageInfo()->secondWord & 0xFFu, 9u);
    frame_->DestroyWindow();
}

// The menu of an indicator's title, right-clicked on the page, reaches
// the indicator: 复制数据 puts its lines on the clipboard, and the formula
// items hand the formula to the formula manager.
TEST_F(KLinePageTest, TheTitleMenuOfAnIndicatorReachesItsFormula) {
    CCutTechAnalysis* region = ShowShareKLine();
    ASSERT_NE(region, nullptr);
    CViewCutPage* view = view_;
    CDrawTechKLine* macd = nullptr;
    for (CKxBase* child : region->m_arrChildren) {
        auto* figure = dynamic_cast<CDrawTechKLine*>(child);
        if (figure != nullptr && figure->GetSeries() != nullptr && figure->GetSeries()->m_ref.formulaName == "MACD") {
            macd = figure;
        }
    }
    ASSERT_NE(macd, nullptr);
    CPoint title = macd->GetTitleRect().TopLeft() + CPoint(3, 3);
    view->LPtoDP(&title);
    UINT chosen = 0;
    std::vector<std::string> boxes;
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::PopupMenu) return chosen;
        if (request.kind == plat::ModalKind::MessageBox) boxes.push_back(request.text.str());
        return IDOK;
    });
    CCompManLib library(kRecordingCompMan);
    CCompManLib* previous = SetCompManLib(&library);
    CompManRequests().clear();
    const auto choose = [&](UINT id, CPoint at) {
        chosen = id;
        // The menu's loop takes the release; the owner runs the choice after.
        view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
        Pump();
    };
    // The main chart's title menu, left without a choice, leaves its
    // figure the region's current one.
    CPoint mainTitle = region->GetMainFigure()->GetTitleRect().TopLeft() + CPoint(3, 3);
    view->LPtoDP(&mainTitle);
    choose(0, mainTitle);

    choose(28719, title);
    const std::string text = testsupport::ClipboardText();
    const std::size_t bars = region->GetMainBlock()->working.size();
    std::string titles = " 时  间  \t";
    const CTechAnalysisObj* series = macd->GetSeries();
    for (int i = 0; i < series->GetLineCount(); ++i) {
        const CString& name = series->GetLine(i)->name;
        titles += std::string((name.IsEmpty() ? CString("MACD") : name).GetString()) + "\t";
    }
    EXPECT_EQ(text.substr(0, text.find('\r')), titles);
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), bars + 1);
    EXPECT_EQ(boxes, std::vector<std::string>{"数据已复制到剪贴板上！"});
    for (const UINT id : {28720u, 28721u, 28723u}) choose(id, title);
    EXPECT_EQ(CompManRequests(), (std::vector<std::string>{"0200 MACD", "0300 MACD", "0100 MACD"}));
    SetCompManLib(previous);
    frame_->DestroyWindow();
}

// A left click on a title shows the title's menu, as the right button
// does: the chart types with the one shown marked for the main chart, the
// indicator's menu for an indicator. A title dragged moves its figure
// instead, and out of the window deletes it.
TEST_F(KLinePageTest, ALeftClickOnATitleShowsItsMenuAndADragMovesTheFigure) {
    CCutTechAnalysis* region = ShowShareKLine();
    ASSERT_NE(region, nullptr);
    const auto figureOf = [region](const char* name) -> CDrawTechKLine* {
        for (CKxBase* child : region->m_arrChildren) {
            auto* figure = dynamic_cast<CDrawTechKLine*>(child);
            if (figure != nullptr && figure->GetSeries() != nullptr && figure->GetSeries()->m_ref.formulaName == name) {
                return figure;
            }
        }
        return nullptr;
    };
    std::vector<std::map<UINT, viewtest::MenuItemLook>> menus;
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::PopupMenu) menus.push_back(viewtest::MenuLooks(request.menu));
        return 0;
    });
    // Pressed at the title, moved through the points (client pixels) and
    // let go at the last one.
    const auto press = [&](const CDrawTechKLine* figure, std::vector<CPoint> moves) {
        const CRect title = figure->GetTitleRect();
        CPoint at(title.left + 3, title.CenterPoint().y);
        view_->LPtoDP(&at);
        const CPoint end = moves.empty() ? at : moves.back();
        for (const CPoint& to : moves) view_->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        view_->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
        view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        Pump();
    };

    press(region->GetMainFigure(), {});
    ASSERT_EQ(menus.size(), 1u) << "the main chart's types";
    EXPECT_TRUE(menus[0][28724].checked);
    EXPECT_FALSE(menus[0][28725].checked);
    CDrawTechKLine* macd = figureOf("MACD");
    ASSERT_NE(macd, nullptr);
    press(macd, {});
    ASSERT_EQ(menus.size(), 2u) << "the indicator's menu";
    EXPECT_EQ(menus[1].count(28719), 1u);
    EXPECT_EQ(menus[1].count(28724), 0u);

    // Dragged out of the window, the indicator goes; dragged onto the main
    // pane, the volume joins it.
    const std::size_t panes = region->GetGroups().size();
    CRect client;
    view_->GetClientRect(&client);
    press(macd, {CPoint(client.right + 20, 5)});
    EXPECT_EQ(figureOf("MACD"), nullptr);
    ASSERT_EQ(region->GetGroups().size(), panes - 1);
    CDrawTechKLine* volume = figureOf("VOL");
    ASSERT_NE(volume, nullptr);
    CPoint main = region->GetMainFigure()->GetRect().CenterPoint();
    view_->LPtoDP(&main);
    press(volume, {CPoint(main.x, main.y + 5), main});
    EXPECT_EQ(region->GetGroups().size(), panes - 2);
    EXPECT_EQ(figureOf("VOL"), volume);
    EXPECT_EQ(menus.size(), 2u) << "no menu after a drag";
    frame_->DestroyWindow();
}

// The chart's right-button menu is tracked for the page frame, whose
// command updates tick the chart type shown, rename 全屏显示 while the
// charts fill the screen and grey 星空图 for an index; a choice made there
// runs.
TEST_F(KLinePageTest, TheChartMenuShowsTheStatesOfItsUpdateRules) {
    CCutTechAnalysis* region = ShowShareKLine();
    ASSERT_NE(region, nullptr);
    std::map<UINT, viewtest::MenuItemLook> looks;
    UINT chosen = 0;
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::PopupMenu) return IDOK;
        looks = viewtest::MenuLooks(request.menu);
        return chosen;
    });
    const auto showMenu = [&](UINT choice) {
        chosen = choice;
        looks.clear();
        const CPoint centre = region->GetMainFigure()->GetRect().CenterPoint();
        CPoint at = centre;
        view_->LPtoDP(&at);
        view_->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        Pump();
    };
    showMenu(28726);
    ASSERT_FALSE(looks.empty());
    EXPECT_TRUE(looks[28724].checked);
    EXPECT_FALSE(looks[28726].checked);
    EXPECT_EQ(looks[29996].text, "全屏显示\tALT+ENTER");
    EXPECT_FALSE(looks[30024].grayed);
    EXPECT_FALSE(looks[30040].grayed);

    std::uint32_t& flags = GetPublicData()->ChartFlags()[0];
    const std::uint32_t saved = flags;
    flags |= 0x100;
    showMenu(0);
    flags = saved;
    EXPECT_FALSE(looks[28724].checked);
    EXPECT_TRUE(looks[28726].checked);
    EXPECT_EQ(looks[29996].text, "关闭全屏显示\tALT+ENTER");

    // The main chart's title menu is the view's own: its rules grey 圈叉线
    // until runs of bars are merged.
    CPoint title = region->GetMainFigure()->GetTitleRect().TopLeft() + CPoint(3, 3);
    view_->LPtoDP(&title);
    const auto showTitleMenu = [&] {
        looks.clear();
        view_->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(title.x, title.y));
        Pump();
    };
    showTitleMenu();
    ASSERT_FALSE(looks.empty());
    EXPECT_TRUE(looks[28726].checked);
    EXPECT_TRUE(looks[28731].grayed);
    region->OnCommand(CCutTechAnalysis::kMergeRuns);
    showTitleMenu();
    EXPECT_FALSE(looks[28731].grayed);
    region->OnCommand(CCutTechAnalysis::kMergePlain);

    std::vector<CStockInfo*> stocks;
    CollectMarketStocks(&stocks, 0x1000);
    const auto index = std::ranges::find_if(stocks, [](const CStockInfo* stock) {
        return IsIndexCodeType(stock->code.marketType) && ReadLocalDayData(stock->code) != nullptr;
    });
    ASSERT_NE(index, stocks.end());
    region = ShowKLine(view_, *index);
    ASSERT_NE(region, nullptr);
    showMenu(0);
    EXPECT_TRUE(looks[30024].grayed);
    frame_->DestroyWindow();
}

// 重新下载数据 on a day K-line deletes the stock's local day file and
// asks for the stock's bars again; the offline provider, standing in for
// the server, answers from the file put back.
TEST_F(KLinePageTest, ReloadDeletesTheLocalFileOfTheShownPeriodAndAsksForTheBarsAgain) {
    CCutTechAnalysis* region = ShowShareKLine();
    ASSERT_NE(region, nullptr);
    const std::size_t bars = region->GetMainBlock()->working.size();
    const CString dayFile = GetLocalDataFilePath(&share_->code, kBarKindDay, kPathModeCodeText, nullptr, 1);
    const std::optional<std::string> bytes = plat::ReadFileContents(dayFile.GetString());
    ASSERT_TRUE(bytes.has_value());
    view_->SendMessage(WM_COMMAND, 30072, 0);
    EXPECT_FALSE(plat::PathExists(dayFile.GetString()));
    EXPECT_TRUE(region->GetMainBlock()->working.empty()) << "the bars start afresh";
    ASSERT_TRUE(plat::ReplaceFileContents(dayFile.GetString(), *bytes));
    plat::Clock::Advance(kRequestDelayMs);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return region->GetMainBlock()->working.size() == bars; }, "the bars"));
    frame_->DestroyWindow();
}

// A formula changed in the formula manager (公式管理, then 修改 in it) is
// the one the open chart computes at once: the manager edits the program's
// formula table, from which the figures bind, and the changed lines bind
// again.
TEST_F(KLinePageTest, AFormulaChangedInTheFormulaManagerIsComputedByTheOpenChartAtOnce) {
    CCutTechAnalysis* region = ShowShareKLine();
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(GlobalFormulaNames().formulas, GetPublicFormulaObjects().GetFormulaTable(0));
    CDrawTechKLine* macd = nullptr;
    for (CKxBase* child : region->m_arrChildren) {
        auto* figure = dynamic_cast<CDrawTechKLine*>(child);
        if (figure != nullptr && figure->GetSeries() != nullptr && figure->GetSeries()->m_ref.formulaName == "MACD") {
            macd = figure;
        }
    }
    ASSERT_NE(macd, nullptr);
    ASSERT_NE(macd->GetSeries()->GetLine(2), nullptr) << "DIF, DEA and MACD";

    // 公式管理, then the chart's own request to change the figure's formula.
    AfxGetMainWnd()->SendMessage(WM_COMMAND, kFormulaManagerCommand, 0);
    CompManRequest request(kCompManEditFormula);
    request.second = macd->GetSeries()->GetExpression();
    ASSERT_EQ(GetCompManLib()->OpenExpress(0, &request), 1);
    const HWND editor = TopWindowCaptioned("修改公式 - MACD");
    ASSERT_TRUE(IsWindow(editor));
    SetDlgItemText(editor, kEditorSourceId, "DIF:1234;");
    Click(editor, IDOK);
    EXPECT_FALSE(IsWindow(editor)) << "saved";

    const FormulaLineResult* line = macd->GetSeries()->GetLine(0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->name, "DIF");
    EXPECT_DOUBLE_EQ(line->values[region->GetMainBlock()->working.size() - 1], 1234.0);
    EXPECT_EQ(macd->GetSeries()->GetLine(1), nullptr) << "one line now";
    GetCompManLib()->CloseCompile(0);
    frame_->DestroyWindow();
}

// Ctrl+I on the MACD pane the user clicked: the indicator picked in the
// picker (which hands it to the page frame) replaces MACD, and the cross
// cursor the click put up goes with the box of its bar rather than stay
// over the panes, whose values now name the first bar shown; the next
// move brings it back. The cursor's line is seen where it crosses the
// VOL pane, which the pick leaves as it was.
TEST_F(KLinePageTest, AnIndicatorPickedForAPaneLeavesNoCursorLineBehind) {
    constexpr WPARAM kPickedFormula = 0x1003;
    CCutTechAnalysis* region = ShowShareKLine();
    ASSERT_NE(region, nullptr);
    Pump();
    const auto paneOf = [&](const char* name) -> CDrawTechKLine* {
        for (CKxBase* child : region->m_arrChildren) {
            auto* figure = dynamic_cast<CDrawTechKLine*>(child);
            if (figure != nullptr && figure->GetSeries() != nullptr && figure->GetSeries()->m_ref.formulaName == name) {
                return figure;
            }
        }
        return nullptr;
    };
    CDrawTechKLine* macd = paneOf("MACD");
    CDrawTechKLine* volume = paneOf("VOL");
    ASSERT_TRUE(macd != nullptr && volume != nullptr);
    const CRect pane = volume->GetRect();
    const auto column = [&](int x) {
        std::vector<COLORREF> pixels;
        for (int y = pane.top + pane.Height() / 4; y < pane.bottom - pane.Height() / 4; ++y) {
            CPoint at(x, y);
            view_->LPtoDP(&at);
            pixels.push_back(ScreenPixel(view_->m_hWnd, at));
        }
        return pixels;
    };
    // The share of the column's pixels that changed since the page came.
    const auto changed = [&](int x, const std::vector<COLORREF>& before) {
        const std::vector<COLORREF> now = column(x);
        int count = 0;
        for (std::size_t i = 0; i < now.size(); ++i) count += now[i] != before[i];
        return static_cast<double>(count) / static_cast<double>(now.size());
    };
    const auto mouse = [&](UINT message, CPoint at) {
        view_->LPtoDP(&at);
        view_->SendMessage(message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(at.x, at.y));
        Pump();
    };
    const CPoint click = macd->GetRect().CenterPoint();
    const int clickX = static_cast<int>(macd->GetBarX(macd->HitTestBar(click.x, click.y, FALSE)));
    const CPoint moved = click + CPoint(40, 7);
    const int movedX = static_cast<int>(macd->GetBarX(macd->HitTestBar(moved.x, moved.y, FALSE)));
    const std::vector<COLORREF> clickColumn = column(clickX);
    const std::vector<COLORREF> movedColumn = column(movedX);
    mouse(WM_MOUSEMOVE, click);
    mouse(WM_LBUTTONDOWN, click);
    mouse(WM_LBUTTONUP, click);
    ASSERT_TRUE(region->IsCrossCursorOn());
    ASSERT_GT(changed(clickX, clickColumn), 0.9) << "the cursor's line down the VOL pane";

    frame_->SendMessage(g_msgCompileDragData, kPickedFormula,
                        reinterpret_cast<LPARAM>(GetPublicFormulaObjects().FindFormula("KDJ", CExpression::kTechnical)));
    Pump();
    ASSERT_EQ(paneOf("MACD"), nullptr);
    ASSERT_NE(paneOf("KDJ"), nullptr);
    EXPECT_LT(changed(clickX, clickColumn), 0.1) << "no line left";
    EXPECT_FALSE(region->GetDataBox()->IsVisible());

    mouse(WM_MOUSEMOVE, moved);
    EXPECT_GT(changed(movedX, movedColumn), 0.9);
    EXPECT_LT(changed(clickX, clickColumn), 0.1);
    EXPECT_TRUE(region->GetDataBox()->IsVisible());
    frame_->DestroyWindow();
}
}  // namespace
}  // namespace klinepagetest
