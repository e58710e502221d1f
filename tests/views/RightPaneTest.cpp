#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "views/PageParts.h"
#include "chart/core/CKxDrawObj.h"
#include "chart/core/CPageRegion.h"
#include "chart/core/ChartModeParams.h"
#include "chart/core/RegionKindApi.h"
#include "chart/core/RequestList.h"
#include "chart/core/RightPanelRegion.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "comm/StockLookup.h"
#include "formula/CZelMainLink.h"
#include "foundation/AppPath.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/IniFile.h"
#include "foundation/ViewFlagBits.h"
#include "frame/CKxChildFrame.h"
#include "frame/FrameServices.h"
#include "frame/KeyboardSpiritText.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CExtControlBar.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/ControlBarStyles.h"
#include "platform/core/CArchive.h"
#include "platform/sys/CMemFile.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "shell/CKxDoc.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/CPageRegistry.h"
#include "shell/CMainFrame.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "tests/shell/TickerFixture.h"
#include "tests/views/PageFrameFixture.h"
#include "views/RightPanelStrip.h"
#include "views/RightPanelWindow.h"
#include "views/CKxSplitViewBase.h"
#include "views/CViewRight.h"
#include "views/CZelCoolTab.h"

// The right-hand panels' layer as the pane meets it: its strip (made by
// name), its panel windows and its manager region, noting what reaches
// them.
namespace rightpanetest {

std::vector<std::string>& PaneLog() {
    static std::vector<std::string> log;
    return log;
}

void Note(const std::string& text) { PaneLog().push_back(text); }

class PanelStandIn : public CWnd, public RightPanelWindow {
public:
    void OnPanelSelected(int panelId, CStockInfo*) override { Note("panel " + std::to_string(panelId) + " selected"); }
    void SetPanelStock(CStockInfo* stock) override {
        Note("panel " + std::to_string(GetDlgCtrlID()) + " stock " + std::string(stock->code.CodeView()));
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_KEYDOWN) Note("panel " + std::to_string(GetDlgCtrlID()) + " key " + std::to_string(wParam));
        if (message == g_msgParent) return 7;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class CTabRight : public CZelCoolTab, public RightPanelStrip {
    DECLARE_DYNCREATE(CTabRight)
public:
    CWnd* CreatePanel(CViewCutPage* owner, int panelId, int) override {
        if (panelId < CViewRight::kFirstWindowPanel || panelId > CViewRight::kLastWindowPanel) return nullptr;
        auto* panel = new PanelStandIn;
        if (!panel->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 20, 100, 120), owner, static_cast<UINT>(panelId))) {
            return nullptr;
        }
        return panel;
    }
    CString GetPanelTitle(int panelId, BOOL) override {
        CString title;
        title.Format("%d", panelId);
        return title;
    }
};
IMPLEMENT_DYNCREATE(CTabRight, CZelCoolTab)
REGISTER_CLASS_ROLE(CTabRight, ClassRole::kRightTabStrip);

// The grid of a panel window, which keeps no wheel of its own.
class GridStandIn : public CWnd {
    DECLARE_DYNCREATE(GridStandIn)
};
IMPLEMENT_DYNCREATE(GridStandIn, CWnd)
REGISTER_CLASS_ROLE(GridStandIn, ClassRole::kGridControl);

class RightManagerStandIn : public CKxDrawObj, public CPageRegion, public RightPanelRegion {
    DECLARE_DYNCREATE(RightManagerStandIn)
public:
    void SetUpRegion(const PageRegionArgs& args) override { stock = args.stock; }
    CStockInfo* SetStock(CStockInfo* shown) override {
        stock = shown;
        Note("stock " + std::string(shown ? shown->code.CodeView() : "-"));
        return shown;
    }
    CStockInfo* GetStockInfo() const override { return stock; }
    int OnKeyDown(UINT key, UINT, UINT) override {
        Note("region key " + std::to_string(key));
        return 1;
    }
    int OnMouseWheel(UINT, short delta, int, int) override {
        Note("region wheel " + std::to_string(delta));
        return 1;
    }
    void SetPanelMode(int mode) override { panelMode = mode; }
    int GetPanelMode() override { return panelMode; }
    void SwitchPanel(int code) override { Note("switch " + std::to_string(code)); }
    int OnCommand(UINT id) override {
        Note("command " + std::to_string(id));
        return 0;
    }
    CStockInfo* GetBottomStock() override { return stock; }
    // The stand-in is its own cost chart, and its index trend while it
    // shows that panel.
    CKxBase* GetPanelCommandTarget(UINT command) override {
        return command == 40008 || (command == 40004 && panelMode == 40004) ? this : nullptr;
    }
    void RequestBottomData() override { Note("bottom data"); }
    std::string BuildRequests(int, std::vector<const CStockInfo*>*) override { return "panel"; }

