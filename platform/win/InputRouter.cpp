/*
 * Turns display events into RawInput records and posts them to the queue of one application
 * thread. Each event is stamped with the tick count and the cursor position, and mouse and key
 * events change InputState before they are posted. Mouse events also remember the thread they went
 * to, so that a change of target can send the earlier thread a Leave record first. A record for a
 * thread that has no queue is dropped.
 */
#include "platform/win/InputRouter.h"

#include "platform/sys/Clock.h"
#include "platform/win/InputState.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowTable.h"
#include "platform/win/detail/DesktopPlacement.h"
#include "platform/win/detail/RawInput.h"

namespace plat {
namespace {

DWORD ThreadOfWindow(HWND hwnd) {
    auto& table = WindowTable::Instance();
    std::shared_lock lock(table.Mutex());
    return table.ThreadOf(hwnd);
}

DWORD MouseTargetThread(UINT message, POINT pt) {
    auto& state = InputState::Instance();
    // ThreadOfWindow takes the window table's lock itself, so both early returns must come before
    // this function takes that lock; one thread must not lock a std::shared_mutex twice.
    if (HWND capture = state.Capture()) return ThreadOfWindow(capture);
    if (message == WM_MOUSEWHEEL) return ThreadOfWindow(state.Foreground());
    auto& table = WindowTable::Instance();
    std::shared_lock lock(table.Mutex());
    return table.ThreadOf(table.TopLevelAt(pt));
}

bool AnyMouseButtonDown(const InputState& state) {
    for (int button : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON}) {
        if (state.AsyncKeyState(button)) return true;
    }
    return false;
}

void PostRawInput(DWORD threadId, const detail::RawInput& input) {
    if (auto queue = ThreadQueue::Find(threadId)) queue->PostInput(input);
}

}  // namespace

void InputRouter::Mouse(UINT message, POINT screenPoint, int wheelDelta) {
    auto& state = InputState::Instance();
    detail::RawInput input;
    input.kind = detail::RawInput::Kind::Mouse;
    input.message = message;
    input.wheelDelta = wheelDelta;
    input.time = GetTickCount();
    // A wheel event leaves the cursor where it is and ignores screenPoint.
    input.pt = message == WM_MOUSEWHEEL ? state.CursorPos() : state.MoveCursor(screenPoint);
    // The buttons are sampled before this event is applied. A first press therefore sees none held
    // and goes by the pointer, while its release still sees the button held and goes to the thread
    // that got the press, even if the pointer has since moved over another thread's window.
    const bool held = AnyMouseButtonDown(state);
    bool down = false;
    if (int button = detail::MouseButtonOf(message, down)) state.ApplyAsyncKey(button, down);

    const DWORD previous = state.MouseThread();
    // While a button is held the events stay with the thread that got the
    // press, as a display's implicit pointer grab keeps them.
    const DWORD target = held && previous && !state.Capture() ? previous : MouseTargetThread(message, input.pt);
    if (previous && previous != target) {
        // The pointer left that thread's windows: let it end mouse tracking.
        detail::RawInput left = input;
        left.kind = detail::RawInput::Kind::Leave;
        PostRawInput(previous, left);
    }
    state.SetMouseThread(target);
    PostRawInput(target, input);
}

void InputRouter::Key(int vk, bool down, bool extended) {
    auto& state = InputState::Instance();
    state.ApplyAsyncKey(vk, down);
    detail::RawInput input;
    input.kind = detail::RawInput::Kind::Key;
    input.message = down ? WM_KEYDOWN : WM_KEYUP;
    input.vk = vk;
    input.extended = extended;
    input.time = GetTickCount();
    input.pt = state.CursorPos();
    PostRawInput(ThreadOfWindow(state.Foreground()), input);
}

void InputRouter::Text(std::string_view gbk) {
    auto& state = InputState::Instance();
    // The target is looked up once for the whole text, so a change of foreground window midway
    // cannot part a lead byte from its trail byte.
    const DWORD target = ThreadOfWindow(state.Foreground());
    for (char byte : gbk) {
        detail::RawInput input;
        input.kind = detail::RawInput::Kind::Char;
        input.message = WM_CHAR;
        // Where char is signed, the byte 0xB0 would widen to -80; the cast keeps it at 176.
        input.charCode = static_cast<BYTE>(byte);
        input.time = GetTickCount();
        input.pt = state.CursorPos();
        PostRawInput(target, input);
    }
}

void InputRouter::Composition(std::string_view gbk) {
    auto& state = InputState::Instance();
    detail::RawInput input;
    input.kind = detail::RawInput::Kind::Composition;
    input.message = WM_IME_COMPOSITION;
    input.text = gbk;
    input.time = GetTickCount();
    input.pt = state.CursorPos();
    PostRawInput(ThreadOfWindow(state.Foreground()), input);
}

void InputRouter::Placed(HWND topLevel, const RECT& screenRect) { detail::PostDesktopPlacement(topLevel, screenRect); }

}  // namespace plat
