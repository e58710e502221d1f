/*
 * Drives a tooltip control through window messages and checks when it shows, hides, fetches its
 * text, tracks a position and wraps lines. The fixture creates a parent window whose handlers
 * relay mouse messages to the tip, so a simulated Move or Press on the parent is what the tip
 * reacts to. Time passes through Wait, which advances the platform clock and then pumps messages.
 * Each test calls MakeTip before it moves the pointer, because the relays send to tip_.
 */
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/ToolTipConstants.h"
#include "platform/controls/ToolTipStructs.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/sys/Clock.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/support/ui/UiTest.h"

namespace controlstest {
namespace {

constexpr RECT kCloseRect{20, 20, 120, 60};
constexpr RECT kOtherRect{150, 20, 250, 60};
constexpr POINT kOnClose{40, 40};
constexpr POINT kOnOther{170, 40};
// Client coordinates of the parent. x = 40 lies within kCloseRect's 20 to 120, but y = 150 is
// below the bottom edge, 60, of both rectangles, so a move here leaves every tool.
constexpr POINT kOffTools{40, 150};

// A tip of a recording window that relays its mouse messages to it, with
// the tool "关闭" over kCloseRect (id 1).
class ToolTipTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent_ = MakeTopLevel();
        for (const UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}) {
            // Captures this rather than the tip's handle: tip_ is read when a message arrives, so
            // the handlers can be installed before MakeTip has created the tip.
            Handle(parent_, message, [this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
                MSG relayed;
                relayed.hwnd = hwnd;
                relayed.message = message;
                relayed.wParam = wParam;
                relayed.lParam = lParam;
                SendMessage(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
                return std::optional<LRESULT>();
            });
        }
    }

    void MakeTip(DWORD style = TTS_ALWAYSTIP) {
        tip_ = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | style, 0, 0, 0, 0, parent_, HMENU(),
                              HINSTANCE(), nullptr);
        ASSERT_TRUE(tip_);
        // Added with flags 0, so without TTF_SUBCLASS: the tip does not watch the parent itself
        // and depends on the relays from SetUp.
        AddTool(1, kCloseRect, const_cast<char*>("关闭"));
    }

    void AddTool(UINT_PTR id, RECT rect, LPSTR text, UINT flags = 0) const {
        TOOLINFO tool = Tool(id);
        tool.uFlags = flags;
        tool.rect = rect;
        tool.lpszText = text;
        ASSERT_TRUE(SendMessage(tip_, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool)));
    }

    // The window and id together identify a tool, so this is enough to name one in later messages;
    // callers fill in whatever else a message needs.
    TOOLINFO Tool(UINT_PTR id) const {
        TOOLINFO tool;
        tool.hwnd = parent_;
        tool.uId = id;
        return tool;
    }

    std::string Text(UINT_PTR id) const {
        char text[80] = {};
        TOOLINFO tool = Tool(id);
        tool.lpszText = text;
        // wParam carries the buffer's capacity, 80 bytes including the terminator.
        SendMessage(tip_, TTM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(&tool));
        return text;
    }

    void Wait(DWORD ms) {
        plat::Clock::Advance(ms);
        // Advancing the clock alone delivers nothing; the pump lets the tip handle what has fallen
        // due.
        Pump();
    }

    bool Shown() const { return IsWindowVisible(tip_) != FALSE; }

    // The list accumulates over a test, in order of arrival: after one show and one pop it is
    // TTN_SHOW, TTN_POP.
    std::vector<UINT> TipCodes() const {
        std::vector<UINT> codes;
        for (const auto& notification : Notifications(parent_)) {
            if (notification.from == tip_) codes.push_back(notification.code);
        }
        return codes;
    }

    RECT TipRect() const {
        RECT rect;
        GetWindowRect(tip_, &rect);
        return rect;
    }

    HWND parent_;
    HWND tip_;
};

