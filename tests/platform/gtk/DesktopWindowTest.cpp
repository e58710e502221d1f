#include <string>
#include <vector>

#include "platform/base/CRect.h"
#include "platform/base/GbkText.h"
#include "platform/win/MessageApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/SystemParametersApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/platform/gtk/SingleWindowTest.h"
#include "tests/platform/gtk/WindowManagerProcess.h"

namespace gtktest {
namespace {

using WindowTest = SingleWindowTest;

TEST_F(WindowTest, TheScreenFollowsMovesAndNewPixels) {
    MoveWindow(top_, 300, 400, 300, 240, TRUE);
    EXPECT_TRUE(WaitForScreen({{{380, 460}, kRed}, {{450, 600}, kGrey}, {{180, 160}, x_.PixelAt({50, 50})}}));

    SetWindowLongPtr(child_, GWLP_USERDATA, static_cast<LONG_PTR>(kBlue));
    InvalidateRect(child_, nullptr, TRUE);
    EXPECT_TRUE(WaitForScreen({{{380, 460}, kBlue}, {{450, 600}, kGrey}}));
}

// Another program moves the window away and at once back to where we put
// it: the window is found where the screen shows it. A key typed after the
// moves reaches us after them.
TEST_F(WindowTest, AWindowMovedAwayAndBackByAnotherProgramIsWhereTheScreenShowsIt) {
    CRect placed;
    GetWindowRect(top_, &placed);
    const unsigned long window = x_.TopLevelAt(placed.CenterPoint());
    SetForegroundWindow(top_);
    ASSERT_TRUE(WaitFor([&] { return x_.FocusedTopLevel() == window; }));
    std::string moves;
    for (const CPoint to : {placed.TopLeft() + CPoint(300, 200), placed.TopLeft()}) {
        moves += " windowmove --sync " + std::to_string(window) + " " + std::to_string(to.x) + " " + std::to_string(to.y);
    }
    ClearLog();
    Xdo(moves + " key F5");
    ASSERT_TRUE(WaitFor([&] { return !Log(top_, WM_KEYDOWN).empty(); }));
    CRect rect;
    GetWindowRect(top_, &rect);
    EXPECT_EQ(rect, placed);
}

// A bare X server has no panels: the work area is its whole screen, not
// the stand-in's 1024 x 768.
TEST_F(WindowTest, TheWorkAreaIsTheDesktops) {
    RECT area{};
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_EQ(CRect(area), CRect(0, 0, 1280, 1024));
}

TEST_F(WindowTest, TheDesktopShowsTheTitleInUtf8AndClosesThroughUs) {
    SetWindowText(top_, "行情 quotes");
    const unsigned long window = x_.TopLevelAt({250, 300});
    EXPECT_TRUE(WaitFor([&] { return x_.Title(window) == plat::GbkToUtf8("行情 quotes"); }));

    x_.Close(window);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(top_); }));
}

TEST_F(WindowTest, PopupsTakeNoFocusAndTopmostWindowsStayAbove) {
    SetForegroundWindow(top_);
    const unsigned long topWindow = x_.TopLevelAt({250, 300});
    ASSERT_TRUE(WaitFor([&] { return x_.FocusedTopLevel() == topWindow; }));
    const HWND popup = MakeWindow(top_, {150, 250, 250, 300}, kGreen, WS_POPUP | WS_VISIBLE);
    ASSERT_TRUE(WaitForScreen({{{200, 275}, kGreen}}));
    EXPECT_NE(x_.TopLevelAt({200, 275}), topWindow);
    EXPECT_EQ(x_.FocusedTopLevel(), topWindow);
    DestroyWindow(popup);

    // A topmost window across this one and another that overlaps it.
    MakeWindow(HWND(), {300, 200, 600, 300}, kYellow, 0, WS_EX_TOPMOST);
    const HWND other = MakeWindow(HWND(), {350, 100, 650, 340}, kBlue);
    ASSERT_TRUE(WaitForScreen({{{375, 250}, kYellow}, {{375, 320}, kBlue}}));
    for (HWND hwnd : {top_, other, top_}) {
        SetForegroundWindow(hwnd);
        const COLORREF front = hwnd == top_ ? kGrey : kBlue;
        EXPECT_TRUE(WaitForScreen({{{375, 320}, front}, {{375, 250}, kYellow}}));
        EXPECT_EQ(x_.FocusedTopLevel(), x_.TopLevelAt({375, 320}));
    }
}

// A window manager runs on the display for the test.
class ManagedWindowTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(manager_.Start()) << "openbox could not be started";
        // It is ready once it manages a window shown after it started.
        const unsigned long probe = x_.MakeWindow("window manager probe", 0);
        ASSERT_TRUE(WaitFor([&] { return x_.Managed(probe); }));
        x_.DestroyWindow(probe);
    }

    // The window's size has reached its window procedure and its pixels
    // fill the new size on the screen.
    bool WaitForSize(HWND hwnd, int width, int height) {
        return WaitFor([&] {
            CRect rect;
            GetWindowRect(hwnd, &rect);
            const std::vector<Logged> sizes = Log(hwnd, WM_SIZE);
            return rect.Width() == width && rect.Height() == height && !sizes.empty() &&
                   sizes.back().lParam == MAKELPARAM(width, height) &&
                   x_.PixelAt({rect.right - 5, rect.bottom - 5}) == kGrey;
        });
    }

    WindowManagerProcess manager_;
};

