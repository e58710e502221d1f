#pragma once
// The pointer of the desktop as the window manager asks for it (display
// thread only): grabbed while one of our windows holds the capture, moved
// for SetCursorPos, and kept inside the ClipCursor rectangle. A grab that
// the desktop breaks takes the capture away, as WM_CAPTURECHANGED tells.

#include <optional>

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

typedef struct _GtkWidget GtkWidget;
typedef union _GdkEvent GdkEvent;

namespace plat::detail {

class TopLevelWindow;

class PointerControl {
public:
    PointerControl() = default;
    ~PointerControl();
    PointerControl(const PointerControl&) = delete;
    PointerControl& operator=(const PointerControl&) = delete;

    // capture null: release. grabWindow: the capture's top-level window.
    void Grab(HWND capture, TopLevelWindow* grabWindow);
    // The window goes away.
    void Forget(TopLevelWindow* window);
    void Warp(POINT pt);
    void Confine(std::optional<RECT> clip);

private:
    static int OnGrabBroken(GtkWidget* widget, GdkEvent* event, void* self);
    static int RetryGrab(void* self);
    static int KeepInside(void* self);

    void TryGrab();
    void Release();
    void Disconnect();

    HWND capture_;
    // The window that should hold the grab, and the one that does.
    TopLevelWindow* wanted_ = nullptr;
    TopLevelWindow* grabbed_ = nullptr;
    unsigned long brokenHandler_ = 0;
    int attempts_ = 0;
    unsigned retryTimer_ = 0;
    std::optional<RECT> clip_;
    unsigned clipTimer_ = 0;
};

}  // namespace plat::detail
