/*
 * Turns a file name into raw RGBA pixels by going from name to content type to themed icon to
 * pixbuf, ending with an empty result, its references released, at whichever step fails.
 */
#include "platform/gtk/detail/FileTypeIcons.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

namespace plat::detail {
namespace {

// The pixbuf's pixels as RGBA, when it is size pixels square.
std::vector<std::uint8_t> RgbaOf(GdkPixbuf* pixbuf, int size) {
    // A picture of another size or depth is refused, because the loops below read size rows of
    // size pixels at one byte per channel.
    if (gdk_pixbuf_get_width(pixbuf) != size || gdk_pixbuf_get_height(pixbuf) != size ||
        gdk_pixbuf_get_bits_per_sample(pixbuf) != 8) {
        return {};
    }
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        // Rows are stride bytes apart, which can be more than size * channels because of padding.
        const guchar* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < size; ++x) {
            const guchar* pixel = row + x * channels;
            // Without alpha a pixel has only three bytes, so a fourth read would land outside it;
            // such pixels become opaque.
            rgba.insert(rgba.end(), {pixel[0], pixel[1], pixel[2], alpha ? pixel[3] : guchar{0xFF}});
        }
    }
    return rgba;
}

}  // namespace

std::vector<std::uint8_t> FileTypeIcons::Read(const std::string& utf8Name, int size) {
    if (size <= 0) return {};
    gboolean uncertain = FALSE;
    // Only the name is given and no data, so the file need not exist.
    gchar* type = g_content_type_guess(utf8Name.c_str(), nullptr, 0, &uncertain);
    GIcon* icon = type ? g_content_type_get_icon(type) : nullptr;
    g_free(type);
    if (!icon) return {};
    GtkIconInfo* info = gtk_icon_theme_lookup_by_gicon(gtk_icon_theme_get_default(), icon, size,
                                                       GTK_ICON_LOOKUP_FORCE_SIZE);
    g_object_unref(icon);
    if (!info) return {};
    GdkPixbuf* pixbuf = gtk_icon_info_load_icon(info, nullptr);
    g_object_unref(info);
    if (!pixbuf) return {};
    std::vector<std::uint8_t> rgba = RgbaOf(pixbuf, size);
    g_object_unref(pixbuf);
    return rgba;
}

}  // namespace plat::detail