TEST_F(ToolTipTest, ATipShowsAfterTheInitialDelayAndPopsAfterTheAutoPopDelay) {
    MakeTip();
    const HWND focus = GetFocus();
    Move(parent_, kOnClose);
    // Stops one millisecond short to pin the boundary: with a delay of 500, the tip must be hidden
    // at 499 and visible at 500.
    Wait(SendMessage(tip_, TTM_GETDELAYTIME, TTDT_INITIAL, 0) - 1);
    EXPECT_FALSE(Shown());
    Wait(1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(TipCodes(), (std::vector<UINT>{TTN_SHOW}));
    // Under the pointer, never active, never focused.
    POINT pointer = kOnClose;
    // TipRect is in screen coordinates, so the pointer has to be converted before the two are
    // compared.
    ClientToScreen(parent_, &pointer);
    EXPECT_GT(TipRect().top, pointer.y);
    EXPECT_EQ(GetActiveWindow(), parent_);
    EXPECT_EQ(GetFocus(), focus);

    Wait(SendMessage(tip_, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(TipCodes(), (std::vector<UINT>{TTN_SHOW, TTN_POP}));
    // Resting on the same tool does not bring it back; coming back does.
    Move(parent_, {kOnClose.x + 5, kOnClose.y});
    Wait(1000);
    EXPECT_FALSE(Shown());
    Move(parent_, kOffTools);
    Move(parent_, kOnClose);
    Wait(500);
    EXPECT_TRUE(Shown());
}

TEST_F(ToolTipTest, LeavingTheToolOrPressingAButtonHidesTheTip) {
    MakeTip();
    // With the delay set to 200, each Wait(200) below is exactly long enough.
    SendMessage(tip_, TTM_SETDELAYTIME, TTDT_INITIAL, 200);
    Move(parent_, kOnClose);
    Wait(200);
    ASSERT_TRUE(Shown());
    Move(parent_, kOffTools);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(TipCodes(), (std::vector<UINT>{TTN_SHOW, TTN_POP}));

    Move(parent_, kOnClose);
    Wait(200);
    ASSERT_TRUE(Shown());
    Press(parent_, kOnClose);
    EXPECT_FALSE(Shown());
    Release(parent_, kOnClose);
    // The pointer still rests on the tool, and five times the initial delay passes without the tip
    // returning after the press.
    Wait(1000);
    EXPECT_FALSE(Shown());
}

TEST_F(ToolTipTest, MovingOnToAnotherToolTakesTheReshowDelay) {
    MakeTip();
    AddTool(2, kOtherRect, const_cast<char*>("选项"));
    Move(parent_, kOnClose);
    Wait(500);
    ASSERT_TRUE(Shown());
    Move(parent_, kOnOther);
    EXPECT_FALSE(Shown());
    Wait(SendMessage(tip_, TTM_GETDELAYTIME, TTDT_RESHOW, 0));
    EXPECT_TRUE(Shown());
}

TEST_F(ToolTipTest, InactiveOrDeactivatedTipsStayHidden) {
    // Without TTS_ALWAYSTIP only the active window's tools get tips.
    MakeTip(0);
    const HWND other = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {600, 100, 800, 300});
    SetActiveWindow(other);
    Move(parent_, kOnClose);
    Wait(1000);
    EXPECT_FALSE(Shown());
    SetActiveWindow(parent_);
    // Leaving and entering again makes a fresh arrival on the tool, since the pointer was already
    // resting there while the other window was active.
    Move(parent_, kOffTools);
    Move(parent_, kOnClose);
    Wait(500);
    EXPECT_TRUE(Shown());
    SendMessage(tip_, TTM_ACTIVATE, FALSE, 0);
    EXPECT_FALSE(Shown());
    Move(parent_, kOffTools);
    Move(parent_, kOnClose);
    Wait(1000);
    EXPECT_FALSE(Shown());
}

TEST_F(ToolTipTest, ToolsHoldTextsThatTheirWindowMaySupplyAndUpdate) {
    MakeTip();
    EXPECT_EQ(Text(1), "关闭");
    TOOLINFO update = Tool(1);
    update.lpszText = const_cast<char*>("diz");
    SendMessage(tip_, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&update));
    EXPECT_EQ(Text(1), "diz");

    // Must be in place before the text of tool 2 is asked for. The check on idFrom leaves other
    // tools' requests unanswered.
    Handle(parent_, WM_NOTIFY, [](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
        if (info->hdr.code == TTN_NEEDTEXT && info->hdr.idFrom == 2) std::strcpy(info->szText, "行情");
        return 0;
    });
    // LPSTR_TEXTCALLBACK is a marker, not a string: the tip asks the parent for the text with
    // TTN_NEEDTEXT.
    AddTool(2, kOtherRect, LPSTR_TEXTCALLBACK);
    EXPECT_EQ(SendMessage(tip_, TTM_GETTOOLCOUNT, 0, 0), 2);
    EXPECT_EQ(Text(2), "行情");
    Move(parent_, kOnOther);
    Wait(500);
    EXPECT_TRUE(Shown());
    // Deleting the shown tool takes its tip away.
    TOOLINFO gone = Tool(2);
    SendMessage(tip_, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&gone));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(SendMessage(tip_, TTM_GETTOOLCOUNT, 0, 0), 1);
    // A tool twice is refused.
    TOOLINFO again = Tool(1);
    EXPECT_FALSE(SendMessage(tip_, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&again)));
}