    CStockInfo* stock = nullptr;
    int panelMode = 0;
};
IMPLEMENT_DYNCREATE(RightManagerStandIn, CKxDrawObj)

}  // namespace rightpanetest

namespace rightpanetest {
namespace {

constexpr int kQuotePageType = 105;

std::string CodeOf(const CStockInfo* stock) { return stock ? std::string(stock->code.CodeView()) : "-"; }

// A stock K-line page with its right-hand pane in the frame's bar; the
// pane's region and strip are the doubles, and the market holds a share,
// a second share and an index.
class RightPaneTest : public viewtest::PageAppTest {
protected:
    void SetUp() override {
        PageAppTest::SetUp();
        shelltest::AddTickerMarket(0x1101, 100, {{0x1101, "600000", "浦发银行", 1000}, {0x1101, "600036", "招商银行", 2000}});
        shelltest::AddTickerMarket(0x1100, 100, {{0x1100, "1A0001", "上证指数", 300000}});
        share_ = FindStock("600000", 0x1101, kFindByCode, FALSE);
        other_ = FindStock("600036", 0x1101, kFindByCode, FALSE);
        index_ = FindStock("1A0001", 0x1100, kFindByCode, FALSE);
        ASSERT_TRUE(share_ && other_ && index_);
        CurrentStockCode() = share_->code;
        PaneLog().clear();
    }
    void TearDown() override {
        if (frame_ != nullptr && ::IsWindow(frame_->m_hWnd)) frame_->DestroyWindow();
        CurrentStockCode() = StockCode();
        SetKeyboardSpiritText("");
        PageAppTest::TearDown();
    }

    void OpenPage() {
        frame_ = viewtest::OpenLinkedPage("CViewQuote", kQuotePageType, &holder_);
        ASSERT_NE(frame_, nullptr);
        view_ = ViewOfPage(PageOfWindow(frame_->GetActiveView()));
        pane_ = dynamic_cast<CViewRight*>(frame_->GetRightPaneView());
        ASSERT_TRUE(view_ && pane_);
        strip_ = dynamic_cast<CZelCoolTab*>(pane_->ShowBottomTabs(viewflag::kShowTabs));
        ASSERT_NE(strip_, nullptr);
    }
    // The strip's tabs, one per panel id.
    void AddTabs(std::initializer_list<int> ids) {
        for (int id : ids) {
            strip_->InsertItem(0, strip_->GetItemCount(), CString("tab"), -1,
                               reinterpret_cast<void*>(static_cast<std::intptr_t>(id)));
        }
        strip_->SetCurSel(0);
    }
    RightManagerStandIn* Manager() const { return dynamic_cast<RightManagerStandIn*>(pane_->GetRMainManager()); }

    const RegionKinds::Registration managerKind_{
        RegionClass{.className = "RightManagerStandIn", .kind = RegionKind::kRightPanel}};
    std::unique_ptr<CKxMultiDocTemplate> holder_;
    CLinkedPageFrame* frame_ = nullptr;
    CViewCutPage* view_ = nullptr;
    CViewRight* pane_ = nullptr;
    CZelCoolTab* strip_ = nullptr;
    CStockInfo* share_ = nullptr;
    CStockInfo* other_ = nullptr;
    CStockInfo* index_ = nullptr;
};

// A panel put into a split unit runs its own initial update and, though no
// stock was current then, makes its manager for the item's stock and shows
// the item's panel.
// With or without a current stock when its tab is made, the panel shows
// the record's stock and asks for its data.
TEST_F(RightPaneTest, APanelPutIntoASplitUnitShowsItsPanel) {
    OpenPage();
    for (CStockInfo* current : {static_cast<CStockInfo*>(nullptr), other_}) {
        SCOPED_TRACE(CodeOf(current));
        CurrentStockCode() = current != nullptr ? current->code : StockCode();
        auto* unit = new CKxSplitViewBase;
        ASSERT_TRUE(unit->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), frame_, 0, nullptr));
        PageInfo page;
        page.secondWord = 40028;
        page.stockCode = share_->code;
        auto* panel = unit->InsertContent({RUNTIME_CLASS(CViewRight), "多", 40575, &page});
        ASSERT_NE(panel, nullptr);
        auto* manager = dynamic_cast<RightManagerStandIn*>(panel->GetRMainManager());
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->panelMode, 40028);
        EXPECT_EQ(CodeOf(manager->stock), "600000");
        RequestList list;
        panel->AddPageRequests(&list);
        EXPECT_EQ(list.packets, std::vector<std::string>{"panel"});
        unit->DestroyWindow();
    }
}

