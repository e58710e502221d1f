/*
 * Checks where windows lie and which messages a change of place, size or state sends. Windows are
 * created at known rectangles, moved or shown through the public calls, and then compared with
 * worked-out coordinates or with the message log kept by the fixture. The expected numbers rest on
 * a screen of 1024 by 768 and on fixed frame sizes. Several tests build on the state left by their
 * previous step, so the order of the calls matters, and ClearLog marks where counting starts anew.
 */
#include "platform/base/CRect.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/CaretApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/SystemParametersApi.h"
#include "platform/win/WinErrors.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/platform/win/WindowTest.h"

namespace wintest {
namespace {

using GeometryTest = WindowTest;

// A client rectangle starts at (0, 0), so its right and bottom edges are the width and height.
SIZE ClientSize(HWND hwnd) {
    RECT rect;
    GetClientRect(hwnd, &rect);
    return {rect.right, rect.bottom};
}

// Each case starts from the client area it wants, 300 by 200 at (50, 60), and lets
// AdjustWindowRectEx grow it to a window rectangle. The created window must then have that client
// area at that place, whatever its frame.
TEST_F(GeometryTest, ClientAreaFollowsTheFrameAndAdjustWindowRectIsItsInverse) {
    struct Case {
        DWORD style;
        DWORD exStyle;
    };
    const Case cases[] = {
        {WS_OVERLAPPEDWINDOW, 0},
        {WS_POPUP | WS_BORDER, 0},
        {WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW},
        {WS_POPUP | WS_DLGFRAME | WS_VSCROLL, WS_EX_STATICEDGE},
        {WS_POPUP | WS_THICKFRAME, WS_EX_CLIENTEDGE},
    };
    for (const Case& c : cases) {
        RECT wanted{50, 60, 350, 260};
        ASSERT_TRUE(AdjustWindowRectEx(&wanted, c.style, FALSE, c.exStyle));
        const HWND hwnd = CreateWindowEx(c.exStyle, kTestClass, "", c.style, wanted.left, wanted.top,
                                         wanted.right - wanted.left, wanted.bottom - wanted.top, HWND(),
                                         HMENU(), HINSTANCE(), nullptr);
        ASSERT_TRUE(hwnd);
        const SIZE client = ClientSize(hwnd);
        // Scroll bars take client space but not AdjustWindowRect's.
        const int scroll = (c.style & WS_VSCROLL) ? 16 : 0;
        EXPECT_EQ(client.cx, 300 - scroll) << c.style;
        EXPECT_EQ(client.cy, 200) << c.style;
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        EXPECT_EQ(origin.x, 50);
        EXPECT_EQ(origin.y, 60);
        DestroyWindow(hwnd);
    }
    const HWND overlapped = MakeTopLevel(WS_OVERLAPPEDWINDOW, {0, 0, 400, 300});
    // The frame takes 4 pixels on each side, so 400 leaves 392. The top takes 23 with the caption
    // and the bottom 4, so 300 leaves 273.
    EXPECT_EQ(ClientSize(overlapped).cx, 392);
    EXPECT_EQ(ClientSize(overlapped).cy, 273);
}

// The origins add up: 100 + 10 + 5 = 115 across and 50 + 20 + 5 = 75 down for the grandchild, so
// its point (1, 2) is (116, 77) on the screen. Seen from the child, whose origin is (110, 70),
// that is (6, 7).
TEST_F(GeometryTest, PointsMapBetweenNestedWindows) {
    const HWND top = MakeTopLevel(WS_POPUP | WS_VISIBLE, {100, 50, 600, 450});
    const HWND child = MakeChild(top, 1, {10, 20, 210, 220});
    const HWND grandchild = MakeChild(child, 2, {5, 5, 50, 50});
    POINT pt{1, 2};
    ClientToScreen(grandchild, &pt);
    EXPECT_EQ(pt.x, 116);
    EXPECT_EQ(pt.y, 77);
    ScreenToClient(child, &pt);
    EXPECT_EQ(pt.x, 6);
    EXPECT_EQ(pt.y, 7);
    POINT pts[2] = {{0, 0}, {3, 3}};
    // The result packs the shift applied to the points, x in the low word and y in the high word:
    // 15 and 25 between the grandchild and the top window. An unknown window gives 0.
    const int offsets = MapWindowPoints(grandchild, top, pts, 2);
    EXPECT_EQ(pts[1].x, 18);
    EXPECT_EQ(pts[1].y, 28);
    EXPECT_EQ(LOWORD(offsets), 15);
    EXPECT_EQ(HIWORD(offsets), 25);
    RECT rect;
    GetWindowRect(grandchild, &rect);
    EXPECT_EQ(rect.left, 115);
    EXPECT_EQ(rect.bottom, 120);
    EXPECT_EQ(MapWindowPoints(HWND(0x1234u), top, pts, 1), 0);
}

// WindowFromPoint passes over hidden and disabled children and gives the window behind them.
// ChildWindowFromPoint counts both unless a flag leaves them out. It returns the parent where no
// child matches, and null outside the parent.
TEST_F(GeometryTest, PointLookupsFindTheRightWindow) {
    const HWND top = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 400, 400});
    const HWND front = MakeChild(top, 1, {0, 0, 100, 100});
    const HWND back = MakeChild(top, 2, {50, 50, 150, 150});
    const HWND hidden = MakeChild(top, 3, {200, 0, 300, 100}, WS_CHILD);
    const HWND disabled = MakeChild(top, 4, {0, 200, 100, 300}, WS_CHILD | WS_VISIBLE | WS_DISABLED);
    // Earlier siblings are above later ones.
    EXPECT_EQ(WindowFromPoint({60, 60}), front);
    EXPECT_EQ(WindowFromPoint({120, 120}), back);
    EXPECT_EQ(WindowFromPoint({250, 50}), top);
    EXPECT_EQ(WindowFromPoint({50, 250}), top);
    EXPECT_FALSE(WindowFromPoint({500, 500}));
    EXPECT_EQ(ChildWindowFromPoint(top, {250, 50}), hidden);
    EXPECT_EQ(ChildWindowFromPointEx(top, {250, 50}, CWP_SKIPINVISIBLE), top);
    EXPECT_EQ(ChildWindowFromPointEx(top, {50, 250}, CWP_SKIPDISABLED), top);
    EXPECT_EQ(ChildWindowFromPoint(top, {50, 250}), disabled);
    EXPECT_FALSE(ChildWindowFromPoint(top, {450, 10}));
}

