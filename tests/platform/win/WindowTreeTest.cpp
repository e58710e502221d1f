/*
 * Checks the order of windows on the screen, the links between parents, owners and children, and
 * what the enumeration calls visit. Small helpers turn the window lists into vectors of handles
 * with the topmost window first, so a test can move a window and compare the whole order.
 * Top-level lists are narrowed to the windows a test names, which keeps the desktop's other
 * windows out of the comparison.
 */
#include <thread>

#include "platform/sys/ThreadApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/platform/win/WindowTest.h"

namespace wintest {
namespace {

using TreeTest = WindowTest;

std::vector<HWND> ChildOrder(HWND parent) {
    std::vector<HWND> order;
    // GW_CHILD gives the topmost child and GW_HWNDNEXT the one below it, until null ends the walk.
    for (HWND hwnd = GetWindow(parent, GW_CHILD); hwnd; hwnd = GetWindow(hwnd, GW_HWNDNEXT))
        order.push_back(hwnd);
    return order;
}

// Enumeration callback; list is the address of the vector to fill, passed through LPARAM.
// Returning TRUE keeps the enumeration going.
BOOL CollectWindow(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

// The result follows the enumeration order; the order of the handles in among does not matter.
std::vector<HWND> TopLevelOrder(std::initializer_list<HWND> among) {
    std::vector<HWND> all;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&all));
    std::vector<HWND> order;
    for (HWND hwnd : all) {
        if (std::find(among.begin(), among.end(), hwnd) != among.end()) order.push_back(hwnd);
    }
    return order;
}

TEST_F(TreeTest, ChildrenKeepCreationOrderUntilMoved) {
    const HWND top = MakeTopLevel();
    const HWND a = MakeChild(top, 1, {0, 0, 10, 10});
    const HWND b = MakeChild(top, 2, {0, 0, 10, 10});
    const HWND c = MakeChild(top, 3, {0, 0, 10, 10});
    EXPECT_EQ(ChildOrder(top), (std::vector<HWND>{a, b, c}));
    // With SWP_NOMOVE and SWP_NOSIZE the four zeros are ignored and only the order changes.
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(ChildOrder(top), (std::vector<HWND>{c, a, b}));
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The window goes directly below the one given as second argument: c, a, b became a, b, c with
    // the line above, and placing a after b gives b, a, c.
    SetWindowPos(a, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(ChildOrder(top), (std::vector<HWND>{b, a, c}));
    EXPECT_EQ(GetWindow(c, GW_HWNDFIRST), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDLAST), c);
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), HWND());
}

