/*
 * Checks how windows come into being and go away: which messages they get, in what order, and what
 * the calls answer when creation is refused or a handle is dead. The tests create windows through
 * the fixture and read its message log back, filtered by window or by message. Handlers installed
 * for a window and message let a test change an answer or act in the middle of a call. The create
 * hook test shares state through file-level variables, since a hook and a window procedure are
 * plain functions that capture nothing.
 */
#include <thread>

#include "platform/base/Handle.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/HookApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinErrors.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/platform/win/WindowTest.h"

namespace wintest {
namespace {

using LifecycleTest = WindowTest;

TEST_F(LifecycleTest, CreationSendsTheWin32SequenceAndShowsAndActivatesLast) {
    const HWND top = MakeTopLevel();
    ASSERT_TRUE(top);
    EXPECT_EQ(Messages(top, {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                             WM_SHOWWINDOW}),
              (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                                 WM_SHOWWINDOW}));
    const auto all = Messages(top);
    // Index of a message's first entry in the log. One that never arrived gets all.size(), so a
    // missing WM_ACTIVATE fails the comparison with WM_SETFOCUS.
    auto at = [&](UINT message) { return std::find(all.begin(), all.end(), message) - all.begin(); };
    EXPECT_LT(at(WM_SHOWWINDOW), at(WM_ACTIVATE));
    EXPECT_LT(at(WM_ACTIVATE), at(WM_SETFOCUS));
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(GetFocus(), top);

