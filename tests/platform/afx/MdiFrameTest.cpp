/*
 * Follows an MDI main frame and its children through activation, cycling, closing, maximising,
 * hiding and restoring a placement, and checks menus, captions, focus and command routing on the
 * way. Each test starts with three children: two notes and a list, the list being active. Most
 * steps go through the main frame or its MDI client, and the outcome is then read back from the
 * active child, the menu bar and the caption. Children are addressed by their current position, so
 * an index can mean a different window once one has closed.
 */
#include <string>
#include <vector>

#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CExtMenuControlBar.h"
#include "platform/afx/MenuApi.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/core/CArchive.h"
#include "platform/sys/CMemFile.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/InputApi.h"
#include "platform/win/MenuHooks.h"
#include "platform/win/MessageApi.h"
#include "platform/win/SysCommands.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/platform/afx/MdiFixture.h"

namespace afxtest {
namespace {

using Texts = std::vector<std::string>;

// These strings have the form MenuTexts gives bitmap items. The system menu is a popup and so
// carries no command id, unlike the three buttons.
const std::string kSystemMenu = "bitmap 1";
const std::string kMinimize = "bitmap 3 " + std::to_string(SC_MINIMIZE);
const std::string kRestore = "bitmap 2 " + std::to_string(SC_RESTORE);
const std::string kClose = "bitmap 5 " + std::to_string(SC_CLOSE);

class MdiFrameTest : public MdiTest {
protected:
    // Leaves 笔记1 at index 0, 笔记2 at index 1 and the untitled list at index 2. The tests below rely
    // on that order.
    void SetUp() override {
        MdiTest::SetUp();
        ASSERT_TRUE(OpenNote());
        ASSERT_TRUE(OpenNote());
        ASSERT_TRUE(OpenList());
        ASSERT_EQ(Children().size(), 3u);
    }

