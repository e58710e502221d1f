#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "chart/core/CKxDrawObj.h"
#include "chart/core/CPageRegion.h"
#include "chart/core/RegionKindApi.h"
#include "chart/special/GannParams.h"
#include "comm/MarketTables.h"
#include "comm/StockLookup.h"
#include "foundation/ClassRoleApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/FrameworkMessages.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/win/MessageApi.h"
#include "platform/core/LibraryRegistry.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/CMainFrame.h"
#include "shell/COrielApp.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "tests/comm/BlockFixture.h"
#include "tests/shell/TickerFixture.h"
#include "tests/support/FakeProcessControl.h"
#include "tests/support/ui/UiTest.h"
#include "tests/views/PageFrameFixture.h"
#include "views/CPageTableWnd.h"
#include "views/CViewCutPage.h"
#include "views/CZelCoolTab.h"
#include "views/MenuTextApi.h"
#include "chart/core/ChartRequestRecords.h"
#include "messages/RegisteredMessages.h"
#include "views/ExportFileChoice.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CDialog.h"
#include "platform/sys/CFile.h"
#include "platform/sys/FileSystem.h"
#include "views/CoolTabItem.h"
#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CommonIndicatorList.h"
#include "formula/FavoriteEntryApi.h"
#include "frame/FavoriteListApi.h"
#include "frame/NamedDialogApi.h"
#include "platform/afx/CComboBox.h"
#include "platform/afx/CListBox.h"
#include "platform/controls/ComboBoxConstants.h"
#include "foundation/ApplicationProfile.h"
#include "platform/sys/AppProfile.h"
#include "platform/afx/MenuResources.h"
#include "platform/afx/MenuStructs.h"
#include "views/PageNavigationCommands.h"
#include "chart/core/CCutBase.h"
#include "foundation/ChartFlagBits.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/CursorApi.h"

namespace pageviewtest {

constexpr COLORREF kRegionColour = RGB(10, 120, 30);

// The intraday trend region, under a name of its own: it fills the
// rectangle it was given. The tests register it for the kind.
class TrendRegionStandIn : public CKxDrawObj, public CPageRegion {
    DECLARE_DYNCREATE(TrendRegionStandIn)
public:
    // It is drawn by the view it is attached to.
    int AttachToView(CKxView* view, BOOL addSelf) override {
        SetView(view);
        if (addSelf) view->AddObject(this);
        return 1;
    }
    void SetUpRegion(const PageRegionArgs&) override { Show(TRUE, nullptr); }
    void Draw(CDC* dc, const RECT&) override { dc->FillSolidRect(&m_rect, kRegionColour); }
    void OnCompileUpdate(CKxView*, WPARAM wParam, LPARAM lParam) override {
        compiles.emplace_back(wParam, lParam);
    }
    int OnCommand(UINT id) override {
        commands.push_back(id);
        return 1;
    }
    void SetSubIndicator(int code, BOOL) override { commands.push_back(static_cast<UINT>(code)); }
    int OnRButtonDown(UINT, int, int) override { return usesRightPress ? 1 : 0; }
    int OnViewNotification(WPARAM code, LPARAM data) override {
        notices.emplace_back(code, data);
        return 0;
    }
    // A formula group list (drag kind 0x1000) is kept as its text.
    int OnDragData(WPARAM kind, LPARAM data) override {
        const auto* list = reinterpret_cast<const std::vector<IndicatorGroupEntry>*>(
            reinterpret_cast<const RegionDropRecord*>(data)->data);
        if (kind != 0x1000 || list == nullptr) return 0;
        std::string text;
        for (const IndicatorGroupEntry& group : *list) {
            text += group.first.GetString();
            for (const CString& name : group.further) text += std::string(",") + name.GetString();
            text += ";";
        }
        groups.push_back(text);
        return 1;
    }

    std::vector<std::string> groups;
    std::vector<std::pair<WPARAM, LPARAM>> compiles;
    std::vector<UINT> commands;
    std::vector<std::pair<WPARAM, LPARAM>> notices;
    bool usesRightPress = false;
};
IMPLEMENT_DYNCREATE(TrendRegionStandIn, CKxDrawObj)

// The export dialog: ends with OK on the file and kind the test set.
class CDataOutput : public CDialog, public ExportFileChoice {
    DECLARE_DYNCREATE(CDataOutput)
public:
    INT_PTR DoModal() override { return chosenFile.IsEmpty() ? IDCANCEL : IDOK; }
    void SetFormats(int mask) override { formats = mask; }
    CString GetExportFileName() const override { return chosenFile; }
    int GetExportKind() const override { return chosenKind; }

    static inline CString chosenFile;
    static inline int chosenKind = 0;
    static inline int formats = 0;
};
IMPLEMENT_DYNCREATE(CDataOutput, CDialog)
REGISTER_CLASS_ROLE(CDataOutput, ClassRole::kExportDialog);

// The big-order dialog: a plain pop-up owned by the view.
class CDlgMassData : public CDialog {
    DECLARE_DYNCREATE(CDlgMassData)
public:
    BOOL Create(UINT, CWnd* parent) override {
        ++made;
        return CreateEx(0, nullptr, "大单", WS_POPUP, CRect(0, 0, 10, 10), parent, 0);
    }
    static inline int made = 0;
};
IMPLEMENT_DYNCREATE(CDlgMassData, CDialog)
REGISTER_CLASS_ROLE(CDlgMassData, ClassRole::kMassData);

// The finance and ex-rights dialog: the mode it was run in and the stock
// it lists.
class CDlgFinanceExRight : public CDialog, public NamedDialogMode, public NamedDialogStock {
    DECLARE_DYNCREATE(CDlgFinanceExRight)
public:
    void SetDialogMode(int mode) override { lastMode = mode; }
    void ShowStock(CStockInfo* stock) override { listed = stock; }
    static inline int lastMode = -1;
    static inline CStockInfo* listed = nullptr;
};
IMPLEMENT_DYNCREATE(CDlgFinanceExRight, CDialog)
REGISTER_CLASS_ROLE(CDlgFinanceExRight, ClassRole::kExRights);

namespace {

// A table window of a report page: a plain child window that records what
// the page view asks of it.
class TestTable : public CPageTableWnd {
public:
    explicit TestTable(std::vector<std::string>* calls, bool* deleted = nullptr) : calls_(calls), deleted_(deleted) {}
    ~TestTable() override {
        if (deleted_) *deleted_ = true;
    }
    BOOL Make(CWnd* parent) { return Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), parent, 101); }

    void AttachToView(CWnd* view) override {
        calls_->push_back("attach");
        CPageTableWnd::AttachToView(view);
    }
    CWnd* GetActiveGrid() override { return &grid; }
    BOOL ActiveGridTakesEscape() override {
        calls_->push_back("escape");
        return gridTakesEscape;
    }
    PageInfo* GetActiveGridStock() override { return rowStock ? &*rowStock : nullptr; }
    void RecalcLayout(const RECT& rect) override {
        calls_->push_back(CRect(rect).IsRectEmpty() ? "layout" : "layout rect");
    }
    void RefreshTable(int first, int last, BOOL request, int) override {
        calls_->push_back("refresh " + std::to_string(first) + " " + std::to_string(last) + " " +
                          std::to_string(request));
    }
    int RunSelectedTab(int value) override { return value + 7; }
    int AppendRowStocks(CKxView::StockList* stocks) override {
        stocks->insert(stocks->end(), rows.begin(), rows.end());
        return static_cast<int>(stocks->size());
    }
    CString GetTableTitle() override { return "表格"; }
    int ExportTable(LPCTSTR file, int kind, CWnd*) override {
        calls_->push_back("export " + std::string(file) + " " + std::to_string(kind));
        return 1;
    }
    void OnCompileUpdate(WPARAM wParam, LPARAM lParam) override {
        calls_->push_back("compiled " + std::to_string(wParam) + " " + std::to_string(lParam));
    }
    void BeginPrinting(CDC*, CPrintInfo*) override { calls_->push_back("begin print"); }
    void Print(CDC*, CPrintInfo*) override { calls_->push_back("print"); }
    void EndPrinting(CDC*, CPrintInfo*) override { calls_->push_back("end print"); }

    CWnd grid;
    BOOL gridTakesEscape = FALSE;
    std::optional<PageInfo> rowStock;
    CKxView::StockList rows;

private:
    std::vector<std::string>* calls_;
    bool* deleted_;
};

// A window that says when its wrapper is deleted.
class TrackedWindow : public CWnd {
public:
    explicit TrackedWindow(bool* deleted) : deleted_(deleted) {}
    ~TrackedWindow() override { *deleted_ = true; }

private:
    bool* deleted_;
};

// A page view that keeps the keys it is sent and the stocks shown in it.
class KeyedView : public CViewCutPage {
public:
    int OnViewKeyDown(UINT nChar, UINT, UINT) override {
        keys.push_back(nChar);
        return 1;
    }
    void ShowPageStock(CStockInfo* stock) override { shown.push_back(stock); }
    std::vector<UINT> keys;
    std::vector<CStockInfo*> shown;
};

// The page's right-hand pane view.
class RightPaneView : public CViewCutPage {
public:
    BOOL IsRightPane() override { return TRUE; }
};

PageInfo Page(std::uint32_t type, WORD market = 0, const char* code = "") {
    PageInfo page;
    page.pageWord = type;
    page.stockCode = shelltest::TickerCode(market, code);
    return page;
}

