/*
 * Checks a window's built-in vertical scroll bar: how its settings are limited, which codes mouse
 * input sends, and when the bar is redrawn. SetInfo prepares the bar, and RecordScrolls logs each
 * WM_VSCROLL into scrolls_, which Codes reduces to its codes after input and a Pump. The handlers
 * leave the position alone, so it changes only when a test sets it. Mouse points are screen
 * points, which match window points because the popup sits at the origin.
 */
#include <climits>
#include <optional>

#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/platform/win/PaintTest.h"

namespace wintest {
namespace {

// A frameless 200 x 216 window whose vertical bar runs down its right
// edge (x 184..200): arrows 16 high at each end, the shaft between.
class ScrollBarTest : public PaintTest {
protected:
    HWND MakeScrolled() { return MakePopup({200, 216}, WS_POPUP | WS_VSCROLL | WS_VISIBLE); }

    static void SetInfo(HWND hwnd, int min, int max, UINT page, int pos, UINT mask = SIF_ALL) {
        SCROLLINFO info;
        info.fMask = mask;
        info.nMin = min;
        info.nMax = max;
        info.nPage = page;
        info.nPos = pos;
        SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
    }

    // The scroll codes the window got, with the 32-bit track position it
    // could read meanwhile.
    struct Scroll {
        int code;
        int trackPos;
    };
    std::vector<Scroll> scrolls_;

    void RecordScrolls(HWND hwnd) {
        Handle(hwnd, WM_VSCROLL, [this](HWND window, UINT, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            SCROLLINFO info;
            // Asked for while the message is being handled, because the track position belongs to
            // the drag in progress and the message itself carries just 16 bits of it.
            info.fMask = SIF_TRACKPOS;
            GetScrollInfo(window, SB_VERT, &info);
            scrolls_.push_back({LOWORD(wParam), info.nTrackPos});
            return 0;
        });
    }

    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const Scroll& scroll : scrolls_) codes.push_back(scroll.code);
        return codes;
    }
};

TEST_F(ScrollBarTest, InfoStaysInRangeAndTheBarShowsWhenThereIsSomethingToScroll) {
    struct Case {
        int min, max;
        UINT page;
        int pos;
        UINT mask;
        int wantPos;
        UINT wantPage;
        bool shown;
    };
    // The highest position is max - page + 1: for 0 to 99 with page 10 that is 90, so 95 becomes
    // 90. A page of 200 is cut to the 100 units of the range, which leaves only position 0 and
    // hides the bar. The range 0 to INT_MAX has one unit more than an int can hold, so its length
    // needs wider arithmetic.
    const Case cases[] = {
        {0, 99, 10, 95, SIF_ALL, 90, 10, true},
        {0, 99, 200, 50, SIF_ALL, 0, 100, false},
        {0, INT_MAX, 1000, INT_MAX, SIF_ALL, INT_MAX - 999, 1000, true},
        {5, 5, 0, 9, SIF_ALL, 5, 0, false},
        {0, 99, 200, 0, SIF_ALL | SIF_DISABLENOSCROLL, 0, 100, true},
    };
    for (const Case& c : cases) {
        const HWND hwnd = MakePopup({200, 200});
        // The popup is made without WS_VSCROLL, so the bar is turned on first; the flag then has
        // to keep it although there is nothing to scroll.
        if (c.mask & SIF_DISABLENOSCROLL) ShowScrollBar(hwnd, SB_VERT, TRUE);
        SetInfo(hwnd, c.min, c.max, c.page, c.pos, c.mask);
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        ASSERT_TRUE(GetScrollInfo(hwnd, SB_VERT, &info));
        EXPECT_EQ(info.nPos, c.wantPos) << c.max;
        EXPECT_EQ(info.nPage, c.wantPage) << c.max;
        EXPECT_EQ((GetWindowLong(hwnd, GWL_STYLE) & WS_VSCROLL) != 0, c.shown) << c.max;
        RECT client;
        GetClientRect(hwnd, &client);
        // A visible bar takes 16 pixels from the client width of 200.
        EXPECT_EQ(client.right, c.shown ? 184 : 200);
        DestroyWindow(hwnd);
    }
}

