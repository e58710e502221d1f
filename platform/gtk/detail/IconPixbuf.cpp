/*
 * Wraps a picture's RGBA bytes, packed at four bytes per pixel without row padding, in a pixbuf.
 */
#include "platform/gtk/detail/IconPixbuf.h"

#include <gtk/gtk.h>

namespace plat::detail {

GdkPixbuf* IconPixbuf(const CursorImage& picture) {
    if (picture.width <= 0 || picture.height <= 0 || picture.rgba.empty()) return nullptr;
    GBytes* bytes = g_bytes_new(picture.rgba.data(), picture.rgba.size());
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, picture.width, picture.height,
                                                  picture.width * 4);
    // The pixbuf holds its own reference to the bytes, so they live as long as it does.
    g_bytes_unref(bytes);
    return pixbuf;
}

}  // namespace plat::detail