    HMENU Bar() const { return GetMenu(main_->m_hWnd); }
    // The list is built anew on every call. After the first child closes, Child(0) is the window
    // that was Child(1), so keep the pointer if a test must follow one window.
    CMDIChildWnd* Child(int index) const { return Children()[static_cast<std::size_t>(index)]; }
    std::string ActiveTitle() const { return Active() ? TextOf(Active()->m_hWnd) : "none"; }
};

TEST_F(MdiFrameTest, ChildrenOfTwoTemplatesAreListedTitledAndTheNewestIsActive) {
    EXPECT_EQ(TextOf(Child(0)->m_hWnd), "笔记1");
    EXPECT_EQ(TextOf(Child(1)->m_hWnd), "笔记2");
    // The list template has no document name.
    EXPECT_EQ(TextOf(Child(2)->m_hWnd), "无标题");
    EXPECT_EQ(Active(), Child(2));
    // The MDI client has the pane's id, so the frame's layout gives it the space the bars leave.
    EXPECT_EQ(GetDlgCtrlID(main_->m_hWndMDIClient), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(GetDlgCtrlID(Child(0)->m_hWnd), static_cast<int>(AFX_IDM_FIRST_MDICHILD));
    EXPECT_EQ(TextOf(main_->m_hWnd), "行情测试 - 无标题");
    // The active document's menu with the window list in its window menu.
    EXPECT_EQ(Bar(), lists_->m_hMenuShared);
    // The window menu is the second popup of the list's bar but the third of the note's, hence
    // index 1 here and index 2 where a note is active.
    EXPECT_EQ(MenuTexts(GetSubMenu(Bar(), 1)), (Texts{"层叠(&C)", "-", "&1 笔记1", "&2 笔记2", "&3 无标题 *"}));
}

TEST_F(MdiFrameTest, ActivatingAChildMergesItsMenuAndMovesTheWindowList) {
    main_->MDIActivate(Child(0));
    EXPECT_EQ(Bar(), notes_->m_hMenuShared);
    EXPECT_EQ(MenuTexts(GetSubMenu(Bar(), 2)),
              (Texts{"层叠(&C)", "平铺(&T)", "-", "&1 笔记1 *", "&2 笔记2", "&3 无标题"}));
    // The list's menu got its window menu back as it was.
    EXPECT_EQ(MenuTexts(GetSubMenu(lists_->m_hMenuShared, 1)), Texts{"层叠(&C)"});
    EXPECT_EQ(TextOf(main_->m_hWnd), "行情测试 - 笔记1");
    // The window list's command activates a child.
    main_->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD + 2);
    // The offset added to the first child's id is the child's position, so 2 names the list
    // window.
    EXPECT_EQ(Active(), Child(2));
    EXPECT_EQ(Bar(), lists_->m_hMenuShared);
}

TEST_F(MdiFrameTest, ControlTabAndControlF6CycleAndShiftGoesBack) {
    std::vector<std::string> seen;
    // From the untitled list the steps lead to 笔记2, 笔记1 and round to the list again. The last one,
    // with Shift, goes back to 笔记1.
    PressWith({VK_CONTROL}, VK_TAB);
    seen.push_back(ActiveTitle());
    PressWith({VK_CONTROL}, VK_F6);
    seen.push_back(ActiveTitle());
    PressWith({VK_CONTROL}, VK_TAB);
    seen.push_back(ActiveTitle());
    PressWith({VK_CONTROL, VK_SHIFT}, VK_TAB);
    seen.push_back(ActiveTitle());
    EXPECT_EQ(seen, (Texts{"笔记2", "笔记1", "无标题", "笔记1"}));
    // The focus follows into the active child's view.
    EXPECT_EQ(CWnd::GetFocus(), Active()->GetActiveView());
}

TEST_F(MdiFrameTest, MessagesCycleActivateAndReportTheActiveChild) {
    // Stepping to Child(1) and back again activates its view and then deactivates it, which is why
    // its last recorded activation is false below.
    main_->MDINext();
    EXPECT_EQ(Active(), Child(1));
    main_->MDIPrev();
    EXPECT_EQ(Active(), Child(2));
    main_->MDIActivate(Child(0));
    // Starts as TRUE so that the FALSE found afterwards must have been written by the message.
    BOOL maximized = TRUE;
    const LRESULT active = ::SendMessage(main_->m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized));
    EXPECT_EQ(HWND(static_cast<DWORD>(active)), Child(0)->m_hWnd);
    EXPECT_FALSE(maximized);
    // The views learn of it: the old one lost activation, the new one has the focus.
    EXPECT_EQ(static_cast<NoteView*>(Child(1)->GetActiveView())->activations.back(), false);
    EXPECT_EQ(CWnd::GetFocus(), Child(0)->GetActiveView());
}

// A child has no menu bar: a menu letter it is asked about opens the
// frame's menus, as Alt with the letter does there.
TEST_F(MdiFrameTest, AMenuLetterAChildIsAskedAboutOpensTheFramesMenus) {
    std::vector<HWND> owners;
    // The hook stands in for the popup's own loop, and answering 0 means no command was chosen. It
    // refers to the local owners, so it may only be called while this test runs.
    plat::ModalHook::Install([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::PopupMenu) owners.push_back(request.owner);
        return 0;
    });
    Child(1)->SendMessage(WM_MENUCHAR, 'c', static_cast<LPARAM>(Bar().value));
    Pump();
    EXPECT_EQ(owners, std::vector<HWND>{main_->m_hWnd});
}

TEST_F(MdiFrameTest, ControlF4AndMdiDestroyCloseChildrenUntilTheDefaultMenuReturns) {
    // Closes the active child, the list, and leaves 笔记1 and 笔记2. WM_MDIDESTROY then removes 笔记1,
    // so the Child(0) closed last is 笔记2.
    PressWith({VK_CONTROL}, VK_F4);
    ASSERT_EQ(Children().size(), 2u);
    EXPECT_EQ(Active(), Child(1));
    // The document goes with its only frame, so its template has none left.
    EXPECT_FALSE(lists_->GetFirstDocPosition());
    ::SendMessage(main_->m_hWndMDIClient, WM_MDIDESTROY, Child(0)->m_hWnd.value, 0);
    ASSERT_EQ(Children().size(), 1u);
    // The remaining child took the first id and the list renumbered.
    EXPECT_EQ(GetDlgCtrlID(Child(0)->m_hWnd), static_cast<int>(AFX_IDM_FIRST_MDICHILD));
    EXPECT_EQ(MenuTexts(GetSubMenu(Bar(), 2)), (Texts{"层叠(&C)", "平铺(&T)", "-", "&1 笔记2 *"}));
    Child(0)->SendMessage(WM_CLOSE);
    EXPECT_TRUE(Children().empty());
    EXPECT_FALSE(Active());
    // With no child left the frame returns to the menu it loaded itself, and the note's shared
    // menu has lost the window list together with its separator.
    EXPECT_EQ(Bar(), main_->m_hMenuDefault);
    EXPECT_EQ(MenuTexts(GetSubMenu(Bar(), 1)), Texts{"层叠(&C)"});
    EXPECT_EQ(MenuTexts(GetSubMenu(notes_->m_hMenuShared, 2)), (Texts{"层叠(&C)", "平铺(&T)"}));
    EXPECT_EQ(TextOf(main_->m_hWnd), "行情测试");
    EXPECT_FALSE(notes_->GetFirstDocPosition());
}

