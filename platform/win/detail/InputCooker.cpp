/*
 * Handles mouse, key and text input in two steps: Cook fills a Cooked with window, message and hit
 * test, and Commit, given the same input and Cooked, applies the effects. Both work on the
 * ThreadInputState of the queue, so the keys and last click that one Commit stores decide the
 * flags and double clicks of the next Cook. Cook tries key changes on a copy of the key state,
 * since its message may not be removed yet. The window table's lock is held only to gather facts
 * and is released before a window is sent a message.
 */
#include "platform/win/detail/InputCooker.h"

#include <cstdlib>
#include <shared_mutex>
#include <vector>

#include "platform/gdi/SystemMetricsApi.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/HookApi.h"
#include "platform/win/ImeApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/InputState.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowTable.h"
#include "platform/win/detail/Activation.h"
#include "platform/win/detail/HookTable.h"
#include "platform/win/detail/WindowClassTable.h"

namespace plat::detail {
namespace {

// The casts keep the low 16 bits, so a negative coordinate survives as a signed word: x = -5 is
// packed as 0xFFFB.
LPARAM PackPoint(POINT pt) { return MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)); }

struct MouseTarget {
    HWND hwnd;
    DWORD threadId = 0;
    int hitTest = HTNOWHERE;
};

// The window under the point, found without asking any window; the
// windows passed are looked through.
MouseTarget WindowUnderPoint(POINT pt, const std::vector<HWND>& passed = {}) {
    auto& table = WindowTable::Instance();
    // One lock spans the three lookups, so the top-level window, the deepest child and the thread
    // belong to the same state of the table.
    std::shared_lock lock(table.Mutex());
    MouseTarget target;
    const HWND top = table.TopLevelAt(pt, passed);
    target.hwnd = top ? table.DeepestAt(top, pt, passed) : HWND();
    target.threadId = table.ThreadOf(target.hwnd);
    return target;
}

struct WindowFacts {
    bool disabled = false;
    UINT classStyle = 0;
    POINT clientOrigin;
};

WindowFacts FactsOf(HWND hwnd) {
    auto& table = WindowTable::Instance();
    std::shared_ptr<WindowClass> windowClass;
    WindowFacts facts = table.Read(hwnd, WindowFacts{}, [&](const WindowObject& window) {
        WindowFacts f;
        const WindowObject* top = table.Find(table.TopLevelOf(hwnd));
        // A child counts as disabled when its top-level window is, even if its own style does not
        // say so.
        f.disabled = (window.style & WS_DISABLED) || (top && (top->style & WS_DISABLED));
        f.clientOrigin = table.ClientOrigin(window);
        // The shared pointer is taken out of the callback so that the class style can be read
        // after the window has been read.
        windowClass = window.windowClass;
        return f;
    });
    facts.classStyle =
        WindowClassTable::Instance().Read(windowClass, 0u, [](const WindowClass& c) { return c.style; });
    return facts;
}

// A window transparent to hits lets the window beneath it at the point
// have the event: a lower sibling, else the parent; under a top-level
// window the next one down. Only windows of this thread are asked: one
// of another thread beneath ends the search, and the transparent window
// keeps the event as a hit on nothing. Null when nothing lies beneath.
int HitTest(HWND& hwnd, POINT pt, DWORD threadId) {
    int hit = static_cast<int>(SendMessage(hwnd, WM_NCHITTEST, 0, PackPoint(pt)));
    std::vector<HWND> passed;
    while (hit == HTTRANSPARENT) {
        passed.push_back(hwnd);
        const MouseTarget below = WindowUnderPoint(pt, passed);
        if (below.hwnd && below.threadId != threadId) return HTNOWHERE;
        hwnd = below.hwnd;
        // Here hwnd is null for the caller too, and CookMouse drops the input; in the return above
        // it still names the transparent window, which gets the message.
        if (!hwnd) return HTNOWHERE;
        hit = static_cast<int>(SendMessage(hwnd, WM_NCHITTEST, 0, PackPoint(pt)));
    }
    // A disabled window is still asked first, as it may be transparent. HTERROR then makes
    // CommitMouse skip activation and withhold the message, while WM_SETCURSOR is still sent.
    return FactsOf(hwnd).disabled ? HTERROR : hit;
}