TEST_F(RightPaneTest, TheBarsPaneIsLinkedWithTheChartAndFollowsItsStockButNoIndex) {
    OpenPage();
    EXPECT_EQ(view_->GetLinkedRightView(), pane_);
    EXPECT_EQ(pane_->GetSourceViewObject(), view_);
    ASSERT_NE(Manager(), nullptr) << "made at the pane's initial update";

    view_->SyncFocusView(1, other_, nullptr, view_);
    EXPECT_EQ(CodeOf(Manager()->stock), "600036");
    EXPECT_EQ(view_->SyncFocusView(1, index_, nullptr, view_), 0x1100) << "the index's market";
    EXPECT_EQ(CodeOf(Manager()->stock), "600036") << "an index never replaces the pane's stock";
    pane_->ShowStock(share_, 0);
    EXPECT_EQ(CodeOf(Manager()->stock), "600000");
    // The pane's record is the stock of its bottom part.
    EXPECT_EQ(pane_->GetPageInfo()->CodeText(), CString("600000"));
    // A changed panel code switches the panel; the same one does not.
    PaneLog().clear();
    view_->SyncFocusView(4, share_, nullptr, view_);
    view_->SyncFocusView(4, share_, nullptr, view_);
    view_->SyncFocusView(5, share_, nullptr, view_);
    EXPECT_EQ(PaneLog(), (std::vector<std::string>{"stock 600000", "switch 4", "stock 600000", "stock 600000",
                                                   "switch 5"}));
}

// A chart that steps to another stock takes the pane along and names the
// stock in the page's caption.
TEST_F(RightPaneTest, AChartSteppingToAnotherStockNamesItInThePagesCaption) {
    OpenPage();
    PageInfo page;
    page.pageWord = kQuotePageType;
    page.secondWord = 0x30006;
    page.stockCode = share_->code;
    view_->OpenPage(page, TRUE, TRUE, 0, 0, FALSE);
    CKxDrawObj* chart = view_->GetCurrentRegion();
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(GetActiveChildFrame(), static_cast<PageFrame*>(frame_));
    chart->SetStock(other_);
    EXPECT_EQ(CodeOf(Manager()->stock), "600036");
    EXPECT_NE(frame_->GetPageCaption().Find("招商银行"), -1) << frame_->GetPageCaption();
    // In fundamental-analysis mode the caption is the frame's current stock
    // rather than the mode's name.
    view_->SetViewFlags(viewflag::kPanEnded, FALSE);
    chart->SetStock(share_);
    EXPECT_NE(frame_->GetPageCaption().Find("浦发银行"), -1) << frame_->GetPageCaption();
    EXPECT_EQ(frame_->GetPageCaption().Find("基本面分析"), -1) << frame_->GetPageCaption();
}

TEST_F(RightPaneTest, TheChartAsksForThePanelsDataAndPassesItTheBottomModeMenu) {
    OpenPage();
    view_->SetPageKind(viewkind::kStockKLine);
    EXPECT_EQ(view_->GetRMainManager(), pane_->GetRMainManager()) << "the chart's regions reach the pane's";
    RequestList list;
    view_->AddPageRequests(&list);
    EXPECT_EQ(std::count(list.packets.begin(), list.packets.end(), "panel"), 1) << "under the chart's index";

    // The bottom-mode menu's commands reach the pane through the chart
    // (a mode needs its tab).
    AddTabs({40001, 40002});
    view_->SendMessage(WM_COMMAND, 40002, 0);
    EXPECT_EQ(Manager()->panelMode, 40002);
    UINT checked = 0;
    EXPECT_EQ(pane_->ChoosePageMenu(CPoint(5, 5), &checked), CViewRight::kPanelMenu);
    EXPECT_EQ(checked, 40002u);
    EXPECT_EQ(pane_->GetPageKind(), view_->GetPageKind()) << "the pane's menus follow the chart's kind";
}