TEST_F(MdiFrameTest, AMaximisedChildPutsItsButtonsOnTheMenuBarAndPassesTheStateOn) {
    main_->MDIMaximize(Child(2));
    EXPECT_TRUE(Child(2)->IsZoomed());
    // The system menu goes in front of the popups and the buttons behind them, so while a child is
    // maximised each popup sits one position further right.
    EXPECT_EQ(MenuTexts(Bar()), (Texts{kSystemMenu, "列表(&L)", "窗口(&W)", kMinimize, kRestore, kClose}));
    EXPECT_EQ(TextOf(main_->m_hWnd), "行情测试 - [无标题]");
    // The child fills the client with its frame outside it.
    CRect client;
    CRect view;
    ::GetClientRect(main_->m_hWndMDIClient, &client);
    ::GetWindowRect(Child(2)->GetActiveView()->m_hWnd, &view);
    ::MapWindowPoints(HWND(), main_->m_hWndMDIClient, reinterpret_cast<POINT*>(&view), 2);
    EXPECT_EQ(view, client);
    // Another child activated takes the maximised state over, with its menu.
    main_->MDIActivate(Child(0));
    EXPECT_TRUE(Child(0)->IsZoomed());
    EXPECT_FALSE(Child(2)->IsZoomed());
    EXPECT_EQ(MenuTexts(Bar()), (Texts{kSystemMenu, "文件(&F)", "笔记(&E)", "窗口(&W)", kMinimize, kRestore, kClose}));
    // The bar the frame switched away from must be left without the buttons, since the template
    // shares that menu among its documents.
    EXPECT_EQ(MenuTexts(lists_->m_hMenuShared), (Texts{"列表(&L)", "窗口(&W)"}));
    // A new child shown while one is maximised comes up maximised.
    ASSERT_TRUE(OpenNote());
    EXPECT_TRUE(Active()->IsZoomed());
    EXPECT_EQ(TextOf(main_->m_hWnd), "行情测试 - [笔记3]");
    // Restoring takes the buttons away.
    main_->MDIRestore(Active());
    EXPECT_EQ(MenuTexts(Bar()), (Texts{"文件(&F)", "笔记(&E)", "窗口(&W)"}));
    EXPECT_EQ(TextOf(main_->m_hWnd), "行情测试 - 笔记3");
}

TEST_F(MdiFrameTest, TheMenuBarButtonsAreTheMaximisedChildsSystemCommands) {
    main_->MDIMaximize(Child(2));
    // The buttons arrive at the main frame as ordinary commands carrying SC_ values, and the frame
    // has to hand them to the maximised child instead of obeying them itself.
    main_->SendMessage(WM_COMMAND, SC_RESTORE);
    EXPECT_FALSE(Child(2)->IsZoomed());
    main_->MDIMaximize(Child(2));
    main_->SendMessage(WM_COMMAND, SC_CLOSE);
    ASSERT_EQ(Children().size(), 2u);
    // The next child takes over the maximised state, so the bar still begins with the system menu.
    EXPECT_TRUE(Active()->IsZoomed());
    EXPECT_EQ(MenuTexts(Bar()).front(), kSystemMenu);
}

