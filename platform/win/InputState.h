#pragma once
// Input state shared by all threads: the cursor position and its clip
// rectangle, the cursor shape and its show count, the capture window, the
// foreground window, the physical key state (GetAsyncKeyState) and the
// double-click time. Thread safe.

#include <mutex>
#include <optional>

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"
#include "platform/win/KeyboardState.h"

namespace plat {

class InputState {
public:
    static InputState& Instance();

    POINT CursorPos() const;
    // Moves the cursor, kept inside the clip rectangle and the screen;
    // returns where it went.
    POINT MoveCursor(POINT pt);
    std::optional<RECT> Clip() const;
    void SetClip(std::optional<RECT> clip);

    HCURSOR CursorShape() const;
    // Returns the previous shape.
    HCURSOR SetCursorShape(HCURSOR cursor);
    // ShowCursor's display count after adding delta (the cursor shows
    // while it is 0 or more).
    int AddCursorShowCount(int delta);

    HWND Capture() const;
    // Returns the previous capture window.
    HWND SetCapture(HWND hwnd);
    // Clears the capture when hwnd still holds it.
    bool ClearCapture(HWND hwnd);
    HWND Foreground() const;
    void SetForeground(HWND hwnd);

    SHORT AsyncKeyState(int vk) const;
    void ApplyAsyncKey(int vk, bool down);

    UINT DoubleClickTime() const;
    void SetDoubleClickTime(UINT ms);

    // The thread that got the last mouse event (it learns when the pointer
    // leaves its windows).
    DWORD MouseThread() const;
    void SetMouseThread(DWORD threadId);

    // Back to the start state: cursor at the origin, shown, without shape,
    // no clip, capture, foreground or keys down.
    void Reset();

private:
    POINT Confine(POINT pt) const;

    mutable std::mutex lock_;
    POINT cursor_;
    std::optional<RECT> clip_;
    HCURSOR cursorShape_;
    int cursorShowCount_ = 0;
    HWND capture_;
    HWND foreground_;
    KeyboardState keys_;
    UINT doubleClickTime_ = 500;
    DWORD mouseThread_ = 0;
};

}  // namespace plat