// A page frame of the main frame whose view is made by the class name
// "CViewCutPage", 480 x 360 pixels (500 x 375 logical units).
class PageViewTest : public viewtest::PageAppTest {
protected:
    void SetUp() override {
        PageAppTest::SetUp();
        if (HasFatalFailure()) return;
        shelltest::AddTickerMarket(0x1200, 1000, {{0x1201, "000001", "丁", 0}});
        frame_ = viewtest::OpenLinkedPage("CViewCutPage", kPageTypeReport, &template_, &document_);
        ASSERT_NE(frame_, nullptr);
        view_ = ViewOfPage(PageOfWindow(frame_->GetActiveView()));
        ASSERT_NE(view_, nullptr);
        view_->MoveWindow(0, 0, 480, 360);
        Pump();
    }
    // A table window made a child of the view and shown by it.
    TestTable* HostTable() {
        auto table = std::make_unique<TestTable>(&calls_);
        EXPECT_TRUE(table->Make(frame_));
        TestTable* raw = table.get();
        view_->AdoptTable(CViewCutPage::kQuoteTable, std::move(table));
        view_->SetTableWindow(raw);
        view_->ActivateContent();
        return raw;
    }
    CRect ChildRect(CWnd* child) {
        CRect rect;
        child->GetWindowRect(&rect);
        view_->ScreenToClient(&rect);
        return rect;
    }

    // Stands in for the program's region while the test runs.
    const RegionKinds::Registration trendKind_{
        RegionClass{.className = "TrendRegionStandIn", .kind = RegionKind::kStockTrend}};
    testsupport::FakeProcessControl processes_;
    std::unique_ptr<CKxMultiDocTemplate> template_;
    CDocument* document_ = nullptr;
    CLinkedPageFrame* frame_ = nullptr;
    CViewCutPage* view_ = nullptr;
    std::vector<std::string> calls_;
};

// A window that keeps the focus (a grid, the data box) hands the page the
// keys it leaves: one that makes a character and that the page leaves too
// opens the keyboard spirit with it; other keys, and keys typed in the
// page itself, do not.
TEST_F(PageViewTest, ACharacterKeyHandedOnByAnotherWindowOpensTheKeyboardSpirit) {
    CWnd other;
    ASSERT_TRUE(other.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame_, 77));
    const auto handOn = [&](UINT key) {
        other.SetFocus();
        view_->SendMessage(WM_KEYDOWN, key, 0);
        CString typed;
        if (::GetFocus() != other.m_hWnd) {
            CWnd* edit = CWnd::FromHandle(::GetFocus());
            edit->GetWindowText(typed);
            ::ShowWindow(::GetAncestor(edit->m_hWnd, GA_ROOT), SW_HIDE);
        }
        return typed;
    };
    for (const UINT key : {VK_OEM_PLUS, VK_OEM_MINUS, VK_SPACE}) EXPECT_EQ(handOn(key), "") << key;
    EXPECT_EQ(handOn('6'), "6");
    EXPECT_EQ(handOn(VK_NUMPAD7), "7");
    EXPECT_EQ(handOn('A'), "A");
    view_->SetFocus();
    view_->SendMessage(WM_KEYDOWN, '6', 0);
    EXPECT_EQ(::GetFocus(), view_->m_hWnd);
    other.DestroyWindow();
}

TEST_F(PageViewTest, AViewMadeByClassNameAnswersTheLookupsOfItsFrame) {
    EXPECT_EQ(view_->GetSelf(), view_);
    EXPECT_EQ(view_->GetContentId(), -1);
    EXPECT_EQ(view_->GetParentChildFrame(), frame_);
    EXPECT_EQ(view_->GetOwnerFrame(), frame_);
    EXPECT_EQ(view_->GetFramePageView(), view_);
    EXPECT_EQ(view_->GetMainFrame(), app_.m_pMainWnd);
    EXPECT_EQ(view_->GetFrameActiveDocument(), document_);
    ASSERT_NE(view_->GetFrameViewArray(), nullptr);
    EXPECT_EQ(view_->GetHostedTable(), nullptr);
    EXPECT_EQ(view_->GetPageTabStrip(), nullptr);
    EXPECT_EQ(view_->GetExStyle(), 0u);
    EXPECT_EQ(view_->GetStyle() & WS_BORDER, 0u);

    // A view inside a pane of the page view finds the page view; a view
    // outside any page frame finds nothing.
    auto* inner = static_cast<CViewCutPage*>(CRuntimeClass::CreateObject("CViewCutPage"));
    ASSERT_TRUE(inner->Create(nullptr, "", WS_CHILD, CRect(0, 0, 50, 50), view_, 7));
    EXPECT_EQ(inner->GetFramePageView(), view_);
    EXPECT_EQ(inner->GetParentChildFrame(), frame_);
    CViewCutPage orphan;
    EXPECT_EQ(orphan.GetParentChildFrame(), nullptr);
    EXPECT_EQ(orphan.GetFrameViewArray(), nullptr);
    EXPECT_EQ(orphan.GetMainFrame(), nullptr);
    EXPECT_EQ(orphan.GetLinkedRightView(), nullptr);
    inner->DestroyWindow();
}

// The technical and intraday pages, trade details, price table, back and
// page turn reach the view's navigation commands through the view.
TEST_F(PageViewTest, TheNavigationCommandsAnswerThroughTheView) {
    for (UINT id : {30012u, 30013u, 28402u, 28407u, 30009u, 29803u}) {
        AFX_CMDHANDLERINFO handler{};
        ASSERT_TRUE(view_->OnCmdMsg(id, CN_COMMAND, nullptr, &handler)) << id;
        EXPECT_NE(dynamic_cast<const PageNavigationCommands*>(handler.pTarget), nullptr) << id;
    }
}

// F5 takes an index page to its index's K-line, a classified index list
// and any other page word stay.
TEST_F(PageViewTest, F5TakesTheIndexPagesButTheClassifiedListsToTheIndexKLine) {
    for (const auto& [word, opened] : std::initializer_list<std::pair<std::uint32_t, std::uint32_t>>{
             {16, 36}, {18, 36}, {21, 36}, {24, 24}, {27, 36}, {33, 33}, {34, 36}, {40, 36}, {130, 130}}) {
        PageInfo record;
        record.pageWord = word;
        view_->SetPageInfo(record);
        view_->ToggleDailyIntraday(view_);
        EXPECT_EQ(view_->CKxBaseView::GetPageInfo()->pageWord, opened) << word;
    }
}

TEST_F(PageViewTest, APageOpenBuildsItsRegionWhichTakesTheViewAndPaints) {
    view_->OpenPage(Page(96, 0x1201, "000001"), TRUE, TRUE, 0, 0, FALSE);
    CKxDrawObj* region = view_->GetCurrentRegion();
    ASSERT_NE(dynamic_cast<TrendRegionStandIn*>(region), nullptr);
    EXPECT_EQ(view_->GetPageClassId(), 30864);
    EXPECT_FALSE(view_->IsEmptyView());

    // A size message lays the region out in the whole view.
    view_->MoveWindow(0, 0, 240, 120);
    EXPECT_EQ(region->GetPosRect(), CRect(0, 0, 250, 125));
    auto dc = PaintRecorded(view_->m_hWnd);
    EXPECT_EQ(dc->GetPixel(200, 100), kRegionColour);

    // Minimised, the bars stay but the regions are still laid out.
    region->SetRect(CRect(0, 0, 10, 10), view_);
    view_->SendMessage(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(240, 120));
    EXPECT_EQ(region->GetPosRect(), CRect(0, 0, 250, 125));
    // A zero size changes nothing.
    region->SetRect(CRect(0, 0, 10, 10), view_);
    view_->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 0));
    EXPECT_EQ(region->GetPosRect(), CRect(0, 0, 10, 10));

    // The view's title is the stock's name; reopening keeps the region.
    EXPECT_EQ(view_->GetTitleText(), CString("丁"));
    view_->ReopenPage();
    EXPECT_EQ(view_->GetCurrentRegion(), region);
    EXPECT_EQ(region->GetPosRect(), CRect(0, 0, 250, 125));
}

// A page's stock of another market brings that market's main menu when
// the page asks for its data, as it does for every stock it shows.
TEST_F(PageViewTest, APageReopenedByAKeyLaysItsRegionOutInLogicalUnits) {
    view_->OpenPage(Page(96, 0x1201, "000001"), TRUE, TRUE, 0, 0, FALSE);
    // F5 to the stock's K-line page and back to its intraday page.
    view_->OnViewKeyDown(VK_F5, 1, 0);
    view_->OnViewKeyDown(VK_F5, 1, 0);
    ASSERT_EQ(view_->GetPageInfo()->pageWord, 96u);
    CKxDrawObj* region = view_->GetCurrentRegion();
    ASSERT_NE(dynamic_cast<TrendRegionStandIn*>(region), nullptr);
    EXPECT_EQ(region->GetPosRect(), CRect(0, 0, 500, 375));
}

