/*
 * Encodes an image of one colour as JPEG in memory through gdk-pixbuf.
 */
#include "tests/platform/gdi/JpegSample.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace gditest {

std::string MakeJpeg(int width, int height, unsigned rgb) {
    GdkPixbuf* image = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
    // The fill colour is 0xRRGGBBAA, so 0x123456 becomes 0x123456FF, fully opaque.
    gdk_pixbuf_fill(image, (rgb << 8) | 0xFF);
    gchar* data = nullptr;
    gsize size = 0;
    std::string jpeg;
    if (gdk_pixbuf_save_to_buffer(image, &data, &size, "jpeg", nullptr, nullptr)) jpeg.assign(data, size);
    // On failure the pointer may still be null, which g_free accepts.
    g_free(data);
    g_object_unref(image);
    return jpeg;
}

}  // namespace gditest
