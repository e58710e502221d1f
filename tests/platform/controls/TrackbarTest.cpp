/*
 * Drives a slider control with messages, keys, mouse presses and a clock moved by hand, then
 * checks its position, the scroll messages its parent hears and its pixels. Each test gets a new
 * parent window and puts a slider on it with MakeSlider, which empties the log so that what
 * creation sends does not count. Moves turns the recorded scroll messages into a list for
 * comparison.
 */
#include <vector>

#include "platform/controls/TrackbarConstants.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/sys/Clock.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "tests/support/ui/UiTest.h"

namespace controlstest {
namespace {

// What the parent heard: the TB_ code and, for the thumb codes, the
// position.
struct SliderMove {
    WORD code;
    WORD pos;
    // Lets whole vectors be compared, so a missing, extra or misplaced message fails a test as
    // surely as a wrong code.
    friend bool operator==(const SliderMove&, const SliderMove&) = default;
};

// A slider 200 x 30 over 0..100: the thumb's centre runs from x = 7 to
// x = 192.
class TrackbarTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent_ = MakeTopLevel();
    }

    HWND MakeSlider(DWORD style = 0, RECT rect = {10, 10, 210, 40}) {
        const HWND slider = MakeControl(TRACKBAR_CLASS, "", style, rect, parent_, 5);
        // Creation messages still queued are handled before the log is emptied; the other way
        // round they could land in a test's first expectations.
        Pump();
        ClearLog();
        return slider;
    }

    std::vector<SliderMove> Moves(UINT message = WM_HSCROLL) const {
        std::vector<SliderMove> moves;
        // Other windows may have had the same message, hence the check on parent_. The low word of
        // wParam is the code, the high word the position.
        for (const auto& record : Records(message)) {
            if (record.hwnd == parent_) moves.push_back({LOWORD(record.wParam), HIWORD(record.wParam)});
        }
        return moves;
    }

    static LRESULT Pos(HWND slider) { return SendMessage(slider, TBM_GETPOS, 0, 0); }

    HWND parent_;
};

TEST_F(TrackbarTest, KeysMoveByLinesPagesAndToTheEndsAndEachEndsTheTrack) {
    const HWND slider = MakeSlider();
    SetFocus(slider);
    SendMessage(slider, TBM_SETLINESIZE, 0, 5);
    struct Case {
        int key;
        WORD code;
        LRESULT pos;
    };
    // Each row starts where the last one left the slider, so their order matters. With a line of 5
    // and the untouched page of 20, VK_NEXT goes from 5 to 25 and VK_PRIOR from 100 to 80. A key
    // pressed at an end still reports its code though the position stays.
    const Case cases[] = {
        {VK_RIGHT, TB_LINEDOWN, 5}, {VK_DOWN, TB_LINEDOWN, 10}, {VK_LEFT, TB_LINEUP, 5},
        {VK_NEXT, TB_PAGEDOWN, 25}, {VK_END, TB_BOTTOM, 100},   {VK_NEXT, TB_PAGEDOWN, 100},
        {VK_PRIOR, TB_PAGEUP, 80},  {VK_HOME, TB_TOP, 0},       {VK_UP, TB_LINEUP, 0},
    };
    for (const Case& c : cases) {
        ClearLog();
        PressKey(c.key);
        EXPECT_EQ(Pos(slider), c.pos) << c.key;
        EXPECT_EQ(Moves(), (std::vector<SliderMove>{{c.code, 0}, {TB_ENDTRACK, 0}})) << c.key;
    }
    // Positions set by messages are told to nobody, and stay in the range.
    ClearLog();
    SendMessage(slider, TBM_SETPOS, TRUE, 150);
    EXPECT_EQ(Pos(slider), 100);
    // Shrinking the range pulls the position in: 100 lies above 50 and becomes 50. The page
    // follows the new range too, (50 - 10) / 5 = 8.
    SendMessage(slider, TBM_SETRANGE, TRUE, MAKELPARAM(10, 50));
    EXPECT_EQ(Pos(slider), 50);
    EXPECT_EQ(SendMessage(slider, TBM_GETPAGESIZE, 0, 0), 8);  // a fifth of the range until set
    EXPECT_TRUE(Moves().empty());
}

TEST_F(TrackbarTest, DraggingTheThumbTracksThePositionAndEndsWhereReleased) {
    const HWND slider = MakeSlider();
    // x = 7 is the thumb's centre at position 0, so the press grabs the thumb instead of paging,
    // and nothing is reported until it moves.
    Press(slider, {7, 15});
    EXPECT_EQ(GetCapture(), slider);
    EXPECT_TRUE(Moves().empty());
    SendMessage(slider, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 15));  // half way: 93 of 185 pixels
    EXPECT_EQ(Pos(slider), 50);
    SendMessage(slider, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(400, 15));
    EXPECT_EQ(Pos(slider), 100);
    Release(slider, {400, 15});
    EXPECT_EQ(Moves(), (std::vector<SliderMove>{{TB_THUMBTRACK, 50},
                                          {TB_THUMBTRACK, 100},
                                          {TB_THUMBPOSITION, 100},
                                          {TB_ENDTRACK, 0}}));
    std::vector<UINT> notices;
    for (const auto& record : Records(WM_NOTIFY)) notices.push_back(record.header.code);
    EXPECT_EQ(notices, std::vector<UINT>{NM_RELEASEDCAPTURE}) << "told once the press lets the capture go";
    RECT thumb;
    SendMessage(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // At position 100 the centre is x = 192. With 5 pixels left of it and an exclusive right edge
    // 6 further on, the thumb is 11 pixels wide.
    EXPECT_EQ(thumb.left, 192 - 5);
    EXPECT_EQ(thumb.right, 192 + 6);
}