TEST_F(RightPaneTest, ThePanelMenuOffersPlainTradesOnlyWhileTheOrderBarShows) {
    OpenPage();
    view_->SetPageKind(viewkind::kStockKLine);
    auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    ASSERT_NE(main, nullptr);
    std::vector<UINT> shown;
    hook_.emplace([&shown](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.menu) shown = viewtest::MenuItems(request.menu);
        return 0;
    });
    const auto firstItems = [&] {
        shown.clear();
        pane_->ShowPageContextMenu(0, CPoint(5, 5), 1);
        return std::vector<UINT>(shown.begin(), shown.begin() + std::min<std::ptrdiff_t>(6, std::ssize(shown)));
    };
    const std::vector<UINT> withoutBar = firstItems();
    ASSERT_EQ(withoutBar.size(), 6u);
    EXPECT_EQ(std::vector<UINT>(withoutBar.begin(), withoutBar.begin() + 3), (std::vector<UINT>{29820, 29821, 0}));
    EXPECT_NE(withoutBar[3], 29822u) << "no order bar";

    CExtControlBar bar;
    ASSERT_TRUE(bar.Create(nullptr, main, 4103, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM));
    main->GetBarTable().AddDockingBar(4103, &bar);
    EXPECT_EQ(firstItems(), (std::vector<UINT>{29820, 29821, 0, 29822, 29823, 0})) << "the order bar shows";
    bar.ShowWindow(SW_HIDE);
    EXPECT_EQ(firstItems(), withoutBar) << "a hidden order bar";
    bar.DestroyWindow();
}

// The panel menu's modes are enabled where the pane's strip has their tab
// and the current tab's mode is ticked, from the chart's menu as from the
// pane's own.
TEST_F(RightPaneTest, ThePanelMenuEnablesTheModesTheStripHasAndTicksTheCurrentOne) {
    OpenPage();
    view_->SetPageKind(viewkind::kStockKLine);
    AddTabs({40001, 40003, 40030});
    strip_->SetCurSel(1);
    std::map<UINT, viewtest::MenuItemLook> looks;
    hook_.emplace([&looks](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.menu) looks = viewtest::MenuLooks(request.menu);
        return 0;
    });
    for (CViewCutPage* view : {static_cast<CViewCutPage*>(pane_), view_}) {
        looks.clear();
        ::SetFocus(view->m_hWnd);
        frame_->SetActiveView(view);
        pane_->ShowPageContextMenu(0, CPoint(5, 5), 0);
        ASSERT_FALSE(looks.empty());
        for (const UINT mode : {40001u, 40003u, 40030u}) {
            EXPECT_FALSE(looks[mode].grayed) << mode;
            EXPECT_EQ(looks[mode].checked, mode == 40003u) << mode;
        }
        for (const UINT mode : {40002u, 40004u, 40034u, 40032u, 40008u}) EXPECT_TRUE(looks[mode].grayed) << mode;
    }
}

TEST_F(RightPaneTest, PlusAndMinusWrapRoundTheTabsAndUpDownAndTheWheelReachTheCurrentPanel) {
    OpenPage();
    AddTabs({40000, 40030, 40008});
    pane_->OnViewKeyDown(VK_SUBTRACT, 1, 0);
    EXPECT_EQ(strip_->GetCurSel(), 2) << "minus on the first tab";
    EXPECT_EQ(pane_->GetPanelId(), 40008);
    pane_->OnViewKeyDown(VK_ADD, 1, 0);
    EXPECT_EQ(strip_->GetCurSel(), 0) << "plus on the last tab";
    EXPECT_EQ(Manager()->panelMode, 40000);

    struct Case {
        int tab;
        UINT key;
        short wheel;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {0, VK_DOWN, 0, {"region key 40"}},
        {1, VK_UP, 0, {"panel 40030 key 38"}},
        {1, 0, -240, {"panel 40030 key 40", "panel 40030 key 40"}},
        {1, 0, 120, {"panel 40030 key 38"}},
        {0, 0, -120, {"region wheel -120"}},
    };
    for (const Case& c : cases) {
        strip_->SetCurSel(c.tab);
        pane_->SelectPanel(c.tab == 0 ? 40000 : 40030);
        PaneLog().clear();
        if (c.key != 0) {
            pane_->OnViewKeyDown(c.key, 1, 0);
        } else {
            // Over the middle of the panel window (or of the pane).
            CWnd* panel = pane_->FindPanel(40030);
            CRect area;
            (c.tab == 1 ? panel : static_cast<CWnd*>(pane_))->GetWindowRect(&area);
            pane_->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.wheel)),
                               MAKELPARAM(area.CenterPoint().x, area.CenterPoint().y));
        }
        EXPECT_EQ(PaneLog(), c.log) << c.tab << " " << c.key << " " << c.wheel;
    }
}

