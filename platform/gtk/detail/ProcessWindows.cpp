/*
 * Finds another process's main window by reading X11 properties and asks for it to be activated.
 * Activate walks the top-level windows from the top down, stops at the first that Qualifies, and
 * then either messages the window manager or raises the window directly. It all runs inside a GDK
 * error trap, and a property that cannot be read counts as empty, so a window that vanishes midway
 * simply fails to qualify.
 */
#include "platform/gtk/detail/ProcessWindows.h"

#include <algorithm>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace plat::detail {
namespace {

// The state that ICCCM defines for a minimised window, found in the first item of WM_STATE.
constexpr long kIconicState = 3;

// False creates a missing atom, so a name no client has used yet still gives a valid atom that
// matches nothing.
Atom WindowAtom(Display* display, const char* name) { return XInternAtom(display, name, False); }

// The items of a property of 32-bit items (cardinals, windows, atoms).
std::vector<unsigned long> LongItems(Display* display, Window window, const char* name, Atom type) {
    // A property that is missing, of another type or not in 32-bit format gives an empty list. One
    // request reads at most 65536 items; a longer list is cut there.
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, WindowAtom(display, name), 0, 1 << 16, False, type, &actualType, &format,
                           &count, &remaining, &data) == Success &&
        data && format == 32) {
        // Xlib returns 32-bit items as an array of C longs, 8 bytes each on 64-bit Linux, so
        // reading them as 32-bit integers would go wrong.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data) XFree(data);
    return items;
}

bool HasTitle(Display* display, Window window) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // One 32-bit unit is enough to tell whether the title is empty. Windows without this property
    // fall back to the older WM_NAME.
    XGetWindowProperty(display, window, WindowAtom(display, "_NET_WM_NAME"), 0, 1, False,
                       WindowAtom(display, "UTF8_STRING"), &actualType, &format, &count, &remaining, &data);
    const bool titled = data && count > 0;
    if (data) XFree(data);
    if (titled) return true;
    char* name = nullptr;
    const bool named = XFetchName(display, window, &name) && name && *name;
    if (name) XFree(name);
    return named;
}

bool ShownOrMinimised(Display* display, Window window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) return true;
    // A minimised window is usually unmapped and so not viewable; only its WM_STATE tells it from
    // a window that is merely hidden.
    const Atom wmState = WindowAtom(display, "WM_STATE");
    const auto state = LongItems(display, window, "WM_STATE", wmState);
    return !state.empty() && static_cast<long>(state[0]) == kIconicState;
}

bool Qualifies(Display* display, Window window, DWORD processId) {
    const auto pid = LongItems(display, window, "_NET_WM_PID", XA_CARDINAL);
    Window owner = None;
    // A window that never set its process id cannot match. A transient-for hint marks a dialog or
    // other owned window, which is passed over.
    return !pid.empty() && pid[0] == processId && !XGetTransientForHint(display, window, &owner) &&
           HasTitle(display, window) && ShownOrMinimised(display, window);
}

// The top-level windows, the top one first: the window manager's stacking
// list when there is one, else the root's children.
std::vector<Window> TopLevelsFromTop(Display* display) {
    const Window root = DefaultRootWindow(display);
    std::vector<Window> windows;
    for (unsigned long window : LongItems(display, root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW)) {
        windows.push_back(window);
    }
    if (windows.empty()) {
        Window rootReturn, parent;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) && children) {
            windows.assign(children, children + count);
            XFree(children);
        }
    }
    // Both sources list the bottom window first, so one reversal serves either.
    std::reverse(windows.begin(), windows.end());
    return windows;
}

bool WindowManagerActivates(Display* display) {
    const auto supported = LongItems(display, DefaultRootWindow(display), "_NET_SUPPORTED", XA_ATOM);
    // The root's _NET_SUPPORTED lists the hints the running window manager honours; with no such
    // list the answer is false.
    return std::find(supported.begin(), supported.end(), WindowAtom(display, "_NET_ACTIVE_WINDOW")) != supported.end();
}

// Our focus changes carry the time of the user's last input, as GTK's do:
// a later time would make the X server ignore GTK's next ones.
void AskWindowManager(Display* display, Window window, Time time) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = WindowAtom(display, "_NET_ACTIVE_WINDOW");
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;  // from an application
    event.xclient.data.l[1] = static_cast<long>(time);
    // The message names the target window but goes to the root, where the window manager listens
    // with these masks.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void RaiseAndFocus(Display* display, Window window, Time time) {
    XMapRaised(display, window);
    // The X server refuses focus to a window that is not viewable, so the mapping must have been
    // processed first.
    XSync(display, False);
    XSetInputFocus(display, window, RevertToParent, time);
}

}  // namespace

bool ProcessWindows::Activate(DWORD processId) {
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    GdkDisplay* gdk = gdk_display_get_default();
    // Another program's windows may go while we look at them.
    gdk_x11_display_error_trap_push(gdk);
    const Time time = gdk_x11_display_get_user_time(gdk);
    bool activated = false;
    for (Window window : TopLevelsFromTop(display)) {
        if (!Qualifies(display, window, processId)) continue;
        if (WindowManagerActivates(display)) {
            AskWindowManager(display, window, time);
        } else {
            RaiseAndFocus(display, window, time);
        }
        // Means that a window was found and the request made, not that it already has the focus.
        activated = true;
        break;
    }
    // Sends the queued requests now, as popping the trap with errors ignored does not wait for the
    // server.
    XFlush(display);
    gdk_x11_display_error_trap_pop_ignored(gdk);
    return activated;
}

}  // namespace plat::detail