// The cases run on one window, and each starts from the rectangle the previous one left. The first
// only moves it, the second only resizes it, the third does both, and the fourth repeats the third
// and so changes nothing. WM_NCCALCSIZE comes only when the size changes.
TEST_F(GeometryTest, SetWindowPosReportsOnlyWhatChanged) {
    const HWND top = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    struct Case {
        RECT rect;
        UINT flags;
        std::vector<UINT> expected;
    };
    const Case cases[] = {
        {{10, 10, 110, 110}, SWP_NOZORDER, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}},
        {{10, 10, 60, 80}, SWP_NOZORDER, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}},
        {{0, 0, 70, 70},
         SWP_NOZORDER,
         {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}},
        {{0, 0, 70, 70}, SWP_NOZORDER, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}},
        {{5, 5, 10, 10}, SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}},
    };
    for (const Case& c : cases) {
        ClearLog();
        SetWindowPos(top, HWND(), c.rect.left, c.rect.top, c.rect.right - c.rect.left,
                     c.rect.bottom - c.rect.top, c.flags | SWP_NOACTIVATE);
        EXPECT_EQ(Messages(top, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
                  c.expected);
    }
    RECT rect;
    GetWindowRect(top, &rect);
    // Still 70 from the fourth case: the last one passed another rectangle, but its flags told
    // SetWindowPos to ignore both place and size.
    EXPECT_EQ(rect.right, 70);
    const auto sizes = Records(WM_SIZE);
    EXPECT_TRUE(sizes.empty());
}