TEST_F(PageViewTest, AStockOfAnotherMarketBringsThatMarketsMainMenu) {
    shelltest::AddTickerMarket(0x2100, 1000, {{0x2101, "00263", "戊", 0}});
    auto* main = dynamic_cast<CMainFrame*>(app_.m_pMainWnd);
    ASSERT_NE(main, nullptr);
    const auto offersBrokerSeats = [main] {
        CMenu* bar = main->GetMenuBar().GetMenu();
        for (UINT popup = 0; bar != nullptr && popup < bar->GetMenuItemCount(); ++popup) {
            CMenu* menu = bar->GetSubMenu(static_cast<int>(popup));
            for (UINT i = 0; menu != nullptr && i < menu->GetMenuItemCount(); ++i) {
                if (menu->GetMenuItemID(static_cast<int>(i)) == 29991) return true;
            }
        }
        return false;
    };
    struct Step {
        WORD market;
        const char* code;
        bool brokerSeats;
    };
    for (const Step& step : {Step{0x1201, "000001", false}, Step{0x2101, "00263", true}, Step{0x1201, "000001", false}}) {
        view_->SetPageInfo(Page(96, step.market, step.code));
        view_->RequestPageAgain();
        EXPECT_EQ(offersBrokerSeats(), step.brokerSeats) << step.code;
    }
}

TEST_F(PageViewTest, FormulaChangesReachTheRegionInFullOnlyInTheFocusViewOrElseTheTable) {
    view_->OpenPage(Page(96, 0x1201, "000001"), TRUE, TRUE, 0, 0, FALSE);
    auto* region = dynamic_cast<TrendRegionStandIn*>(view_->GetCurrentRegion());
    ASSERT_NE(region, nullptr);
    frame_->AddPageView(view_);
    frame_->SetFocusView(nullptr);
    EXPECT_EQ(view_->SendMessage(g_msgCompileUpdateData, 5, 6), 1);
    frame_->SetFocusView(view_);
    view_->SendMessage(g_msgCompileUpdateData, 5, 6);
    EXPECT_EQ(region->compiles, (std::vector<std::pair<WPARAM, LPARAM>>{{0, 0}, {5, 6}}));

    view_->DetachRegions(FALSE);
    HostTable();
    calls_.clear();
    view_->SendMessage(g_msgCompileUpdateData, 5, 6);
    EXPECT_EQ(calls_, (std::vector<std::string>{"compiled 1 0"}));
}

TEST_F(PageViewTest, PagingThroughStocksStepsTheListFromNoPositionAndWraps) {
    shelltest::AddTickerMarket(0x1100, 1000, {{0x1101, "600000", "甲", 0}, {0x1101, "600001", "乙", 0}});
    const PageInfo page = Page(105, 0x1101, "600000");
    CStockInfo* first = FindStockByCodeText("600000", 0x1101, kFindByCode, FALSE);
    CStockInfo* second = FindStockByCodeText("600001", 0x1101, kFindByCode, FALSE);
    const CKxView::StockList stocks = {first, second};
    view_->SetStockList(&page, &stocks, 7);
    ASSERT_EQ(view_->GetStockIndex(), 7);
    EXPECT_EQ(view_->NextStock(&page, FALSE), second);
    EXPECT_EQ(view_->NextStock(&page, TRUE), first);
    EXPECT_EQ(view_->NextStock(&page, FALSE), second);
    view_->SetStockList(&page, &stocks, -3);
    EXPECT_EQ(view_->NextStock(&page, TRUE), first);
    EXPECT_EQ(view_->GetStockIndex(), 0);
}

TEST_F(PageViewTest, ATablePageCollectsAndPagesThroughTheStocksOfItsRows) {
    shelltest::AddTickerMarket(0x1100, 1000, {{0x1101, "600000", "甲", 0}, {0x1101, "600001", "乙", 0}});
    CStockInfo* first = FindStockByCodeText("600000", 0x1101, kFindByCode, FALSE);
    CStockInfo* second = FindStockByCodeText("600001", 0x1101, kFindByCode, FALSE);
    TestTable* table = HostTable();
    table->rows = {first, second};
    const PageInfo page = Page(130);
    EXPECT_EQ(view_->NextStock(&page, TRUE), first);
    EXPECT_EQ(view_->NextStock(&page, TRUE), second);
    EXPECT_EQ(*view_->GetStockList(), table->rows);

    // Quote and ranking tables collect their rows.
    CKxView::StockList collected;
    view_->SetPageKind(viewkind::kTablePane);
    EXPECT_EQ(view_->CollectCurrentStock(&collected), 2);
    EXPECT_EQ(collected, table->rows);
    EXPECT_EQ(view_->CollectCurrentStock(nullptr), 0);
}

TEST_F(PageViewTest, AnEmptyStockListIsFilledFromThePagingBlockAfterItsFourthStock) {
    shelltest::AddTickerMarket(0x1100, 1000,
                               {{0x1101, "600000", "甲", 0}, {0x1101, "600001", "乙", 0}, {0x1101, "600002", "丙", 0},
                                {0x1101, "600003", "丁", 0}, {0x1101, "600004", "戊", 0}});
    std::vector<StockCode> codes;
    for (const char* code : {"600000", "600001", "600002", "600003", "600004"}) {
        codes.push_back(shelltest::TickerCode(0x1101, code));
    }
    commtest::WriteBlockFolderFile("黄金（综合）.blk", commtest::BlockBytes(codes));
    const PageInfo page = Page(105, 0x1101, "600000");
    EXPECT_EQ(view_->NextStock(&page, TRUE)->GetName(), CString("戊"));
    EXPECT_EQ(view_->GetStockList()->size(), 5u);
    EXPECT_EQ(view_->NextStock(&page, TRUE)->GetName(), CString("甲"));
}

TEST_F(PageViewTest, ASizeMessageBeforeTheInitialUpdateChangesNothing) {
    auto* early = static_cast<CViewCutPage*>(CRuntimeClass::CreateObject("CViewCutPage"));
    ASSERT_TRUE(early->Create(nullptr, "", WS_CHILD, CRect(0, 0, 50, 50), frame_, 8));
    early->OpenPage(Page(96, 0x1201, "000001"), TRUE, TRUE, 0, 0, FALSE);
    ASSERT_NE(early->GetCurrentRegion(), nullptr);
    early->MoveWindow(0, 0, 240, 120);
    EXPECT_TRUE(early->GetCurrentRegion()->GetPosRect().IsRectEmpty());
    early->OnInitialUpdate();
    early->MoveWindow(0, 0, 96, 96);
    EXPECT_EQ(early->GetCurrentRegion()->GetPosRect(), CRect(0, 0, 100, 100));
    early->DestroyWindow();
}

TEST_F(PageViewTest, AHostedTableIsShownLaidOutRefreshedAndDrawsInsteadOfTheView) {
    TestTable* table = HostTable();
    EXPECT_EQ(calls_, (std::vector<std::string>{"attach", "layout", "refresh -1 -1 1"}));
    EXPECT_EQ(table->GetParent(), view_);
    EXPECT_TRUE(table->IsWindowVisible());
    EXPECT_EQ(ChildRect(table), CRect(0, 0, 480, 360));
    EXPECT_EQ(view_->GetHostedTable(), table);
    EXPECT_TRUE(view_->IsSelfContained());
    EXPECT_EQ(view_->GetTitleText(), CString("表格"));

    // The table follows the view's size, and only when its edges moved.
    calls_.clear();
    view_->MoveWindow(0, 0, 240, 120);
    EXPECT_EQ(ChildRect(table), CRect(0, 0, 240, 120));
    view_->ResetPage();
    EXPECT_EQ(calls_, (std::vector<std::string>{"layout"}));

    // The view paints nothing of its own.
    auto dc = PaintRecorded(view_->m_hWnd);
    EXPECT_TRUE(dc->RecordsOf(plat::DrawOp::Blit).empty());
    // A table window that belongs to another view does not count.
    auto* other = static_cast<CViewCutPage*>(CRuntimeClass::CreateObject("CViewCutPage"));
    ASSERT_TRUE(other->Create(nullptr, "", WS_CHILD, CRect(0, 0, 50, 50), frame_, 9));
    table->SetParent(other);
    EXPECT_EQ(view_->GetHostedTable(), nullptr);
    EXPECT_EQ(PaintRecorded(view_->m_hWnd)->RecordsOf(plat::DrawOp::Blit).size(), 1u);
    table->SetParent(view_);
    // Nor one while the program closes.
    SetProgramClosing(TRUE);
    EXPECT_EQ(view_->GetHostedTable(), nullptr);
    SetProgramClosing(FALSE);
    other->DestroyWindow();
}

TEST_F(PageViewTest, TheBottomStripIsMadeOnFirstUseAndTakesItsRoomOnlyWhileShown) {
    CZelCoolTab* strip = view_->ShowBottomTabs(0x10);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetParent(), view_);
    strip->InsertItem(0, 0, "甲");
    strip->InsertItem(0, 1, "乙");
    EXPECT_EQ(view_->ShowBottomTabs(0x10), strip);
    EXPECT_TRUE(strip->IsWindowVisible());
    CRect content;
    view_->GetContentRect(&content);
    EXPECT_LT(content.bottom, 360);
    EXPECT_EQ(ChildRect(strip), CRect(0, content.bottom, 480, 360));

    view_->ShowBottomTabs(0);
    EXPECT_FALSE(strip->IsWindowVisible());
    EXPECT_FALSE(strip->IsWindowEnabled());
    view_->GetContentRect(&content);
    EXPECT_EQ(content.bottom, 360);
    // The view's content releases the strip with its window.
    const HWND window = strip->m_hWnd;
    view_->DeleteContents();
    EXPECT_FALSE(::IsWindow(window));
}

