/*
 * Copies the desktop's monitor size and double-click time into the program's own settings, once in
 * Watch and again on each change signal. GTK has to be initialised before Watch, which connects to
 * its default screen and settings.
 */
#include "platform/gtk/ScreenSettings.h"

#include "platform/gdi/SystemMetrics.h"
#include "platform/win/InputApi.h"

#include <gtk/gtk.h>

namespace plat {

void ScreenSettings::Watch() {
    ReportScreen();
    ReportDoubleClickTime();
    GdkScreen* screen = gdk_screen_get_default();
    g_signal_connect(screen, "size-changed", G_CALLBACK(+[](GdkScreen*, void*) { ReportScreen(); }), nullptr);
    g_signal_connect(screen, "monitors-changed", G_CALLBACK(+[](GdkScreen*, void*) { ReportScreen(); }), nullptr);
    g_signal_connect(gtk_settings_get_default(), "notify::gtk-double-click-time",
                     G_CALLBACK(+[](GObject*, GParamSpec*, void*) { ReportDoubleClickTime(); }), nullptr);
}

void ScreenSettings::ReportScreen() {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    // A desktop may name no primary monitor; the first one then stands in. With no monitor at all,
    // the size reported last remains.
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return;
    GdkRectangle geometry;
    gdk_monitor_get_geometry(monitor, &geometry);
    SetScreenSize(geometry.width, geometry.height);
}

void ScreenSettings::ReportDoubleClickTime() {
    gint ms = 0;
    g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &ms, nullptr);
    // A negative time would turn into a huge UINT, and zero is not passed on either.
    if (ms > 0) SetDoubleClickTime(static_cast<UINT>(ms));
}

}  // namespace plat
