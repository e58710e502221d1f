/*
 * Drives real X pointer and keyboard input through Xdo and checks the window messages that result.
 * The fixture puts up two top-level windows with coloured children, waits until they are painted
 * and empties the message log; each test then sends input, waits for the last message it expects
 * and inspects the log. Waiting for a release or final character matters, because input arrives
 * asynchronously and earlier messages are then already logged.
 */
#include <string>
#include <vector>

#include "platform/base/CPoint.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "tests/platform/gtk/DesktopTest.h"

namespace gtktest {
namespace {

// Two top-level windows side by side, each with two children:
//   a at (100,100)-(400,340): a1 (120,120)-(240,200) red, a2 (260,120)-(380,200) green
//   b at (500,100)-(800,340): b1 (520,120)-(640,200) blue, b2 (660,120)-(780,200) yellow
class TwoWindowsTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        a_ = MakeWindow(HWND(), {100, 100, 400, 340}, kGrey);
        a1_ = MakeWindow(a_, {20, 20, 140, 100}, kRed);
        a2_ = MakeWindow(a_, {160, 20, 280, 100}, kGreen);
        b_ = MakeWindow(HWND(), {500, 100, 800, 340}, kGrey);
        b1_ = MakeWindow(b_, {20, 20, 140, 100}, kBlue);
        b2_ = MakeWindow(b_, {160, 20, 280, 100}, kYellow);
        // These are screen points: a1_ starts at (100 + 20, 100 + 20) and is 120 x 80, so (180,
        // 160) is its centre. Input sent before the windows are painted could miss them.
        ASSERT_TRUE(WaitForScreen({{{180, 160}, kRed},
                                   {{320, 160}, kGreen},
                                   {{250, 300}, kGrey},
                                   {{580, 160}, kBlue},
                                   {{720, 160}, kYellow}}));
        // Drops messages from creating and showing the windows, so that tests can count exactly.
        ClearLog();
    }

    // The messages' key codes (WM_KEYDOWN) or characters (WM_CHAR).
    static std::vector<WPARAM> Params(HWND hwnd, UINT message) {
        std::vector<WPARAM> params;
        for (const Logged& entry : Log(hwnd, message)) params.push_back(entry.wParam);
        return params;
    }

    static POINT ClientPoint(const Logged& entry) { return {GET_X_LPARAM(entry.lParam), GET_Y_LPARAM(entry.lParam)}; }

    HWND a_, a1_, a2_, b_, b1_, b2_;
};

