/*
 * Injects pointer, key and text input through a headless backend and checks which window receives
 * which messages, in what order and with what parameters. The fixture makes a parent and a child
 * window at known places, so the expected client coordinates follow by subtracting origins from
 * screen points. Injection updates the backend and the asynchronous key state at once, while
 * posted input reaches the windows only when the queue is pumped. The message log grows until it
 * is cleared, so a count covers what was logged since the last clearing. Gestures that start a
 * modal loop inside a handler must be queued as a whole before the pump.
 */
#include <algorithm>
#include <vector>

#include "platform/sys/Clock.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/HookApi.h"
#include "platform/win/ImeApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowStructs.h"
#include "platform/win/detail/CaptureLoop.h"
#include "tests/platform/win/WindowTest.h"

namespace wintest {
namespace {

// A: an overlapped window at (100,100)-(500,400) whose client area starts
// at (104,123) (4 px frame, 19 px caption); its child at client
// (10,10)-(110,60), that is screen (114,133)-(214,183).
class InputTest : public WindowTest {
protected:
    // Pumping before clearing delivers what window creation left queued, so a test's counts start
    // from zero instead of including setup messages.
    void SetUp() override {
        WindowTest::SetUp();
        top_ = MakeTopLevel();
        child_ = MakeChild(top_, 5, {10, 10, 110, 60});
        Pump();
        ClearLog();
    }

    // The macros read the two halves as signed values, so points left of or above the origin come
    // out negative. Nonclient messages carry screen coordinates in lParam, and for those the
    // result is a screen point.
    static POINT ClientPoint(const Record& record) {
        return {GET_X_LPARAM(record.lParam), GET_Y_LPARAM(record.lParam)};
    }

