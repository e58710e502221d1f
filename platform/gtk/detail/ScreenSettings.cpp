/*
 * Passes the desktop's screen size, work area and double-click time on to the window manager's
 * settings. Watch reports them once and then hooks GDK and GTK signals, plus a raw X event filter
 * for the work area, each of which runs the same report again. The handlers keep no state and are
 * not disconnected here, so a second Watch would double them.
 */
#include "platform/gtk/detail/ScreenSettings.h"

#include "platform/gdi/SystemMetricsApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/SystemParametersApi.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace plat::detail {

void ScreenSettings::Watch() {
    // Window managers fit a window larger than the work area into it.
    SetMaximizedInWorkArea(true);
    // The signals tell only of changes, so the current values are reported first.
    ReportScreen();
    ReportDoubleClickTime();
    GdkScreen* screen = gdk_screen_get_default();
    g_signal_connect(screen, "size-changed", G_CALLBACK(+[](GdkScreen*, void*) { ReportScreen(); }), nullptr);
    g_signal_connect(screen, "monitors-changed", G_CALLBACK(+[](GdkScreen*, void*) { ReportScreen(); }), nullptr);
    WatchWorkArea();
    g_signal_connect(gtk_settings_get_default(), "notify::gtk-double-click-time",
                     G_CALLBACK(+[](GObject*, GParamSpec*, void*) { ReportDoubleClickTime(); }), nullptr);
}

// GDK reads the work area from the root window's property on each call
// but tells no one when the desktop's panels change it.
void ScreenSettings::WatchWorkArea() {
    GdkWindow* root = gdk_get_default_root_window();
    // Adds to the events already selected; setting the new mask alone would drop those GDK relies
    // on.
    gdk_window_set_events(root, static_cast<GdkEventMask>(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK));
    gdk_window_add_filter(
        root,
        +[](GdkXEvent* native, GdkEvent*, gpointer) {
            const auto* event = static_cast<const XEvent*>(native);
            if (event->type == PropertyNotify &&
                event->xproperty.atom == gdk_x11_get_xatom_by_name("_NET_WORKAREA")) {
                ReportScreen();
            }
            // Lets GDK and other filters go on handling the event.
            return GDK_FILTER_CONTINUE;
        },
        nullptr);
}

void ScreenSettings::ReportScreen() {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    // A desktop need not name a primary monitor; the first one then stands in.
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return;
    GdkRectangle geometry;
    gdk_monitor_get_geometry(monitor, &geometry);
    SetScreenSize(geometry.width, geometry.height);
    GdkRectangle work;
    gdk_monitor_get_workarea(monitor, &work);
    // Turns origin and size into edges: a 1920x1050 area at (0, 30) becomes {0, 30, 1920, 1080}.
    SetWorkArea({work.x, work.y, work.x + work.width, work.y + work.height});
}

void ScreenSettings::ReportDoubleClickTime() {
    gint ms = 0;
    g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &ms, nullptr);
    if (ms > 0) SetDoubleClickTime(static_cast<UINT>(ms));
}

}  // namespace plat::detail