TEST_F(PageViewTest, RefreshGoesToTheRegionOrTheTableElseStaysPending) {
    view_->Refresh();
    EXPECT_TRUE(view_->IsRefreshPending());
    HostTable();
    calls_.clear();
    view_->Refresh();
    EXPECT_EQ(calls_, (std::vector<std::string>{"refresh -1 -1 1"}));
    // A table page view hands out the table's row record as its page.
    PageInfo row = Page(105, 0x1201, "000001");
    static_cast<TestTable*>(view_->GetTableWindow())->rowStock = row;
    EXPECT_EQ(view_->GetPageInfo()->pageWord, 105u);
    view_->ClearTableWindow();
    EXPECT_EQ(view_->GetPageInfo()->pageWord, 0u);
}

TEST_F(PageViewTest, TableCommandsAndPrintingReachTheTableOnlyWhenTheyApply) {
    TestTable* table = HostTable();
    calls_.clear();
    // The selected-tab action only on quote and ranking table pages.
    EXPECT_EQ(view_->OnTableTabCommand(0), 0);
    view_->SetPageKind(viewkind::kRankingTable);
    EXPECT_EQ(view_->OnTableTabCommand(1), 8);

    // Printing reaches the active grid while the view has the frame's focus
    // (the frame's activation gave it the focus).
    frame_->SetFocusView(nullptr);
    view_->OnBeginPrinting(nullptr, nullptr);
    EXPECT_TRUE(calls_.empty());
    frame_->SetFocusView(view_);
    ASSERT_TRUE(view_->IsFocusView());
    EXPECT_EQ(view_->GetActiveTableGrid(), &table->grid);
    view_->OnBeginPrinting(nullptr, nullptr);
    view_->OnPrint(nullptr, nullptr);
    view_->OnEndPrinting(nullptr, nullptr);
    EXPECT_EQ(calls_, (std::vector<std::string>{"begin print", "print", "end print"}));
}

TEST_F(PageViewTest, ReleasingTheContentDestroysAndDeletesWhatTheViewOwns) {
    bool tableDeleted = false;
    bool windowDeleted = false;
    bool splitterDeleted = false;
    auto table = std::make_unique<TestTable>(&calls_, &tableDeleted);
    ASSERT_TRUE(table->Make(view_));
    const HWND tableWindow = table->m_hWnd;
    view_->AdoptTable(CViewCutPage::kDetailTable, std::move(table));
    auto window = std::make_unique<TrackedWindow>(&windowDeleted);
    ASSERT_TRUE(window->Create(nullptr, "", WS_CHILD, CRect(0, 0, 5, 5), view_, 3));
    const HWND ownedWindow = window->m_hWnd;
    view_->AdoptWindow(CViewCutPage::kSecondOwnedWindow, std::move(window));
    // A splitter whose window already went is only deleted.
    auto splitter = std::make_unique<TrackedWindow>(&splitterDeleted);
    ASSERT_TRUE(splitter->Create(nullptr, "", WS_CHILD, CRect(0, 0, 5, 5), view_, 4));
    splitter->DestroyWindow();
    view_->AdoptSplitter(std::move(splitter));
    view_->SetContentId(3);

    view_->DeleteContents();
    EXPECT_TRUE(tableDeleted);
    EXPECT_TRUE(windowDeleted);
    EXPECT_TRUE(splitterDeleted);
    EXPECT_FALSE(::IsWindow(tableWindow));
    EXPECT_FALSE(::IsWindow(ownedWindow));
    EXPECT_EQ(view_->GetOwnedTable(CViewCutPage::kDetailTable), nullptr);
    EXPECT_EQ(view_->GetContentId(), -1);
}

TEST_F(PageViewTest, DestroyingAnyPageViewClosesTheSharedPopUpsAndForgetsTheLastPressedView) {
    CWnd popup;
    CWnd dialog;
    ASSERT_TRUE(popup.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 5, 5), nullptr, 0));
    ASSERT_TRUE(dialog.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 5, 5), nullptr, 0));
    CViewCutPage::SetSharedToolPopup(popup.m_hWnd);
    CViewCutPage::SetExRightsDialog(dialog.m_hWnd);
    CViewCutPage::SetLastPressedView(view_);

    // The pop-ups belong to the page's view, not to the one going.
    auto* other = static_cast<CViewCutPage*>(CRuntimeClass::CreateObject("CViewCutPage"));
    ASSERT_TRUE(other->Create(nullptr, "", WS_CHILD, CRect(0, 0, 50, 50), frame_, 9));
    other->DestroyWindow();
    EXPECT_FALSE(::IsWindow(popup.m_hWnd));
    EXPECT_FALSE(::IsWindow(dialog.m_hWnd));
    EXPECT_EQ(CViewCutPage::GetSharedToolPopup(), HWND());
    EXPECT_EQ(CViewCutPage::GetExRightsDialog(), HWND());
    EXPECT_EQ(CViewCutPage::GetLastPressedView(), nullptr);
}

TEST_F(PageViewTest, PageClassIdsAndChartKinds) {
    const std::pair<std::uint32_t, int> ids[] = {{36, 30863},  {105, 30863}, {96, 30864},  {113, 30864},
                                                 {115, 30864}, {130, 30862}, {132, 30862}, {134, 30862},
                                                 {137, 30862}, {144, 30862}, {153, 30862}, {272, 30862},
                                                 {133, -1},    {0, -1},      {0x10000 | 105, 30863}};
    for (const auto& [type, id] : ids) {
        view_->SetPageInfo(Page(type));
        EXPECT_EQ(view_->GetPageClassId(), id) << type;
    }
    for (int kind = 0; kind <= 18; ++kind) {
        const bool chart = kind >= 3 && kind <= 17 && kind != 8 && kind != 10 && kind != 11 && kind != 12 &&
                           kind != 13 && kind != 14 && kind != 16;
        EXPECT_EQ(IsChartViewKind(kind), chart) << kind;
    }
}

TEST_F(PageViewTest, ARightHandPaneTakesThePageKindOfItsFramesActivePageView) {
    auto* pane = new RightPaneView;
    ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD, CRect(0, 0, 50, 50), frame_, 9));
    pane->SetPageKind(10);
    view_->SetPageKind(4);
    EXPECT_EQ(pane->GetPageKind(), 4);
    // Its own records, and pages that are no right-hand panes, keep theirs.
    const PageInfo trend = Page(96);
    EXPECT_EQ(pane->GetPageKind(&trend), view_->GetPageKind(&trend));
    EXPECT_EQ(view_->GetPageKind(), 4);
    // A right-hand pane is its own right-hand pane and does without one.
    EXPECT_EQ(pane->GetLinkedRightView(), pane);
    EXPECT_TRUE(pane->IsSelfContained());
    EXPECT_EQ(pane->GetSourceViewObject(), nullptr);
    pane->LinkView(view_);
    EXPECT_EQ(pane->GetSourceViewObject(), view_);
    pane->DestroyWindow();
}

TEST_F(PageViewTest, LinkedViewsAndWhetherAViewDoesWithoutTheRightHandPane) {
    CViewCutPage right;
    view_->LinkView(&right);
    EXPECT_EQ(view_->GetLinkedRightView(), &right);
    EXPECT_EQ(right.GetLinkedRightView(), view_);
    EXPECT_EQ(view_->GetRightPaneObject(), &right);
    EXPECT_EQ(view_->GetSourceViewObject(), view_);

    // Linked to a right-hand pane, a chart page needs it; a table-kind
    // page and a page linked to itself do not.
    struct Case {
        int kind;
        bool self;
        BOOL contained;
    };
    const Case cases[] = {{0, false, FALSE}, {4, false, FALSE}, {15, false, FALSE}, {1, false, TRUE},
                          {8, false, TRUE},  {4, true, TRUE}};
    for (const Case& c : cases) {
        view_->SetPageKind(c.kind);
        view_->LinkView(c.self ? view_ : &right);
        EXPECT_EQ(view_->IsSelfContained(), c.contained) << c.kind;
    }
    // Unlinked, the view falls back to its frame's right-hand pane.
    view_->LinkView(nullptr);
    EXPECT_EQ(right.GetLinkedRightView(), view_);
    EXPECT_EQ(view_->GetLinkedRightView(), frame_->GetRightPaneView());
    view_->SetPageKind(4);
    frame_->AddPageView(view_);
    EXPECT_FALSE(view_->AllViewsSelfContained());
    view_->SetPageKind(1);
    EXPECT_TRUE(view_->AllViewsSelfContained());

    std::vector<CViewCutPage*> views = {&right, view_};
    EXPECT_EQ(CViewCutPage::TakeViewFromList(&views, view_), view_);
    EXPECT_EQ(views, std::vector<CViewCutPage*>{&right});
    EXPECT_EQ(CViewCutPage::TakeViewFromList(&views, view_), nullptr);
}