TEST_F(MdiFrameTest, AMenuBarWindowShowsTheMaximisedChildsButtonsWhichWorkAsOnTheFramesOwnBar) {
    auto* bar = new CExtMenuControlBar;
    ASSERT_TRUE(bar->Create(nullptr, main_));
    main_->RecalcLayout();
    // While the bar window shows the menu, the frame's own menu row takes no space.
    EXPECT_TRUE(CRect(plat::MenuHooks::FramePart(main_->m_hWnd, HTMENU)).IsRectEmpty());
    main_->MDIMaximize(Child(2));
    Pump();
    CRect client;
    bar->GetClientRect(&client);
    // Buttons are taken to be SM_CYMENU wide and to end 2 pixels before the right edge. In a
    // client 400 wide with 20-pixel buttons the click lands at x = 388, the middle of the last
    // one.
    const int button = GetSystemMetrics(SM_CYMENU);
    // The close button is the last item, at the right end.
    Click(bar->m_hWnd, {client.right - 2 - button / 2, client.CenterPoint().y});
    EXPECT_EQ(Children().size(), 2u) << "closed by its button";
    // Destroying the bar's window is what gives the frame its menu row back; deleting the object
    // only frees the CWnd, which does not delete itself.
    bar->DestroyWindow();
    delete bar;
    EXPECT_FALSE(CRect(plat::MenuHooks::FramePart(main_->m_hWnd, HTMENU)).IsRectEmpty()) << "the frame's row is back";
}

TEST_F(MdiFrameTest, ClickingAViewOfAnInactiveChildActivatesIt) {
    // The list is active at this point, so one click has to both activate the other child and give
    // its view the focus.
    CWnd* view = Child(0)->GetActiveView();
    Click(view->m_hWnd, {3, 3});
    EXPECT_EQ(Active(), Child(0));
    EXPECT_EQ(CWnd::GetFocus(), view);
}

// A view in a pop-up the frame owns (a floating tool window's pane) does
// not become the frame's view when clicked, so closing the pop-up while
// the pane has the keys gives them back to the active child's view.
TEST_F(MdiFrameTest, AViewInAPopupTheFrameOwnsLeavesTheFramesViewAlone) {
    CView* page = Child(2)->GetActiveView();
    // Fixes the starting point, so that the last check shows the focus coming back to this same
    // view.
    ASSERT_EQ(CWnd::GetFocus(), page);
    auto* popup = new CWnd;
    ASSERT_TRUE(popup->CreateEx(0, AfxRegisterWndClass(0), "popup", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                CRect(40, 40, 240, 240), main_, 0));
    // The pane is not deleted below, because an MFC view deletes itself when its window is
    // destroyed. The popup is a plain CWnd and has to be deleted by the test.
    auto* pane = new NoteView;
    ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), popup, 1, nullptr));
    Click(pane->m_hWnd, {5, 5});
    EXPECT_EQ(main_->GetActiveView(), nullptr);
    // Makes sure the pane holds the focus when its popup is destroyed, which is the case under
    // test.
    pane->SetFocus();

    popup->DestroyWindow();
    delete popup;
    EXPECT_EQ(CWnd::GetActiveWindow(), main_);
    EXPECT_EQ(CWnd::GetFocus(), page);
}

TEST_F(MdiFrameTest, CommandsGoToTheActiveViewFirstThenOutwards) {
    main_->MDIActivate(Child(0));
    // The shared command has a handler at every level, so the one that logs shows who is asked
    // first. Each of the others has a single taker and shows that the command gets that far: view,
    // document, child frame, main frame, application.
    const std::pair<UINT, const char*> cases[] = {
        {kSharedCommand, "view"},      {kViewCommand, "view"},        {kDocCommand, "doc"},
        {kChildCommand, "child frame"}, {kMainCommand, "main frame"}, {kAppCommand, "app"},
    };
    for (const auto& [command, taker] : cases) {
        // Emptied for each case, so that the comparison with a single entry also proves that no
        // second handler ran.
        Log().clear();
        main_->SendMessage(WM_COMMAND, command);
        EXPECT_EQ(Log(), Texts{taker}) << command;
    }
    // A list view and its document take none of them: its frame comes first.
    main_->MDIActivate(Child(2));
    Log().clear();
    main_->SendMessage(WM_COMMAND, kSharedCommand);
    EXPECT_EQ(Log(), Texts{"child frame"});
}

