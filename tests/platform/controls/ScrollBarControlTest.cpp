/*
 * Tests a scroll bar that is a window of its own: how it limits page and position, what it tells
 * its parent about clicks, keys and dragging, and how it paints. The fixture makes the bar inside
 * a recording parent, and Scrolls() turns the recorded WM_VSCROLL messages into pairs of code and
 * position for comparison. The bar does not move itself when it is used, so its position stays 0
 * until a test sets it, and the expected values rely on that.
 */
#include <vector>

#include "platform/controls/ScrollBarConstants.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/support/ui/UiTest.h"

namespace controlstest {
namespace {

constexpr int kScrollBarId = 41;

// A vertical scroll-bar control 16 x 200 at (10, 10) of a recording
// window, ranging 0..99 with a page of 10.
class ScrollBarTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent_ = MakeTopLevel();
        bar_ = MakeControl(WC_SCROLLBAR, "", SBS_VERT | WS_TABSTOP, {10, 10, 26, 210}, parent_, kScrollBarId);
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMax = 99;
        info.nPage = 10;
        SetScrollInfo(bar_, SB_CTL, &info, TRUE);
        // Messages left from the set-up are handled before the log is emptied, so each test starts
        // with no records.
        Pump();
        ClearLog();
    }

    // The SB_ codes the parent heard, each with its position.
    std::vector<std::pair<int, int>> Scrolls() const {
        std::vector<std::pair<int, int>> scrolls;
        for (const auto& record : Records(WM_VSCROLL)) {
            // A scroll-bar control passes its own handle in lParam, where a window's built-in bar
            // passes 0. The position is in the high word and is read as signed.
            EXPECT_EQ(record.lParam, static_cast<LPARAM>(bar_.value));
            scrolls.emplace_back(LOWORD(record.wParam), static_cast<short>(HIWORD(record.wParam)));
        }
        return scrolls;
    }

    HWND parent_;
    HWND bar_;
};

TEST_F(ScrollBarTest, KeepsItsPageAndPositionInRange) {
    // The call answers the previous position, 0. The new one is cut to 99 - 10 + 1 = 90, the last
    // at which a whole page fits.
    EXPECT_EQ(SetScrollPos(bar_, SB_CTL, 500, TRUE), 0);
    EXPECT_EQ(GetScrollPos(bar_, SB_CTL), 90);  // the range's end less the page
    SCROLLINFO info;
    info.fMask = SIF_PAGE;
    info.nPage = 500;
    // A page of 500 is cut to the whole range, 0 to 99, which is 100. That leaves 0 as the one
    // possible position, so the 90 falls back to it.
    EXPECT_EQ(SetScrollInfo(bar_, SB_CTL, &info, TRUE), 0);
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(bar_, SB_CTL, &info));
    EXPECT_EQ(info.nPage, 100u);
    int min = -1, max = -1;
    SetScrollRange(bar_, SB_CTL, 10, 20, TRUE);
    GetScrollRange(bar_, SB_CTL, &min, &max);
    EXPECT_EQ(min, 10);
    EXPECT_EQ(max, 20);
    EXPECT_TRUE(EnableScrollBar(bar_, SB_CTL, ESB_DISABLE_BOTH));
    // The second call changes nothing, and FALSE says so.
    EXPECT_FALSE(EnableScrollBar(bar_, SB_CTL, ESB_DISABLE_BOTH));
    EXPECT_TRUE(ShowScrollBar(bar_, SB_CTL, FALSE));
    EXPECT_FALSE(IsWindowVisible(bar_));
}