// The keys posted to the window, taken off its queue.
std::vector<WPARAM> TakePostedKeys(HWND window) {
    std::vector<WPARAM> keys;
    MSG msg;
    while (::PeekMessage(&msg, window, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) keys.push_back(msg.wParam);
    return keys;
}

bool Contains(const std::vector<UINT>& items, UINT id) {
    return std::find(items.begin(), items.end(), id) != items.end();
}

TEST_F(PageViewTest, TheWheelPagesAChartByWholeNotchesAndIsPostedOnToThePageViewUnderIt) {
    view_->OpenPage(Page(96, 0x1201, "000001"), TRUE, TRUE, 0, 0, FALSE);
    ASSERT_EQ(view_->GetPageKind(), 3);
    TakePostedKeys(view_->m_hWnd);
    struct Case {
        short delta;
        std::vector<WPARAM> keys;
    } cases[] = {{119, {}}, {-119, {}}, {-240, {VK_NEXT, VK_NEXT}}, {360, {VK_PRIOR, VK_PRIOR, VK_PRIOR}}};
    for (const Case& c : cases) {
        view_->HandleMouseWheel(CViewCutPage::kRepostedWheel, c.delta, CPoint(-1000, -1000));
        EXPECT_EQ(TakePostedKeys(view_->m_hWnd), c.keys) << c.delta;
    }

    // Over another page view the wheel goes there once, marked; that view
    // handles it where it is, wherever the cursor went.
    auto* other = static_cast<CViewCutPage*>(CRuntimeClass::CreateObject("CViewCutPage"));
    ASSERT_TRUE(other->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), view_, 9));
    CPoint inside(10, 10);
    other->ClientToScreen(&inside);
    EXPECT_TRUE(view_->HandleMouseWheel(MK_SHIFT, -120, inside));
    EXPECT_TRUE(TakePostedKeys(view_->m_hWnd).empty());
    MSG msg;
    ASSERT_TRUE(::PeekMessage(&msg, other->m_hWnd, WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_REMOVE));
    EXPECT_EQ(msg.wParam, (static_cast<WPARAM>(static_cast<WORD>(-120)) << 16) | MK_SHIFT | 0xF000);
    EXPECT_FALSE(::PeekMessage(&msg, other->m_hWnd, WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_REMOVE));
    other->DestroyWindow();
}

TEST_F(PageViewTest, ARightReleaseOnAChartShowsThePageMenuOfItsKindWithStockDataOnlyForAStock) {
    shelltest::AddTickerMarket(0x1100, 1000, {{0x1100, "000001", "上证指数", 0}});
    std::vector<UINT> shown;
    hook_.emplace([&shown](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.menu) shown = viewtest::MenuItems(request.menu);
        return 0;
    });
    struct Case {
        PageInfo page;
        UINT expected;
        bool stockData;
    } cases[] = {
        {Page(96, 0x1201, "000001"), 28402, true},
        {Page(36, 0x1201, "000001"), 28724, true},
        // An index's K-line page has no stock data; its trend page is an
        // index page.
        {Page(36, 0x1100, "000001"), 28724, false},
        {Page(96, 0x1100, "000001"), 28465, false},
    };
    for (const Case& c : cases) {
        shown.clear();
        view_->OpenPage(c.page, TRUE, TRUE, 0, 0, FALSE);
        view_->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(100, 100));
        ASSERT_FALSE(shown.empty()) << c.page.stockCode.marketType;
        EXPECT_EQ(shown.front(), 30009u);
        EXPECT_TRUE(Contains(shown, c.expected)) << testing::PrintToString(shown);
        EXPECT_EQ(Contains(shown, 30014), c.stockData) << c.page.stockCode.marketType;
    }
}

TEST_F(PageViewTest, ChartCommandsReachTheMainRegionAndSubFiguresAreRefusedOnATickChart) {
    view_->OpenPage(Page(96, 0x1201, "000001"), TRUE, TRUE, 0, 0, FALSE);
    auto* region = dynamic_cast<TrendRegionStandIn*>(view_->GetCurrentRegion());
    ASSERT_NE(region, nullptr);
    region->commands.clear();
    // 删除指示 and 显隐指标 stay grey, and so unsent, without a K-line
    // region's indicators.
    for (const UINT id : {28412U, 28413U, 28463U, 28713U, 28749U, 28750U, 28751U, 30042U, 30043U, 30044U}) {
        view_->SendMessage(WM_COMMAND, id, 0);
    }
    EXPECT_EQ(region->commands, (std::vector<UINT>{28413, 28463, 28713, 28749, 30042, 30043}));

    // "量比指标" and "买卖力道" choose their sub-figures; a tick chart says
    // it cannot and keeps its own.
    region->commands.clear();
    std::vector<CString> told;
    hook_.emplace([&told](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        told.push_back(request.text);
        return IDOK;
    });
    view_->SendMessage(WM_COMMAND, 28404, 0);
    view_->SendMessage(WM_COMMAND, 28405, 0);
    EXPECT_EQ(region->commands, (std::vector<UINT>{50, 49}));
    EXPECT_TRUE(told.empty());
    region->AddStyle(0x400000);
    view_->SendMessage(WM_COMMAND, 28403, 0);
    EXPECT_EQ(region->commands, (std::vector<UINT>{50, 49}));
    EXPECT_EQ(told, std::vector<CString>{CString("分笔成交图不能切换,请在分时走势下切换。")});
}

// A K-line page's menu carries the indicator submenus: the common
// indicators with the sixteenth starting a second column, no more than
// their 30 commands hold, "无均线" while no moving-average formula exists,
// and the favourite combinations, to which an empty profile section gets
// "缺省" = "VOL;MACD" once.
TEST_F(PageViewTest, AKLinePageMenuFillsItsIndicatorSubmenus) {
    std::vector<std::unique_ptr<CExpValue>> formulas;
    for (int i = 0; i < 32; ++i) {
        auto expression = std::make_unique<CExpression>();
        CString name;
        name.Format("Z%02d", i);
        expression->SetName(name);
        expression->SetDescription("指标");
        expression->SetKind(CExpression::kTechnical);
        formulas.push_back(std::make_unique<CExpValue>());
        formulas.back()->SetExpression(std::move(expression));
        LoadIndicatorList(formulas.back().get(), 0, 0, '+');
    }
    struct Shown {
        std::vector<UINT> common, groups, combinations;
        UINT sixteenth = 0;
    } shown;
    hook_.emplace([&shown](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        CMenu* menu = CMenu::FromHandle(request.menu);
        if (menu == nullptr) return 0;
        if (CMenu* common = FindSubMenuByText(menu, "常用指标")) {
            shown.common = viewtest::MenuItems(common->GetSafeHmenu());
            shown.sixteenth = common->GetMenuState(28827 + 15, MF_BYCOMMAND);
        }
        if (CMenu* groups = FindSubMenuByText(menu, "均线组切换")) shown.groups = viewtest::MenuItems(groups->GetSafeHmenu());
        if (CMenu* sets = FindSubMenuByText(menu, "指标图选择")) shown.combinations = viewtest::MenuItems(sets->GetSafeHmenu());
        return 0;
    });
    view_->OpenPage(Page(105, 0x1201, "000001"), TRUE, TRUE, 0, 0, FALSE);
    view_->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(100, 100));
    LoadIndicatorList(nullptr, 0, 0, 'd');
    ASSERT_EQ(shown.common.size(), 32u);
    EXPECT_EQ(shown.common[2], 28827u);
    EXPECT_EQ(shown.common.back(), 28856u);
    EXPECT_TRUE(shown.sixteenth & MF_MENUBREAK);
    EXPECT_EQ(shown.groups, std::vector<UINT>{29244});

    // The menu bar's states: the main chart's type checked, the interval
    // statistics on; 成交明细 off on a page without detail tables.
    struct Update : CCmdUI {
        void Enable(BOOL on) override { enabled = on; }
        void SetCheck(int check) override { checked = check; }
        int enabled = -1;
        int checked = -1;
    };
    const auto update = [this](UINT id) {
        Update state;
        state.m_nID = id;
        view_->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        return std::pair{state.enabled, state.checked};
    };
    EXPECT_EQ(update(28724), (std::pair{-1, 1}));
    EXPECT_EQ(update(28725), (std::pair{-1, 0}));
    EXPECT_EQ(update(28716), (std::pair{1, -1}));
    EXPECT_EQ(update(28402), (std::pair{-1, -1}));
    view_->CKxBaseView::GetPageInfo()->pageWord = 144;
    EXPECT_EQ(update(28402), (std::pair{0, -1}));
    EXPECT_EQ(shown.combinations, (std::vector<UINT>{29862, 0, 28858}));
    std::vector<CString> names;
    GetFavoriteEntryNames(names);
    EXPECT_EQ(names, std::vector<CString>{CString("缺省")});
}