TEST_F(MdiFrameTest, TheLastChildHiddenIsNoLongerActiveForTheFrame) {
    // The higher index goes first, because closing a child shifts those after it down.
    Child(2)->DestroyWindow();
    Child(1)->DestroyWindow();
    CMDIChildWnd* last = Child(0);
    last->ActivateFrame(SW_HIDE);
    // The frame does not count a hidden child as active, so it answers with itself as active frame
    // and shows its default menu.
    EXPECT_FALSE(main_->MDIGetActive());
    EXPECT_EQ(main_->GetActiveFrame(), main_);
    EXPECT_EQ(Bar(), main_->m_hMenuDefault);
    // The client still counts it active.
    EXPECT_EQ(HWND(static_cast<DWORD>(::SendMessage(main_->m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0))), last->m_hWnd);
    last->ActivateFrame(SW_SHOW);
    EXPECT_EQ(main_->MDIGetActive(), last);
    EXPECT_EQ(Bar(), notes_->m_hMenuShared);
}

TEST_F(MdiFrameTest, AStoredPlacementRestoresAChildsRectangleAndMaximisedState) {
    CMDIChildWnd* child = Child(0);
    // The arguments are position and size, so the rectangle is 10, 20, 310, 220. Moving before
    // maximising makes it the normal position that gets stored.
    child->MoveWindow(10, 20, 300, 200);
    main_->MDIMaximize(child);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        child->StorePlacement(ar);
    }
    EXPECT_EQ(file.GetLength(), 44u);
    main_->MDIRestore(child);
    // Restored and moved elsewhere, so that the maximised state and the old rectangle can only
    // come from the loaded placement.
    child->MoveWindow(50, 60, 100, 100);
    file.SeekToBegin();
    WINDOWPLACEMENT placement;
    {
        CArchive ar(&file, CArchive::load);
        CFrameWnd::LoadPlacement(ar, placement);
    }
    EXPECT_EQ(placement.length, sizeof(WINDOWPLACEMENT));
    child->SetWindowPlacement(&placement);
    EXPECT_TRUE(child->IsZoomed());
    EXPECT_EQ(Active(), child);
    // Restoring uncovers the normal rectangle, which cannot be seen while the child is maximised.
    main_->MDIRestore(child);
    CRect rect;
    child->GetWindowRect(&rect);
    ::MapWindowPoints(HWND(), main_->m_hWndMDIClient, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect, CRect(10, 20, 310, 220));
}

TEST_F(MdiFrameTest, AHiddenChildShownMaximisedByItsPlacementLiesAboveTheChildItRestores) {
    main_->MDIMaximize(Child(2));
    CMDIChildWnd* child = Child(0);
    // Hidden first, so the placement has to show the child as well as maximise it.
    child->ShowWindow(SW_HIDE);
    WINDOWPLACEMENT placement{};
    // The structure must state its own size before it is passed to SetWindowPlacement.
    placement.length = sizeof placement;
    placement.showCmd = SW_SHOWMAXIMIZED;
    placement.rcNormalPosition = {46, 46, 811, 565};
    child->SetWindowPlacement(&placement);
    EXPECT_TRUE(child->IsZoomed());
    EXPECT_FALSE(Child(2)->IsZoomed());
    EXPECT_EQ(Active(), child);
    // GW_CHILD returns the topmost child of the client.
    EXPECT_EQ(::GetWindow(main_->m_hWndMDIClient, GW_CHILD), child->m_hWnd);
    // The child restored below draws on its window without showing through.
    Pump();
    // Child(2) is back at its normal size, and its rectangle is mapped to the client's coordinates
    // to find a point where both children lie.
    CRect below;
    Child(2)->GetWindowRect(&below);
    ::MapWindowPoints(HWND(), main_->m_hWndMDIClient, reinterpret_cast<POINT*>(&below), 2);
    CWnd* view = Child(2)->GetActiveView();
    ASSERT_NE(view, nullptr);
    {
        // The scope releases the device context before the messages are pumped and the pixel is
        // read.
        CClientDC dc(view);
        CRect area;
        view->GetClientRect(&area);
        dc.FillSolidRect(&area, RGB(255, 0, 0));
    }
    Pump();
    // White is what the NoteView on top paints, and its document has no text. Red would mean the
    // covered child had drawn through.
    EXPECT_EQ(ScreenPixel(main_->m_hWndMDIClient, below.CenterPoint()), RGB(255, 255, 255));
}

}  // namespace
}  // namespace afxtest
