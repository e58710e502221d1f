#include "platform/gtk/detail/GtkDisplay.h"

#include <unistd.h>

#include "platform/core/ProcessApi.h"
#include "platform/gtk/detail/ScreenSettings.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace plat::detail {
namespace {

// Xlib ends the process if this returns, so it never does.
int DisplayLost(Display*) {
    EndOwnProcess(0);
    for (;;) pause();
}

}  // namespace

GtkDisplay* GtkDisplay::Open() {
    // XWayland serves Wayland desktops.
    gdk_set_allowed_backends("x11");
    // The program keeps its own locale.
    gtk_disable_setlocale();
    if (!gtk_init_check(nullptr, nullptr)) return nullptr;
    // Our pixels are device pixels.
    gdk_x11_display_set_window_scale(gdk_display_get_default(), 1);
    XSetIOErrorHandler(&DisplayLost);
    ScreenSettings::Watch();
    // Never destroyed: the display serves until the process ends.
    return new GtkDisplay;
}

}  // namespace plat::detail