// The wheel goes to the window with the focus: over a panel's grid while
// the chart has it, the pane still scrolls its panel, and the chart stays.
TEST_F(RightPaneTest, TheWheelOverAPanelsGridScrollsThePanelWhileTheChartHasTheFocus) {
    OpenPage();
    AddTabs({40000, 40030});
    strip_->SetCurSel(1);
    pane_->SelectPanel(40030);
    CWnd* panel = pane_->FindPanel(40030);
    ASSERT_NE(panel, nullptr);
    CRect inside;
    panel->GetClientRect(&inside);
    auto* grid = new GridStandIn;
    ASSERT_TRUE(grid->Create(nullptr, "", WS_CHILD | WS_VISIBLE, inside, panel, 1));
    grid->GetWindowRect(&inside);
    ASSERT_EQ(::WindowFromPoint(inside.CenterPoint()), grid->m_hWnd);
    PaneLog().clear();
    view_->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)),
                       MAKELPARAM(inside.CenterPoint().x, inside.CenterPoint().y));
    MSG msg;
    EXPECT_FALSE(::PeekMessage(&msg, view_->m_hWnd, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    Pump();
    EXPECT_EQ(PaneLog(), (std::vector<std::string>{"panel 40030 key 40", "panel 40030 key 40"}));
    grid->DestroyWindow();
    delete grid;
}

TEST_F(RightPaneTest, EnterTakesTheSpiritsStockUnlessItIsAnIndexOrTheTextIsShort) {
    OpenPage();
    pane_->SetViewFlags(2, FALSE);
    pane_->ShowStock(share_, 0);
    struct Case {
        const char* typed;
        CStockInfo* spirit;
        int answer;
        const char* shown;
    };
    const Case cases[] = {
        // One or two characters are the base key handling's, which takes
        // no stock into the pane.
        {"z", other_, -1, "600000"},
        {"600036", other_, 1, "600036"},
        {"1A0001", index_, 0, "600036"},
    };
    for (const Case& c : cases) {
        SetKeyboardSpiritText(c.typed);
        CurrentStockCode() = c.spirit->code;
        const int answer = pane_->OnViewKeyDown(VK_RETURN, 1, 0);
        if (c.answer >= 0) {
            EXPECT_EQ(answer, c.answer) << c.typed;
        }
        EXPECT_EQ(CodeOf(Manager()->stock), c.shown) << c.typed;
    }
}

// The keyboard spirit's pick runs as the pane's Enter, which takes no
// index.
TEST_F(RightPaneTest, APickedStockOfThePanesMarketClassRunsAsItsEnter) {
    OpenPage();
    pane_->SetViewFlags(2, FALSE);
    pane_->ShowStock(share_, 0);
    SetKeyboardSpiritText("600036");
    CurrentStockCode() = other_->code;
    EXPECT_EQ(pane_->OnSpiritStock(CViewCutPage::kSpiritStockKind, other_), 1);
    EXPECT_EQ(CodeOf(Manager()->stock), "600036");
    SetKeyboardSpiritText("1A0001");
    CurrentStockCode() = index_->code;
    EXPECT_EQ(pane_->OnSpiritStock(CViewCutPage::kSpiritStockKind, index_), 0);
    EXPECT_EQ(pane_->OnSpiritStock(0, other_), 0);
    EXPECT_EQ(CodeOf(Manager()->stock), "600036");
}

TEST_F(RightPaneTest, TheWebPageOptionStartsANewPaneInItsPanel) {
    IniWriteString("选项", "右边小图只显示ie页面", "1", GetOptionsFilePath());
    OpenPage();
    EXPECT_EQ(Manager()->panelMode, CViewRight::kWebPagePanel);
    EXPECT_TRUE(pane_->TestViewFlags(viewflag::kWebPageOnly));
}

TEST_F(RightPaneTest, TheStoredPanelIsSelectedAgainAfterLoading) {
    OpenPage();
    AddTabs({40000, 40032});
    pane_->SelectPanel(40032);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        pane_->SerializeCurrentRegion(ar);
    }
    pane_->SelectPanel(40000);
    ASSERT_EQ(strip_->GetCurSel(), 0);
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        pane_->SerializeCurrentRegion(ar);
    }
    EXPECT_EQ(pane_->GetPanelId(), 40032);
    EXPECT_EQ(strip_->GetCurSel(), 1);
    EXPECT_EQ(Manager()->panelMode, 40032);
    EXPECT_NE(pane_->FindPanel(40032), nullptr) << "its window made by the strip";
}