TEST_F(ManagedWindowTest, SizesTheDesktopGivesReachTheWindow) {
    const HWND top = MakeWindow(HWND(), {100, 100, 500, 400}, kGrey);
    SetWindowText(top, "sized by the desktop");
    // The window manager places it where it likes.
    unsigned long window = 0;
    ASSERT_TRUE(WaitFor([&] {
        CRect rect;
        GetWindowRect(top, &rect);
        window = x_.WindowNamed("sized by the desktop");
        return window && x_.PixelAt(rect.CenterPoint()) == kGrey;
    }));
    const std::string id = std::to_string(window);

    // Another program sets the size, twice in a row.
    Xdo("windowsize " + id + " 900 600");
    EXPECT_TRUE(WaitForSize(top, 900, 600));
    Xdo("windowsize " + id + " 1000 650");
    Xdo("windowsize " + id + " 1100 700");
    EXPECT_TRUE(WaitForSize(top, 1100, 700));

    // The window manager maximises it to the whole screen and restores it.
    x_.Maximize(window, true);
    EXPECT_TRUE(WaitForSize(top, 1280, 1024));
    x_.Maximize(window, false);
    EXPECT_TRUE(WaitForSize(top, 1100, 700));
}

// The desktop keeps a window inside its work area: one shown maximised
// fills the work area from the start, and the desktop leaves it there, so
// it is laid out and painted once.
TEST_F(ManagedWindowTest, AWindowShownMaximisedFillsTheWorkAreaAtOnce) {
    const HWND top = MakeWindow(HWND(), {100, 100, 500, 400}, kGrey, WS_OVERLAPPEDWINDOW);
    const CRect workArea(plat::WorkArea());
    ClearLog();
    ShowWindow(top, SW_SHOWMAXIMIZED);
    CRect rect;
    GetWindowRect(top, &rect);
    EXPECT_EQ(rect, workArea);
    ASSERT_TRUE(WaitForScreen({{{workArea.right - 5, workArea.bottom - 5}, kGrey}}));
    GetWindowRect(top, &rect);
    EXPECT_EQ(rect, workArea);
    EXPECT_EQ(Log(top, WM_SIZE).size(), 1u);
}

// A dialog is activated as it is made, before or just after it shows: the
// desktop gives it the keyboard, so its keys (Esc) reach it at once.
TEST_F(ManagedWindowTest, AWindowActivatedAsItShowsTakesTheDesktopsFocus) {
    const HWND top = MakeWindow(HWND(), {100, 100, 500, 400}, kGrey);
    SetForegroundWindow(top);
    ASSERT_TRUE(WaitFor([&] { return x_.FocusedTopLevel() == x_.TopLevelAt({300, 250}); }));
    for (const bool activatedFirst : {true, false, true, false}) {
        const HWND dialog = MakeWindow(top, {200, 150, 400, 300}, kBlue, WS_POPUP | WS_CAPTION);
        if (activatedFirst) SetForegroundWindow(dialog);
        ShowWindow(dialog, SW_SHOW);
        ASSERT_TRUE(WaitForScreen({{{300, 225}, kBlue}}));
        EXPECT_TRUE(WaitFor([&] { return x_.FocusedTopLevel() == x_.TopLevelAt({300, 225}); }))
            << (activatedFirst ? "activated before it showed" : "activated as it showed");
        DestroyWindow(dialog);
        ASSERT_TRUE(WaitFor([&] { return x_.FocusedTopLevel() == x_.TopLevelAt({300, 250}); }));
    }
}

// The window manager installs the colormap of the window with the focus:
// once another program has it, our windows still show their pixels.
TEST_F(ManagedWindowTest, WindowsStayDrawnWhileAnotherProgramHasTheFocus) {
    const HWND top = MakeWindow(HWND(), {100, 100, 500, 400}, kGrey);
    const HWND dialog = MakeWindow(top, {200, 150, 400, 300}, kBlue, WS_POPUP | WS_CAPTION);
    SetWindowText(dialog, "dialog");
    SetForegroundWindow(dialog);
    ShowWindow(dialog, SW_SHOW);
    ASSERT_TRUE(WaitFor([&] { return x_.FocusedTopLevel() == x_.TopLevelAt({300, 225}); }));
    const unsigned long other = x_.MakeWindow("another program", 1);
    Xdo("windowactivate " + std::to_string(other));
    ASSERT_TRUE(WaitFor([&] {
        return x_.FocusedTopLevel() != x_.TopLevelAt({300, 225}) && x_.ColormapInUse(other);
    }));
    EXPECT_TRUE(x_.ColormapInUse(x_.WindowNamed("dialog")));
    EXPECT_TRUE(WaitForScreen({{{300, 225}, kBlue}, {{150, 350}, kGrey}}));
    x_.DestroyWindow(other);
}

}  // namespace
}  // namespace gtktest
