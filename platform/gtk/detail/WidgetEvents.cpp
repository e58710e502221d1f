/*
 * Builds GDK key and button events by hand for a widget, from a virtual key or mouse message and
 * the backend's modifier flags. Both makers need a realized widget and return null without its
 * GdkWindow. The caller owns the event; it holds a reference to the window and, for keys, an
 * allocated string, which gdk_event_free releases.
 */
#include "platform/gtk/detail/WidgetEvents.h"

#include <cstring>

#include "platform/gtk/GtkBackend.h"
#include "platform/gtk/detail/VirtualKeyMap.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"

#include <gtk/gtk.h>

namespace plat::detail {
namespace {

GdkModifierType WidgetModifierState(unsigned modifiers) {
    unsigned state = 0;
    if (modifiers & GtkBackend::kWidgetShift) state |= GDK_SHIFT_MASK;
    if (modifiers & GtkBackend::kWidgetControl) state |= GDK_CONTROL_MASK;
    if (modifiers & GtkBackend::kWidgetAlt) state |= GDK_MOD1_MASK;
    return static_cast<GdkModifierType>(state);
}

guint WidgetKeyval(int vk, unsigned modifiers, char32_t character) {
    // A printable character decides the keyval, so 'A' and 'a' stay distinct though both come from
    // one virtual key. Control characters such as 0x0D for Enter fall through to the virtual key.
    if (character >= 0x20) return gdk_unicode_to_keyval(character);
    // X11 reports Shift+Tab as this keyval of its own.
    if (vk == VK_TAB && (modifiers & GtkBackend::kWidgetShift)) return GDK_KEY_ISO_Left_Tab;
    return KeyvalOfVirtualKey(vk);
}

GdkSeat* WidgetSeat(GdkWindow* window) { return gdk_display_get_default_seat(gdk_window_get_display(window)); }

}  // namespace

GdkEvent* MakeWidgetKeyEvent(GtkWidget* widget, int vk, bool down, unsigned modifiers, char32_t character) {
    GdkWindow* window = gtk_widget_get_window(widget);
    const guint keyval = WidgetKeyval(vk, modifiers, character);
    if (!window || !keyval) return nullptr;
    GdkEvent* event = gdk_event_new(down ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
    GdkEventKey& key = event->key;
    key.window = GDK_WINDOW(g_object_ref(window));
    key.send_event = TRUE;
    key.time = GDK_CURRENT_TIME;
    key.state = WidgetModifierState(modifiers);
    key.keyval = keyval;
    key.is_modifier = vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    // The first key that yields the keyval stands in for the one pressed. If the layout has none,
    // keycode and group stay 0 from gdk_event_new, and the event is still made.
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_window_get_display(window)), keyval, &keys,
                                          &count) &&
        count > 0) {
        key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
        key.group = static_cast<guint8>(keys[0].group);
    }
    g_free(keys);
    // g_unichar_to_utf8 writes at most 6 bytes and no terminator; the zeroed buffer supplies it,
    // and without a printable character the string is empty.
    gchar text[8] = {};
    if (character >= 0x20) g_unichar_to_utf8(static_cast<gunichar>(character), text);
    key.string = g_strdup(text);
    key.length = static_cast<gint>(strlen(text));
    gdk_event_set_device(event, gdk_seat_get_keyboard(WidgetSeat(window)));
    return event;
}

GdkEvent* MakeWidgetButtonEvent(GtkWidget* widget, UINT message, POINT client, unsigned modifiers) {
    GdkWindow* window = gtk_widget_get_window(widget);
    if (!window) return nullptr;
    // Any message but these three makes a release event.
    const bool down = message == WM_LBUTTONDOWN || message == WM_MBUTTONDOWN || message == WM_RBUTTONDOWN;
    GdkEvent* event = gdk_event_new(down ? GDK_BUTTON_PRESS : GDK_BUTTON_RELEASE);
    GdkEventButton& button = event->button;
    button.window = GDK_WINDOW(g_object_ref(window));
    button.send_event = TRUE;
    button.time = GDK_CURRENT_TIME;
    // The widget's window may lie anywhere in its top-level window; the
    // point is the widget's own.
    GtkAllocation allocation{};
    gtk_widget_get_allocation(widget, &allocation);
    // A widget without a window of its own draws in its parent's, where its allocation is its
    // origin: client (5, 3) in one allocated at (20, 10) becomes (25, 13). In a window of its own
    // the client point needs no offset.
    if (gtk_widget_get_has_window(widget)) allocation.x = allocation.y = 0;
    button.x = client.x + allocation.x;
    button.y = client.y + allocation.y;
    gint rootX = 0;
    gint rootY = 0;
    gdk_window_get_root_coords(window, static_cast<gint>(button.x), static_cast<gint>(button.y), &rootX, &rootY);
    button.x_root = rootX;
    button.y_root = rootY;
    button.state = WidgetModifierState(modifiers);
    button.button = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP   ? 1
                    : message == WM_MBUTTONDOWN || message == WM_MBUTTONUP ? 2
                                                                           : 3;
    GdkDevice* pointer = gdk_seat_get_pointer(WidgetSeat(window));
    button.device = pointer;
    gdk_event_set_device(event, pointer);
    return event;
}

}  // namespace plat::detail
