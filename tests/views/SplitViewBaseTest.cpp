/*
 * Exercises the units of a split analysis page: their numbering, captions, locks, content, menus
 * and answers. The fixture puts two units side by side in a splitter under a page frame and lists
 * them with that frame. Tests then drive a unit directly, by window message, or by a command sent
 * to the frame, which passes it to the active unit. Popup menus are answered by a hook and drawing
 * goes to recorded contexts, so no user or screen takes part. Market tables, service hooks, the
 * content menu and the key state are shared by the whole program, so tests set them up first and
 * the fixture or the test puts them back.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/core/PageInfo.h"
#include "chart/trend/CCutStockTrend.h"
#include "comm/CStockInfo.h"
#include "comm/CommServices.h"
#include "comm/MarketTables.h"
#include "comm/StockLookup.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "foundation/ViewFlagBits.h"
#include "messages/RegisteredMessages.h"
#include "frame/CChildFrame.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CCreateContext.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/net/CommEvent.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "shell/COrielDoc.h"
#include "shell/PageFrameApi.h"
#include "shell/ST_SplitterWnd.h"
#include "tests/shell/TickerFixture.h"
#include "tests/support/TestWiring.h"
#include "tests/views/AnalysisPageFixture.h"
#include "frame/FrameServices.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "views/CKxSplitViewBase.h"
#include "views/CZelCoolTab.h"
#include "views/CoolTabItem.h"
#include "views/ContentMenuApi.h"
#include "views/CoolTabNotify.h"
#include "views/CViewCutPage.h"

namespace splitviewtest {

// A page view of a unit's tab that keeps the records it opened.
class CContentView : public CViewCutPage {
    DECLARE_DYNCREATE(CContentView)
public:
    std::vector<PageInfo> opened;
    int OpenPage(const PageInfo& record, BOOL, BOOL, int, int, BOOL) override {
        // The record is copied, so a test can later see which stock the unit really asked for,
        // which may differ from the one in the inserted item.
        opened.push_back(record);
        return 0;
    }
    CString GetTitleText() override { return "内容"; }
    // The result depends on the code, so a reply can be traced to this tab: code 4 sent to the
    // unit comes back as 5, while a unit without a tab gives -1.
    int OnCompileUpdate(WPARAM code, LPARAM) override { return static_cast<int>(code) + 1; }
    // Holds the addresses of the events in order of arrival. They are only compared, and point to
    // a valid event just as long as the test keeps it alive.
    std::vector<const CommEvent*> answers;
    LRESULT DeliverAnswer(WPARAM, const CommEvent* event) override {
        answers.push_back(event);
        // A value unlike the -1 of a unit without a tab, so the caller can tell that the tab's own
        // result was handed back.
        return 7;
    }
};
IMPLEMENT_DYNCREATE(CContentView, CViewCutPage)

// A unit whose view object is linked to another view: no longer a pure
// container.
class CLinkedUnit : public CKxSplitViewBase {
    DECLARE_DYNCREATE(CLinkedUnit)
public:
    BOOL HasLinkedView() override { return TRUE; }
};
IMPLEMENT_DYNCREATE(CLinkedUnit, CKxSplitViewBase)

// The page frame; counts the split page's zoom command, which it keeps
// enabled whatever page kind its page view shows.
class CZoomFrame : public CChildFrame {
    DECLARE_DYNCREATE(CZoomFrame)
public:
    int zooms = 0;
    // Starts as TRUE, so a check for FALSE passes only if the handler ran and found the page busy.
    BOOL idleWhileZooming = TRUE;

protected:
    void OnZoomUnit() {
        ++zooms;
        // Has to be read inside the handler: the page is idle again once ZoomUnit has returned, so
        // a later look would miss the busy state.
        idleWhileZooming = IsPageIdle();
    }
    void OnUpdateZoomUnit(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CZoomFrame, CChildFrame)
BEGIN_MESSAGE_MAP(CZoomFrame, CChildFrame)
    ON_COMMAND(CKxSplitViewBase::kZoomUnitCommand, &CZoomFrame::OnZoomUnit)
    ON_UPDATE_COMMAND_UI(CKxSplitViewBase::kZoomUnitCommand, &CZoomFrame::OnUpdateZoomUnit)
END_MESSAGE_MAP()

namespace {

constexpr UINT kSplitterId = 0xE900 + 40;
constexpr UINT kVolumeRatioCommand = 28404;
constexpr UINT kIntradayContent = 40533;

// A split analysis page whose splitter holds two units side by side.
class SplitViewBaseTest : public viewstest::AnalysisPageTest {
protected:
    void SetUp() override {
        AnalysisPageTest::SetUp();
        // Two stocks, so that a test can tell an item's own stock, usually 000001, from the
        // current one, usually 000002.
        shelltest::AddTickerMarket(0x1200, 1000, {{0x1201, "000001", "甲", 0}, {0x1201, "000002", "乙", 0}});
        frame_ = static_cast<CZoomFrame*>(OpenAnalysisPage(RUNTIME_CLASS(CZoomFrame), RUNTIME_CLASS(CViewCutPage)));
        ASSERT_NE(frame_, nullptr);
        ASSERT_TRUE(splitter_.CreateStatic(frame_, 1, 2, WS_CHILD | WS_VISIBLE, kSplitterId));
        for (int col = 0; col < 2; ++col) {
            CCreateContext context;
            ASSERT_TRUE(splitter_.CreateView(0, col, RUNTIME_CLASS(CKxSplitViewBase), CSize(240, 300), &context));
            // The units are made straight in the splitter and not by opening a page, so the
            // fixture itself sends the initial update and lists each unit with the frame. An
            // answer sent to one tab reaches the other unit through that listing.
            Unit(col)->SendMessage(WM_INITIALUPDATE);
            frame_->AddPageView(Unit(col));
        }
        splitter_.MoveWindow(0, 0, 480, 300);
        Pump();
    }
    void TearDown() override {
        // The table of hooks outlives the test, so the builders some tests install are replaced by
        // those of a default FrameServices. Otherwise the next test would start with them. The
        // content menu is shared in the same way and is freed last, after the base fixture has
        // finished.
        GetFrameServices().buildContentMenu = FrameServices().buildContentMenu;
        GetFrameServices().buildSplitMenu = FrameServices().buildSplitMenu;
        AnalysisPageTest::TearDown();
        FreeContentMenu();
    }

    CKxSplitViewBase* Unit(int col) { return dynamic_cast<CKxSplitViewBase*>(splitter_.GetPane(0, col)); }
    // Skips the frame and hands the command to the unit itself. The result is 1 for a command the
    // unit carried out and 0 for one it does not know.
    int Command(CKxSplitViewBase* unit, UINT id) { return unit->OnUnitCommand({id, 0, 0}); }
    // The page's command as the frame gets it, for the unit made active.
    void FrameCommand(CKxSplitViewBase* unit, UINT id) {
        frame_->SetActiveView(unit, FALSE);
        frame_->SendMessage(WM_COMMAND, id, 0);
        Pump();
    }
    // Where the shown tab lies in its unit, and the unit's content area.
    static CRect TabRect(CKxSplitViewBase* unit) {
        CRect shown;
        // GetWindowRect gives screen coordinates. Converting them to the unit's client area makes
        // the result comparable with ContentRect.
        unit->GetActiveTabView()->GetWindowRect(&shown);
        unit->ScreenToClient(&shown);
        return shown;
    }
    static CRect ContentRect(CKxSplitViewBase* unit) {
        CRect area;
        unit->GetContentRect(&area);
        return area;
    }
    static CString TabText(CKxSplitViewBase* unit, int index) {
        const CoolTabItem* tab = unit->GetTabStripWnd()->GetItemRecord(index);
        // The dash stands for a missing tab, so a comparison with an expected title fails cleanly
        // where a null record would crash.
        return tab ? tab->text : CString("-");
    }
    // A popup menu tracked: its handle and its items' texts.
    struct TrackedMenu {
        HMENU handle;
        std::vector<std::string> texts;
    };
    // The popup menus tracked meanwhile, each answered with the command.
    std::vector<TrackedMenu> TrackMenus(UINT command, const std::function<void()>& action) {
        std::vector<TrackedMenu> menus;
        plat::ModalHook::Scope answers([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            // Other modal requests are cancelled and left out of the list, so a message box cannot
            // hold up the test or count as a menu.
            if (request.kind != plat::ModalKind::PopupMenu) return IDCANCEL;
            TrackedMenu tracked{request.menu, {}};
            CMenu* menu = CMenu::FromHandle(request.menu);
            // The texts are copied while the menu is being tracked. Afterwards the tests use the
            // handle only to compare it with another.
            for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
                CString text;
                menu->GetMenuString(i, text, MF_BYPOSITION);
                tracked.texts.emplace_back(text.GetString());
            }
            menus.push_back(tracked);
            return command;
        });
        action();
        // The hook is still in scope here, so a menu opened by a posted message is caught too, and
        // posted work that follows the chosen command is done before the caller checks its effect.
        Pump();
        return menus;
    }
    // A width lock shows in the splitter as a column minimum above 0, and a column that is free
    // again has 0.
    int ColumnMinimum(int col) {
        int cur = 0;
        int min = 0;
        splitter_.GetColumnInfo(col, cur, min);
        return min;
    }
    CContentView* Insert(CKxSplitViewBase* unit, int pageType, const char* code) {
        // The record lives only for this call, and the content holds just a pointer to it. An
        // empty code makes an item without a stock of its own. The result is null if the unit took
        // nothing or its view is of another class.
        PageInfo page;
        page.pageWord = static_cast<std::uint32_t>(pageType);
        page.stockCode = shelltest::TickerCode(0x1201, code);
        CKxSplitViewBase::UnitContent content{RUNTIME_CLASS(CContentView), "内容", 40531, &page};
        return dynamic_cast<CContentView*>(unit->InsertContent(content));
    }
    // Content put in while Ctrl is held.
    void InsertWithCtrl(CKxSplitViewBase* unit) {
        // The key is set in the headless backend and messages are pumped after each change. It
        // must be released again, since a key left down would make later insertions add tabs where
        // they should replace one.
        backend_->KeyDown(VK_CONTROL);
        Pump();
        Insert(unit, 3, "000001");
        backend_->KeyUp(VK_CONTROL);
        Pump();
    }
    static std::vector<plat::DrawRecord> Texts(const std::function<void(CDC*)>& draw) {
        plat::RecordingDC dc(480, 300);
        draw(&dc);
        return dc.RecordsOf(plat::DrawOp::Text);
    }

    // The tests stand in for the current stock; the program's comes back after.
    testsupport::KeptTables<CommServices> keptComm_{GetCommServices()};
    CZoomFrame* frame_ = nullptr;
    ST_SplitterWnd splitter_;
};

TEST_F(SplitViewBaseTest, UnitsAreNumberedAboveEveryLiveUnitOfThePage) {
    CKxSplitViewBase* first = Unit(0);
    CKxSplitViewBase* second = Unit(1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->GetUnitId(), first->GetUnitId() + 1);
    // The extra bit 16 does not spoil the match: a unit numbered 3 would also answer to 0x10003.
    EXPECT_TRUE(first->IsUnitId(0x10000 | first->GetUnitId()));
    EXPECT_FALSE(first->IsUnitId(second->GetUnitId()));

    // A later unit counts past a live unit numbered higher than the
    // counter.
    first->SetUnitId(7000);
    auto* third = new CKxSplitViewBase;
    // This unit is a child of the frame and lies outside the splitter, yet it is still numbered
    // above the page's units. With 7000 in use, 7001 is the lowest number it may get.
    ASSERT_TRUE(third->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 100, 100), frame_, 0, nullptr));
    EXPECT_GE(third->GetUnitId(), 7001);
    third->DestroyWindow();
}

TEST_F(SplitViewBaseTest, AnEmptyUnitPromptsAndAFilledOneCaptionsItsNumberOrItsTab) {
    CKxSplitViewBase* unit = Unit(0);
    // The unit has no tab yet. Its background then carries the prompt, while its title stays
    // empty, even with the title line switched on.
    auto prompt = Texts([&](CDC* dc) { unit->DrawBackground(dc); });
    ASSERT_EQ(prompt.size(), 1u);
    EXPECT_EQ(prompt[0].text, "请用鼠标右键选择分析单元！");
    EXPECT_EQ(unit->GetTitleText(), "");
    unit->SetViewFlags(viewflag::kTitleLine, FALSE);
    EXPECT_EQ(unit->GetTitleText(), "");

    Insert(unit, 3, "000001");
    CString number;
    number.Format("分析单元：%i", static_cast<int>(unit->GetUnitId()));
    EXPECT_EQ(unit->GetTitleText(), number);
    // The title line flag alone already turned the title into the unit's number. The tip caption
    // flag is set as well before the drawing is checked, and the same number must then be the only
    // text painted, in the system's tooltip text colour.
    unit->SetViewFlags(viewflag::kTipCaption, FALSE);
    auto caption = Texts([&](CDC* dc) { unit->OnDraw(dc); });
    ASSERT_EQ(caption.size(), 1u);
    EXPECT_EQ(caption[0].text, std::string(number));
    EXPECT_EQ(caption[0].color, static_cast<COLORREF>(GetSysColor(COLOR_INFOTEXT)));

    // Without the caption line the unit shows its tab's title and draws no
    // caption.
    unit->ClearViewFlags(viewflag::kTitleLine, FALSE);
    EXPECT_EQ(unit->GetTitleText(), "内容");
    EXPECT_TRUE(Texts([&](CDC* dc) { unit->OnDraw(dc); }).empty());
}

TEST_F(SplitViewBaseTest, LockCommandsToggleTheirFlagsAndTheSplitterLocks) {
    CKxSplitViewBase* unit = Unit(0);
    struct Toggle {
        UINT command;
        DWORD flag;
    };
    for (const Toggle& toggle : {Toggle{CKxSplitViewBase::kLockUnitCommand, viewflag::kLocked},
                                 Toggle{CKxSplitViewBase::kCodeLinkCommand, CKxTabManagerView::kViewFlagCodeLink},
                                 Toggle{CKxSplitViewBase::kLockHeightCommand, viewflag::kHeightLocked},
                                 Toggle{CKxSplitViewBase::kLockWidthCommand, viewflag::kWidthLocked}}) {
        SCOPED_TRACE(toggle.command);
        // Each command is sent twice: the first sets the flag and the second clears it. The loop
        // therefore leaves the unit unlocked, which the width check after it relies on, as its
        // first command has to lock.
        EXPECT_EQ(Command(unit, toggle.command), 1);
        EXPECT_TRUE(unit->TestViewFlags(toggle.flag));
        EXPECT_EQ(Command(unit, toggle.command), 1);
        EXPECT_FALSE(unit->TestViewFlags(toggle.flag));
    }

    // A width lock holds the unit's column at its width until released.
    Command(unit, CKxSplitViewBase::kLockWidthCommand);
    EXPECT_GT(ColumnMinimum(0), 0);
    EXPECT_TRUE(unit->IsWidthLocked());
    EXPECT_FALSE(unit->IsHeightLocked());
    // Either direction counts as a size lock. Here only the width is held.
    EXPECT_TRUE(unit->IsSizeLocked());
    Command(unit, CKxSplitViewBase::kLockWidthCommand);
    EXPECT_EQ(ColumnMinimum(0), 0);
    EXPECT_FALSE(unit->IsSizeLocked());

    EXPECT_EQ(Command(unit, 12345), 0);
}

TEST_F(SplitViewBaseTest, ClosingTheUnitReleasesItsLocksAndClosesTheCurrentTab) {
    CKxSplitViewBase* unit = Unit(0);
    Insert(unit, 3, "000001");
    // Ctrl is needed to get a second tab, because a plain insertion would replace the first. With
    // two tabs the test can show that closing takes away just one, 2 becoming 1, while the column
    // minimum falls back to 0.
    InsertWithCtrl(unit);
    ASSERT_EQ(unit->GetTabWindows().size(), 2u);
    Command(unit, CKxSplitViewBase::kLockWidthCommand);
    ASSERT_GT(ColumnMinimum(0), 0);

    EXPECT_EQ(Command(unit, CKxSplitViewBase::kCloseUnitCommand), 1);
    EXPECT_EQ(unit->GetTabWindows().size(), 1u);
    EXPECT_EQ(ColumnMinimum(0), 0);
}

TEST_F(SplitViewBaseTest, ContentReplacesTheTabUnlessCtrlIsHeldAndOpensForTheCurrentStock) {
    // Static, so the hook lambdas below can read it without capturing anything.
    static const CStockInfo* current = nullptr;
    const StockCode named = shelltest::TickerCode(0x1201, "000002");
    current = FindStockByCode(&named, FALSE);
    ASSERT_NE(current, nullptr);
    GetCommServices().fillCurrentStock = [](CStockInfo* record, int) { record->Copy(current); };
    CKxSplitViewBase* unit = Unit(1);
    CContentView* first = Insert(unit, 3, "000001");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->opened.size(), 1u);
    // Page type 3 follows the current stock, so the item's 000001 gives way to 000002.
    EXPECT_EQ(first->opened[0].CodeText(), "000002");
    EXPECT_EQ(first->GetContentId(), 40531);
    EXPECT_EQ(first->GetRightPanelFlag(), 0);
    EXPECT_TRUE(first->TestViewFlags(viewflag::kNested));

    // Page types that name their own stock keep it; without Ctrl the new
    // content takes the current tab's place.
    for (int type : CKxSplitViewBase::kOwnStockPageTypes) {
        SCOPED_TRACE(type);
        CContentView* own = Insert(unit, type, "000001");
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->opened[0].CodeText(), "000001");
        EXPECT_EQ(unit->GetTabWindows().size(), 1u);
        EXPECT_EQ(unit->GetActiveTabView(), own);
    }
    InsertWithCtrl(unit);
    EXPECT_EQ(unit->GetTabWindows().size(), 2u);

    // Without a current stock, or with one no market knows, the item's own
    // stock is opened.
    for (const char* code : {"", "999998"}) {
        // The first round gives an empty code, the second one that is not in the fixture's table,
        // which holds just 000001 and 000002.
        SCOPED_TRACE(code);
        static StockCode unknown;
        unknown = shelltest::TickerCode(0x1201, code);
        GetCommServices().fillCurrentStock = [](CStockInfo* record, int) { record->code = unknown; };
        CContentView* none = Insert(unit, 3, "000001");
        // The known stock is put back before the checks, so a failed assertion does not leave the
        // unknown one in the hook.
        GetCommServices().fillCurrentStock = [](CStockInfo* record, int) { record->Copy(current); };
        GetCurrentStock();
        ASSERT_NE(none, nullptr);
        EXPECT_EQ(none->opened[0].CodeText(), "000001");
    }
    // An item without a stock of its own opens a stock all the same.
    GetCommServices().fillCurrentStock = [](CStockInfo* record, int) { record->code = StockCode(); };
    CContentView* fallback = Insert(unit, 3, "");
    GetCommServices().fillCurrentStock = [](CStockInfo* record, int) { record->Copy(current); };
    GetCurrentStock();
    ASSERT_NE(fallback, nullptr);
    // Which stock is chosen is left open. Only an empty code would be wrong.
    EXPECT_FALSE(fallback->opened[0].CodeText().IsEmpty());
}

TEST_F(SplitViewBaseTest, ZoomAsksThePageFrameOnlyForASplitterPane) {
    // The count is read straight after the call without pumping, so the frame must have handled
    // the command before ZoomUnit returned.
    EXPECT_EQ(Unit(0)->ZoomUnit(), 1);
    EXPECT_EQ(frame_->zooms, 1);
    EXPECT_FALSE(frame_->idleWhileZooming);
    EXPECT_TRUE(IsPageIdle());

    // A direct child of the frame with no splitter around it has nothing to zoom, so the call
    // gives 0 and the frame's count stays at 1.
    auto* loose = new CKxSplitViewBase;
    ASSERT_TRUE(loose->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 100, 100), frame_, 0, nullptr));
    EXPECT_EQ(loose->ZoomUnit(), 0);
    EXPECT_EQ(frame_->zooms, 1);
    loose->DestroyWindow();
}

TEST_F(SplitViewBaseTest, AUnitLinkedToAnotherViewIgnoresTheUnitCommands) {
    // The object has no window, as the command must be turned down before one would be needed. The
    // same command on an ordinary unit gives 1 and sets the flag.
    CLinkedUnit linked;
    EXPECT_EQ(linked.OnUnitCommand({CKxSplitViewBase::kLockUnitCommand, 0, 0}), 0);
    EXPECT_FALSE(linked.TestViewFlags(viewflag::kLocked));
}

TEST_F(SplitViewBaseTest, PageViewOperationsGoToTheActiveTab) {
    CKxSplitViewBase* unit = Unit(0);
    std::vector<const CStockInfo*> stocks;
    // Without a tab there is nothing to pass the calls to, so the unit answers for itself, with an
    // empty request and -1.
    EXPECT_EQ(unit->BuildRegionRequests(0, &stocks), "");
    EXPECT_EQ(unit->SendMessage(g_msgCompileUpdateData, 4, 0), -1);
    CContentView* content = Insert(unit, 3, "000001");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(unit->GetActivePageView(), content);
    EXPECT_EQ(unit->SendMessage(g_msgCompileUpdateData, 4, 0), 5);

    // An answer reaching a tab reaches every listed unit's tab once.
    const CommEvent event{};
    EXPECT_EQ(Unit(1)->DeliverAnswer(0, &event), -1) << "a unit without a tab";
    CContentView* other = Insert(Unit(1), 3, "000002");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Unit(1)->DeliverAnswer(0, &event), 7);
    // The direct delivery above already left one event here. Without clearing, the list would hold
    // two and the comparison below would fail.
    other->answers.clear();
    // The message goes to one tab only, yet both lists must hold the event exactly once. The tab
    // that took the message must therefore not get it again when the answer is passed on to the
    // units.
    content->SendMessage(g_msgCommData, 0, reinterpret_cast<LPARAM>(&event));
    EXPECT_EQ(content->answers, std::vector<const CommEvent*>{&event});
    EXPECT_EQ(other->answers, std::vector<const CommEvent*>{&event});

    // The shown tab fills the unit's content rectangle.
    content->MoveWindow(0, 0, 10, 10);
    unit->LayoutRegions(CRect(), -1);
    EXPECT_EQ(TabRect(unit), ContentRect(unit));
}

TEST_F(SplitViewBaseTest, TheUnitMenuOffersTheContentAndItsChoiceBecomesTheUnitsTab) {
    CKxSplitViewBase* unit = Unit(0);
    // Without the content menu a right click shows nothing.
    EXPECT_TRUE(TrackMenus(40536, [&] { unit->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 20)); }).empty());

    BuildContentMenu();
    // Content commands go to the active unit, so this one is made active before its menu is
    // opened.
    frame_->SetActiveView(unit, FALSE);
    const auto menus = TrackMenus(40536, [&] { unit->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 20)); });
    ASSERT_EQ(menus.size(), 1u);
    // The handle shows that the shared unit menu's first submenu itself was tracked and not a
    // copy. The content entry must be its last item.
    EXPECT_EQ(menus[0].handle, GetUnitMenu()->GetSubMenu(0)->GetSafeHmenu());
    EXPECT_EQ(menus[0].texts.back(), "插入内容");
    ASSERT_EQ(unit->GetTabWindows().size(), 1u);
    auto* view = ViewOfPage(PageOfWindow(unit->GetActiveTabView()));
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->GetRuntimeClass()->m_lpszClassName, "CViewQuote");
    EXPECT_EQ(view->GetContentId(), 40536);
    EXPECT_EQ(TabText(unit, 0), "日线图");
}

// The chart items carry the menu's "000001" on a market this page's
// markets lack; with no known current stock either, the chart still opens
// on a stock a market knows, fills the unit and paints more than its
// background.
TEST_F(SplitViewBaseTest, AChartPutIntoAUnitOpensOnAKnownStockAndPaints) {
    // The fixture's table knows 000001, so the item's own stock would be found and the fallback
    // never reached. The table put in its place holds 000002 alone.
    RemoveMarketTable(0x1200);
    shelltest::AddTickerMarket(0x1200, 1000, {{0x1201, "000002", "乙", 0}});
    shelltest::AddTickerMarket(0x1100, 1000, {{0x1100, "1A0001", "指数", 0}});
    static StockCode unknown;
    unknown = shelltest::TickerCode(0x1201, "999998");
    GetCommServices().fillCurrentStock = [](CStockInfo* record, int) { record->code = unknown; };
    BuildContentMenu();
    for (const UINT id : {40533u, 40536u}) {
        SCOPED_TRACE(id);
        // Each chart gets a unit of its own, so the second does not replace the first, and the day
        // chart can be picked up from unit 1 afterwards.
        CKxSplitViewBase* unit = Unit(id == 40533 ? 0 : 1);
        FrameCommand(unit, id);
        auto* view = ViewOfPage(PageOfWindow(unit->GetActiveTabView()));
        ASSERT_NE(view, nullptr);
        EXPECT_NE(FindStockByCode(&view->GetPageInfo()->stockCode, FALSE), nullptr);
        EXPECT_NE(view->GetCurrentRegion(), nullptr);
        EXPECT_EQ(TabRect(unit), ContentRect(unit));
    }
    // The day chart draws its axes before any bar came.
    auto* chart = ViewOfPage(PageOfWindow(Unit(1)->GetActiveTabView()));
    ASSERT_NE(chart, nullptr);
    CRect client;
    chart->GetClientRect(&client);
    auto dc = PaintRecorded(chart->m_hWnd);
    // The bottom right pixel serves as the background colour. Every second pixel in both
    // directions is compared with it, so a client area of 200 by 100 gives 100 times 50, or 5000
    // samples, of which more than 50 must differ.
    const COLORREF background = dc->GetPixel(client.right - 1, client.bottom - 1);
    int drawn = 0;
    for (int y = 0; y < client.bottom; y += 2) {
        for (int x = 0; x < client.right; x += 2) drawn += dc->GetPixel(x, y) != background;
    }
    EXPECT_GT(drawn, 50) << "only the background painted";

    // Its menu offers the window operations and the content, whose choice
    // takes the chart's place in the unit.
    IniWriteString("拆分许可", "不许可", "0", GetAppPath(kPathSetting) + "JolenStar.ini");
    GetFrameServices().buildSplitMenu = &BuildSplitMenu;
    frame_->SetActiveView(chart, FALSE);
    // The chart itself is the active view here and takes the click. The menu is answered with
    // 40584, whose content must then be the first tab of unit 1.
    const auto menus = TrackMenus(40584, [&] { chart->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(100, 100)); });
    ASSERT_EQ(menus.size(), 1u);
    for (const char* text : {"窗口操作", "插入内容"}) {
        EXPECT_NE(std::find(menus[0].texts.begin(), menus[0].texts.end(), text), menus[0].texts.end()) << text;
    }
    EXPECT_EQ(TabText(Unit(1), 0), "成交明细表");
}

// An intraday chart in a unit has its own menu: its figures and the same
// window operations as the other units; a share's has no open interest.
TEST_F(SplitViewBaseTest, AnIntradayUnitsMenuOffersItsFiguresAndTheWindowOperations) {
    RemoveMarketTable(0x1200);
    shelltest::AddTickerMarket(0x1200, 1000, {{0x1201, "000002", "乙", 0}});
    // The current stock is a share the only ticker table here knows, so the chart opens on it and
    // its menu must leave out the open interest entry checked below.
    GetCommServices().fillCurrentStock = [](CStockInfo* record, int) { record->code = shelltest::TickerCode(0x1201, "000002"); };
    BuildContentMenu();
    IniWriteString("拆分许可", "不许可", "0", GetAppPath(kPathSetting) + "JolenStar.ini");
    GetFrameServices().buildSplitMenu = &BuildSplitMenu;
    FrameCommand(Unit(0), kIntradayContent);
    auto* view = ViewOfPage(PageOfWindow(Unit(0)->GetActiveTabView()));
    ASSERT_NE(view, nullptr);
    frame_->SetActiveView(view, FALSE);
    // One click tests two things: the hook records what the menu offers, and its answer, the
    // volume ratio command, must switch the chart's mode, which is read at the end.
    const auto menus = TrackMenus(kVolumeRatioCommand, [&] { view->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(100, 100)); });
    ASSERT_EQ(menus.size(), 1u);
    const std::vector<std::string>& texts = menus[0].texts;
    for (const char* text : {"分时走势", "量比指标", "窗口操作", "插入内容"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    }
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "总持指标"), texts.end());
    const auto* trend = dynamic_cast<const CCutStockTrend*>(view->GetCurrentRegion());
    ASSERT_NE(trend, nullptr);
    EXPECT_EQ(trend->GetMode(), CCutStockTrend::kModeVolumeRatio);
}

TEST_F(SplitViewBaseTest, ContentIdsFromTheFrameReachTheActiveUnit) {
    CKxSplitViewBase* unit = Unit(1);
    // Ids are resolved through the content menu, so the same command does nothing before that menu
    // is built and adds a tab after it.
    FrameCommand(unit, 40584);
    EXPECT_TRUE(unit->GetTabWindows().empty()) << "no content menu yet";

    BuildContentMenu();
    FrameCommand(unit, 40584);
    ASSERT_EQ(unit->GetTabWindows().size(), 1u);
    EXPECT_EQ(TabText(unit, 0), "成交明细表");
    // Ctrl adds a tab beside the current one; an id that names no item
    // changes nothing.
    backend_->KeyDown(VK_CONTROL);
    Pump();
    FrameCommand(unit, 40584);
    backend_->KeyUp(VK_CONTROL);
    EXPECT_EQ(unit->GetTabWindows().size(), 2u);
    // Two tabs with the same title are told apart by a number: the first, which had none while
    // alone, becomes 1 and the new one 2.
    EXPECT_EQ(TabText(unit, 0), "成交明细表:1");
    EXPECT_EQ(TabText(unit, 1), "成交明细表:2");
    FrameCommand(unit, 40535);
    EXPECT_EQ(unit->GetTabWindows().size(), 2u);
    // A panel takes the current tab's place, titled by its letter.
    FrameCommand(unit, 40541);
    EXPECT_EQ(unit->GetTabWindows().size(), 2u);
    // The tab added last was the current one, so the panel lands at index 1 and the tab at index 0
    // stays.
    EXPECT_EQ(TabText(unit, 1), "报");
}

TEST_F(SplitViewBaseTest, TheStripMenuOfASplitPageCarriesTheContentMenu) {
    BuildContentMenu();
    CKxSplitViewBase* unit = Unit(0);
    Insert(unit, 3, "000001");
    InsertWithCtrl(unit);
    // The click names no tab, as when it falls on the strip beside them. The menu is answered with
    // 0, so nothing is chosen and only its entries are checked.
    CoolTabNotify notify{CoolTabNotify::kNoTab, unit->GetTabStripWnd()};
    const auto menus = TrackMenus(0, [&] {
        unit->SendMessage(g_msgRButtonUpActiveTab, static_cast<WPARAM>(CoolTabNotify::kNoTab), reinterpret_cast<LPARAM>(&notify));
    });
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].texts, (std::vector<std::string>{"返回", "标签顶部显示", "插入内容", "关闭当前页面"}));
}

TEST_F(SplitViewBaseTest, ClearingPaneLocksReleasesTheUnitsOwnSplitterAndItsUnits) {
    CKxSplitViewBase* outer = Unit(0);
    // Units are nested two levels deep: outer holds inner in a splitter of its own, and inner
    // holds deepest in another. A unit's lock shows in the splitter around it, so inner's width
    // lock raises a column minimum in outer's splitter and deepest's height lock a row minimum in
    // inner's.
    ASSERT_EQ(outer->SplitView(2), 1);
    auto* splitter = dynamic_cast<ST_SplitterWnd*>(outer->GetPaneGrid());
    ASSERT_NE(splitter, nullptr);
    auto* inner = dynamic_cast<CKxSplitViewBase*>(outer->GetPane1());
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->SplitView(1), 1);
    auto* innerSplitter = dynamic_cast<ST_SplitterWnd*>(inner->GetPaneGrid());
    ASSERT_NE(innerSplitter, nullptr);
    auto* deepest = dynamic_cast<CKxSplitViewBase*>(inner->GetPane1());
    ASSERT_NE(deepest, nullptr);
    Command(inner, CKxSplitViewBase::kLockWidthCommand);
    Command(deepest, CKxSplitViewBase::kLockHeightCommand);
    auto minimum = [](ST_SplitterWnd* grid, bool column) {
        int cur = 0;
        int min = 0;
        column ? grid->GetColumnInfo(0, cur, min) : grid->GetRowInfo(0, cur, min);
        return min;
    };
    ASSERT_GT(minimum(splitter, true), 0);
    ASSERT_GT(minimum(innerSplitter, false), 0);

    // One call on the outermost unit must release both levels. Clearing its own splitter alone
    // would leave the row minimum inside inner.
    outer->ClearPaneLocks();
    EXPECT_EQ(minimum(splitter, true), 0);
    EXPECT_EQ(minimum(innerSplitter, false), 0);
}

TEST_F(SplitViewBaseTest, TheFirstSplitPageFrameBuildsTheContentMenuOnce) {
    GetFrameServices().buildContentMenu = &BuildContentMenu;
    CKxMultiDocTemplate unitPages(129, RUNTIME_CLASS(COrielDoc), RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CKxSplitViewBase));
    std::vector<CDocument*> documents;
    auto open = [&] {
        documents.push_back(unitPages.CreateNewDocument());
        CFrameWnd* frame = unitPages.CreateNewFrame(documents.back(), nullptr);
        // A frame made from a template gets its views' initial update in this separate step. It is
        // skipped when no frame was made, and the helper then reports failure.
        if (frame) unitPages.InitialUpdateFrame(frame, documents.back(), TRUE);
        return frame != nullptr;
    };
    ASSERT_TRUE(open());
    ASSERT_NE(GetContentMenu(), nullptr);
    // The handle is kept as a plain value, so the check after the second frame shows whether the
    // menu was built anew.
    const HMENU built = GetContentMenu()->GetSafeHmenu();
    ASSERT_TRUE(open());
    EXPECT_EQ(GetContentMenu()->GetSafeHmenu(), built);
    // The template is a local object, so its documents are closed before it goes out of scope. The
    // pointers are not used after that.
    for (CDocument* document : documents) document->OnCloseDocument();
}

}  // namespace
}  // namespace splitviewtest
