/*
 * Moves activation, focus and capture among the calling thread's windows, sending the messages of
 * each change as it goes, so window handlers run in the middle of the steps. The active and focus
 * windows are kept in the thread's input state, the foreground and capture windows in the
 * InputState shared between threads. SetFocus first activates the top-level window around its
 * target, and activation in turn clears a focus that lies outside the new active window. Since a
 * handler may destroy windows or move the focus, state is read again and handles are tested again
 * after messages were sent.
 */
#include "platform/win/detail/Activation.h"

#include "platform/sys/ThreadApi.h"
#include "platform/win/Backend.h"
#include "platform/win/HookApi.h"
#include "platform/win/InputState.h"
#include "platform/win/MessageApi.h"
#include "platform/win/NativeChildren.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/WinErrors.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTable.h"
#include "platform/win/detail/HookTable.h"

namespace plat::detail {
namespace {

ThreadInputState& CallerInput() { return ThreadQueue::Current().Input(); }

bool IsCallersWindow(HWND hwnd) {
    const DWORD self = GetCurrentThreadId();
    return WindowTable::Instance().Read(hwnd, false,
                                        [&](const WindowObject& window) { return window.threadId == self; });
}

// Takes the table's mutex itself, so callers must not hold it. A null on either side counts as no.
bool IsSelfOrDescendant(HWND ancestor, HWND hwnd) {
    if (!ancestor || !hwnd) return false;
    auto& table = WindowTable::Instance();
    std::shared_lock lock(table.Mutex());
    return hwnd == ancestor || table.IsDescendant(ancestor, hwnd);
}

// A top-level window of the caller that can take activation in place of
// leaving: shown, enabled, not being destroyed.
bool CanTakeActivation(const WindowTable& table, const WindowObject& window, HWND leaving) {
    // Reads the table without locking, so the caller holds its mutex, as SuccessorOf does. Windows
    // owned by the leaving one are ruled out because they do not outlive or outshow their owner.
    return window.hwnd != leaving && window.threadId == GetCurrentThreadId() &&
           window.state != WindowState::Destroying && !(window.style & (WS_CHILD | WS_DISABLED)) &&
           !(window.exStyle & WS_EX_NOACTIVATE) && table.IsShown(window) &&
           !table.IsOwnedBy(window.hwnd, leaving);
}

// The owner comes first, then the desktop's children in list order. The lock ends with the search,
// so the handle may be dead by the time Activate uses it.
HWND SuccessorOf(HWND leaving) {
    auto& table = WindowTable::Instance();
    std::shared_lock lock(table.Mutex());
    const WindowObject* window = table.Find(leaving);
    if (!window) return HWND();
    const WindowObject* owner = table.Find(window->owner);
    if (owner && CanTakeActivation(table, *owner, leaving)) return owner->hwnd;
    for (HWND hwnd : table.Find(table.Desktop())->children) {
        const WindowObject* candidate = table.Find(hwnd);
        if (candidate && CanTakeActivation(table, *candidate, leaving)) return hwnd;
    }
    return HWND();
}

// The low word says how, the high word whether the window is minimized: WA_ACTIVE for a minimized
// window gives 0x00010001.
WPARAM ActivateParam(UINT how, HWND hwnd) {
    return MAKEWPARAM(static_cast<WORD>(how), IsIconic(hwnd) ? 1 : 0);
}

// The foreground window of another thread loses activation without
// waiting for that thread.
void DeactivateForeignForeground(HWND next) {
    const HWND foreground = InputState::Instance().Foreground();
    if (!foreground || foreground == next || IsCallersWindow(foreground)) return;
    SendNotifyMessage(foreground, WM_NCACTIVATE, FALSE, 0);
    SendNotifyMessage(foreground, WM_ACTIVATE, WA_INACTIVE, next.value);
}

void BecomeForeground(HWND hwnd) {
    // Must come before SetForeground, because it reads the outgoing foreground window from the
    // same record.
    DeactivateForeignForeground(hwnd);
    InputState::Instance().SetForeground(hwnd);
    Backend::Current()->TopLevelActivated(hwnd);
}

void Deactivate(HWND old, HWND next) {
    if (!old || !IsWindow(old)) return;
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_ACTIVATE, ActivateParam(WA_INACTIVE, old), next.value);
}

void ActivateWindow(HWND hwnd, HWND old, UINT how) {
    // SWP_NOACTIVATE keeps this raise from starting another activation inside the current one.
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessage(hwnd, WM_ACTIVATE, ActivateParam(how, hwnd), old.value);
    // A window that took activation without taking the focus leaves none.
    ThreadInputState& input = CallerInput();
    // The active window is compared again because a WM_ACTIVATE handler may have activated another
    // window, whose focus must stay.
    if (input.active == hwnd && input.focus && !IsSelfOrDescendant(hwnd, input.focus)) {
        Activation::SetFocus(HWND());
    }
}

}  // namespace