void EndMouseTracking(ThreadInputState& state, HWND hwnd, int hitTest) {
    if (!state.trackLeave) return;
    // Tracking covers either the client area or the rest of the window. A move from the client
    // area to the caption of the same window therefore ends client tracking with WM_MOUSELEAVE.
    const bool inTrackedPart = state.trackNonClient ? hitTest != HTCLIENT : hitTest == HTCLIENT;
    if (state.trackLeave == hwnd && inTrackedPart) return;
    PostMessage(state.trackLeave, state.trackNonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
    // Cleared so that one tracking request yields one leave message.
    state.trackLeave = HWND();
}

bool IsDoubleClick(const ThreadInputState& state, const RawInput& input, HWND hwnd, int hitTest,
                   UINT classStyle) {
    if (!IsMouseButtonDown(input.message) || state.lastClickWindow != hwnd ||
        state.lastClickMessage != input.message || input.time - state.lastClickTime > GetDoubleClickTime()) {
        return false;
    }
    // The metric is the full width of the area around the first click, so half of it is allowed to
    // each side: with a width of 4, a distance of 2 still counts and 3 does not.
    if (std::abs(input.pt.x - state.lastClickPoint.x) > GetSystemMetrics(SM_CXDOUBLECLK) / 2 ||
        std::abs(input.pt.y - state.lastClickPoint.y) > GetSystemMetrics(SM_CYDOUBLECLK) / 2) {
        return false;
    }
    // Outside the client area a double click does not depend on the class; inside it the class
    // must have CS_DBLCLKS.
    return hitTest != HTCLIENT || (classStyle & CS_DBLCLKS);
}

// The thread's key state once the event is taken, for the MK_ flags.
UINT KeyFlagsAfter(const ThreadInputState& state, const RawInput& input) {
    // A copy, so that looking at a message does not press the button. The flags include the event
    // itself: a left press carries MK_LBUTTON, its release does not.
    KeyboardState keys = state.keys;
    bool down = false;
    if (int button = MouseButtonOf(input.message, down)) keys.Apply(button, down);
    return keys.MouseKeyFlags();
}

void BuildMouseMessage(const ThreadInputState& state, const RawInput& input, HWND hwnd,
                       InputCooker::Cooked& cooked) {
    const WindowFacts facts = FactsOf(hwnd);
    UINT message = input.message;
    // Each double-click message lies two above its button-down message: WM_LBUTTONDOWN 0x201
    // becomes WM_LBUTTONDBLCLK 0x203.
    if (IsDoubleClick(state, input, hwnd, cooked.hitTest, facts.classStyle)) message += 2;
    MSG& msg = cooked.msg;
    msg.hwnd = hwnd;
    msg.time = input.time;
    msg.pt = input.pt;
    // Tested before the hit test, because CookMouse gives the wheel HTCLIENT although its message
    // carries screen coordinates.
    if (message == WM_MOUSEWHEEL) {
        msg.message = message;
        msg.wParam =
            MAKEWPARAM(static_cast<WORD>(KeyFlagsAfter(state, input)), static_cast<WORD>(input.wheelDelta));
        msg.lParam = PackPoint(input.pt);
    } else if (cooked.hitTest == HTCLIENT) {
        msg.message = message;
        msg.wParam = KeyFlagsAfter(state, input);
        // Under capture the point may lie outside the window and turn negative: with the client
        // origin at (100, 50), the point (90, 60) becomes (-10, 10).
        msg.lParam = PackPoint({input.pt.x - facts.clientOrigin.x, input.pt.y - facts.clientOrigin.y});
    } else {
        // The non-client messages have the same order as the client ones, so moving the base is
        // enough: 0x201 - 0x200 + 0xA0 gives 0xA1, WM_NCLBUTTONDOWN.
        msg.message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        msg.wParam = static_cast<WPARAM>(cooked.hitTest);
        msg.lParam = PackPoint(input.pt);
    }
}

InputCooker::Result CookMouse(ThreadQueue& queue, const RawInput& input, InputCooker::Cooked& cooked) {
    ThreadInputState& state = queue.Input();
    const HWND capture = Activation::Capture();
    HWND hwnd;
    // Capture comes before everything else: the capturing window gets the event as a client hit,
    // wherever the pointer is, and is not asked for a hit test.
    if (capture) {
        hwnd = capture;
        cooked.hitTest = HTCLIENT;
    } else if (input.message == WM_MOUSEWHEEL) {
        hwnd = state.focus ? state.focus : state.active;
        cooked.hitTest = HTCLIENT;
    } else {
        const MouseTarget target = WindowUnderPoint(input.pt);
        if (target.hwnd && target.threadId != queue.ThreadId()) {
            // The raw input is passed on uncooked, since the hit test, key state and click memory
            // must be those of the thread that owns the window. If that thread has no queue, the
            // input is gone.
            if (auto owner = ThreadQueue::Find(target.threadId)) owner->PostInput(input);
            return InputCooker::Result::Forwarded;
        }
        hwnd = target.hwnd;
        if (hwnd) cooked.hitTest = HitTest(hwnd, input.pt, queue.ThreadId());
    }
    if (!hwnd) {
        // Dropped input does not reach CommitMouse, so tracking has to end here when the pointer
        // is over no window.
        EndMouseTracking(state, HWND(), HTNOWHERE);
        return InputCooker::Result::Dropped;
    }
    BuildMouseMessage(state, input, hwnd, cooked);
    return InputCooker::Result::Message;
}

// WM_MOUSEACTIVATE for a click outside the active window; true when the
// click is to be eaten.
bool ClickActivate(ThreadInputState& state, HWND hwnd, int hitTest, UINT message) {
    // Only a click on the active window itself skips the question. A click on one of its children
    // still sends WM_MOUSEACTIVATE, and the test of top below avoids activating the same window
    // again.
    if (hwnd == state.active) return false;
    auto& table = WindowTable::Instance();
    HWND top;
    bool canActivate = false;
    {
        // The lock has its own scope, so it is free when SendMessage runs the window procedure.
        std::shared_lock lock(table.Mutex());
        top = table.TopLevelOf(hwnd);
        const WindowObject* window = table.Find(top);
        canActivate = window && !(window->exStyle & WS_EX_NOACTIVATE);
    }
    const LRESULT how =
        SendMessage(hwnd, WM_MOUSEACTIVATE, top.value, MAKELPARAM(static_cast<WORD>(hitTest), message));
    // state.active is read again here, because the window procedure may have changed the
    // activation while it answered.
    if ((how == MA_ACTIVATE || how == MA_ACTIVATEANDEAT) && canActivate && top != state.active) {
        Activation::Activate(top, WA_CLICKACTIVE);
    }
    // Eating depends on the answer alone: MA_ACTIVATEANDEAT eats the click even when
    // WS_EX_NOACTIVATE kept the window from being activated.
    return how == MA_ACTIVATEANDEAT || how == MA_NOACTIVATEANDEAT;
}

void RememberClick(ThreadInputState& state, const RawInput& input, const MSG& msg) {
    if (!IsMouseButtonDown(input.message)) return;
    // The click after a double click starts a new pair.
    const bool doubleClick =
        msg.message != input.message && msg.message != input.message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    // The null window cannot equal the target of the next press, so the third of three quick
    // clicks is a single click again.
    state.lastClickWindow = doubleClick ? HWND() : msg.hwnd;
    state.lastClickMessage = input.message;
    state.lastClickTime = input.time;
    state.lastClickPoint = input.pt;
}

bool RunMouseHook(const InputCooker::Cooked& cooked) {
    if (!HookTable::Instance().HasHooks(WH_MOUSE, GetCurrentThreadId())) return false;
    MOUSEHOOKSTRUCT info;
    info.pt = cooked.msg.pt;
    info.hwnd = cooked.msg.hwnd;
    info.wHitTestCode = static_cast<UINT>(cooked.hitTest);
    // A nonzero result means the message is eaten. The structure lives on this stack, so its
    // address is good only during the call.
    return HookTable::Instance().CallFirst(WH_MOUSE, HC_ACTION, cooked.msg.message,
                                           reinterpret_cast<LPARAM>(&info)) != 0;
}

bool CommitMouse(ThreadQueue& queue, const RawInput& input, InputCooker::Cooked& cooked) {
    ThreadInputState& state = queue.Input();
    const MSG& msg = cooked.msg;
    bool down = false;
    if (int button = MouseButtonOf(input.message, down)) {
        // The key state and click memory are updated before the hook and the activation, either of
        // which can stop the message; the button is down all the same.
        state.keys.Apply(button, down);
        state.altAlone = state.altAlone && !down;
    }
    RememberClick(state, input, msg);
    // The wheel is aimed at the focus with a made-up HTCLIENT, which says nothing about where the
    // pointer is, so it must not end tracking.
    if (input.message != WM_MOUSEWHEEL) EndMouseTracking(state, msg.hwnd, cooked.hitTest);
    if (RunMouseHook(cooked)) return false;
    // While the window has the capture, clicks neither activate nor ask for a cursor.
    if (Activation::Capture() == msg.hwnd) return true;
    bool eaten = false;
    if (IsMouseButtonDown(input.message) && cooked.hitTest != HTERROR) {
        eaten = ClickActivate(state, msg.hwnd, cooked.hitTest, msg.message);
    }
    SendMessage(msg.hwnd, WM_SETCURSOR, msg.hwnd.value,
                MAKELPARAM(static_cast<WORD>(cooked.hitTest), msg.message));
    // The hook and the messages sent above may have destroyed the window, so it is checked last.
    return !eaten && cooked.hitTest != HTERROR && IsWindow(msg.hwnd);
}

// Key messages carry the generic Shift, Ctrl and Alt keys.
int GenericKey(int vk) {
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU: return VK_MENU;
    default: return vk;
    }
}