TEST_F(TwoWindowsTest, ButtonsReachTheChildUnderThePointerAtItsClientPoint) {
    struct Case {
        const char* where;
        const char* button;
        HWND* target;
        UINT down;
        POINT client;
    };
    const Case cases[] = {
        {"190 150", "1", &a1_, WM_LBUTTONDOWN, {70, 30}},
        {"730 170", "3", &b2_, WM_RBUTTONDOWN, {70, 50}},
        {"330 150", "2", &a2_, WM_MBUTTONDOWN, {70, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Xdo(std::string("mousemove ") + c.where + " click " + c.button);
        // The button-up message is one above its button-down message, for example WM_LBUTTONDOWN
        // 0x201 and WM_LBUTTONUP 0x202. Once the release is logged, the press must be too.
        ASSERT_TRUE(WaitFor([&] { return Log(*c.target, c.down + 1).size() == 1; }));
        const auto down = Log(*c.target, c.down);
        ASSERT_EQ(down.size(), 1u);
        // Client points are relative to the child: 190 - 120 = 70 and 150 - 120 = 30 for a1_.
        EXPECT_EQ(CPoint(ClientPoint(down[0])), CPoint(c.client));
        ClearLog();
    }
    // The last click was in a2_, after one in b2_, so the foreground must have come back to the
    // top-level parent a_.
    EXPECT_EQ(GetForegroundWindow(), a_);
}

TEST_F(TwoWindowsTest, KeysReachTheFocusAsVirtualKeysAndCharacters) {
    SetFocus(b1_);
    Xdo("key a shift+1 F5 Escape KP_Enter semicolon Up");
    // The seven arguments make eight releases, as shift+1 is two keys.
    ASSERT_TRUE(WaitFor([&] { return Log(b1_, WM_KEYUP).size() >= 8; }));
    EXPECT_EQ(Params(b1_, WM_KEYDOWN), (std::vector<WPARAM>{'A', VK_SHIFT, '1', VK_F5, VK_ESCAPE, VK_RETURN,
                                                            VK_OEM_1, VK_UP}));
    // Shift, F5 and Up produce no character; Escape and Enter give the control codes 27 and 13.
    EXPECT_EQ(Params(b1_, WM_CHAR), (std::vector<WPARAM>{'a', '!', 27, 13, ';'}));
    const auto downs = Log(b1_, WM_KEYDOWN);
    // Bit 24 of lParam marks an extended key. It tells keypad Enter from the main one, since both
    // arrive as VK_RETURN.
    const auto extended = [&](std::size_t i) { return (downs[i].lParam & (1 << 24)) != 0; };
    EXPECT_FALSE(extended(0));
    EXPECT_TRUE(extended(5));  // keypad Enter
    EXPECT_TRUE(extended(7));  // the arrow block
    EXPECT_TRUE(Log(a1_, WM_KEYDOWN).empty());

    ClearLog();
    // The second Caps_Lock turns the lock off again, so b arrives in lower case and later tests
    // start unlocked.
    Xdo("key Caps_Lock a Caps_Lock b");
    ASSERT_TRUE(WaitFor([&] { return Log(b1_, WM_CHAR).size() >= 2; }));
    EXPECT_EQ(Params(b1_, WM_CHAR), (std::vector<WPARAM>{'A', 'b'}));
}

// Shift held while the focus moves to our other window still shifts the
// keys typed there; once another program takes the keyboard it is up.
TEST_F(TwoWindowsTest, HeldKeysStayHeldUntilTheKeyboardLeavesOurWindows) {
    // Xdo's keys go to the window the X server has focused, so setting the focus here is not
    // enough: wait until the server reports the top-level window containing the given point.
    const auto focusOn = [&](HWND top, HWND child, POINT inside) {
        SetForegroundWindow(top);
        SetFocus(child);
        return WaitFor([&] { return x_.FocusedTopLevel() == x_.TopLevelAt(inside); });
    };
    ASSERT_TRUE(focusOn(a_, a1_, {250, 300}));
    Xdo("keydown shift");
    ASSERT_TRUE(WaitFor([&] { return !Log(a1_, WM_KEYDOWN).empty(); }));
    ASSERT_TRUE(focusOn(b_, b1_, {650, 300}));
    // Shift went down in a1_ but is released in b1_. The exclamation mark shows that its state was
    // carried across.
    Xdo("key 1 keyup shift");
    ASSERT_TRUE(WaitFor([&] { return Log(b1_, WM_KEYUP).size() >= 2; }));
    EXPECT_EQ(Params(b1_, WM_CHAR), (std::vector<WPARAM>{'!'}));
    EXPECT_EQ(Params(b1_, WM_KEYUP), (std::vector<WPARAM>{'1', VK_SHIFT}));

    ClearLog();
    Xdo("keydown shift");
    // The press must be logged before the focus leaves, or there would be no held key to release.
    ASSERT_TRUE(WaitFor([&] { return !Log(b1_, WM_KEYDOWN).empty(); }));
    const unsigned long other = x_.MakeWindow("other program", 0);
    Xdo("windowfocus --sync " + std::to_string(other));
    // Shift is still physically down here, so this key-up comes from losing the keyboard and not
    // from Xdo.
    EXPECT_TRUE(WaitFor([&] { return Params(b1_, WM_KEYUP) == std::vector<WPARAM>{VK_SHIFT}; }));
    // A click gives us a user time later than the other program's focus,
    // so that the next windows may take the focus again.
    Xdo("keyup shift mousemove 650 300 click 1");
    EXPECT_TRUE(WaitFor([&] { return !Log(b_, WM_LBUTTONUP).empty(); }));
}

TEST_F(TwoWindowsTest, ThePointerLeavingForTheDesktopEndsMouseTracking) {
    Xdo("mousemove 190 150");
    // Tracking has to start with the pointer inside a1_; otherwise the leave message could come at
    // once.
    ASSERT_TRUE(WaitFor([&] { return !Log(a1_, WM_MOUSEMOVE).empty(); }));
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = a1_;
    ASSERT_TRUE(TrackMouseEvent(&track));
    // This point lies below both windows, which end at y = 340.
    Xdo("mousemove 50 700");
    EXPECT_TRUE(WaitFor([&] { return Log(a1_, WM_MOUSELEAVE).size() == 1; }));
}

TEST_F(TwoWindowsTest, AHeldKeyRepeats) {
    SetFocus(a1_);
    Xdo("keydown b sleep 1.2 keyup b");
    // Exactly one key-up is expected: repeats must arrive as further key-downs without releases
    // between them.
    ASSERT_TRUE(WaitFor([&] { return Log(a1_, WM_KEYUP).size() == 1; }));
    const auto downs = Log(a1_, WM_KEYDOWN);
    ASSERT_GE(downs.size(), 3u);
    // Bit 30 of lParam says the key was already down, so it is clear on the first press and set on
    // repeats.
    const auto repeated = [](const Logged& entry) { return (entry.lParam & (1 << 30)) != 0; };
    EXPECT_FALSE(repeated(downs.front()));
    EXPECT_TRUE(repeated(downs.back()));
    EXPECT_EQ(Log(a1_, WM_CHAR).size(), downs.size());
}

TEST_F(TwoWindowsTest, TheWheelTurnsTheFocusWindow) {
    SetFocus(a2_);
    // X reports wheel steps as clicks: button 4 is one notch up and button 5 one notch down.
    Xdo("mousemove 330 150 click 4 click 5");
    ASSERT_TRUE(WaitFor([&] { return Log(a2_, WM_MOUSEWHEEL).size() == 2; }));
    const auto turns = Log(a2_, WM_MOUSEWHEEL);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(turns[0].wParam), WHEEL_DELTA);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(turns[1].wParam), -WHEEL_DELTA);
}

// GTK's own input method commits U+4E2D and U+6587 typed by their codes,
// as fcitx and ibus commit what they compose.
TEST_F(TwoWindowsTest, CommittedTextArrivesAsGbkCharacters) {
    SetFocus(a1_);
    Xdo("key ctrl+shift+u 4 e 2 d space ctrl+shift+u 6 5 8 7 space");
    ASSERT_TRUE(WaitFor([&] { return Log(a1_, WM_CHAR).size() >= 4; }));
    // Each GBK byte is a WM_CHAR of its own, lead byte first: U+4E2D is D6 D0 and U+6587 is CE C4.
    EXPECT_EQ(Params(a1_, WM_CHAR), (std::vector<WPARAM>{0xD6, 0xD0, 0xCE, 0xC4}));
    // Keys the input method consumes show up as VK_PROCESSKEY, so the typed hex digits must not
    // appear as keys of their own.
    for (WPARAM vk : Params(a1_, WM_KEYDOWN)) {
        EXPECT_TRUE(vk == VK_PROCESSKEY || vk == VK_CONTROL || vk == VK_SHIFT) << vk;
    }
}

}  // namespace
}  // namespace gtktest
