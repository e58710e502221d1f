/*
 * Copies a rectangle of the root window into a new Surface, by way of a GdkPixbuf that is released
 * on each path that obtained it.
 */
#include "platform/gtk/detail/ScreenGrab.h"

#include "platform/gdi/Surface.h"

#include <gtk/gtk.h>

namespace plat::detail {

std::shared_ptr<Surface> ScreenGrab::Read(const RECT& area) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), area.left, area.top, width, height);
    if (!pixbuf) return nullptr;
    auto surface = Surface::Create(width, height);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    // When no surface could be created the loop is skipped, but the pixbuf is still released
    // below.
    for (int y = 0; surface && y < height; ++y) {
        const guchar* from = pixels + static_cast<std::size_t>(y) * stride;
        Pixel* to = surface->Row(y);
        // Bytes 0x12, 0x34, 0x56 become 0x123456; stepping by channels skips an alpha byte if
        // there is one.
        for (int x = 0; x < width; ++x, from += channels) to[x] = (Pixel(from[0]) << 16) | (Pixel(from[1]) << 8) | from[2];
    }
    g_object_unref(pixbuf);
    return surface;
}

}  // namespace plat::detail