TEST_F(ScrollBarTest, ThumbDragTracksA32BitPosition) {
    const HWND hwnd = MakeScrolled();
    SetInfo(hwnd, 0, INT_MAX - 1, 0, 0);
    RecordScrolls(hwnd);
    // The thumb (16 long) starts at y 16; its middle of 168 pixels of travel.
    Drag({192, 20}, {192, 104});
    Pump();
    ASSERT_EQ(Codes(), (std::vector<int>{SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
    EXPECT_EQ(scrolls_[0].trackPos, 1073741823);
    EXPECT_EQ(scrolls_[1].trackPos, 1073741823);
    const auto scroll = Records(WM_VSCROLL);
    // The message has room for only the low 16 bits, which is why the handler reads the full value
    // with GetScrollInfo.
    EXPECT_EQ(HIWORD(scroll[1].wParam), 1073741823 & 0xFFFF);
    // The position is the window's to set.
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 0);
}

TEST_F(ScrollBarTest, ArrowsAndPageAreasScrollAndTheThumbShowsThePosition) {
    const HWND hwnd = MakeScrolled();
    PaintWith(hwnd, kWhite);
    SetInfo(hwnd, 0, 99, 10, 0);
    RecordScrolls(hwnd);
    backend_->Click({192, 210});
    Pump();
    EXPECT_EQ(Codes(), (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL}));
    scrolls_.clear();
    // The thumb covers 16 to 34 at position 0, so y 150 is in the shaft below it and means a page
    // down; y 210 was in the lower arrow.
    backend_->Click({192, 150});
    Pump();
    EXPECT_EQ(Codes(), (std::vector<int>{SB_PAGEDOWN, SB_ENDSCROLL}));

    // Position 50 of 90 puts the 18-pixel thumb at y 108 of 166 pixels of travel.
    SetScrollPos(hwnd, SB_VERT, 50, TRUE);
    // The shaft of 184 times 10 / 100 gives a thumb of 18, and 166 * 50 / 90 gives 92 below the
    // arrow's 16, so it covers 108 to 126 and y 117 is its middle.
    EXPECT_EQ(Shown(hwnd, {192, 117}), GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(Shown(hwnd, {192, 60}), GetSysColor(COLOR_SCROLLBAR));

    // A disabled bar takes no clicks.
    EXPECT_TRUE(EnableScrollBar(hwnd, SB_VERT, ESB_DISABLE_BOTH));
    scrolls_.clear();
    backend_->Click({192, 210});
    Pump();
    EXPECT_TRUE(scrolls_.empty());
}


TEST_F(ScrollBarTest, OnlyChangedSettingsRepaintTheBar) {
    const HWND hwnd = MakeScrolled();
    PaintWith(hwnd, kWhite);
    SetInfo(hwnd, 0, 99, 10, 50);
    const HDC dc = GetWindowDC(hwnd);
    const HBRUSH brush = CreateSolidBrush(kWhite);
    const RECT bar{184, 0, 200, 216};
    // White is painted over the bar as a marker: it survives as long as the bar is not redrawn, so
    // one pixel of the shaft tells whether a call repainted it.
    FillRect(dc, &bar, brush);
    DeleteObject(brush);
    ReleaseDC(hwnd, dc);
    ASSERT_EQ(Shown(hwnd, {192, 60}), kWhite);

    SetInfo(hwnd, 0, 99, 10, 50);
    SetScrollPos(hwnd, SB_VERT, 50, TRUE);
    EXPECT_EQ(Shown(hwnd, {192, 60}), kWhite) << "the same settings";
    SetScrollPos(hwnd, SB_VERT, 0, TRUE);
    EXPECT_EQ(Shown(hwnd, {192, 60}), GetSysColor(COLOR_SCROLLBAR)) << "a new position";
}

// The views that scroll by SB_ codes move by their lines and pages, to
// their ends, or where the thumb is dragged.
TEST_F(ScrollBarTest, ScrollCodesGiveAViewItsNewPosition) {
    const HWND hwnd = MakeScrolled();
    // The table shows how these are used from position 50: a line moves by 1, a page by 10, and
    // SB_BOTTOM goes to 90.
    const plat::ScrollSteps steps{1, 10, 90};
    const struct {
        UINT code;
        std::optional<int> position;
    } cases[] = {{SB_LINEUP, 49}, {SB_LINEDOWN, 51}, {SB_PAGEUP, 40}, {SB_PAGEDOWN, 60},
                 {SB_TOP, 0}, {SB_BOTTOM, 90}, {SB_ENDSCROLL, std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(plat::ScrolledPosition(hwnd, SB_VERT, c.code, 50, steps), c.position) << c.code;
    }

    SetInfo(hwnd, 0, INT_MAX - 1, 0, 0);
    std::vector<std::optional<int>> dragged;
    Handle(hwnd, WM_VSCROLL, [&](HWND window, UINT, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        // The current position of 0 and the end of 90 play no part in a thumb drag, whose result
        // is the full 32-bit track position. SB_ENDSCROLL yields no position, so a view has
        // nothing to move to.
        dragged.push_back(plat::ScrolledPosition(window, SB_VERT, LOWORD(wParam), 0, steps));
        return 0;
    });
    Drag({192, 20}, {192, 104});
    Pump();
    EXPECT_EQ(dragged, (std::vector<std::optional<int>>{1073741823, 1073741823, std::nullopt}));
}

}  // namespace
}  // namespace wintest