// The export asks before writing: to a new file "确定输出文件到：%s吗？", to
// an existing one "文件：%s已存在，确定要覆盖吗？"; on Yes the table writes
// the file of the kind chosen, on No or a cancelled dialog nothing is
// written.
TEST_F(PageViewTest, TheExportAsksForNewAndExistingFilesAndTheTableWritesOnYes) {
    HostTable();
    const CString file = GetAppPath(kPathSaveGridInfo) + "报表.txt";
    std::vector<CString> asked;
    INT_PTR answer = IDYES;
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::MessageBox) return IDCANCEL;
        EXPECT_EQ(request.caption, CString("确认提示"));
        EXPECT_EQ(request.style, 0x34u);
        asked.push_back(request.text);
        return answer;
    });
    CDataOutput::chosenFile = file;
    CDataOutput::chosenKind = 1;
    calls_.clear();
    view_->SendMessage(WM_COMMAND, 30040, 0);
    EXPECT_EQ(CDataOutput::formats, 7);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], CString("确定输出文件到：") + file + "吗？");
    EXPECT_EQ(calls_, std::vector<std::string>{"export " + std::string(file) + " 1"});

    CFile existing;
    ASSERT_TRUE(existing.Open(file, CFile::modeCreate | CFile::modeWrite));
    existing.Close();
    answer = IDNO;
    calls_.clear();
    view_->SendMessage(WM_COMMAND, 30040, 0);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], CString("文件：") + file + "已存在，确定要覆盖吗？");
    EXPECT_TRUE(calls_.empty());

    CDataOutput::chosenFile.Empty();
    view_->SendMessage(WM_COMMAND, 30040, 0);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(calls_.empty());
}

// On a chart page the picture (kind 2) is the view's own export: its
// window as a bitmap file; other kinds go to the main region.
TEST_F(PageViewTest, APictureExportOfAChartPageWritesTheViewAsABitmap) {
    view_->OpenPage(Page(96, 0x1201, "000001"), TRUE, TRUE, 0, 0, FALSE);
    view_->MoveWindow(0, 0, 240, 120);
    std::vector<CString> boxes;
    hook_.emplace([&boxes](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::MessageBox) boxes.push_back(request.text);
        return IDYES;
    });
    const CString file = GetAppPath(kPathSaveGridInfo) + "页面.bmp";
    CDataOutput::chosenFile = file;
    CDataOutput::chosenKind = 2;
    view_->SendMessage(WM_COMMAND, 30040, 0);
    const std::string bitmap = plat::ReadFileContents(file.str()).value_or("");
    ASSERT_GT(bitmap.size(), 54u);
    EXPECT_EQ(bitmap.substr(0, 2), "BM");
    EXPECT_EQ(boxes.size(), 1u) << "only the question";

    CDataOutput::chosenKind = 0;
    view_->SendMessage(WM_COMMAND, 30040, 0);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2], CString("对不起，此页面仅支持图形方式的导出！")) << "the stand-in region exports pictures only";
    CDataOutput::chosenFile.Empty();
}

// In context-help mode a right release opens no menu, a left release
// over the chart ends the mode, and the next right release shows the
// page's menu again.
TEST_F(PageViewTest, ContextHelpModeKeepsTheMenusBackUntilALeftReleaseEndsIt) {
    view_->OpenPage(Page(96, 0x1201, "000001"), TRUE, TRUE, 0, 0, FALSE);
    int menus = 0;
    hook_.emplace([&menus](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.menu) ++menus;
        return 0;
    });
    GetPublicData()->ChartFlags()[0] |= chartflag::kContextHelp;
    view_->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(100, 100));
    EXPECT_EQ(menus, 0);
    view_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
    EXPECT_EQ(GetPublicData()->ChartFlags()[0] & chartflag::kContextHelp, 0u);
    view_->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(100, 100));
    EXPECT_EQ(menus, 1);
}

// Chart objects ask the page view for menus and states: the main chart's
// type menu with its type checked, the indicator popup ending with
// "选择其他指标...", the chart flag 0x80 toggled (answer 2), tips only
// with a text, the detail report's answer by whether data came.
TEST_F(PageViewTest, TheRequestsOfChartObjectsShowTheirMenusAndAnswerAsAsked) {
    view_->OpenPage(Page(105, 0x1201, "000001"), TRUE, TRUE, 0, 0, FALSE);
    std::vector<UINT> shown;
    UINT checked = 0;
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (!request.menu) return 0;
        shown = viewtest::MenuItems(request.menu);
        checked = CMenu::FromHandle(request.menu)->GetMenuState(28724, MF_BYCOMMAND) & MF_CHECKED;
        return 0;
    });
    ChartMenuRequest at{100, 100};
    EXPECT_EQ(view_->OnObjectRequest(26009, &at), 1);
    EXPECT_EQ(shown.front(), 28724u);
    EXPECT_NE(checked, 0u);
    EXPECT_EQ(view_->OnObjectRequest(26009, nullptr), 0);

    shown.clear();
    EXPECT_EQ(view_->OnObjectRequest(28741, reinterpret_cast<void*>(std::intptr_t{32})), 2);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 29862u);
    const std::uint32_t before = GetPublicData()->ChartFlags()[0] & chartflag::kRightInfoBar;
    EXPECT_EQ(view_->OnObjectRequest(28741, reinterpret_cast<void*>(std::intptr_t{128})), 2);
    EXPECT_NE(GetPublicData()->ChartFlags()[0] & chartflag::kRightInfoBar, before);
    view_->OnObjectRequest(28741, reinterpret_cast<void*>(std::intptr_t{128}));

    ChartTipRequest tip{"标题", ""};
    EXPECT_EQ(view_->OnObjectRequest(30010, &tip), 0);
    EXPECT_EQ(view_->OnObjectRequest(static_cast<int>(g_msgOpenDetailReport), &tip), 1);
    EXPECT_EQ(view_->OnObjectRequest(static_cast<int>(g_msgOpenDetailReport), nullptr), 0);
    EXPECT_EQ(view_->OnObjectRequest(-1, nullptr), 0);
}

// A double click on a K-line's ex-rights mark asks the view for the
// stock's ex-rights data: the frame's dialog for it runs, modal, on the
// stock the view shows.
TEST_F(PageViewTest, AnExRightsMarkOpensTheFinanceAndExRightsDialog) {
    view_->OpenPage(Page(105, 0x1201, "000001"), TRUE, TRUE, 0, 0, FALSE);
    std::vector<const CRuntimeClass*> run;
    hook_.emplace([&run](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::Dialog) run.push_back(request.objectClass);
        return IDCANCEL;
    });
    CDlgFinanceExRight::lastMode = -1;
    EXPECT_EQ(view_->OnObjectRequest(30019, nullptr), 1);
    EXPECT_EQ(run, std::vector<const CRuntimeClass*>{RUNTIME_CLASS(CDlgFinanceExRight)});
    EXPECT_EQ(CDlgFinanceExRight::lastMode, 1);
    ASSERT_NE(CDlgFinanceExRight::listed, nullptr);
    EXPECT_EQ(CDlgFinanceExRight::listed, view_->GetCurrentStockInfo());
}

// "大单" makes its dialog once and shows it each time; the Gann tool
// dialogs answer whether they ended with OK, and other codes open none.
TEST_F(PageViewTest, ToolDialogsOfOtherPartsAreMadeByClassNameOnce) {
    view_->SendMessage(WM_COMMAND, 28408, 0);
    view_->SendMessage(WM_COMMAND, 28408, 0);
    EXPECT_EQ(CDlgMassData::made, 1);
    std::vector<UINT> templates;
    plat::ModalHook::Scope answers([&templates](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::Dialog) return std::nullopt;
        templates.push_back(request.templateId);
        return request.templateId == 10144 ? IDOK : IDCANCEL;
    });
    GannSquareParams square;
    GannHexagonParams hexagon;
    EXPECT_EQ(view_->OpenGannDialog('p', &square), 1);
    EXPECT_EQ(view_->OpenGannDialog('q', &hexagon), 0);
    EXPECT_EQ(view_->OpenGannDialog('x', &square), 0);
    EXPECT_EQ(templates, (std::vector<UINT>{10144, 10146}));
}

// The pan message turns the chart's pan mode on, saying how to leave it,
// and Esc turns it off again silently; the region hears of both. A notice of the
// frame goes to the region of the view it names.
TEST_F(PageViewTest, ThePanMessageSwitchesThePanModeAndNoticesReachTheirRegion) {
    view_->OpenPage(Page(96, 0x1201, "000001"), TRUE, TRUE, 0, 0, FALSE);
    auto* region = dynamic_cast<TrendRegionStandIn*>(view_->GetCurrentRegion());
    ASSERT_NE(region, nullptr);
    std::vector<CString> told;
    hook_.emplace([&told](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        told.push_back(request.text);
        return IDOK;
    });
    view_->SendMessage(WM_USER + 101, 0x8000, 0);
    EXPECT_NE(region->GetStyle() & 0x8000, 0u);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], CString("将切换到K线平移状态。\n可用Esc键返回到非平移状态!"));
    // Esc leaves the pan mode, silently.
    view_->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_EQ(region->GetStyle() & 0x8000, 0u);
    EXPECT_EQ(told.size(), 1u);

    CViewCutPage::ViewNotice notice{13, view_, nullptr};
    view_->SendMessage(WM_USER + 101, 0x20000, reinterpret_cast<LPARAM>(&notice));
    const std::vector<std::pair<WPARAM, LPARAM>> expected{
        {static_cast<WPARAM>(-1), 5}, {static_cast<WPARAM>(-1), 6}, {0x20000, reinterpret_cast<LPARAM>(&notice)}};
    EXPECT_EQ(region->notices, expected);
}