TEST_F(ToolTipTest, ATrackingTipShowsAtItsPositionAtOnce) {
    MakeTip();
    // The empty rectangle gives the pointer nothing to hit, so only TTM_TRACKACTIVATE shows this
    // tip. TTF_ABSOLUTE makes it appear exactly at the tracked point, here left 300 and top 200.
    AddTool(3, {}, const_cast<char*>("600000 浦发银行"), TTF_TRACK | TTF_ABSOLUTE);
    SendMessage(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(300, 200));
    TOOLINFO tool = Tool(3);
    SendMessage(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    ASSERT_TRUE(Shown());
    EXPECT_EQ(TipRect().left, 300);
    EXPECT_EQ(TipRect().top, 200);
    SendMessage(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(320, 240));
    EXPECT_EQ(TipRect().left, 320);
    // A full minute passes to show that the auto-pop delay does not end a tracking tip.
    Wait(60000);
    EXPECT_TRUE(Shown());
    SendMessage(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    EXPECT_FALSE(Shown());
}

TEST_F(ToolTipTest, AMaximumWidthBreaksTheTextIntoLinesOnTheTipsFace) {
    MakeTip();
    TOOLINFO update = Tool(1);
    update.lpszText = const_cast<char*>("最高 10.25 最低 9.80 成交量 12345 成交额 67890");
    SendMessage(tip_, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&update));
    Move(parent_, kOnClose);
    Wait(500);
    // Measured while no maximum width is set, as the single-line size to compare with.
    const RECT oneLine = TipRect();
    SendMessage(tip_, TTM_POP, 0, 0);
    EXPECT_FALSE(Shown());
    // The message returns the previous maximum; -1 means that none was set.
    EXPECT_EQ(SendMessage(tip_, TTM_SETMAXTIPWIDTH, 0, 80), -1);
    Move(parent_, kOffTools);
    Move(parent_, kOnClose);
    Wait(500);
    const RECT lines = TipRect();
    EXPECT_LE(lines.right - lines.left, 80 + 10);
    // Borders and margins count once however many lines there are, so two lines are a little less
    // than twice the one-line height. The 10 pixels allow for that: a one-line tip 20 high
    // requires at least 30.
    EXPECT_GE(lines.bottom - lines.top, 2 * (oneLine.bottom - oneLine.top) - 10);
    const auto face = PaintRecorded(tip_);
    EXPECT_EQ(face->GetPixel(1, 1), GetSysColor(COLOR_INFOBK));
}

}  // namespace
}  // namespace controlstest