InputCooker::Result CookKey(ThreadQueue& queue, const RawInput& input, InputCooker::Cooked& cooked) {
    const ThreadInputState& state = queue.Input();
    const HWND hwnd = state.focus ? state.focus : state.active;
    if (!hwnd) return InputCooker::Result::Dropped;
    const bool down = input.message == WM_KEYDOWN;
    KeyboardState after = state.keys;
    after.Apply(input.vk, down);
    // Alt counts if it is down before or after the event, so that releasing Alt is itself a
    // WM_SYSKEYUP.
    const bool alt = state.keys.IsDown(VK_MENU) || after.IsDown(VK_MENU);
    // Without a focus window keys go to the active window as system keys.
    const bool system = !state.focus || (alt && !after.IsDown(VK_CONTROL)) || input.vk == VK_F10;
    MSG& msg = cooked.msg;
    msg.hwnd = hwnd;
    msg.message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    msg.wParam = static_cast<WPARAM>(GenericKey(input.vk));
    // The low word is a repeat count of 1. Bit 24 marks an extended key, 29 Alt down, 30 a key
    // that was down before, 31 a release. For a plain letter the first press gives 0x00000001, a
    // repeat 0x40000001 and the release 0xC0000001.
    DWORD flags = 1;
    if (input.extended) flags |= 1u << 24;
    if (after.IsDown(VK_MENU)) flags |= 1u << 29;
    if (state.keys.IsDown(input.vk)) flags |= 1u << 30;
    if (!down) flags |= 1u << 31;
    msg.lParam = static_cast<LPARAM>(flags);
    msg.time = input.time;
    msg.pt = input.pt;
    return InputCooker::Result::Message;
}