// Esc puts away a picked line tool, then leaves the table grid's sort,
// before the page is left; a view hosted in a window of its own hands
// the key to that window.
TEST_F(PageViewTest, EscLeavesAPickedToolAndTheGridsSortBeforeThePage) {
    TestTable* table = HostTable();
    table->gridTakesEscape = TRUE;
    view_->SetCurrentTool(30082);
    EXPECT_EQ(view_->OnEscape(1), 1);
    EXPECT_EQ(view_->GetCurrentTool(), 0);
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "escape"), 0);
    EXPECT_EQ(view_->OnEscape(1), 1);
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "escape"), 1);
    table->gridTakesEscape = FALSE;
    EXPECT_EQ(view_->OnEscape(1), 0);

    CWnd* host = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE));
    CViewCutPage hosted;
    ASSERT_TRUE(hosted.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), host, 9));
    ClearLog();
    EXPECT_EQ(hosted.OnEscape(1), 1);
    ASSERT_EQ(Records(WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(Records(WM_KEYDOWN)[0].wParam, static_cast<WPARAM>(VK_ESCAPE));
}

// Ins is the page's own key: it goes to the frame as the self-select
// toggle, not to a linked view as a zoom key (which, without Ctrl, would
// leave it unused).
TEST_F(PageViewTest, InsertIsTakenAsTheSelfSelectToggle) {
    view_->OpenPage(Page(96, 0x1201, "000001"), TRUE, TRUE, 0, 0, FALSE);
    EXPECT_EQ(view_->OnViewKeyDown(VK_INSERT, 1, 0), 1);
}

// The zoom keys go to the linked view: numeric + and - (and the = and -
// keys as those) at once, Up and Down only with Ctrl held.
TEST_F(PageViewTest, ZoomKeysGoToTheLinkedView) {
    KeyedView linked;
    ASSERT_TRUE(linked.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), frame_, 9));
    view_->LinkView(&linked);
    struct Case {
        UINT key;
        bool ctrl;
        std::vector<UINT> sent;
    };
    const Case cases[] = {{VK_ADD, false, {VK_ADD}},        {VK_OEM_PLUS, false, {VK_ADD}},
                          {VK_OEM_MINUS, false, {VK_SUBTRACT}}, {VK_UP, false, {}},
                          {VK_DOWN, true, {VK_DOWN}}};
    for (const Case& c : cases) {
        linked.keys.clear();
        if (c.ctrl) backend_->KeyDown(VK_CONTROL);
        Pump();
        view_->SendMessage(WM_KEYDOWN, c.key, 1);
        if (c.ctrl) backend_->KeyUp(VK_CONTROL);
        Pump();
        EXPECT_EQ(linked.keys, c.sent) << c.key;
    }
    view_->LinkView(nullptr);
}

// A view linked to its frame that changes its stock by a key tells the
// frame, whose other views linked to it show that stock.
TEST_F(PageViewTest, AViewLinkedToItsFrameLeadsTheFramesOtherLinkedViews) {
    view_->OpenPage(Page(96, 0x1201, "000001"), TRUE, TRUE, 0, 0, FALSE);
    KeyedView follower;
    KeyedView unlinked;
    for (KeyedView* other : {&follower, &unlinked}) {
        ASSERT_TRUE(other->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), frame_, 9));
        frame_->AddPageView(other);
    }
    frame_->AddPageView(view_);
    follower.SetViewFlags(0x1000000, FALSE);
    view_->SetViewFlags(0x1000000, FALSE);
    view_->SendMessage(WM_KEYDOWN, VK_HOME, 1);
    ASSERT_EQ(follower.shown.size(), 1u);
    EXPECT_EQ(follower.shown[0]->code, shelltest::TickerCode(0x1201, "000001"));
    EXPECT_TRUE(unlinked.shown.empty());
}

// The trading library's window: a plain child of the host.
HWND MakeTradeWindow(HWND host, LONG_PTR) {
    return ::CreateWindowEx(0, "Static", "交易", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, host, HMENU(), HINSTANCE(),
                            nullptr);
}
const plat::LibraryRegistry::EntryRegistrar kTradeLibrary("kxjy.dll", "CreateJyWindow", &MakeTradeWindow);

TEST_F(PageViewTest, TheTradeCommandMakesTheTradingWindowInTheRightPaneThenHidesAndShowsIt) {
    auto* right = new RightPaneView;
    ASSERT_TRUE(right->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), frame_, 9));
    view_->LinkView(right);
    view_->SendMessage(WM_COMMAND, 30018, 0);
    CWnd* trade = right->GetWindow(GW_CHILD);
    ASSERT_NE(trade, nullptr);
    EXPECT_TRUE(trade->IsWindowVisible());
    view_->SendMessage(WM_COMMAND, 30018, 0);
    EXPECT_FALSE(trade->IsWindowVisible());
    view_->SendMessage(WM_COMMAND, 30018, 0);
    EXPECT_TRUE(trade->IsWindowVisible());
    EXPECT_EQ(trade->GetWindow(GW_HWNDNEXT), nullptr) << "one trading window";
    right->DestroyWindow();
}

// Message 1126 is the main region's to answer; without one it is -1.
TEST_F(PageViewTest, TheRegionMessageIsAnsweredByTheMainRegion) {
    EXPECT_EQ(view_->SendMessage(WM_USER + 102, 7, 9), -1);
    view_->OpenPage(Page(96, 0x1201, "000001"), TRUE, TRUE, 0, 0, FALSE);
    auto* region = dynamic_cast<TrendRegionStandIn*>(view_->GetCurrentRegion());
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(view_->SendMessage(WM_USER + 102, 7, 9), 0);
    EXPECT_EQ(region->notices, (std::vector<std::pair<WPARAM, LPARAM>>{{7, 9}}));
}

// A view with neither a chart nor a table of its own shows the table menu
// on a right release.
TEST_F(PageViewTest, AnEmptyViewShowsTheTableMenuOnARightClick) {
    view_->SetPageKind(viewkind::kTablePane);
    view_->CKxBaseView::GetPageInfo()->stockCode = FindStock("000001", 0x1201, kFindByCode, FALSE)->code;
    ASSERT_TRUE(view_->IsEmptyView());
    std::vector<std::string> titles;
    hook_.emplace([&titles](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::PopupMenu) return IDCANCEL;
        CMenu* menu = CMenu::FromHandle(request.menu);
        for (UINT i = 0; i < 4 && i < menu->GetMenuItemCount(); ++i) {
            CString text;
            menu->GetMenuString(i, text, MF_BYPOSITION);
            titles.push_back(text.str());
        }
        return 0;
    });
    view_->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(titles, (std::vector<std::string>{"返回\tEsc", "", "分时走势\tEnter", "技术分析\tF5"}));
}

// The right button on a chart in pan mode: a press the chart used, and a
// release while it pans by the left button, show the settings' pan
// cursor; a release that ends the right button's pan ends it. In context
// help the help cursor shows over any view, with a chart or without.
TEST_F(PageViewTest, TheRightButtonShowsThePanCursorOfAPanningChart) {
    const HCURSOR arrow = LoadCursor(HINSTANCE(), IDC_ARROW);
    const HCURSOR pan = GetPublicData()->GetCursor(CPublicData::kPanCursorSlot);
    ASSERT_NE(pan, HCURSOR());
    ASSERT_NE(pan, arrow);
    ::SetCursor(arrow);
    GetPublicData()->SetChartFlags(chartflag::kContextHelp, 0);
    view_->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(7, 7));
    EXPECT_EQ(::GetCursor(), LoadCursor(HINSTANCE(), IDC_HELP)) << "no chart";
    GetPublicData()->ClearChartFlags(chartflag::kContextHelp, 0);

    view_->OpenPage(Page(96, 0x1201, "000001"), TRUE, TRUE, 0, 0, FALSE);
    auto* region = dynamic_cast<TrendRegionStandIn*>(view_->GetCurrentRegion());
    ASSERT_NE(region, nullptr);
    region->AddStyle(CCutBase::kStylePan);
    for (const bool used : {false, true}) {
        ::SetCursor(arrow);
        region->usesRightPress = used;
        view_->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
        EXPECT_EQ(::GetCursor(), used ? pan : arrow) << used;
    }
    ::SetCursor(arrow);
    view_->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
    EXPECT_EQ(::GetCursor(), pan);
    EXPECT_NE(region->GetStyle() & CCutBase::kStylePan, 0u);
    ::SetCursor(arrow);
    region->AddStyle(CCutBase::kStylePanRight);
    view_->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
    EXPECT_EQ(region->GetStyle() & (CCutBase::kStylePan | CCutBase::kStylePanRight), 0u);
    EXPECT_EQ(::GetCursor(), arrow);
}