TEST_F(RightPaneTest, PanelRequestsPlaceShowAndHideTheirWindow) {
    OpenPage();
    EXPECT_EQ(pane_->OnObjectRequest(40031, nullptr), 0) << "no window yet";
    pane_->SelectPanel(40031);
    CWnd* panel = pane_->FindPanel(40031);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(pane_->AddPanel(40031, new PanelStandIn), 0) << "a second window for the id is refused";

    RECT place{5, 6, 55, 66};
    ChartModeParams record;
    record.rect = &place;
    EXPECT_EQ(pane_->OnObjectRequest(40031, &record), 1);
    // The place is in the view's logical units.
    CRect expected(place);
    pane_->LPtoDP(&expected);
    CRect moved;
    panel->GetWindowRect(&moved);
    pane_->ScreenToClient(&moved);
    EXPECT_EQ(moved, expected);

    record.request = 40031;
    EXPECT_EQ(pane_->OnObjectRequest(40031, &record), 7) << "the panel's own answer";
    record.request = 0;
    record.rect = nullptr;
    record.stock = other_;
    PaneLog().clear();
    EXPECT_EQ(pane_->OnObjectRequest(40031, &record), 1);
    EXPECT_EQ(PaneLog(), (std::vector<std::string>{"panel 40031 stock 600036"}));

    EXPECT_EQ(pane_->OnObjectRequest(40031, nullptr), 1);
    EXPECT_FALSE(panel->IsWindowVisible());
    EXPECT_FALSE(panel->IsWindowEnabled());
    EXPECT_EQ(pane_->OnObjectRequest(40031, &record), 1);
    EXPECT_TRUE(panel->IsWindowVisible());
    // The bar's command interface stops at the first panel without a window.
    EXPECT_TRUE(pane_->RunViewCommand(40031));
    EXPECT_FALSE(pane_->RunViewCommand(40032));
}

TEST_F(RightPaneTest, TheSmallPageIsMadeShownHiddenAndDestroyedOnTheRegionsRequests) {
    OpenPage();
    FrameServices& services = GetFrameServices();
    const auto saved = services.makeSmallChartPage;
    services.makeSmallChartPage = [](CWnd* parent) -> CWnd* {
        auto* page = new CWnd;
        page->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(), parent, 10163);
        return page;
    };
    ChartModeParams record;
    record.request = 2;
    EXPECT_EQ(pane_->OnObjectRequest(CViewRight::kWebPagePanel, &record), 1);
    services.makeSmallChartPage = saved;
    CWnd* page = record.window;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetParent(), pane_);
    record.request = 4;
    pane_->OnObjectRequest(CViewRight::kWebPagePanel, &record);
    EXPECT_FALSE(page->IsWindowVisible());
    EXPECT_FALSE(page->IsWindowEnabled());
    record.request = 3;
    pane_->OnObjectRequest(CViewRight::kWebPagePanel, &record);
    EXPECT_TRUE(page->IsWindowVisible());
    record.request = 1;
    pane_->OnObjectRequest(CViewRight::kWebPagePanel, &record);
    EXPECT_FALSE(::IsWindow(page->m_hWnd));
    delete page;
}