TEST_F(TrackbarTest, AHeldPressBesideTheThumbPagesTowardsItUntilReleased) {
    const HWND slider = MakeSlider();
    Press(slider, {150, 15});
    EXPECT_EQ(Pos(slider), 20);
    plat::Clock::Advance(399);
    EXPECT_EQ(Pos(slider), 20);
    plat::Clock::Advance(1);  // the first pause
    EXPECT_EQ(Pos(slider), 40);
    // x = 150 stands for about 77, yet paging ends at 80: the centre is then 7 + 148 = 155 and the
    // thumb reaches from 150 to 160. Two of the three repeats move it, 40 to 60 to 80, which with
    // the press and the first pause makes four TB_PAGEDOWN.
    plat::Clock::Advance(300);  // then every 100 ms, until the thumb is under the pointer
    EXPECT_EQ(Pos(slider), 80);
    plat::Clock::Advance(500);
    EXPECT_EQ(Pos(slider), 80);
    Release(slider, {150, 15});
    EXPECT_EQ(Moves(), (std::vector<SliderMove>{{TB_PAGEDOWN, 0},
                                          {TB_PAGEDOWN, 0},
                                          {TB_PAGEDOWN, 0},
                                          {TB_PAGEDOWN, 0},
                                          {TB_ENDTRACK, 0}}));
    plat::Clock::Advance(1000);
    EXPECT_EQ(Moves().size(), 5u);
}

TEST_F(TrackbarTest, AutoTicksFollowTheFrequencyAndSetTicksAreKeptInOrder) {
    const HWND slider = MakeSlider(TBS_AUTOTICKS);
    SendMessage(slider, TBM_SETTICFREQ, 25, 0);
    EXPECT_EQ(SendMessage(slider, TBM_GETNUMTICS, 0, 0), 5);  // 25, 50, 75 and the two ends
    // Indexes leave out the two ends: 0 is 25, 1 is 50 and 2 is 75, so 3 is past the last.
    EXPECT_EQ(SendMessage(slider, TBM_GETTIC, 1, 0), 50);
    EXPECT_EQ(SendMessage(slider, TBM_GETTICPOS, 1, 0), 7 + 185 / 2);
    EXPECT_EQ(SendMessage(slider, TBM_GETTIC, 3, 0), -1);

    const HWND manual = MakeSlider(0, {10, 50, 210, 80});
    // The second 60 adds nothing and 120 lies outside 0..100, so 30 and 60 remain, and the two
    // ends make four.
    for (const LONG tick : {60, 30, 60, 120}) SendMessage(manual, TBM_SETTIC, 0, tick);
    EXPECT_EQ(SendMessage(manual, TBM_GETNUMTICS, 0, 0), 4);
    const auto* ticks = reinterpret_cast<const DWORD*>(SendMessage(manual, TBM_GETPTICS, 0, 0));
    ASSERT_NE(ticks, nullptr);
    EXPECT_EQ(ticks[0], 30u);
    EXPECT_EQ(ticks[1], 60u);
    SendMessage(manual, TBM_CLEARTICS, TRUE, 0);
    EXPECT_EQ(SendMessage(manual, TBM_GETNUMTICS, 0, 0), 2);
}

TEST_F(TrackbarTest, PaintsTicksBelowAPointedThumbAndTheSelectedStretch) {
    const HWND slider = MakeSlider(TBS_AUTOTICKS | TBS_ENABLESELRANGE);
    SendMessage(slider, TBM_SETTICFREQ, 50, 0);
    SendMessage(slider, TBM_SETSEL, FALSE, MAKELPARAM(50, 100));
    const auto dc = PaintRecorded(slider);
    RECT channel;
    SendMessage(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    RECT thumb;
    SendMessage(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    const int middle = (channel.top + channel.bottom) / 2;
    // x = 150 is about position 77, inside the selected 50..100; x = 50 is about 23, outside it.
    EXPECT_EQ(dc->GetPixel(150, middle), GetSysColor(COLOR_HIGHLIGHT));  // selected
    EXPECT_EQ(dc->GetPixel(50, middle), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(dc->GetPixel(7, (thumb.top + thumb.bottom) / 2), GetSysColor(COLOR_3DFACE));
    // The ticks at the ends and the middle, below the thumb.
    for (const int x : {7, 7 + 185 / 2, 192}) EXPECT_EQ(dc->GetPixel(x, thumb.bottom + 3), GetSysColor(COLOR_BTNTEXT)) << x;
    EXPECT_NE(dc->GetPixel(40, thumb.bottom + 3), GetSysColor(COLOR_BTNTEXT));
    // The thumb's end tapers to a point: its corners at the bottom show the background.
    EXPECT_EQ(dc->GetPixel(7, thumb.bottom - 1), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(dc->GetPixel(thumb.left, thumb.bottom - 1), dc->GetPixel(thumb.left - 1, thumb.bottom - 1));
}

TEST_F(TrackbarTest, AVerticalSliderTellsWmVScroll) {
    const HWND slider = MakeSlider(TBS_VERT, {10, 10, 40, 210});
    SetFocus(slider);
    // No TBM_SETLINESIZE was sent, so a line is 1, and VK_DOWN raises the position of a vertical
    // slider.
    PressKey(VK_DOWN);
    EXPECT_EQ(Pos(slider), 1);
    EXPECT_EQ(Moves(WM_VSCROLL), (std::vector<SliderMove>{{TB_LINEDOWN, 0}, {TB_ENDTRACK, 0}}));
    EXPECT_TRUE(Moves(WM_HSCROLL).empty());
}

}  // namespace
}  // namespace controlstest
