/*
 * Holds the desktop-wide input state in one object guarded by a single mutex. Each public member
 * takes the lock for its own call only, so two calls in a row are not one atomic step. Setters
 * that hand back the old value swap it under the lock, and both ways of changing the cursor or its
 * clip pass through Confine.
 */
#include "platform/win/InputState.h"

#include <algorithm>
#include <utility>

#include "platform/gdi/SystemMetricsApi.h"

namespace plat {

InputState& InputState::Instance() {
    // Never destroyed: threads still end during exit.
    static auto* state = new InputState;
    return *state;
}

POINT InputState::CursorPos() const {
    std::lock_guard guard(lock_);
    return cursor_;
}

// Runs with lock_ already held by its callers. The mutex is not recursive, so nothing here may
// call a public member such as CursorPos.
POINT InputState::Confine(POINT pt) const {
    const SIZE screen = ScreenSize();
    RECT bounds{0, 0, screen.cx, screen.cy};
    if (clip_) bounds = *clip_;
    // The right and bottom edges are exclusive: a width of 1920 allows x up to 1919. An empty
    // rectangle with left = right = 100 would give an upper bound of 99, below the lower one,
    // which std::clamp does not permit; std::max lifts it to 100.
    pt.x = std::clamp<LONG>(pt.x, bounds.left, std::max(bounds.left, bounds.right - 1));
    pt.y = std::clamp<LONG>(pt.y, bounds.top, std::max(bounds.top, bounds.bottom - 1));
    return pt;
}

POINT InputState::MoveCursor(POINT pt) {
    std::lock_guard guard(lock_);
    cursor_ = Confine(pt);
    return cursor_;
}

std::optional<RECT> InputState::Clip() const {
    std::lock_guard guard(lock_);
    return clip_;
}

void InputState::SetClip(std::optional<RECT> clip) {
    std::lock_guard guard(lock_);
    clip_ = clip;
    // A new clip pulls the cursor inside at once, without waiting for the next move.
    cursor_ = Confine(cursor_);
}

HCURSOR InputState::CursorShape() const {
    std::lock_guard guard(lock_);
    return cursorShape_;
}

HCURSOR InputState::SetCursorShape(HCURSOR cursor) {
    std::lock_guard guard(lock_);
    return std::exchange(cursorShape_, cursor);
}

int InputState::AddCursorShowCount(int delta) {
    std::lock_guard guard(lock_);
    return cursorShowCount_ += delta;
}

HWND InputState::Capture() const {
    std::lock_guard guard(lock_);
    return capture_;
}

HWND InputState::SetCapture(HWND hwnd) {
    std::lock_guard guard(lock_);
    return std::exchange(capture_, hwnd);
}

bool InputState::ClearCapture(HWND hwnd) {
    std::lock_guard guard(lock_);
    // Comparing and clearing under one lock keeps a capture that another window has just taken.
    if (capture_ != hwnd) return false;
    capture_ = HWND();
    return true;
}

HWND InputState::Foreground() const {
    std::lock_guard guard(lock_);
    return foreground_;
}

void InputState::SetForeground(HWND hwnd) {
    std::lock_guard guard(lock_);
    foreground_ = hwnd;
}

SHORT InputState::AsyncKeyState(int vk) const {
    std::lock_guard guard(lock_);
    // Only the down bit is reported; unlike KeyboardState::KeyState, the toggle bit is left out.
    return keys_.IsDown(vk) ? static_cast<SHORT>(0x8000) : 0;
}

void InputState::ApplyAsyncKey(int vk, bool down) {
    std::lock_guard guard(lock_);
    keys_.Apply(vk, down);
}

UINT InputState::DoubleClickTime() const {
    std::lock_guard guard(lock_);
    return doubleClickTime_;
}

void InputState::SetDoubleClickTime(UINT ms) {
    std::lock_guard guard(lock_);
    doubleClickTime_ = ms;
}

DWORD InputState::MouseThread() const {
    std::lock_guard guard(lock_);
    return mouseThread_;
}

void InputState::SetMouseThread(DWORD threadId) {
    std::lock_guard guard(lock_);
    mouseThread_ = threadId;
}

void InputState::Reset() {
    std::lock_guard guard(lock_);
    cursor_ = POINT{};
    clip_.reset();
    cursorShape_ = HCURSOR();
    cursorShowCount_ = 0;
    capture_ = HWND();
    foreground_ = HWND();
    keys_.Clear();
    doubleClickTime_ = 500;
    mouseThread_ = 0;
}

}  // namespace plat