// An index page the pane is asked to show (the index commands of a page
// the pane belongs to, F3 and F4 with the pane focused) goes to the panel's
// index trend, when that panel shows, instead of turning the pane into an
// index page; the chart beside it keeps its page. A pane without its chart
// does nothing. (The commands' search for the index pages' frame finds the
// pane's own frame in the program; here it finds the start page first.)
TEST_F(RightPaneTest, AnIndexPageOnThePaneGoesToItsIndexTrend) {
    OpenPage();
    EXPECT_EQ(pane_->GetOwnerFrame(), frame_) << "the chart's frame, not the bar's";
    const int chartKind = view_->GetPageKind();
    for (const int mode : {40004, 40002}) {
        SCOPED_TRACE(mode);
        Manager()->panelMode = mode;
        pane_->ShowStock(share_, 0);
        PaneLog().clear();
        pane_->ShowIndexPage(17);
        EXPECT_EQ(pane_->CKxBaseView::GetPageInfo()->pageWord, 17u);
        EXPECT_EQ(pane_->GetRMainManager(), pane_->GetCurrentRegion()) << "no index page in the pane";
        EXPECT_EQ(PaneLog(), mode == 40004 ? (std::vector<std::string>{"stock 1A0001", "bottom data"})
                                           : std::vector<std::string>{});
    }
    EXPECT_EQ(view_->GetPageKind(), chartKind);

    view_->LinkView(nullptr);
    pane_->LinkView(nullptr);
    pane_->CKxBaseView::GetPageInfo()->pageWord = 0;
    Manager()->panelMode = 40004;
    PaneLog().clear();
    pane_->ShowIndexPage(17);
    EXPECT_EQ(pane_->CKxBaseView::GetPageInfo()->pageWord, 0u) << "unlinked: nothing";
    EXPECT_EQ(PaneLog(), std::vector<std::string>{});
}

TEST_F(RightPaneTest, ThePanelObjectOfACommandIsTheOneTheCurrentPanelNames) {
    OpenPage();
    EXPECT_EQ(view_->GetRightPanelObject(40008), Manager()) << "through the linked pane";
    EXPECT_EQ(view_->GetRightPanelObject(40005), nullptr);
}

TEST_F(RightPaneTest, TheBrokerMenusCommandsReachThePanesRegionFromThePageOrThePane) {
    OpenPage();
    PaneLog().clear();
    view_->SendMessage(WM_COMMAND, 29989, 0);
    pane_->SendMessage(WM_COMMAND, 29990, 0);
    // The menu's choice reaches the frame, whose rule for its command range
    // leaves chart commands off on an intraday page.
    view_->SetPageKind(viewkind::kTrend);
    frame_->SetActiveView(view_);
    frame_->SendMessage(WM_COMMAND, 29988, 0);
    EXPECT_EQ(PaneLog(), (std::vector<std::string>{"command 29989", "command 29990", "command 29988"}));
}

// A page file read has the page's active view follow its page kind (the
// document asks its frame's main object): the pane switches from the panel
// it shows to the kind's, once. The main object's page state is the
// view's flags.
TEST_F(RightPaneTest, AReadPagesActiveViewFollowsItsPageKindAndItsFlagsAreThePageState) {
    OpenPage();
    frame_->SetActiveView(view_);
    view_->SetPageKind(viewkind::kStockKLine);
    auto* document = dynamic_cast<CKxDoc*>(frame_->GetActiveDocument());
    ASSERT_NE(document, nullptr);
    PageEntry entry;
    entry.name = "版面";
    entry.pageType = kQuotePageType;
    ASSERT_EQ(document->SavePage(&entry, CKxDoc::kSaveAlways), 1);
    view_->SyncFocusView(40032, share_, nullptr, view_);
    PaneLog().clear();
    EXPECT_TRUE(document->OnOpenDocument(GetPageRegistry()->GetPageFilePath(entry)));
    frame_->ApplyPageKind();
    EXPECT_EQ(PaneLog(), (std::vector<std::string>{"switch 4"}));

    CZelMainBase& main = frame_->MainLink();
    view_->SetViewFlags(viewflag::kNested, FALSE);
    EXPECT_EQ(main.GetPageState(), static_cast<int>(view_->GetViewFlags()));
    EXPECT_NE(main.GetPageState() & viewflag::kNested, 0);
}

}  // namespace
}  // namespace rightpanetest