TEST_F(GeometryTest, TrackingSizesLimitWindowsWithAFrame) {
    // Registered without a window because neither window exists yet.
    Handle(HWND(), WM_GETMINMAXINFO, [](HWND, UINT, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = {120, 120};
        return 0;
    });
    const HWND framed = MakeTopLevel(WS_OVERLAPPEDWINDOW, {0, 0, 300, 300});
    const HWND plain = MakeTopLevel(WS_POPUP, {0, 0, 300, 300});
    // Both are asked for 50 by 40. The framed window is held at the minimum of 120 by 120, while
    // the plain popup takes the size as given.
    for (HWND hwnd : {framed, plain}) MoveWindow(hwnd, 0, 0, 50, 40, TRUE);
    RECT rect;
    GetWindowRect(framed, &rect);
    EXPECT_EQ(rect.right, 120);
    EXPECT_EQ(rect.bottom, 120);
    GetWindowRect(plain, &rect);
    EXPECT_EQ(rect.right, 50);
}

// DeferWindowPos only records a move, so the children keep their creation size until
// EndDeferWindowPos applies the whole batch. The handle it returns replaces the one passed in.
TEST_F(GeometryTest, DeferredPositionsApplyTogetherOrNotAtAll) {
    const HWND top = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 400, 400});
    const HWND left = MakeChild(top, 1, {0, 0, 10, 10});
    const HWND right = MakeChild(top, 2, {0, 0, 10, 10});
    HDWP batch = BeginDeferWindowPos(2);
    batch = DeferWindowPos(batch, left, HWND(), 0, 0, 100, 400, SWP_NOZORDER);
    batch = DeferWindowPos(batch, right, HWND(), 101, 0, 299, 400, SWP_NOZORDER);
    EXPECT_EQ(Messages(right, {WM_SIZE}).size(), 1u);  // only the one of creation so far
    EXPECT_TRUE(EndDeferWindowPos(batch));
    RECT rect;
    GetClientRect(right, &rect);
    EXPECT_EQ(rect.right, 299);

    batch = BeginDeferWindowPos(1);
    // A window that does not exist makes the call fail and ends the batch, so the handle from
    // BeginDeferWindowPos can no longer be applied.
    EXPECT_FALSE(DeferWindowPos(batch, HWND(0x4321u), HWND(), 0, 0, 1, 1, 0));
    EXPECT_FALSE(EndDeferWindowPos(batch));
}

// Goes from normal to maximized to minimized and back in two steps. Restoring a window minimized
// from the maximized state brings it back maximized; a second restore returns it to its normal
// rectangle, which was kept all along.
TEST_F(GeometryTest, MinimizeMaximizeAndRestoreKeepThePlacement) {
    const HWND top = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
    ClearLog();
    ShowWindow(top, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(top));
    RECT rect;
    GetWindowRect(top, &rect);
    // A maximized window hangs its 4-pixel frame over each edge of the screen, so it runs from -4
    // to 1024 + 4 = 1028.
    EXPECT_EQ(rect.left, -4);
    EXPECT_EQ(rect.right, 1028);
    ASSERT_FALSE(Records(WM_SIZE).empty());
    EXPECT_EQ(Records(WM_SIZE).back().wParam, SIZE_MAXIMIZED);

    ShowWindow(top, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(top));
    EXPECT_FALSE(IsZoomed(top));
    GetWindowRect(top, &rect);
    EXPECT_EQ(rect.left, -32000);
    EXPECT_EQ(Records(WM_SIZE).back().wParam, SIZE_MINIMIZED);
    WINDOWPLACEMENT placement;
    // A length of 0 is accepted here, and the call fills in the real size.
    placement.length = 0;
    ASSERT_TRUE(GetWindowPlacement(top, &placement));
    EXPECT_EQ(placement.length, sizeof(WINDOWPLACEMENT));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
    // Records that the window was maximized before it was minimized, which the first SW_RESTORE
    // below relies on.
    EXPECT_EQ(placement.flags, WPF_RESTORETOMAXIMIZED);
    EXPECT_EQ(placement.rcNormalPosition.left, 100);
    EXPECT_EQ(placement.rcNormalPosition.bottom, 400);

    ShowWindow(top, SW_RESTORE);
    EXPECT_TRUE(IsZoomed(top));
    ShowWindow(top, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(top));
    GetWindowRect(top, &rect);
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.right, 500);
    EXPECT_EQ(Records(WM_SIZE).back().wParam, SIZE_RESTORED);
}