HWND Activation::Activate(HWND hwnd, UINT how) {
    ThreadInputState& input = CallerInput();
    const HWND old = input.active;
    if (hwnd == old) {
        // Already the thread's active window but not in the foreground: it is activated again
        // without asking the hook and without deactivating anything.
        if (hwnd && InputState::Instance().Foreground() != hwnd) {
            BecomeForeground(hwnd);
            ActivateWindow(hwnd, old, how);
        }
        return old;
    }
    CBTACTIVATESTRUCT info;
    info.fMouse = how == WA_CLICKACTIVE;
    info.hWndActive = old;
    // A hook's refusal returns the same value as success, so the result alone does not tell
    // whether hwnd became active.
    if (hwnd && !HookTable::Instance().CbtAllows(HCBT_ACTIVATE, hwnd.value, reinterpret_cast<LPARAM>(&info)))
        return old;
    Deactivate(old, hwnd);
    // The handlers run by Deactivate may have destroyed hwnd; the thread then ends up with no
    // active window. The record is set before WM_ACTIVATE goes out, since SetFocus, called while
    // that message is handled, would otherwise activate hwnd again.
    input.active = hwnd && IsWindow(hwnd) ? hwnd : HWND();
    if (!input.active) {
        // Only a foreground held by the old window is given up; another thread's window keeps it.
        if (InputState::Instance().Foreground() == old) BecomeForeground(HWND());
        SetFocus(HWND());
        return old;
    }
    BecomeForeground(hwnd);
    ActivateWindow(hwnd, old, how);
    return old;
}

void Activation::ActivateNext(HWND leaving) {
    if (CallerInput().active != leaving) return;
    Activate(SuccessorOf(leaving), WA_ACTIVE);
}

HWND Activation::SetFocus(HWND hwnd) {
    ThreadInputState& input = CallerInput();
    if (hwnd && !IsCallersWindow(hwnd)) {
        // A live window of another thread gives access denied, a dead handle gives invalid window.
        SetLastError(IsWindow(hwnd) ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
        return HWND();
    }
    if (!HookTable::Instance().CbtAllows(HCBT_SETFOCUS, hwnd.value, static_cast<LPARAM>(input.focus.value)))
        return HWND();
    // The window that had the focus when asked, even if activation moves it.
    const HWND previous = input.focus;
    if (hwnd) {
        HWND top;
        {
            auto& table = WindowTable::Instance();
            std::shared_lock lock(table.Mutex());
            top = table.TopLevelOf(hwnd);
        }
        // Being active in the thread is not enough: the top-level window is also activated when it
        // lacks the foreground.
        if (top != input.active || InputState::Instance().Foreground() != top) Activate(top, WA_ACTIVE);
        if (!IsWindow(hwnd)) return HWND();
    }
    // Read again after activation, whose handlers may already have put the focus on hwnd; then no
    // message is left to send.
    const HWND old = input.focus;
    if (old == hwnd) return previous;
    // Cleared before WM_KILLFOCUS, so a focus found afterwards can only have been set by a
    // handler, and it wins over hwnd.
    input.focus = HWND();
    if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, hwnd.value, 0);
    // The old window's handler may have placed the focus itself.
    if (input.focus || !hwnd || !IsWindow(hwnd)) return previous;
    input.focus = hwnd;
    NativeChildren::FocusChanged(hwnd);
    SendMessage(hwnd, WM_SETFOCUS, old.value, 0);
    return previous;
}

void Activation::MoveFocusOutOf(HWND hwnd) {
    const HWND focus = CallerInput().focus;
    if (!IsSelfOrDescendant(hwnd, focus)) return;
    // Stays null for a window without WS_CHILD, which makes the SetFocus below clear the focus.
    HWND parent;
    WindowTable::Instance().Read(hwnd, false, [&](const WindowObject& window) {
        if (window.style & WS_CHILD) parent = window.parent;
        return true;
    });
    SetFocus(parent);
}

HWND Activation::SetCapture(HWND hwnd) {
    if (!hwnd) {
        const HWND previous = Capture();
        ReleaseCapture();
        return previous;
    }
    if (!IsCallersWindow(hwnd)) return HWND();
    // The previous holder may belong to another thread, so it is notified without waiting and
    // reported to the caller as null.
    const HWND previous = InputState::Instance().SetCapture(hwnd);
    if (previous == hwnd) return previous;
    Backend::Current()->CaptureChanged(hwnd);
    if (previous) SendNotifyMessage(previous, WM_CAPTURECHANGED, 0, hwnd.value);
    return IsCallersWindow(previous) ? previous : HWND();
}

bool Activation::ReleaseCapture() {
    const HWND capture = Capture();
    // Having no capture to release also counts as success.
    if (!capture || !InputState::Instance().ClearCapture(capture)) return true;
    Backend::Current()->CaptureChanged(HWND());
    SendMessage(capture, WM_CAPTURECHANGED, 0, 0);
    return true;
}

void Activation::ReleaseCaptureIn(HWND hwnd) {
    if (IsSelfOrDescendant(hwnd, Capture())) ReleaseCapture();
}

HWND Activation::Capture() {
    const HWND capture = InputState::Instance().Capture();
    return IsCallersWindow(capture) ? capture : HWND();
}

}  // namespace plat::detail