    HWND top_;
    HWND child_;
};

TEST_F(InputTest, ClickReachesTheWindowUnderThePointerInItsClientCoordinates) {
    // The child's client area starts at screen (114,133), so screen (134,148) must arrive as
    // (20,15).
    backend_->Click({134, 148});
    Pump();
    // The filter keeps the order of arrival. WM_MOUSEACTIVATE comes only before the press, while
    // WM_SETCURSOR comes before the press and again before the release.
    EXPECT_EQ(
        Messages(child_, {WM_MOUSEACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN, WM_LBUTTONUP}),
        (std::vector<UINT>{WM_MOUSEACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN, WM_SETCURSOR, WM_LBUTTONUP}));
    const auto down = Records(WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(ClientPoint(down[0]).x, 20);
    EXPECT_EQ(ClientPoint(down[0]).y, 15);
    // wParam tells the buttons held after the event: the press includes its own button, the
    // release no longer does.
    EXPECT_EQ(down[0].wParam, MK_LBUTTON);
    EXPECT_EQ(Records(WM_LBUTTONUP)[0].wParam, 0u);

    // The press on the caption starts the move loop, which the release ends.
    backend_->MouseDown({300, 110});
    // The release must be queued before Pump, because the move loop runs inside that call and
    // takes its ending from the queue.
    backend_->MouseUp({300, 110});
    Pump();
    const auto caption = Records(WM_NCLBUTTONDOWN);
    ASSERT_EQ(caption.size(), 1u);
    EXPECT_EQ(caption[0].hwnd, top_);
    EXPECT_EQ(caption[0].wParam, static_cast<WPARAM>(HTCAPTION));
    // A nonclient press reports the screen x unchanged; in client coordinates of top_ it would be
    // 300 - 104 = 196.
    EXPECT_EQ(ClientPoint(caption[0]).x, 300);
}

TEST_F(InputTest, AWindowThatIsTransparentToHitsPassesTheClickToTheOneBelow) {
    // A plain label of the built-in "Static" class answers WM_NCHITTEST
    // with HTTRANSPARENT.
    const HWND label = MakeControl("Static", "标签", 0, {20, 70, 120, 90}, top_, 8);
    Pump();
    ClearLog();
    // The point is relative to the label, whose corner is at (20,70) in top_, so the parent must
    // see (20+5, 70+6) = (25,76). The child ends at y 60 and does not interfere.
    Click(label, {5, 6});
    const auto down = Records(WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].hwnd, top_);
    EXPECT_EQ(ClientPoint(down[0]).x, 25);
    EXPECT_EQ(ClientPoint(down[0]).y, 76);
}

TEST_F(InputTest, ATransparentWindowOverASiblingPassesTheClickToTheSibling) {
    // A label made before the window lies above it, as a dialog
    // template's group box lies above its radio buttons, and is
    // transparent to hits.
    const HWND group = MakeControl("Static", "类型", 0, {150, 10, 350, 110}, top_, 6);
    const HWND inside = MakeChild(top_, 7, {160, 30, 260, 50});
    Pump();
    ClearLog();
    // Relative to the group, (20,25) is (170,35) in top_. That lies within the inner window's
    // (160,30)-(260,50), at x 170 - 160 = 10 from its edge.
    Click(group, {20, 25});
    const auto down = Records(WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].hwnd, inside);
    EXPECT_EQ(ClientPoint(down[0]).x, 10);
    // Beside the button the group box's parent has it.
    ClearLog();
    // This is (300,90) in top_, within the group but right of and below the inner window, so no
    // sibling is left to take the click.
    Click(group, {150, 80});
    ASSERT_EQ(Records(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Records(WM_LBUTTONDOWN)[0].hwnd, top_);
}

TEST_F(InputTest, TransparentWindowsPassTheEventToTheWindowBeneathThem) {
    // Children made later lie lower: beneath lies under child_ and over
    // the rest of the window; the popups lie over every other window.
    const HWND beneath = MakeChild(top_, 6, {0, 0, 200, 100});
    // This popup covers the later test point (134,148) but not (116,135), so the first case is
    // decided among the children alone.
    const HWND popup = MakeTopLevel(WS_POPUP | WS_VISIBLE, {120, 140, 220, 180});
    // It lies wholly outside top_, which ends at (500,400), so nothing of this thread is beneath
    // it.
    const HWND lonePopup = MakeTopLevel(WS_POPUP | WS_VISIBLE, {600, 500, 700, 560});
    // Clicks activate top_; the popups stay over it.
    for (HWND tip : {popup, lonePopup}) SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The handler below captures this list by reference. Assigning a new list for a case changes
    // the hit-test answers without installing the handler again.
    std::vector<HWND> transparent;
    // The null window makes the handler apply to all the test windows. Returning no value leaves
    // the hit test of an unlisted window to its usual handling.
    Handle(HWND(), WM_NCHITTEST, [&](HWND hwnd, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (std::find(transparent.begin(), transparent.end(), hwnd) != transparent.end()) return HTTRANSPARENT;
        return std::nullopt;
    });
    struct Case {
        std::vector<HWND> transparent;
        POINT screen;
        HWND expected;
        POINT client;
    };
    // Each client point is the screen point less the expected window's client origin. For
    // (116,135) in top_ that is (116-104, 135-123) = (12,12); for (134,148) it is (20,15) in
    // child_ and (30,25) in beneath.
    const Case cases[] = {
        {{child_, beneath}, {116, 135}, top_, {12, 12}},
        // A top-level window (a tip) lets the window under it have the
        // pointer, down to its deepest child.
        {{popup}, {134, 148}, child_, {20, 15}},
        {{popup, child_}, {134, 148}, beneath, {30, 25}},
        // Over nothing, the event goes nowhere.
        {{lonePopup}, {650, 530}, HWND(), {}},
    };
    for (const Case& c : cases) {
        transparent = c.transparent;
        Pump();
        ClearLog();
        backend_->MouseMove(c.screen);
        backend_->Click(c.screen);
        Pump();
        const auto moves = Records(WM_MOUSEMOVE);
        const auto downs = Records(WM_LBUTTONDOWN);
        // Nonclient messages are checked too, as an event sent to a frame by mistake would
        // otherwise go unnoticed.
        if (!c.expected) {
            EXPECT_TRUE(moves.empty() && downs.empty() && Records(WM_NCMOUSEMOVE).empty() &&
                        Records(WM_NCLBUTTONDOWN).empty());
            continue;
        }
        ASSERT_EQ(moves.size(), 1u);
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(moves[0].hwnd, c.expected);
        EXPECT_EQ(downs[0].hwnd, c.expected);
        EXPECT_EQ(ClientPoint(downs[0]).x, c.client.x);
        EXPECT_EQ(ClientPoint(downs[0]).y, c.client.y);
    }
}

TEST_F(InputTest, ClickActivatesAnInactiveWindowUnlessItEatsTheClick) {
    const HWND other = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {600, 100, 900, 400});
    ASSERT_EQ(GetActiveWindow(), other);
    Pump();
    ClearLog();
    // The pointer is over child_, but activation applies to its top-level window, so top_ is the
    // one to become active.
    backend_->Click({134, 148});
    Pump();
    EXPECT_EQ(GetActiveWindow(), top_);
    EXPECT_EQ(GetForegroundWindow(), top_);
    const auto activations = Records(WM_ACTIVATE);
    // The order matters: the old window is told of its deactivation before the new one learns that
    // a click activated it. Only these first two records are examined.
    ASSERT_GE(activations.size(), 2u);
    EXPECT_EQ(activations[0].hwnd, other);
    EXPECT_EQ(LOWORD(activations[0].wParam), WA_INACTIVE);
    EXPECT_EQ(activations[1].hwnd, top_);
    EXPECT_EQ(LOWORD(activations[1].wParam), WA_CLICKACTIVE);
    EXPECT_EQ(Messages(child_, {WM_LBUTTONDOWN}).size(), 1u);

