/*
 * Drives an up-down control through window messages and simulated mouse, keyboard and clock input,
 * and checks what its buddy and its parent see of it. The parent's WM_NOTIFY handler notes each
 * proposed step in offered_ and can refuse it through refuse_, while Scrolls() reads the logged
 * WM_VSCROLL messages that report the outcome. Comparing the two shows the order a step goes
 * through: first offered, then applied and told. The buddy has to exist before the up-down,
 * because UDS_AUTOBUDDY picks a window that is already there.
 */
#include <string>
#include <vector>

#include "platform/controls/EditConstants.h"
#include "platform/controls/StaticConstants.h"
#include "platform/controls/UpDownConstants.h"
#include "platform/sys/Clock.h"
#include "platform/win/InputApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/support/ui/UiTest.h"

namespace controlstest {
namespace {

// A static 100 x 20 at (10, 10) as the buddy of an up-down control 16
// pixels wide made after it.
class UpDownTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent_ = MakeTopLevel();
        // The answer decides the step: nonzero refuses it and the position stays, zero lets it
        // through. The handler takes any WM_NOTIFY for an NMUPDOWN, so a parent with other
        // notifying controls would need a check of the code first.
        Handle(parent_, WM_NOTIFY, [this](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            auto* step = reinterpret_cast<NMUPDOWN*>(lParam);
            offered_.push_back({step->iPos, step->iDelta});
            return refuse_ ? 1 : 0;
        });
        buddy_ = MakeControl(WC_STATIC, "", 0, {10, 10, 110, 30}, parent_, 20);
    }

    // Relies on buddy_ from SetUp being the control made just before. Clearing the log after Pump
    // drops the messages of creation, so that Scrolls() starts empty for the test's own steps.
    HWND MakeUpDown(DWORD style) {
        const HWND upDown = MakeControl(UPDOWN_CLASS, "", style | UDS_AUTOBUDDY, {200, 10, 216, 30}, parent_, 21);
        Pump();
        ClearLog();
        return upDown;
    }

    std::string BuddyText() const {
        char text[32] = {};
        GetWindowText(buddy_, text, sizeof text);
        return text;
    }

    // Gives (scroll code, position) pairs, leaving out messages logged for windows other than the
    // parent. The position travels in the high word of wParam, so it is cut to 16 bits here.
    std::vector<std::pair<int, int>> Scrolls() const {
        std::vector<std::pair<int, int>> scrolls;
        for (const auto& record : Records(WM_VSCROLL)) {
            if (record.hwnd == parent_) scrolls.push_back({LOWORD(record.wParam), HIWORD(record.wParam)});
        }
        return scrolls;
    }

    HWND parent_;
    HWND buddy_;
    bool refuse_ = false;
    std::vector<std::pair<int, int>> offered_;
};