TEST_F(ScrollBarTest, PressesOnArrowsAndPagesTellTheParent) {
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    // The arrows sit at the two ends of the 200 pixels, so half an arrow's height from an end is
    // the middle of one. Each click gives its code on the press and SB_ENDSCROLL on the release.
    Click(bar_, {8, 200 - arrow / 2});
    Click(bar_, {8, arrow / 2});
    Click(bar_, {8, 150});  // below the thumb
    EXPECT_EQ(Scrolls(), (std::vector<std::pair<int, int>>{{SB_LINEDOWN, 0},
                                                           {SB_ENDSCROLL, 0},
                                                           {SB_LINEUP, 0},
                                                           {SB_ENDSCROLL, 0},
                                                           {SB_PAGEDOWN, 0},
                                                           {SB_ENDSCROLL, 0}}));
    EXPECT_EQ(GetFocus(), bar_);  // a tab stop takes the focus
    ClearLog();
    // The keys reach the bar through the focus that the clicks gave it.
    PressKey(VK_NEXT);
    PressKey(VK_HOME);
    EXPECT_EQ(Scrolls(), (std::vector<std::pair<int, int>>{
                             {SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}, {SB_TOP, 0}, {SB_ENDSCROLL, 0}}));
}

TEST_F(ScrollBarTest, TheDraggedThumbTracksThePointer) {
    std::vector<int> trackedWhileDragging;
    Handle(parent_, WM_VSCROLL, [&](HWND, UINT, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (LOWORD(wParam) == SB_THUMBTRACK) {
            SCROLLINFO info;
            // During the drag the thumb's place is in nTrackPos, while nPos keeps the position
            // last set.
            info.fMask = SIF_TRACKPOS | SIF_POS;
            GetScrollInfo(bar_, SB_CTL, &info);
            trackedWhileDragging.push_back(info.nTrackPos);
            EXPECT_EQ(info.nPos, 0);
        }
        return 0;
    });
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    // At position 0 the thumb starts right below the upper arrow, so 3 pixels further down is on
    // it. The drag ends at the foot of the shaft, which gives the highest position, 90. How many
    // SB_THUMBTRACK come before that is left open, so the checks count from the end.
    Drag(bar_, {8, arrow + 3}, {8, 200 - arrow - 1});
    const auto scrolls = Scrolls();
    ASSERT_GE(scrolls.size(), 3u);
    EXPECT_EQ(scrolls[scrolls.size() - 3], (std::pair<int, int>{SB_THUMBTRACK, 90}));
    EXPECT_EQ(scrolls[scrolls.size() - 2], (std::pair<int, int>{SB_THUMBPOSITION, 90}));
    EXPECT_EQ(scrolls.back(), (std::pair<int, int>{SB_ENDSCROLL, 0}));
    EXPECT_EQ(trackedWhileDragging.back(), 90);
    // The parent moves the bar; the control only reports.
    EXPECT_EQ(GetScrollPos(bar_, SB_CTL), 0);
}

TEST_F(ScrollBarTest, PaintsArrowsShaftAndThumbAsTheWindowBarsDo) {
    std::vector<UINT> colourMessages;
    Handle(parent_, WM_CTLCOLORSCROLLBAR, [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        colourMessages.push_back(message);
        return std::nullopt;
    });
    // At 90 the thumb rests against the lower arrow, so a pixel 5 above that arrow belongs to the
    // thumb and not to the shaft.
    SetScrollPos(bar_, SB_CTL, 90, TRUE);
    const auto dc = PaintRecorded(bar_);
    EXPECT_EQ(colourMessages.size(), 1u);
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    EXPECT_EQ(dc->GetPixel(8, 2), GetSysColor(COLOR_BTNFACE));  // the up arrow's face
    EXPECT_EQ(dc->GetPixel(8, 200 - arrow - 5), GetSysColor(COLOR_BTNFACE));  // the thumb, at the end
    // Both arrows show their glyphs.
    int glyph = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool inArrow = y < arrow || y >= 200 - arrow;
            glyph += inArrow && dc->GetPixel(x, y) == GetSysColor(COLOR_BTNTEXT) ? 1 : 0;
        }
    }
    EXPECT_GT(glyph, 4);
}

}  // namespace
}  // namespace controlstest