    // This answer both refuses the activation and swallows the press. The release is not
    // swallowed, so the window sees a button-up without a button-down.
    Handle(other, WM_MOUSEACTIVATE,
           [](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> { return MA_NOACTIVATEANDEAT; });
    backend_->Click({700, 200});
    Pump();
    EXPECT_EQ(GetActiveWindow(), top_);
    EXPECT_TRUE(Messages(other, {WM_LBUTTONDOWN}).empty());
    EXPECT_EQ(Messages(other, {WM_LBUTTONUP}).size(), 1u);
}

TEST_F(InputTest, DoubleClicksFollowTheClassStyleTimeAndPlace) {
    // The class of this window does not ask for double clicks, so even a quick second click on the
    // same spot must stay a plain press.
    const HWND plain = MakeChild(top_, 6, {200, 10, 300, 60}, WS_CHILD | WS_VISIBLE, kNoDoubleClickClass);
    struct Case {
        HWND hwnd;
        POINT first;
        POINT second;
        DWORD pauseMs;
        UINT secondDown;
    };
    // A pause of 400 ms with a shift of one pixel still makes a pair. A pause of 600 ms is too
    // long and a shift of six pixels too far, each tested with the other condition met.
    const Case cases[] = {
        {child_, {134, 148}, {134, 148}, 100, WM_LBUTTONDBLCLK},
        {child_, {134, 148}, {135, 149}, 400, WM_LBUTTONDBLCLK},
        {child_, {134, 148}, {134, 148}, 600, WM_LBUTTONDOWN},
        {child_, {134, 148}, {140, 148}, 100, WM_LBUTTONDOWN},
        {plain, {334, 148}, {334, 148}, 100, WM_LBUTTONDOWN},
    };
    for (const Case& c : cases) {
        // The gap is longer than the double-click time, so the first click of a case cannot pair
        // with the last click of the case before.
        plat::Clock::Advance(1000);
        Pump();
        ClearLog();
        backend_->Click(c.first);
        Pump();
        plat::Clock::Advance(c.pauseMs);
        backend_->Click(c.second);
        Pump();
        const auto downs = Messages(c.hwnd, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
        ASSERT_EQ(downs.size(), 2u);
        EXPECT_EQ(downs[1], c.secondDown) << c.pauseMs;
    }
    // The click after a double click starts a new pair.
    backend_->Click({134, 148});
    Pump();
    EXPECT_EQ(Messages(child_, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}).back(), WM_LBUTTONDOWN);
}

TEST_F(InputTest, CaptureKeepsTheMouseOutsideTheWindow) {
    // SetCapture returns the previous owner, which is null here because nothing held the capture.
    EXPECT_FALSE(SetCapture(child_));
    EXPECT_EQ(GetCapture(), child_);
    EXPECT_EQ(backend_->Grab(), child_);
    // The point is outside top_ altogether. Capture bypasses the hit test, and the coordinates are
    // still relative to child_: (900-114, 700-133) = (786,567).
    backend_->MouseMove({900, 700});
    Pump();
    const auto moves = Records(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].hwnd, child_);
    EXPECT_EQ(ClientPoint(moves[0]).x, 900 - 114);
    EXPECT_EQ(ClientPoint(moves[0]).y, 700 - 133);

