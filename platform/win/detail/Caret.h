#pragma once
// The calling thread's caret (see CaretApi.h): its window, shape and
// position, how often it was hidden, whether its inverted rectangle is on
// the screen now, the thread timer that makes it blink, and where the
// backend was last told it lies.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

namespace plat::detail {

class Caret {
public:
    static Caret& Current();
    static UINT BlinkTime();
    static void SetBlinkTime(UINT ms);
    // The thread's caret goes with its window.
    static void WindowDestroyed(HWND hwnd);
    // A window of the thread was placed: the caret may have moved with it.
    static void WindowPlaced();

    bool Create(HWND hwnd, HBITMAP bitmap, SIZE size);
    bool Destroy();
    // hwnd null: whatever window the caret is in.
    bool Show(HWND hwnd);
    bool Hide(HWND hwnd);
    bool MoveTo(POINT pt);
    bool Position(POINT& pt) const;

private:
    static void Blink(HWND, UINT, UINT_PTR, DWORD);

    bool Owns(HWND hwnd) const { return hwnd_ && (!hwnd || hwnd == hwnd_); }
    // Inverts the caret's rectangle in its window: twice leaves no trace.
    void Invert();
    void Forget();
    // Tells the backend the caret's rectangle on its top-level window when
    // that changed.
    void ReportPlace();

    HWND hwnd_;
    HBITMAP bitmap_;
    SIZE size_{};
    POINT pos_{};
    int hideCount_ = 1;
    bool drawn_ = false;
    UINT_PTR timer_ = 0;
    HWND reportedTopLevel_;
    RECT reportedRect_{};
};

}  // namespace plat::detail