// A menu resource fills the bottom strip: its formula and group items by
// their 16-bit ids, a "^" in a text makes a menu item, empty texts and,
// without online stock pages, "网上F10" are left out.
TEST_F(PageViewTest, AMenuResourceFillsTheBottomStrip) {
    static const MENUTEMPLATEITEM kItems[] = {{MF_POPUP | MF_END, 0, "底部"},
                                              {MF_STRING, 65533, "MACD"},
                                              {MF_STRING, 65532, "常用组合"},
                                              {MF_STRING, 65531, "隐藏组合"},
                                              {MF_SEPARATOR, 0, ""},
                                              {MF_STRING, 28696, "网上F10"},
                                              {MF_STRING, 26007, "面板^"},
                                              {MF_STRING | MF_END, 40000, "报价"}};
    constexpr UINT kStripMenu = 61970;
    plat::MenuResources::RegisterMenu({kStripMenu, kItems, std::size(kItems)});
    EXPECT_EQ(view_->BottomTabs().FillFromMenu(61971), 0);
    ASSERT_EQ(view_->BottomTabs().FillFromMenu(kStripMenu), 1);
    CZelCoolTab* strip = view_->ShowBottomTabs(0x10);
    ASSERT_NE(strip, nullptr);
    using Item = std::tuple<std::string, int, DWORD, UINT_PTR>;
    std::vector<Item> items;
    for (int i = 0; i < strip->GetItemCount(); ++i) {
        const CoolTabItem* item = strip->GetItemRecord(i);
        items.emplace_back(item->text.GetString(), item->id, item->flags & 0xFFFF,
                           item->id == PageBottomTabs::kCommandTab ? reinterpret_cast<UINT_PTR>(item->data) : 0);
    }
    const std::vector<Item> expected{{"MACD", -3, 0x200B, 0},
                                     {"常用组合", -4, 0x200B, 0},
                                     {"隐藏组合", -5, 0x200B, 0},
                                     {"面板^", -2, 0x300B, 26007},
                                     {"报价", -2, 0x200B, 40000}};
    EXPECT_EQ(items, expected);
}

// A favourite combination chosen from the K-line menu reaches the chart
// through the page frame as its groups; 28857 and a number past the
// entries choose nothing.
TEST_F(PageViewTest, AFavouriteCombinationReachesTheChartAsItsGroups) {
    view_->OpenPage(Page(96, 0x1201, "000001"), TRUE, TRUE, 0, 0, FALSE);
    auto* region = dynamic_cast<TrendRegionStandIn*>(view_->GetCurrentRegion());
    ASSERT_NE(region, nullptr);
    frame_->SetFocusView(view_);
    WriteFavoriteEntry("缺省", "VOL;MACD");
    WriteFavoriteEntry("三指标", "MACD,KDJ,RSI;;VOL");
    for (const UINT id : {28857u, 28858u, 28859u, 28860u}) view_->SendMessage(WM_COMMAND, id, 0);
    EXPECT_EQ(region->groups, (std::vector<std::string>{"VOL;MACD;", "MACD,KDJ,RSI;VOL;"}));
    WriteFavoriteEntry("三指标", nullptr);
}

// The groups of a combination; an entry that is missing reads as -1, an
// empty one as no groups.
TEST_F(PageViewTest, AFavouriteEntryReadsAsItsGroupsEachWithItsFurtherFormulas) {
    struct Case {
        const char* value;
        int count;
        std::vector<FavoriteGroup> groups;
    };
    const Case cases[] = {
        {"MACD,KDJ,RSI;VOL", 2, {{"MACD", {"KDJ", "RSI"}}, {"VOL", {}}}},
        {";VOL;", 1, {{"VOL", {}}}},
        {"", 0, {}},
        {nullptr, -1, {}},
    };
    const plat::AppProfile* profile = GetApplicationProfile();
    ASSERT_NE(profile, nullptr);
    for (const Case& c : cases) {
        WriteFavoriteEntry("测试组合", c.value);
        std::vector<FavoriteGroup> groups;
        EXPECT_EQ(ReadFavoriteGroups("测试组合", groups), c.count) << (c.value ? c.value : "missing");
        EXPECT_EQ(groups, c.groups);
    }
}


// Written groups read back as they were; groups without a name and the
// separator after the last group are left out, and an empty name writes
// nothing.
TEST_F(PageViewTest, FavouriteGroupsAreWrittenAsTheyAreRead) {
    struct Case {
        std::vector<FavoriteGroup> groups;
        const char* value;
    };
    const Case cases[] = {
        {{{"MACD", {"KDJ", "RSI"}}, {"VOL", {}}}, "MACD,KDJ,RSI;VOL"},
        {{{"", {"KDJ"}}, {"VOL", {}}}, "VOL"},
        {{{"VOL", {}}, {"", {}}}, "VOL"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WriteFavoriteGroups("测试组合", c.groups), 1);
        EXPECT_EQ(ReadFavoriteEntry("测试组合"), c.value);
    }
    const std::vector<FavoriteGroup> groups{{"MACD", {"KDJ", "RSI"}}, {"VOL", {}}};
    WriteFavoriteGroups("测试组合", groups);
    std::vector<FavoriteGroup> read;
    EXPECT_EQ(ReadFavoriteGroups("测试组合", read), 2);
    EXPECT_EQ(read, groups);
    std::vector<CString> before;
    GetFavoriteEntryNames(before);
    EXPECT_EQ(WriteFavoriteGroups("", groups), 0);
    std::vector<CString> after;
    GetFavoriteEntryNames(after);
    EXPECT_EQ(after, before);
    WriteFavoriteEntry("测试组合", nullptr);
}

// The names go into a list box after what it holds, and replace a combo
// box's items, which stay when there are no names.
TEST_F(PageViewTest, FavouriteNamesFillListAndComboBoxes) {
    const HWND window = MakeTopLevel();
    CListBox list;
    CComboBox combo;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), CWnd::FromHandle(window), 1));
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 100, 100, 200),
                             CWnd::FromHandle(window), 2));
    auto rows = [](CWnd& box, bool isList) {
        std::vector<std::string> texts;
        const int count = isList ? static_cast<CListBox&>(box).GetCount() : static_cast<CComboBox&>(box).GetCount();
        for (int i = 0; i < count; ++i) {
            CString text;
            if (isList) {
                static_cast<CListBox&>(box).GetText(i, text);
            } else {
                static_cast<CComboBox&>(box).GetLBText(i, text);
            }
            texts.push_back(text.str());
        }
        return texts;
    };
    std::vector<CString> names;
    GetFavoriteEntryNames(names);
    for (const CString& name : names) WriteFavoriteEntry(name, nullptr);
    combo.AddString("旧");
    FillFavoriteCombo(&combo);
    EXPECT_EQ(rows(combo, false), std::vector<std::string>{"旧"}) << "no names";
    WriteFavoriteEntry("甲", "VOL");
    WriteFavoriteEntry("乙", "MACD");
    list.AddString("前");
    FillFavoriteEntries(&list);
    FillFavoriteCombo(&combo);
    EXPECT_EQ(rows(list, true), (std::vector<std::string>{"前", "甲", "乙"}));
    EXPECT_EQ(rows(combo, false), (std::vector<std::string>{"甲", "乙"}));
}


// Each page kind builds its page-kind menu; kinds without one build none.
TEST_F(PageViewTest, EachPageKindBuildsItsPageKindMenu) {
    struct Case {
        int kind;
        UINT firstItem;
    };
    for (const Case& c : {Case{viewkind::kTablePane, 30013}, Case{viewkind::kRankingTable, 30013},
                          Case{viewkind::kTrend, 30012}, Case{viewkind::kStockKLine, 30013},
                          Case{viewkind::kIndexKLine, 30013}, Case{viewkind::kIndexTrend, 28465},
                          Case{viewkind::kMainIndexTrend, 28465}, Case{viewkind::kStarField, 0},
                          Case{viewkind::kNone, 0}}) {
        view_->SetPageKind(c.kind);
        CMenu menu;
        std::vector<std::unique_ptr<CMenu>> subMenus;
        const BOOL built = view_->BuildPageKindMenu(menu, &subMenus);
        EXPECT_EQ(built != FALSE, c.firstItem != 0) << c.kind;
        if (built) {
            EXPECT_EQ(menu.GetSubMenu(0)->GetMenuItemID(0), c.firstItem) << c.kind;
        }
    }
}

// The pages of its kind a page without a chart offers: those its frame's
// rules enable, for its stock (a table page: no tick chart), made afresh
// each time. An index page lists the index pages whose standard index the
// market has.
TEST_F(PageViewTest, AChartlessPageListsThePagesOfItsKind) {
    shelltest::AddTickerMarket(0x1100, 1000, {{0x1100, "1A0001", "上证指数", 0}});
    view_->SetPageKind(viewkind::kTablePane);
    view_->CKxBaseView::GetPageInfo()->stockCode = FindStock("000001", 0x1201, kFindByCode, FALSE)->code;
    int count = 0;
    for (int round = 0; round < 2; ++round) {
        const PageMenuEntry* pages = view_->GetPageMenuItems(CPoint(5, 5), &count);
        ASSERT_EQ(count, 2);
        EXPECT_EQ(pages[0].command, 30013);
        EXPECT_EQ(pages[0].record.pageWord, 96u);
        EXPECT_EQ(pages[0].record.secondWord, 48u);
        EXPECT_EQ(pages[0].record.CodeText(), CString("000001"));
        EXPECT_EQ(pages[1].command, 30012);
        EXPECT_EQ(pages[1].record.pageWord, 105u);
        EXPECT_EQ(pages[1].record.stockCode.marketType, 0x1201);
    }

    view_->SetPageKind(viewkind::kIndexTrend);
    const PageMenuEntry* indexes = view_->GetPageMenuItems(CPoint(5, 5), &count);
    std::vector<UINT> commands;
    for (int i = 0; i < count; ++i) {
        commands.push_back(indexes[i].command);
        EXPECT_EQ(indexes[i].record.CodeText(), CString("1A0001")) << indexes[i].command;
        EXPECT_EQ(indexes[i].record.pageWord, indexes[i].command - 28449u);
    }
    EXPECT_EQ(commands, (std::vector<UINT>{28466, 28467, 28470, 28471, 28472, 28483}));
}

}  // namespace
}  // namespace pageviewtest