    // The window that loses the capture is notified during the call, so no Pump is needed before
    // reading the log. lParam names the new owner, or is 0 when the capture is simply released.
    EXPECT_EQ(SetCapture(top_), child_);
    const auto changed = Records(WM_CAPTURECHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].hwnd, child_);
    EXPECT_EQ(changed[0].lParam, static_cast<LPARAM>(top_.value));
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_FALSE(GetCapture());
    EXPECT_FALSE(backend_->Grab());
    EXPECT_EQ(Records(WM_CAPTURECHANGED).back().lParam, 0);
}

TEST_F(InputTest, DragLoopWithCaptureEndsOnButtonUpOrEscape) {
    // Each ending pairs the input that stops the drag with the message the loop's filter must
    // report as the cause.
    struct Ending {
        std::function<void(plat::HeadlessBackend&)> inject;
        UINT endedBy;
    };
    const Ending endings[] = {
        {[](plat::HeadlessBackend& b) {
             b.MouseUp({190, 148});
         },
         WM_LBUTTONUP},
        {[](plat::HeadlessBackend& b) { b.PressKey(VK_ESCAPE); }, WM_KEYDOWN},
        {[](plat::HeadlessBackend& b) {
             b.MouseDown({190, 148}, VK_RBUTTON);
         },
         WM_RBUTTONDOWN},
    };
    for (const Ending& ending : endings) {
        std::vector<int> offsets;
        UINT endedBy = 0;
        bool ended = false;
        // The handler refers to this round's local variables, so it is installed anew in each
        // round.
        Handle(child_, WM_LBUTTONDOWN, [&](HWND hwnd, UINT, WPARAM, LPARAM l) -> std::optional<LRESULT> {
            const int pressX = GET_X_LPARAM(l);
            SetCapture(hwnd);
            // The loop takes messages while the press is still being handled. Its callback decides
            // for each one whether to discard it, dispatch it as usual or finish the loop.
            ended = plat::detail::RunCaptureLoop(hwnd, [&](const MSG& msg) {
                if (msg.message == WM_MOUSEMOVE) {
                    // Offsets are measured from the press at client x 134 - 114 = 20. The last
                    // move, to screen x 184, is client x 70 and gives 50.
                    offsets.push_back(GET_X_LPARAM(msg.lParam) - pressX);
                    return plat::detail::CaptureStep::Drop;
                }
                const bool escape = msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE;
                if (escape || msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONDOWN) {
                    endedBy = msg.message;
                    return plat::detail::CaptureStep::End;
                }
                return plat::detail::CaptureStep::Dispatch;
            });
            ReleaseCapture();
            return 0;
        });
        // The press, both moves and the ending are queued before Pump. The handler does not return
        // until the loop ends, so nothing could be injected from here afterwards.
        backend_->MouseDown({134, 148});
        backend_->MouseMove({160, 148});
        backend_->MouseMove({184, 148});
        ending.inject(*backend_);
        Pump();
        EXPECT_TRUE(ended);
        EXPECT_EQ(endedBy, ending.endedBy);
        // Moves waiting together arrive as the last one.
        EXPECT_EQ(offsets, (std::vector<int>{50}));
        EXPECT_FALSE(GetCapture());
        // Escape leaves the left button down, and the right press leaves both down. Releasing both
        // lets the next round start with no button held.
        backend_->MouseUp({184, 148});
        backend_->MouseUp({184, 148}, VK_RBUTTON);
        plat::Clock::Advance(1000);  // no double click next round
        Pump();
    }
}