// The side borders fall outside the parent, so the client area has the full 600 pixels of width.
// The caption stays inside and takes 19 of the 400 pixels of height.
TEST_F(GeometryTest, MaximizedChildFillsItsParent) {
    const HWND frame = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 600, 400});
    const HWND child = MakeChild(frame, 1, {10, 10, 100, 100}, WS_CHILD | WS_VISIBLE | WS_CAPTION);
    ShowWindow(child, SW_SHOWMAXIMIZED);
    RECT rect;
    GetClientRect(child, &rect);
    EXPECT_EQ(rect.right, 600);
    EXPECT_EQ(rect.bottom, 400 - 19);
}

// WM_CHILDACTIVATE depends on how a child is raised or shown. Raising it without SWP_NOACTIVATE
// sends the message between the two position messages. Showing it sends the message to a child
// with WS_EX_MDICHILD but not to a plain one.
TEST_F(GeometryTest, ChildrenMovedWithoutNoActivateGetChildActivateAndOnlyMdiChildrenOnShow) {
    const HWND frame = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 600, 400});
    const HWND plain = MakeChild(frame, 1, {10, 10, 100, 100}, WS_CHILD);
    const HWND mdi = CreateWindowEx(WS_EX_MDICHILD, kTestClass, "mdi", WS_CHILD, 0, 0, 50, 50, frame, HMENU(2),
                                    HINSTANCE(), nullptr);
    ClearLog();
    SetWindowPos(plain, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_TRUE(Messages(plain, {WM_CHILDACTIVATE}).empty());
    ClearLog();
    BringWindowToTop(plain);
    EXPECT_EQ(Messages(plain, {WM_WINDOWPOSCHANGING, WM_CHILDACTIVATE, WM_WINDOWPOSCHANGED}),
              (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_CHILDACTIVATE, WM_WINDOWPOSCHANGED}));
    ClearLog();
    ShowWindow(plain, SW_SHOWNORMAL);
    ShowWindow(mdi, SW_SHOWNORMAL);
    EXPECT_TRUE(Messages(plain, {WM_CHILDACTIVATE}).empty());
    EXPECT_EQ(Messages(mdi, {WM_CHILDACTIVATE}).size(), 1u);
    ShowWindow(mdi, SW_SHOWNOACTIVATE);
    // The log was not cleared, so a count still at 1 means that SW_SHOWNOACTIVATE added none.
    EXPECT_EQ(Messages(mdi, {WM_CHILDACTIVATE}).size(), 1u);
}