    const HWND child = MakeChild(top, 7, {10, 10, 50, 50});
    // WM_GETMINMAXINFO is in the filter but not in the expected list, which proves that the child
    // does not get it.
    EXPECT_EQ(Messages(child, {WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
}

TEST_F(LifecycleTest, RefusedCreationFailsAndCleansUp) {
    HWND refused;
    // The null handle makes the handler apply to any window, because the new window's own handle
    // is not known before creation.
    Handle(HWND(), WM_CREATE, [&](HWND hwnd, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
        refused = hwnd;
        // An answer of -1 to WM_CREATE makes CreateWindowEx destroy the window and return null.
        return -1;
    });
    EXPECT_FALSE(MakeTopLevel());
    EXPECT_FALSE(IsWindow(refused));
    EXPECT_EQ(Messages(refused, {WM_DESTROY, WM_NCDESTROY}), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));

    Handle(HWND(), WM_CREATE, nullptr);
    EXPECT_FALSE(
        CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU(), HINSTANCE(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    EXPECT_FALSE(
        CreateWindowEx(0, kTestClass, "", WS_CHILD, 0, 0, 1, 1, HWND(), HMENU(), HINSTANCE(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
}

TEST_F(LifecycleTest, DestroySendsDestroyParentFirstAndNcDestroyParentLast) {
    const HWND top = MakeTopLevel();
    const HWND first = MakeChild(top, 1, {0, 0, 10, 10});
    const HWND second = MakeChild(top, 2, {20, 0, 30, 10});
    const HWND grandchild = MakeChild(first, 3, {0, 0, 5, 5});
    const HWND owned = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10}, top);
    ClearLog();
    ASSERT_TRUE(DestroyWindow(top));

    auto windowsOf = [](UINT message) {
        std::vector<HWND> windows;
        for (const Record& r : Records(message)) windows.push_back(r.hwnd);
        return windows;
    };
    // Owned windows go first; then WM_DESTROY parent first, WM_NCDESTROY parent last.
    EXPECT_EQ(windowsOf(WM_DESTROY), (std::vector<HWND>{owned, top, first, grandchild, second}));
    // Siblings go in creation order in both lists. Grandchild comes before first here because a
    // window gets WM_NCDESTROY only after its children have had theirs.
    EXPECT_EQ(windowsOf(WM_NCDESTROY), (std::vector<HWND>{owned, grandchild, first, second, top}));
    for (HWND hwnd : {top, first, second, grandchild, owned}) EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(LifecycleTest, WindowMayDestroyItselfOrItsParentInsideItsHandlers) {
    const HWND top = MakeTopLevel();
    const HWND child = MakeChild(top, 1, {0, 0, 10, 10});
    int destroyCalls = 0;
    Handle(top, WM_DESTROY, [&](HWND hwnd, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
        ++destroyCalls;
        EXPECT_FALSE(DestroyWindow(hwnd));  // already on its way
        EXPECT_TRUE(IsWindow(hwnd));
        return 0;
    });
    // Destroying the parent takes this child with it while the child's own message is still being
    // handled; the 5 must reach the sender all the same.
    Handle(child, WM_USER, [&](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
        EXPECT_TRUE(DestroyWindow(top));
        return 5;
    });
    EXPECT_EQ(SendMessage(child, WM_USER, 0, 0), 5);
    // A count of one shows that the nested DestroyWindow in the handler did not send WM_DESTROY
    // again.
    EXPECT_EQ(destroyCalls, 1);
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(LifecycleTest, DeadHandlesAnswerSafelyAndAreNeverReused) {
    const HWND top = MakeTopLevel();
    ASSERT_TRUE(DestroyWindow(top));
    EXPECT_FALSE(IsWindow(top));
    EXPECT_EQ(SendMessage(top, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(top, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(DestroyWindow(top));
    EXPECT_FALSE(SetWindowText(top, "x"));
    EXPECT_FALSE(GetParent(top));
    // Starts as true so that only an answer written by the thread can satisfy the check below.
    bool seenFromOtherThread = true;
    std::thread([&] { seenFromOtherThread = IsWindow(top); }).join();
    EXPECT_FALSE(seenFromOtherThread);
    const HWND next = MakeTopLevel();
    // A later window gets a larger handle value, so the dead handle does not come to name it.
    EXPECT_GT(next.value, top.value);
}

TEST_F(LifecycleTest, AnotherThreadCannotDestroyAWindow) {
    const HWND top = MakeTopLevel();
    BOOL destroyed = TRUE;
    DWORD error = 0;
    std::thread([&] {
        destroyed = DestroyWindow(top);
        // The last error is kept per thread, so it must be read here and not after the join.
        error = GetLastError();
    }).join();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(error, ERROR_ACCESS_DENIED);
    EXPECT_TRUE(IsWindow(top));
}

// The procedure that CbtHook replaced. It must be set before SubclassProc gets its first message,
// because SubclassProc forwards to it.
WNDPROC g_classProc = nullptr;
std::vector<UINT> g_subclassSeen;

LRESULT SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    g_subclassSeen.push_back(message);
    return CallWindowProc(g_classProc, hwnd, message, wParam, lParam);
}

// On a creation, wParam holds the new window's handle and lParam points to its creation data. A
// nonzero return refuses the window and zero lets it go on. The title is read as a C string, so
// windows created under this hook need a non-null one.
LRESULT CbtHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        const HWND hwnd(static_cast<DWORD>(wParam));
        const auto* info = reinterpret_cast<const CBT_CREATEWND*>(lParam);
        g_classProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
        return std::string(info->lpcs->lpszName) == "refuse" ? 1 : 0;
    }
    return 0;
}

TEST_F(LifecycleTest, CreateHookSeesTheWindowBeforeAnyMessageAndMayRefuseIt) {
    const HHOOK hook = SetWindowsHookEx(WH_CBT, CbtHook, HINSTANCE(), GetCurrentThreadId());
    ASSERT_TRUE(hook);
    g_subclassSeen.clear();
    const HWND hwnd = CreateWindowEx(0, kTestClass, "subclassed", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(),
                                     HINSTANCE(), nullptr);
    ASSERT_TRUE(hwnd);
    ASSERT_FALSE(g_subclassSeen.empty());
    // Creation's first message already went through SubclassProc, so the hook ran before any
    // message was sent.
    EXPECT_EQ(g_subclassSeen.front(), WM_GETMINMAXINFO);
    EXPECT_FALSE(CreateWindowEx(0, kTestClass, "refuse", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(),
                                nullptr));
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
    EXPECT_FALSE(UnhookWindowsHookEx(hook));
}

}  // namespace
}  // namespace wintest