TEST_F(InputTest, FocusAndActivationMove) {
    const HWND other = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {600, 100, 900, 400});
    const HWND otherChild = MakeChild(other, 1, {0, 0, 50, 50});
    // Making a visible top-level window activates it and gives it the focus, so other is the
    // previous focus that SetFocus returns next.
    EXPECT_EQ(GetFocus(), other);
    ClearLog();
    EXPECT_EQ(SetFocus(child_), other);
    EXPECT_EQ(GetActiveWindow(), top_);
    EXPECT_EQ(GetFocus(), child_);
    EXPECT_EQ(backend_->Activated(), top_);
    // Focusing a child of an inactive window activates its top-level window first. The old window
    // therefore loses the activation before the focus, all within the call and without a Pump.
    EXPECT_EQ(Messages(other, {WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}),
              (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}));
    EXPECT_EQ(Messages(child_, {WM_SETFOCUS}).size(), 1u);

    backend_->PressKey(VK_F5);
    Pump();
    EXPECT_EQ(Messages(child_, {WM_KEYDOWN, WM_KEYUP}), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));

    // The focus child goes: its parent takes the focus.
    DestroyWindow(child_);
    EXPECT_EQ(GetFocus(), top_);
    // Disabling the focus window leaves no focus.
    EnableWindow(top_, FALSE);
    EXPECT_FALSE(GetFocus());
    // The window is told to cancel modes such as capture before it learns of its new enabled
    // state.
    EXPECT_EQ(Messages(top_, {WM_CANCELMODE, WM_ENABLE}), (std::vector<UINT>{WM_CANCELMODE, WM_ENABLE}));
    EnableWindow(top_, TRUE);
    // Hiding the active window activates the next one.
    ShowWindow(top_, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), other);
    // Focus is placed on a child so that the checks below can tell a kept focus from one reset to
    // the top-level window.
    SetFocus(otherChild);
    EXPECT_EQ(GetFocus(), otherChild);
    // A disabled window (a drag image) shows without the activation, and
    // its going hands none on.
    const HWND picture = MakeTopLevel(WS_POPUP | WS_DISABLED | WS_VISIBLE, {10, 10, 60, 30});
    EXPECT_EQ(GetActiveWindow(), other);
    DestroyWindow(picture);
    EXPECT_EQ(GetActiveWindow(), other);
    EXPECT_EQ(GetFocus(), otherChild);
}

TEST_F(InputTest, KeysReachTheFocusWindowWithWin32Parameters) {
    SetFocus(child_);
    backend_->KeyDown(VK_SHIFT);
    backend_->KeyDown('A');
    // The high bit means the key is down, which makes the SHORT negative. The asynchronous state
    // follows the injection, the other the messages taken from the queue.
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);  // not until the message is taken
    Pump();
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    backend_->KeyDown('A');  // auto-repeat
    backend_->KeyUp('A');
    backend_->KeyUp(VK_SHIFT);
    backend_->KeyDown(VK_MENU);
    backend_->PressKey('F');
    backend_->KeyUp(VK_MENU);
    backend_->PressKey(VK_F10);
    Pump();
    const auto keyDowns = Records(WM_KEYDOWN);
    // The three are Shift, the first A and its repeat. F with Alt, and F10 even without it, arrive
    // as system keys instead.
    ASSERT_EQ(keyDowns.size(), 3u);
    EXPECT_EQ(keyDowns[1].wParam, static_cast<WPARAM>('A'));
    // Bit 30 tells whether the key was already down, so it is clear on the first press and set on
    // the repeat.
    EXPECT_EQ(keyDowns[1].lParam & (1 << 30), 0);
    EXPECT_NE(keyDowns[2].lParam & (1 << 30), 0);
    const auto chars = Records(WM_CHAR);
    // Each of the two A presses yields a character, upper case because Shift is held. The F typed
    // with Alt yields WM_SYSCHAR instead.
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('A'));
    const auto systemKeys = Records(WM_SYSKEYDOWN);
    // These are Alt itself, then F, then F10. Bit 29 on the F message marks that Alt was down.
    ASSERT_EQ(systemKeys.size(), 3u);
    EXPECT_EQ(systemKeys[1].wParam, static_cast<WPARAM>('F'));
    EXPECT_NE(systemKeys[1].lParam & (1 << 29), 0);
    EXPECT_EQ(systemKeys[2].wParam, static_cast<WPARAM>(VK_F10));
    EXPECT_EQ(Records(WM_SYSCHAR).size(), 1u);
    EXPECT_NE(Records(WM_KEYUP).back().lParam & (1u << 31), 0);
}