// One call both moves the window and shows it. The window was created without WS_VISIBLE, and
// SW_SHOWNORMAL in the record makes it visible.
TEST_F(GeometryTest, WindowPlacementIsSetWhole) {
    const HWND top = MakeTopLevel(WS_OVERLAPPEDWINDOW, {0, 0, 200, 200});
    WINDOWPLACEMENT placement;
    placement.showCmd = SW_SHOWNORMAL;
    placement.rcNormalPosition = {30, 40, 330, 340};
    EXPECT_TRUE(SetWindowPlacement(top, &placement));
    EXPECT_TRUE(IsWindowVisible(top));
    RECT rect;
    GetWindowRect(top, &rect);
    EXPECT_EQ(rect.left, 30);
    EXPECT_EQ(rect.bottom, 340);
    // A wrong length is refused here, unlike in GetWindowPlacement, which takes 0.
    placement.length = 40;
    EXPECT_FALSE(SetWindowPlacement(top, &placement));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(GeometryTest, NonClientMetricsGiveTheDesktopFontsToCallersThatSizeTheRecord) {
    NONCLIENTMETRICS metrics;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    EXPECT_STREQ(metrics.lfMenuFont.lfFaceName, "宋体");
    EXPECT_EQ(metrics.lfMenuFont.lfCharSet, GB2312_CHARSET);
    EXPECT_EQ(metrics.lfMenuFont.lfWeight, FW_NORMAL);
    EXPECT_EQ(metrics.lfCaptionFont.lfWeight, FW_BOLD);
    EXPECT_EQ(metrics.iScrollHeight, GetSystemMetrics(SM_CYHSCROLL));
    // With neither the record nor the parameter giving a size, the call has to fail.
    metrics.cbSize = 0;
    EXPECT_FALSE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0));
}

// The caret's place is the sum of the client origins above it. Across, 4 + 20 + 1 + 5 = 30; down,
// 23 + 30 + 1 + 6 = 60. SetCaretPos(7, 8) adds to both, and moving the child 20 to the right
// shifts only the horizontal edges, from 37 to 57.
TEST_F(GeometryTest, TheCaretIsReportedOnItsTopLevelWindow) {
    // The client area starts at (4, 23) of the framed window, (1, 1) of
    // the bordered child.
    const HWND top = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
    const HWND child = MakeChild(top, 1, {20, 30, 220, 230}, WS_CHILD | WS_VISIBLE | WS_BORDER);
    const HWND edit = MakeChild(child, 2, {5, 6, 105, 56});
    const auto expectCaret = [&](HWND topLevel, RECT rect) {
        const auto caret = backend_->CaretPlace();
        ASSERT_TRUE(caret);
        EXPECT_EQ(caret->topLevel, topLevel);
        EXPECT_EQ(CRect(caret->rect), CRect(rect));
    };
    ASSERT_TRUE(CreateCaret(edit, HBITMAP(), 2, 10));
    expectCaret(top, {30, 60, 32, 70});
    SetCaretPos(7, 8);
    expectCaret(top, {37, 68, 39, 78});
    MoveWindow(child, 40, 30, 200, 200, TRUE);
    expectCaret(top, {57, 68, 59, 78});
    // Its place on the top-level window stays when that moves.
    MoveWindow(top, 300, 200, 400, 300, TRUE);
    expectCaret(top, {57, 68, 59, 78});
    const HWND popup = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    ASSERT_TRUE(CreateCaret(popup, HBITMAP(), 1, 12));
    // A popup without a frame adds no offset, so the caret of 1 by 12 at (3, 4) ends at (4, 16).
    SetCaretPos(3, 4);
    expectCaret(popup, {3, 4, 4, 16});
}

// The default must be read before SetWorkArea replaces it. The reported area then comes back
// unchanged, and a null result pointer or an action that is not supported makes the call fail.
TEST_F(GeometryTest, TheWorkAreaIsTheWholeScreenUntilTheDisplayReportsOne) {
    RECT area{};
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_EQ(CRect(area), CRect(0, 0, 1024, 768));
    plat::SetWorkArea({0, 24, 1024, 728});
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_EQ(CRect(area), CRect(0, 24, 1024, 728));
    EXPECT_FALSE(SystemParametersInfo(SPI_GETWORKAREA, 0, nullptr, 0));
    EXPECT_FALSE(SystemParametersInfo(0x0001, 0, &area, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace wintest