// Typed text and the input method's composition go to the focus.
InputCooker::Result CookText(ThreadQueue& queue, const RawInput& input, InputCooker::Cooked& cooked) {
    const ThreadInputState& state = queue.Input();
    const HWND hwnd = state.focus ? state.focus : state.active;
    if (!hwnd) return InputCooker::Result::Dropped;
    const bool composition = input.kind == RawInput::Kind::Composition;
    cooked.msg.hwnd = hwnd;
    cooked.msg.message = composition ? WM_IME_COMPOSITION : WM_CHAR;
    cooked.msg.wParam = composition ? 0 : input.charCode;
    // The message only says that the composition string changed; Commit stores the text itself in
    // the thread's input state. For WM_CHAR the 1 is the repeat count.
    cooked.msg.lParam = composition ? GCS_COMPSTR : 1;
    cooked.msg.time = input.time;
    cooked.msg.pt = input.pt;
    return InputCooker::Result::Message;
}

bool CommitKey(ThreadQueue& queue, const RawInput& input, const InputCooker::Cooked& cooked) {
    ThreadInputState& state = queue.Input();
    if (input.message == WM_KEYDOWN && GenericKey(input.vk) != VK_MENU) state.altAlone = false;
    // Applied before the hook runs, so a key the hook eats still counts as down or up.
    state.keys.Apply(input.vk, input.message == WM_KEYDOWN);
    if (HookTable::Instance().HasHooks(WH_KEYBOARD, queue.ThreadId()) &&
        HookTable::Instance().CallFirst(WH_KEYBOARD, HC_ACTION, cooked.msg.wParam, cooked.msg.lParam) != 0) {
        return false;
    }
    // F1 (without Alt) asks for help: WM_KEYF1 follows the key to its window.
    if (input.message == WM_KEYDOWN && input.vk == VK_F1 && !state.keys.IsDown(VK_MENU)) {
        PostMessage(cooked.msg.hwnd, WM_KEYF1, 0, 0);
    }
    return IsWindow(cooked.msg.hwnd);
}

}  // namespace

InputCooker::Result InputCooker::Cook(ThreadQueue& queue, const RawInput& input, Cooked& cooked) {
    switch (input.kind) {
    case RawInput::Kind::Mouse: return CookMouse(queue, input, cooked);
    case RawInput::Kind::Key: return CookKey(queue, input, cooked);
    case RawInput::Kind::Char:
    case RawInput::Kind::Composition: return CookText(queue, input, cooked);
    // The pointer is over none of the windows, so any tracking ends, whichever part it covered.
    case RawInput::Kind::Leave: EndMouseTracking(queue.Input(), HWND(), HTNOWHERE); return Result::Dropped;
    }
    return Result::Dropped;
}

bool InputCooker::Commit(ThreadQueue& queue, const RawInput& input, Cooked& cooked) {
    switch (input.kind) {
    case RawInput::Kind::Mouse: return CommitMouse(queue, input, cooked);
    case RawInput::Kind::Key: return CommitKey(queue, input, cooked);
    case RawInput::Kind::Composition: queue.Input().composition = input.text; return IsWindow(cooked.msg.hwnd);
    default: return IsWindow(cooked.msg.hwnd);
    }
}

}  // namespace plat::detail