// F1 posts WM_KEYF1 to the window the key went to; left to the default
// procedure it asks for help there, and the request climbs to the
// parents and from a top-level window to its owner until one answers.
TEST_F(InputTest, F1AsksForHelpFromTheFocusUpToTheOwner) {
    // The last argument makes top_ the owner, not the parent, so the help request has to cross
    // that link to get there.
    const HWND dialog = MakeTopLevel(WS_POPUP | WS_VISIBLE, {150, 150, 400, 350}, top_);
    const HWND field = MakeChild(dialog, 12, {10, 10, 100, 30});
    SetFocus(field);
    backend_->MouseMove({160, 170});
    Pump();
    ClearLog();
    HELPINFO seen;
    Handle(top_, WM_HELP, [&](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        // The structure is copied because lParam points to data lent for the duration of the
        // message.
        seen = *reinterpret_cast<const HELPINFO*>(lParam);
        return std::nullopt;
    });
    // The request visits field, dialog and top_ in turn. The structure keeps describing field,
    // where it began, so top_ still sees control id 12.
    PressKey(VK_F1);
    EXPECT_EQ(Messages(field, {WM_KEYDOWN, WM_KEYF1, WM_HELP}), (std::vector<UINT>{WM_KEYDOWN, WM_KEYF1, WM_HELP}));
    const auto helps = Records(WM_HELP);
    ASSERT_EQ(helps.size(), 3u);
    EXPECT_EQ(helps[1].hwnd, dialog);
    EXPECT_EQ(helps[2].hwnd, top_);
    EXPECT_EQ(seen.iContextType, HELPINFO_WINDOW);
    EXPECT_EQ(seen.iCtrlId, 12);
    EXPECT_EQ(seen.hItemHandle, HANDLE(field.value));
    EXPECT_EQ(seen.MousePos.x, 160);
    EXPECT_EQ(seen.MousePos.y, 170);

    // With Shift or Ctrl it still asks (a dialog may filter WM_KEYF1);
    // with Alt it does not; a window that answers ends the climb.
    Handle(dialog, WM_HELP, [](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> { return TRUE; });
    for (int modifier : {VK_SHIFT, VK_CONTROL, VK_MENU}) {
        ClearLog();
        backend_->KeyDown(modifier);
        backend_->PressKey(VK_F1);
        backend_->KeyUp(modifier);
        Pump();
        EXPECT_EQ(Records(WM_KEYF1).size(), modifier == VK_MENU ? 0u : 1u) << modifier;
        // With Shift or Ctrl the answer from dialog stops the request there; with Alt none is
        // raised, so top_ stays silent in all three rounds.
        EXPECT_TRUE(Messages(top_, {WM_HELP}).empty());
    }
}

TEST_F(InputTest, TypedGbkTextArrivesOneByteAtATime) {
    SetFocus(child_);
    // Two double-byte characters and one ASCII letter make five WM_CHAR messages, whose bytes are
    // joined again below.
    backend_->TypeText("中文a");
    Pump();
    std::string typed;
    for (const Record& r : Records(WM_CHAR)) typed += static_cast<char>(r.wParam);
    // The literal is split because a hex escape takes in every hex digit after it, and the letter
    // a would become part of the last byte's escape.
    EXPECT_EQ(typed,
              "\xD6\xD0\xCE\xC4"
              "a");
}

// The focus hears of the input method's pre-edit text and reads it from
// its context, never half a double-byte character.
TEST_F(InputTest, TheFocusReadsTheInputMethodsComposition) {
    SetFocus(child_);
    std::string seen;
    Handle(child_, WM_IME_COMPOSITION, [&](HWND hwnd, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        EXPECT_EQ(static_cast<DWORD>(lParam), GCS_COMPSTR);
        const HIMC context = ImmGetContext(hwnd);
        char text[8] = {};
        // A null buffer asks only for the size in bytes: two letters and one double-byte character
        // make 4.
        const LONG size = ImmGetCompositionString(context, GCS_COMPSTR, nullptr, 0);
        // Three bytes would hold both letters and half of the last character. The copy stops at 2
        // instead, so the first record reads 4:2:zw.
        const LONG cut = ImmGetCompositionString(context, GCS_COMPSTR, text, 3);
        seen += std::to_string(size) + ":" + std::to_string(cut) + ":" + std::string(text, static_cast<std::size_t>(cut)) + ";";
        ImmReleaseContext(hwnd, context);
        return 0;
    });
    // Both changes are made before Pump, yet the handler must find the text belonging to each: the
    // composition first, then the empty one that clears it.
    backend_->Compose("zw中");
    backend_->Compose("");
    Pump();
    EXPECT_EQ(seen, "4:2:zw;0:0:;");
    // For this other index the call reports the error value -1 rather than an empty length of 0.
    EXPECT_EQ(ImmGetCompositionString(ImmGetContext(child_), 0x0800, nullptr, 0), -1);
}

TEST_F(InputTest, MouseLeaveIsPostedOnceThePointerLeaves) {
    // The pointer has to be over child_ before tracking starts; otherwise the leave message would
    // come at once, as the end of this test shows.
    backend_->MouseMove({134, 148});
    Pump();
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = child_;
    EXPECT_TRUE(TrackMouseEvent(&track));
    Pump();
    EXPECT_TRUE(Messages(child_, {WM_MOUSELEAVE}).empty());
    // The request is used up when it fires, so the second move outside adds no further leave
    // message.
    backend_->MouseMove({300, 300});
    Pump();
    backend_->MouseMove({310, 300});
    Pump();
    EXPECT_EQ(Messages(child_, {WM_MOUSELEAVE}).size(), 1u);

    track.hwndTrack = child_;
    EXPECT_TRUE(TrackMouseEvent(&track));  // not over it: at once
    Pump();
    EXPECT_EQ(Messages(child_, {WM_MOUSELEAVE}).size(), 2u);
}

TEST_F(InputTest, WheelGoesToTheFocusAndBubblesUp) {
    SetFocus(child_);
    // The pointer rests on top_ outside the child, which shows that the focus and not the pointer
    // chooses the wheel's first receiver.
    backend_->MouseMove({300, 300});
    backend_->Wheel(-WHEEL_DELTA);
    Pump();
    const auto wheels = Records(WM_MOUSEWHEEL);
    // The child leaves the wheel to default handling, which passes it to the parent, hence two
    // records.
    ASSERT_EQ(wheels.size(), 2u);
    EXPECT_EQ(wheels[0].hwnd, child_);
    EXPECT_EQ(wheels[1].hwnd, top_);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[0].wParam), -WHEEL_DELTA);
    // Wheel messages carry screen coordinates; relative to the child this x would be 300 - 114 =
    // 186.
    EXPECT_EQ(GET_X_LPARAM(wheels[0].lParam), 300);
}