TEST_F(TreeTest, TopmostWindowsStayAboveAndOwnedWindowsAboveTheirOwner) {
    const HWND owner = MakeTopLevel();
    const HWND owned = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10}, owner);
    const HWND pinned = CreateWindowEx(WS_EX_TOPMOST, kTestClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                                       HWND(), HMENU(), HINSTANCE(), nullptr);
    const HWND other = MakeTopLevel();
    // The newest ordinary window, other, comes in above owned and owner but still below the
    // topmost one.
    EXPECT_EQ(TopLevelOrder({owner, owned, pinned, other}), (std::vector<HWND>{pinned, other, owned, owner}));
    // Activating the owner raises it above other, and its owned window comes along to stay above
    // it.
    SetActiveWindow(owner);
    EXPECT_EQ(TopLevelOrder({owner, owned, pinned, other}), (std::vector<HWND>{pinned, owned, owner, other}));
    // Losing the topmost state leaves pinned at the head of the ordinary windows, so it ends up
    // second once other becomes topmost.
    SetWindowPos(pinned, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(other, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(TopLevelOrder({owner, owned, pinned, other}), (std::vector<HWND>{other, pinned, owned, owner}));
    EXPECT_NE(GetWindowLong(other, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(GetWindowLong(pinned, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}

TEST_F(TreeTest, ParentsOwnersAndAncestors) {
    const HWND owner = MakeTopLevel();
    const HWND child = MakeChild(owner, 1, {0, 0, 10, 10});
    const HWND grandchild = MakeChild(child, 2, {0, 0, 5, 5});
    // A window named as parent of a popup makes its top-level window the owner.
    const HWND popup = MakeTopLevel(WS_POPUP, {0, 0, 10, 10}, grandchild);
    const HWND overlapped = MakeTopLevel(WS_OVERLAPPED, {0, 0, 100, 100}, owner);
    EXPECT_EQ(GetParent(grandchild), child);
    EXPECT_EQ(GetParent(popup), owner);
    // GetParent reports an owner only for a popup; for an overlapped window the owner has to be
    // asked for with GW_OWNER.
    EXPECT_EQ(GetParent(overlapped), HWND());
    EXPECT_EQ(GetWindow(overlapped, GW_OWNER), owner);
    EXPECT_EQ(GetAncestor(grandchild, GA_PARENT), child);
    EXPECT_EQ(GetAncestor(grandchild, GA_ROOT), owner);
    // GA_ROOTOWNER follows owner links as well as parents, so it gets from the popup to its owner.
    EXPECT_EQ(GetAncestor(popup, GA_ROOTOWNER), owner);
    EXPECT_EQ(GetAncestor(owner, GA_PARENT), GetDesktopWindow());
    EXPECT_TRUE(IsChild(owner, grandchild));
    // Being owned does not make a window a child.
    EXPECT_FALSE(IsChild(owner, popup));
    EXPECT_TRUE(IsWindow(GetDesktopWindow()));
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    EXPECT_EQ(desktop.right, 1024);
}

TEST_F(TreeTest, SetParentMovesWindowsButNeverUnderThemselves) {
    const HWND first = MakeTopLevel();
    const HWND second = MakeTopLevel();
    const HWND pane = MakeChild(first, 10, {5, 5, 50, 50});
    const HWND inner = MakeChild(pane, 11, {0, 0, 10, 10});
    // SetParent returns the previous parent, not the new one.
    EXPECT_EQ(SetParent(pane, second), first);
    EXPECT_EQ(GetParent(pane), second);
    EXPECT_EQ(GetDlgItem(second, 10), pane);
    EXPECT_FALSE(GetDlgItem(first, 10));
    SetWindowLong(pane, GWL_ID, 20);
    EXPECT_EQ(GetDlgCtrlID(pane), 20);
    // Inner lies inside pane, so accepting it as the parent would close a loop in the tree. The
    // refused calls leave the parent as it was.
    EXPECT_FALSE(SetParent(pane, inner));
    EXPECT_FALSE(SetParent(pane, pane));
    EXPECT_EQ(GetParent(pane), second);
    // Out to the desktop: a top-level window now.
    SetWindowLong(pane, GWL_STYLE, (GetWindowLong(pane, GWL_STYLE) & ~WS_CHILD) | WS_POPUP);
    // The style was changed beforehand because SetParent does not itself switch WS_CHILD and
    // WS_POPUP.
    EXPECT_EQ(SetParent(pane, HWND()), second);
    EXPECT_EQ(TopLevelOrder({pane, first, second}).front(), pane);
    EXPECT_EQ(GetAncestor(pane, GA_PARENT), GetDesktopWindow());
}

TEST_F(TreeTest, EnumerationWalksDepthFirstAndByThread) {
    const HWND top = MakeTopLevel();
    const HWND a = MakeChild(top, 1, {0, 0, 10, 10});
    const HWND a1 = MakeChild(a, 2, {0, 0, 5, 5});
    const HWND b = MakeChild(top, 3, {0, 0, 10, 10});
    std::vector<HWND> children;
    EnumChildWindows(top, CollectWindow, reinterpret_cast<LPARAM>(&children));
    // A child's own children come directly after it, so a1 stands before b.
    EXPECT_EQ(children, (std::vector<HWND>{a, a1, b}));

    HWND foreign;
    std::thread([&] {
        foreign = MakeTopLevel(WS_POPUP);
        std::vector<HWND> own;
        EnumThreadWindows(GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&own));
        EXPECT_EQ(own, (std::vector<HWND>{foreign}));
        // The window belongs to this thread, and only the thread that created a window may destroy
        // it.
        DestroyWindow(foreign);
    }).join();
    std::vector<HWND> mine;
    EnumThreadWindows(GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&mine));
    // Only top-level windows are listed, so a, a1 and b are missing here.
    EXPECT_EQ(mine, (std::vector<HWND>{top}));
}

}  // namespace
}  // namespace wintest
