/*
 * Turns a pair of modifiers and virtual key into an X key code and modifier mask, grabs that on
 * the root window, and keeps the pair in grabbed_ so that a key press can be mapped back to it.
 * The first Grab that finds a key code installs an event filter on the root window, which asks
 * Pressed about each key press and swallows those that match. Grabbing and ungrabbing walk the
 * same lock states, so a release covers whatever a grab took.
 */
#include "platform/gtk/detail/HotKeyGrabs.h"

#include "platform/gtk/detail/VirtualKeyMap.h"
#include "platform/win/HotKeyApi.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace plat::detail {
namespace {

// Caps Lock and Num Lock do not change which hot key was pressed.
constexpr unsigned kLockStates[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
constexpr unsigned kHotKeyStates = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

// Other bits in modifiers are ignored here but stay in the key of grabbed_, so Release needs the
// same value Grab was given.
unsigned XStateOf(UINT modifiers) {
    unsigned state = 0;
    if (modifiers & MOD_SHIFT) state |= ShiftMask;
    if (modifiers & MOD_CONTROL) state |= ControlMask;
    if (modifiers & MOD_ALT) state |= Mod1Mask;
    if (modifiers & MOD_WIN) state |= Mod4Mask;
    return state;
}

Display* HotKeyDisplay() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

}  // namespace

bool HotKeyGrabs::Grab(UINT modifiers, UINT vk) {
    const unsigned keyval = KeyvalOfVirtualKey(static_cast<int>(vk));
    Display* display = HotKeyDisplay();
    const unsigned keycode = keyval ? XKeysymToKeycode(display, keyval) : 0;
    if (!keycode) return false;
    const XKey key{keycode, XStateOf(modifiers)};
    WatchRoot();
    GdkDisplay* gdk = gdk_display_get_default();
    // A refused XGrabKey fails only later, through an X error; the pop waits for the server to
    // catch up, so one check covers the grabs of all lock states.
    gdk_x11_display_error_trap_push(gdk);
    for (unsigned lock : kLockStates) {
        XGrabKey(display, static_cast<int>(keycode), key.state | lock, DefaultRootWindow(display), False,
                 GrabModeAsync, GrabModeAsync);
    }
    if (gdk_x11_display_error_trap_pop(gdk) != 0) {
        // Another client holds at least one of the grabs: take back ours.
        Ungrab(key);
        return false;
    }
    grabbed_[{modifiers, vk}] = key;
    return true;
}

void HotKeyGrabs::Release(UINT modifiers, UINT vk) {
    auto it = grabbed_.find({modifiers, vk});
    if (it == grabbed_.end()) return;
    Ungrab(it->second);
    grabbed_.erase(it);
}

void HotKeyGrabs::Ungrab(const XKey& key) {
    Display* display = HotKeyDisplay();
    GdkDisplay* gdk = gdk_display_get_default();
    gdk_x11_display_error_trap_push(gdk);
    for (unsigned lock : kLockStates) {
        XUngrabKey(display, static_cast<int>(key.keycode), key.state | lock, DefaultRootWindow(display));
    }
    gdk_x11_display_error_trap_pop_ignored(gdk);
}

void HotKeyGrabs::WatchRoot() {
    if (watching_) return;
    watching_ = true;
    gdk_window_add_filter(
        gdk_get_default_root_window(),
        +[](GdkXEvent* native, GdkEvent*, gpointer self) {
            const auto* event = static_cast<const XEvent*>(native);
            if (event->type != KeyPress) return GDK_FILTER_CONTINUE;
            const bool ours = static_cast<const HotKeyGrabs*>(self)->Pressed(event->xkey.keycode, event->xkey.state);
            return ours ? GDK_FILTER_REMOVE : GDK_FILTER_CONTINUE;
        },
        this);
}

bool HotKeyGrabs::Pressed(unsigned keycode, unsigned state) const {
    for (const auto& [key, grab] : grabbed_) {
        // The lock bits are masked off the event: Ctrl+Shift is stored as 4 | 1 = 5, and with Caps
        // Lock on the event's state 7 masks back to 5.
        if (grab.keycode == keycode && grab.state == (state & kHotKeyStates)) {
            DeliverHotKey(key.first, key.second);
            return true;
        }
    }
    return false;
}

}  // namespace plat::detail