TEST_F(InputTest, ContextMenuComesFromRightClicksAndTheMenuKey) {
    backend_->Click({134, 148}, VK_RBUTTON);
    Pump();
    auto menus = Records(WM_CONTEXTMENU);
    ASSERT_EQ(menus.size(), 2u);  // the child, then its parent by default
    EXPECT_EQ(menus[0].hwnd, child_);
    // wParam names the window that was clicked, and lParam holds the screen position instead of a
    // client one.
    EXPECT_EQ(menus[0].wParam, child_.value);
    EXPECT_EQ(GET_X_LPARAM(menus[0].lParam), 134);
    EXPECT_EQ(GET_Y_LPARAM(menus[0].lParam), 148);
    EXPECT_EQ(menus[1].hwnd, top_);

    SetFocus(child_);
    ClearLog();
    backend_->PressKey(VK_APPS);
    Pump();
    menus = Records(WM_CONTEXTMENU);
    ASSERT_FALSE(menus.empty());
    // Both halves being -1 marks a menu asked for by keyboard, where there is no click position to
    // report.
    EXPECT_EQ(menus[0].lParam, -1);
}

TEST_F(InputTest, CursorMovesAndClips) {
    EXPECT_TRUE(SetCursorPos(134, 148));
    POINT pt;
    GetCursorPos(&pt);
    EXPECT_EQ(pt.x, 134);
    Pump();
    // Moving the cursor from code produces a mouse move just as moving the pointer does.
    EXPECT_EQ(Messages(child_, {WM_MOUSEMOVE}).size(), 1u);

    // The right and bottom edges are exclusive. A move to (500,10) is therefore held at x 200 - 1
    // = 199 and at the top edge, y 140.
    const RECT clip{120, 140, 200, 180};
    ClipCursor(&clip);
    ASSERT_TRUE(backend_->CursorClip());
    backend_->MouseMove({500, 10});
    GetCursorPos(&pt);
    EXPECT_EQ(pt.x, 199);
    EXPECT_EQ(pt.y, 140);
    RECT current;
    GetClipCursor(&current);
    EXPECT_EQ(current.right, 200);
    ClipCursor(nullptr);
    EXPECT_FALSE(backend_->CursorClip());
    // Without a clip the 1024 x 768 screen is still the limit, so (5000,-3) ends at (1023,0).
    backend_->MouseMove({5000, -3});
    GetCursorPos(&pt);
    EXPECT_EQ(pt.x, 1023);
    EXPECT_EQ(pt.y, 0);
}

