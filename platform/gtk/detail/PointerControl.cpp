/*
 * Holds the desktop pointer through the GDK seat for a capture window, moves it on request, and
 * polls it back into a rectangle. Grab drops the earlier grab, notes the wanted window and tries;
 * a refusal because someone else holds the pointer starts a one-shot timer that tries again.
 * Confinement runs on a repeating timer of its own, whatever the grab does. The timers and the
 * signal handler carry a raw pointer to the object, so they must be gone before it is.
 */
#include "platform/gtk/detail/PointerControl.h"

#include <algorithm>

#include "platform/base/CRect.h"
#include "platform/gtk/detail/TopLevelWindow.h"
#include "platform/win/InputState.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"

#include <gtk/gtk.h>

namespace plat::detail {
namespace {

// Often enough that the pointer never gets far out.
constexpr guint kConfineIntervalMs = 10;
// Another client (a window manager's click) may hold the pointer for a
// moment; the capture gets the grab once it lets go.
constexpr guint kGrabRetryMs = 20;
// The first try is immediate and the 50th refusal ends it, so 49 retries of 20 ms wait about a
// second at most.
constexpr int kGrabAttempts = 50;

GdkSeat* DefaultSeat() { return gdk_display_get_default_seat(gdk_display_get_default()); }

GdkDevice* Pointer() { return gdk_seat_get_pointer(DefaultSeat()); }

// Zeroing the id makes a second call harmless; GLib complains about an id whose source is gone.
void RemoveSource(unsigned& source) {
    if (source) g_source_remove(source);
    source = 0;
}

}  // namespace

PointerControl::~PointerControl() {
    Release();
    RemoveSource(clipTimer_);
}

void PointerControl::Grab(HWND capture, TopLevelWindow* grabWindow) {
    // Also cancels a retry still pending for the previous capture. With a null capture nothing is
    // wanted afterwards, so the call ends as a plain release.
    Release();
    capture_ = capture;
    wanted_ = capture ? grabWindow : nullptr;
    attempts_ = 0;
    TryGrab();
}

void PointerControl::TryGrab() {
    // A widget that is not realized has no GdkWindow; that ends the attempt without a retry.
    GdkWindow* window = wanted_ ? gtk_widget_get_window(wanted_->PixelArea()) : nullptr;
    if (!window) return;
    // Events over our other windows still reach them; the rest come here.
    const GdkGrabStatus status = gdk_seat_grab(DefaultSeat(), window, GDK_SEAT_CAPABILITY_ALL_POINTING, TRUE,
                                               nullptr, nullptr, nullptr, nullptr);
    if (status == GDK_GRAB_SUCCESS) {
        grabbed_ = wanted_;
        brokenHandler_ = g_signal_connect(grabbed_->PixelArea(), "grab-broken-event",
                                          G_CALLBACK(&PointerControl::OnGrabBroken), this);
        return;
    }
    const bool held = status == GDK_GRAB_ALREADY_GRABBED || status == GDK_GRAB_FROZEN;
    // Other refusals, such as a window that is not viewable, are not retried.
    if (held && ++attempts_ < kGrabAttempts) {
        retryTimer_ = g_timeout_add(kGrabRetryMs, &PointerControl::RetryGrab, this);
    }
}

int PointerControl::RetryGrab(void* self) {
    auto* control = static_cast<PointerControl*>(self);
    // Returning G_SOURCE_REMOVE ends this source, so its id is cleared first; TryGrab may then
    // store the id of a new one.
    control->retryTimer_ = 0;
    control->TryGrab();
    return G_SOURCE_REMOVE;
}

void PointerControl::Forget(TopLevelWindow* window) {
    // Without the null test, a null window would match an empty wanted_ or grabbed_.
    if (window && (window == wanted_ || window == grabbed_)) Release();
}

void PointerControl::Release() {
    RemoveSource(retryTimer_);
    wanted_ = nullptr;
    if (!grabbed_) return;
    Disconnect();
    gdk_seat_ungrab(DefaultSeat());
}

void PointerControl::Disconnect() {
    g_signal_handler_disconnect(grabbed_->PixelArea(), brokenHandler_);
    grabbed_ = nullptr;
}

int PointerControl::OnGrabBroken(GtkWidget*, GdkEvent* event, void* self) {
    auto* control = static_cast<PointerControl*>(self);
    const GdkEventGrabBroken& broken = event->grab_broken;
    // Button presses grab on their own; and a grab moving to another of
    // our windows is ours.
    if (broken.keyboard || broken.implicit || broken.grab_window) return FALSE;
    // The grab is already lost, so only our record of it goes; with grabbed_ null, a later Release
    // does not ungrab.
    control->Disconnect();
    control->wanted_ = nullptr;
    const HWND capture = control->capture_;
    if (InputState::Instance().ClearCapture(capture)) SendNotifyMessage(capture, WM_CAPTURECHANGED, 0, 0);
    return FALSE;
}

void PointerControl::Warp(POINT pt) {
    gdk_device_warp(Pointer(), gdk_display_get_default_screen(gdk_display_get_default()), pt.x, pt.y);
}

void PointerControl::Confine(std::optional<RECT> clip) {
    clip_ = clip;
    if (!clip_) {
        // KeepInside reads clip_ unchecked, so the timer may not outlive the rectangle.
        RemoveSource(clipTimer_);
        return;
    }
    if (!clipTimer_) clipTimer_ = g_timeout_add(kConfineIntervalMs, &PointerControl::KeepInside, this);
    KeepInside(this);
}

int PointerControl::KeepInside(void* self) {
    auto* control = static_cast<PointerControl*>(self);
    const CRect clip(*control->clip_);
    int x = 0, y = 0;
    gdk_device_get_position(Pointer(), nullptr, &x, &y);
    // The right and bottom edges are exclusive: 0 to 800 allows x from 0 to 799. For an empty clip
    // with left and right both 100, max gives 100 rather than 99, as std::clamp needs low <= high.
    const int insideX = std::clamp(x, static_cast<int>(clip.left), std::max<int>(clip.left, clip.right - 1));
    const int insideY = std::clamp(y, static_cast<int>(clip.top), std::max<int>(clip.top, clip.bottom - 1));
    if (insideX != x || insideY != y) control->Warp({insideX, insideY});
    return G_SOURCE_CONTINUE;
}

}  // namespace plat::detail