TEST_F(UpDownTest, TheBuddyGivesUpItsRightEdgeAndShowsThePosition) {
    const HWND upDown = MakeUpDown(UDS_ALIGNRIGHT | UDS_SETBUDDYINT);
    EXPECT_EQ(HWND(static_cast<DWORD>(SendMessage(upDown, UDM_GETBUDDY, 0, 0))), buddy_);
    RECT buddy, self;
    GetWindowRect(buddy_, &buddy);
    GetWindowRect(upDown, &self);
    // The up-down is placed inside the buddy's old rectangle whatever its own was: the two touch,
    // and together they still span the buddy's 100 pixels.
    EXPECT_EQ(buddy.right, self.left);
    EXPECT_EQ(self.right - buddy.left, 100);
    SendMessage(upDown, UDM_SETRANGE32, 0, 2000000);
    // A set answers with the position before it, here 0. The range had to be widened first, since
    // a position outside it is held at the nearer end.
    EXPECT_EQ(SendMessage(upDown, UDM_SETPOS32, 0, 1234567), 0);
    EXPECT_EQ(BuddyText(), "1,234,567");
    // The answer is the base before the change, so 10 means decimal was in force.
    EXPECT_EQ(SendMessage(upDown, UDM_SETBASE, 16, 0), 10);
    SendMessage(upDown, UDM_SETPOS, 0, MAKELPARAM(255, 0));
    EXPECT_EQ(BuddyText(), "0x00FF");
    // The user's text is read back; text that is no number in the range is an error.
    SendMessage(upDown, UDM_SETBASE, 10, 0);
    SetWindowText(buddy_, "1,500");
    // The high word is the error flag and the low word the position. The text with its thousands
    // separator parses to 1500, so the high word stays 0.
    EXPECT_EQ(SendMessage(upDown, UDM_GETPOS, 0, 0), MAKELONG(1500, 0));
    SetWindowText(buddy_, "abc");
    EXPECT_NE(HIWORD(SendMessage(upDown, UDM_GETPOS, 0, 0)), 0);
    BOOL error = FALSE;
    // With unreadable text the last good position, 1500, is still returned, and the failure shows
    // in the BOOL alone.
    EXPECT_EQ(SendMessage(upDown, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 1500);
    EXPECT_TRUE(error);
}

TEST_F(UpDownTest, EachStepIsOfferedThenToldAndTheReleaseEndsIt) {
    const HWND upDown = MakeUpDown(UDS_SETBUDDYINT | UDS_NOTHOUSANDS);
    SendMessage(upDown, UDM_SETRANGE, 0, MAKELPARAM(10, 0));  // upper 10, lower 0
    SendMessage(upDown, UDM_SETPOS, 0, 9);
    // In a control 20 pixels high, y = 3 falls on the up arrow and y = 17 on the down arrow.
    Click(upDown, {8, 3});
    Click(upDown, {8, 3});  // held at the upper end
    Click(upDown, {8, 17});
    EXPECT_EQ(BuddyText(), "9");
    // The second click is offered as 10 + 1 although the range ends at 10. The step then changes
    // nothing, so the parent gets SB_ENDSCROLL for it without an SB_THUMBPOSITION.
    EXPECT_EQ(offered_, (std::vector<std::pair<int, int>>{{9, 1}, {10, 1}, {10, -1}}));
    EXPECT_EQ(Scrolls(), (std::vector<std::pair<int, int>>{{SB_THUMBPOSITION, 10},
                                                           {SB_ENDSCROLL, 10},
                                                           {SB_ENDSCROLL, 10},
                                                           {SB_THUMBPOSITION, 9},
                                                           {SB_ENDSCROLL, 9}}));
    // A refused step leaves the position at 9, which is also where the reversed range below starts
    // from.
    refuse_ = true;
    Click(upDown, {8, 17});
    EXPECT_EQ(SendMessage(upDown, UDM_GETPOS, 0, 0), 9);
    // A reversed range: the up arrow goes down towards the upper end.
    refuse_ = false;
    // Upper is now 0 and lower 10, so stepping towards the upper end takes 9 down to 8.
    SendMessage(upDown, UDM_SETRANGE, 0, MAKELPARAM(0, 10));
    Click(upDown, {8, 3});
    EXPECT_EQ(BuddyText(), "8");
}

TEST_F(UpDownTest, AHeldArrowRepeatsFasterAfterTheAccelerationsSeconds) {
    const HWND upDown = MakeUpDown(UDS_SETBUDDYINT | UDS_WRAP);
    SendMessage(upDown, UDM_SETRANGE32, 0, 100);
    // The press itself makes the first step, from 0 to 1, before any time has passed.
    Press(upDown, {8, 3});
    EXPECT_EQ(SendMessage(upDown, UDM_GETPOS32, 0, 0), 1);
    // Steps fall at 400, 500 and so on up to 1900 ms, 16 in all, which gives 1 + 16 = 17.
    plat::Clock::Advance(1900);  // a step at 400 ms, then every 100 ms
    EXPECT_EQ(SendMessage(upDown, UDM_GETPOS32, 0, 0), 17);
    plat::Clock::Advance(100);  // two seconds held: steps of 5
    EXPECT_EQ(SendMessage(upDown, UDM_GETPOS32, 0, 0), 22);
    // Ends the repeat, so that later positions come from the test's own calls.
    Release(upDown, {8, 3});
    UDACCEL accels[3];
    EXPECT_EQ(SendMessage(upDown, UDM_GETACCEL, 3, reinterpret_cast<LPARAM>(accels)), 3);
    EXPECT_EQ(accels[2].nInc, 20u);
    // Past the end it wraps round.
    SendMessage(upDown, UDM_SETPOS32, 0, 100);
    Click(upDown, {8, 3});
    EXPECT_EQ(BuddyText(), "0");
}

TEST_F(UpDownTest, ArrowKeysInTheBuddyStepThePositionWithUdsArrowKeys) {
    // Made right before the up-down below, so UDS_AUTOBUDDY takes this edit and not buddy_.
    const HWND edit = MakeControl(WC_EDIT, "", WS_BORDER, {10, 40, 110, 60}, parent_, 22);
    const HWND upDown = MakeControl(UPDOWN_CLASS, "", UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ARROWKEYS, {200, 40, 216, 60},
                                    parent_, 23);
    // Has neither UDS_AUTOBUDDY nor UDS_ARROWKEYS: it stays without a buddy until UDM_SETBUDDY
    // names one further down.
    const HWND plain = MakeControl(UPDOWN_CLASS, "", UDS_SETBUDDYINT, {220, 40, 236, 60}, parent_, 24);
    SendMessage(upDown, UDM_SETRANGE32, 0, 100);
    SendMessage(upDown, UDM_SETPOS32, 0, 50);
    const auto text = [edit] {
        char buffer[16] = {};
        GetWindowText(edit, buffer, sizeof buffer);
        return std::string(buffer);
    };
    // Simulated keys go to the window with the focus, so the edit must have it before PressKey.
    SetFocus(edit);
    ClearLog();
    PressKey(VK_UP);
    PressKey(VK_UP);
    PressKey(VK_DOWN);
    EXPECT_EQ(text(), "51");
    EXPECT_EQ(offered_, (std::vector<std::pair<int, int>>{{50, 1}, {51, 1}, {52, -1}}));
    EXPECT_EQ(Scrolls(), (std::vector<std::pair<int, int>>{{SB_THUMBPOSITION, 51},
                                                           {SB_ENDSCROLL, 51},
                                                           {SB_THUMBPOSITION, 52},
                                                           {SB_ENDSCROLL, 52},
                                                           {SB_THUMBPOSITION, 51},
                                                           {SB_ENDSCROLL, 51}}));
    // A key held two seconds repeats in steps of 5.
    SendMessage(edit, WM_KEYDOWN, VK_UP, 1);
    plat::Clock::Advance(2000);
    // Bit 30 of lParam marks the key as already down, which makes this a repeat. The first
    // key-down took 51 to 52, and the repeat after two seconds adds 5, giving 57.
    SendMessage(edit, WM_KEYDOWN, VK_UP, 1 | (1 << 30));
    SendMessage(edit, WM_KEYUP, VK_UP, 1);
    EXPECT_EQ(text(), "57");
    refuse_ = true;
    PressKey(VK_DOWN);
    EXPECT_EQ(text(), "57");

    // Without the style, or once the up-down is gone, the buddy keeps its keys.
    refuse_ = false;
    const HWND other = MakeControl(WC_EDIT, "", WS_BORDER, {10, 70, 110, 90}, parent_, 25);
    SendMessage(plain, UDM_SETBUDDY, static_cast<WPARAM>(other.value), 0);
    SendMessage(plain, UDM_SETPOS32, 0, 7);
    SetFocus(other);
    // Empties the list of earlier offers, so that one from either of the next two key presses
    // would show.
    offered_.clear();
    PressKey(VK_UP);
    DestroyWindow(upDown);
    SetFocus(edit);
    PressKey(VK_UP);
    EXPECT_TRUE(offered_.empty());
    EXPECT_EQ(text(), "57");
    // Selects the whole text, so the typed digit replaces "57" and proves that the edit still
    // handles its own input.
    SendMessage(edit, EM_SETSEL, 0, -1);
    Type("9");
    EXPECT_EQ(text(), "9");
}

}  // namespace
}  // namespace controlstest