// Hook procedures are plain functions without captures, so they share their handle and findings
// with the test through these globals.
HHOOK g_keyboardHook;
std::vector<WPARAM> g_hookedKeys;
MOUSEHOOKSTRUCT g_hookedClick;

// The key is recorded before the decision, so the list also holds keys that are eaten. A nonzero
// result keeps the message from the window; other keys go on to the next hook.
LRESULT EatF2(int code, WPARAM vk, LPARAM lParam) {
    g_hookedKeys.push_back(vk);
    if (code == HC_ACTION && vk == VK_F2) return 1;
    return CallNextHookEx(g_keyboardHook, code, vk, lParam);
}

// The hook information is copied because the pointer is lent for the call. Returning 0 lets the
// click through.
LRESULT WatchClicks(int, WPARAM message, LPARAM info) {
    if (message == WM_LBUTTONDOWN) g_hookedClick = *reinterpret_cast<MOUSEHOOKSTRUCT*>(info);
    return 0;
}

TEST_F(InputTest, HooksSeeInputBeforeWindowsAndMayEatIt) {
    SetFocus(child_);
    g_hookedKeys.clear();
    g_keyboardHook = SetWindowsHookEx(WH_KEYBOARD, EatF2, HINSTANCE(), GetCurrentThreadId());
    const HHOOK mouseHook = SetWindowsHookEx(WH_MOUSE, WatchClicks, HINSTANCE(), GetCurrentThreadId());
    // Only presses are injected here, as the hook would record releases too and the list would no
    // longer be just F2 and F3.
    backend_->KeyDown(VK_F2);
    backend_->KeyDown(VK_F3);
    backend_->Click({134, 148});
    Pump();
    EXPECT_EQ(g_hookedKeys, (std::vector<WPARAM>{VK_F2, VK_F3}));
    const auto downs = Records(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(VK_F3));
    EXPECT_EQ(g_hookedClick.hwnd, child_);
    EXPECT_EQ(g_hookedClick.wHitTestCode, static_cast<UINT>(HTCLIENT));
    EXPECT_TRUE(UnhookWindowsHookEx(g_keyboardHook));
    EXPECT_TRUE(UnhookWindowsHookEx(mouseHook));
    backend_->KeyDown(VK_F2);
    Pump();
    // The log was not cleared, so the count is the earlier F3 plus the F2 that now gets through
    // with the hook removed.
    EXPECT_EQ(Records(WM_KEYDOWN).size(), 2u);
}

TEST_F(InputTest, DisabledWindowsGetNoClicks) {
    // Disabling the parent is enough to shut the child off from clicks, although the child itself
    // was not disabled.
    EnableWindow(top_, FALSE);
    ClearLog();
    backend_->Click({134, 148});
    Pump();
    EXPECT_TRUE(Messages(child_, {WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
    const auto cursors = Records(WM_SETCURSOR);
    ASSERT_FALSE(cursors.empty());
    // Instead of a press, a disabled window's input gives WM_SETCURSOR with an error hit code.
    // HTERROR is negative, so the unsigned low word must be cast to SHORT before comparing.
    EXPECT_EQ(static_cast<SHORT>(LOWORD(cursors[0].lParam)), HTERROR);
}

}  // namespace
}  // namespace wintest
