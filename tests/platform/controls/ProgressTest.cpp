/*
 * Drives a progress bar through its messages and checks it by the answers it gives and by the
 * pixels it paints. The fixture supplies one top-level parent, and the tests make their own bars
 * in it. Horizontal bars are read from a recording of their painting, the vertical one from the
 * screen once pending paints have run.
 */
#include <vector>

#include "platform/controls/ProgressConstants.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "tests/support/ui/UiTest.h"

namespace controlstest {
namespace {

// The two colours must differ, since the probes tell bar from trough by colour alone.
constexpr COLORREF kBar = RGB(200, 0, 0);
constexpr COLORREF kBackground = RGB(0, 0, 120);

class ProgressTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent_ = MakeTopLevel();
    }

    // A bar whose trough is 200 x 16 pixels (the frame and a gap take two
    // pixels on each side).
    HWND MakeBar(DWORD style = PBS_SMOOTH, RECT rect = {10, 10, 214, 30}) {
        const HWND bar = MakeControl(PROGRESS_CLASS, "", style, rect, parent_, 3);
        SendMessage(bar, PBM_SETBARCOLOR, 0, static_cast<LPARAM>(kBar));
        SendMessage(bar, PBM_SETBKCOLOR, 0, static_cast<LPARAM>(kBackground));
        return bar;
    }

    HWND parent_;
};

TEST_F(ProgressTest, PositionsStayInsideTheRangeAndStepsStartOverPastTheEnd) {
    const HWND bar = MakeBar();
    // The low word is the lower limit and the high word the upper; the answer is the former range,
    // 0 to 100, packed the same way.
    EXPECT_EQ(SendMessage(bar, PBM_SETRANGE, 0, MAKELPARAM(10, 60)), MAKELONG(0, 100));
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 10);  // the old position 0 is below the new range
    struct Case {
        UINT message;
        WPARAM wParam;
        LRESULT previous;
        LRESULT after;
    };
    // The rows run in order on one bar, so each starts from the position the row before left. The
    // second PBM_STEPIT goes from 55 to 75, 15 past the end at 60, and lands 15 above the start,
    // at 25; PBM_DELTAPOS by -100 stops at 10 instead. PBM_SETSTEP answers the former step, 10,
    // and leaves the position at 35.
    const Case cases[] = {
        {PBM_SETPOS, 80, 10, 60},   {PBM_SETPOS, 5, 60, 10},      {PBM_DELTAPOS, 25, 10, 35},
        {PBM_SETSTEP, 20, 10, 35},  {PBM_STEPIT, 0, 35, 55},      {PBM_STEPIT, 0, 55, 25},
        {PBM_DELTAPOS, static_cast<WPARAM>(-100), 25, 10},
    };
    // The answer to each message is the previous position (step).
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessage(bar, c.message, c.wParam, 0), c.previous) << c.message << " " << c.wParam;
        EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), c.after) << c.message << " " << c.wParam;
    }
    EXPECT_EQ(SendMessage(bar, PBM_SETSTEP, 1, 0), 20);
    PBRANGE range;
    // wParam picks the limit that is answered, FALSE the upper and TRUE the lower; the structure
    // receives both.
    EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range)), 60);
    EXPECT_EQ(range.iLow, 10);
    EXPECT_EQ(range.iHigh, 60);
    // These limits don't fit the 16-bit words that PBM_SETRANGE packs.
    SendMessage(bar, PBM_SETRANGE32, static_cast<WPARAM>(-70000), 70000);
    EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, TRUE, 0), -70000);
}

TEST_F(ProgressTest, TheBarFillsItsShareOfTheTroughInItsColours) {
    struct Case {
        DWORD style;
        int pos;
        // Points of the recording and whether each shows the bar.
        std::vector<std::pair<POINT, bool>> probes;
    };
    const Case cases[] = {
        // Half of 200 pixels, smooth: the bar ends at x = 2 + 100.
        {PBS_SMOOTH, 50, {{{2, 8}, true}, {{101, 8}, true}, {{102, 8}, false}, {{201, 8}, false}}},
        {PBS_SMOOTH, 0, {{{2, 8}, false}}},
        {PBS_SMOOTH, 100, {{{201, 8}, true}, {{202, 8}, false}}},
        // Blocks of 10 pixels (two thirds of 16), two pixels apart.
        {0, 50, {{{2, 8}, true}, {{11, 8}, true}, {{12, 8}, false}, {{13, 8}, false}, {{14, 8}, true}}},
    };
    for (const Case& c : cases) {
        const HWND bar = MakeBar(c.style);
        SendMessage(bar, PBM_SETPOS, static_cast<WPARAM>(c.pos), 0);
        const auto dc = PaintRecorded(bar);
        for (const auto& [at, isBar] : c.probes) {
            EXPECT_EQ(dc->GetPixel(at.x, at.y), isBar ? kBar : kBackground) << c.pos << " at " << at.x;
        }
        DestroyWindow(bar);
    }
}

TEST_F(ProgressTest, AVerticalBarFillsFromTheBottomInTheSystemColoursByDefault) {
    const HWND bar = MakeControl(PROGRESS_CLASS, "", PBS_VERTICAL | PBS_SMOOTH, {10, 10, 30, 114}, parent_, 4);
    // The window is 104 pixels high, so the trough takes rows 2 to 101. A quarter of those 100
    // rows, filled from the bottom, is rows 77 to 101, and row 76 still shows the background.
    SendMessage(bar, PBM_SETPOS, 25, 0);
    Pump();
    EXPECT_EQ(ScreenPixel(bar, {10, 101}), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(ScreenPixel(bar, {10, 77}), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(ScreenPixel(bar, {10, 76}), GetSysColor(COLOR_3DFACE));
    // CLR_DEFAULT as the former colour means that none had been set, which is why the system
    // colour showed until now.
    EXPECT_EQ(SendMessage(bar, PBM_SETBARCOLOR, 0, static_cast<LPARAM>(kBar)), static_cast<LRESULT>(CLR_DEFAULT));
    Pump();
    EXPECT_EQ(ScreenPixel(bar, {10, 101}), kBar);
}

}  // namespace
}  // namespace controlstest
