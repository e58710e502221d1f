/*
 * Tests that a native widget attached to a window follows it: its place in the top-level window,
 * whether it shows, which parts stay uncovered and whether it has the focus. Windows are changed
 * through the ordinary calls and the backend is then asked what has reached it. No messages are
 * pumped in between, so each change has to arrive within the call that makes it.
 */
#include <vector>

#include "platform/base/CRect.h"
#include "platform/win/InputApi.h"
#include "platform/win/NativeChildren.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/platform/win/WindowTest.h"

namespace wintest {
namespace {

using NativeChildrenTest = WindowTest;

TEST_F(NativeChildrenTest, HostPlacementVisibilityAndFocusReachTheBackend) {
    const HWND top = MakeTopLevel(WS_POPUP | WS_VISIBLE, {100, 100, 400, 300});
    const HWND panel = MakeChild(top, 1, {10, 10, 210, 110});
    const HWND host = MakeChild(panel, 2, {5, 5, 105, 55});
    plat::NativeChildren::Attach(host);
    auto placed = backend_->NativeChild(host);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->topLevel, top);
    // Relative to the top-level window, whose own place at 100, 100 is left out: the panel's 10
    // plus the host's 5 gives 15, and the size stays 100 x 50.
    EXPECT_EQ(CRect(placed->rect), CRect(15, 15, 115, 65));
    EXPECT_TRUE(placed->visible);

    // Only the parent moves, yet the widget has to follow: 20 + 5 and 30 + 5.
    SetWindowPos(panel, HWND(), 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(CRect(backend_->NativeChild(host)->rect), CRect(25, 35, 125, 85));
    ShowWindow(panel, SW_HIDE);
    // The host was not hidden itself; a hidden ancestor is enough.
    EXPECT_FALSE(backend_->NativeChild(host)->visible);
    ShowWindow(panel, SW_SHOW);
    SetFocus(host);
    EXPECT_EQ(backend_->NativeFocus(), host);
    DestroyWindow(host);
    // The backend's entry goes with the window, with no separate detaching.
    EXPECT_FALSE(backend_->NativeChild(host));
}

// As MDI children do: a page brought up over part of the host's page cuts
// that part off the widget, and one over all of it hides the widget, which
// otherwise lies over every pixel of its top-level window.
TEST_F(NativeChildrenTest, SiblingsAboveTheHostCutOrHideItsWidget) {
    const HWND top = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 400, 300});
    const DWORD page = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    const HWND under = MakeChild(top, 1, {0, 0, 300, 200}, page);
    const HWND host = MakeChild(under, 2, {0, 0, 300, 200});
    plat::NativeChildren::Attach(host);
    const HWND over = MakeChild(top, 3, {0, 0, 150, 200}, page);
    SetWindowPos(over, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    const auto shown = [&] {
        const auto placed = backend_->NativeChild(host);
        std::vector<CRect> parts;
        for (const RECT& part : placed->shown) parts.emplace_back(part);
        return parts;
    };
    EXPECT_TRUE(backend_->NativeChild(host)->visible) << "half covered still shows";
    // The page above covers x 0 to 150 of the host's 300, leaving the right half.
    EXPECT_EQ(shown(), std::vector<CRect>{CRect(150, 0, 300, 200)});
    // Now covers the whole host. SWP_NOZORDER keeps it on top and makes the empty handle
    // irrelevant.
    SetWindowPos(over, HWND(), 0, 0, 400, 300, SWP_NOZORDER);
    EXPECT_FALSE(backend_->NativeChild(host)->visible);
    SetWindowPos(under, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(backend_->NativeChild(host)->visible);
    EXPECT_EQ(CRect(backend_->NativeChild(host)->rect), CRect(0, 0, 300, 200));
    // Raising the host's page brings back the full area as one piece, with no trace of the earlier
    // cut.
    EXPECT_EQ(shown(), std::vector<CRect>{CRect(0, 0, 300, 200)});
}

}  // namespace
}  // namespace wintest
