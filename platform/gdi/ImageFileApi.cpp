/*
 * Converts between bitmap handles and encoded image bytes or files. Encoding lets Cairo read the
 * bitmap's pixels in place and gathers the PNG in a string. Decoding picks a reader by the leading
 * bytes: BMP goes to LoadBmp, while PNG, JPEG and GIF go to a gdk-pixbuf loader of that one type,
 * whose result FromPixbuf copies into a Surface. Both routes apply the same pixel limit, and the
 * file functions only add reading or writing around them.
 */
#include "platform/gdi/ImageFileApi.h"

#include "platform/gdi/BmpFileApi.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/detail/GdiBitmap.h"
#include "platform/sys/FileSystem.h"

// GLib defines TRUE and FALSE as macros: it comes after our own headers,
// and this file stays out of unity batches.
#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

namespace plat {
namespace detail {

// Cairo hands over the PNG in pieces, in order, so each is appended to the string behind closure.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

constexpr long long kMaxPixels = 1LL << 24;

// The gdk-pixbuf loader for the bytes' signature: no other loader sees them.
const char* PixbufFormat(std::string_view bytes) {
    if (bytes.starts_with("\x89PNG\r\n\x1A\n")) return "png";
    if (bytes.starts_with("\xFF\xD8\xFF")) return "jpeg";
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return "gif";
    return nullptr;
}

// Refuses images too large to keep before gdk-pixbuf allocates them: a
// zero size makes the loader fail at once.
void LimitSize(GdkPixbufLoader* loader, int width, int height, gpointer refused) {
    // The product is widened first, since two large int sizes could overflow. 4096 x 4096 is
    // exactly 16777216 pixels and passes; 4096 x 4097 is refused.
    if (static_cast<long long>(width) * height <= kMaxPixels) return;
    *static_cast<bool*>(refused) = true;
    gdk_pixbuf_loader_set_size(loader, 0, 0);
}

std::shared_ptr<Surface> FromPixbuf(GdkPixbuf* pixbuf) {
    if (pixbuf == nullptr || gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB ||
        gdk_pixbuf_get_bits_per_sample(pixbuf) != 8) {
        return nullptr;
    }
    int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
    auto surface = Surface::Create(gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf));
    if (!surface || channels < 3) return nullptr;
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    for (int y = 0; y < surface->Height(); ++y) {
        // Rows are found by the stride because gdk-pixbuf may pad them. Within a row the step is
        // the channel count, so a fourth, alpha byte is skipped: bytes 12 34 56 80 become
        // 0x123456.
        const guchar* in = pixels + static_cast<std::size_t>(y) * stride;
        Pixel* out = surface->Row(y);
        for (int x = 0; x < surface->Width(); ++x, in += channels)
            out[x] = (in[0] << 16) | (in[1] << 8) | in[2];
    }
    return surface;
}

}  // namespace detail

std::optional<std::string> EncodePng(HBITMAP handle) {
    auto bitmap = GdiObjectTable::Instance().FindAs<detail::GdiBitmap>(handle.value);
    if (!bitmap) return std::nullopt;
    Surface& pixels = bitmap->Pixels();
    // Cairo wraps the pixels without copying them, so bitmap must stay alive until the surface is
    // destroyed. The RGB24 format ignores the top byte of each pixel.
    cairo_surface_t* image = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.Data()), CAIRO_FORMAT_RGB24, pixels.Width(), pixels.Height(),
        pixels.Stride());
    std::string out;
    // Cairo returns an error surface, not null, when creation fails, so this one status also
    // covers the line above.
    cairo_status_t status = cairo_surface_write_to_png_stream(image, detail::AppendPng, &out);
    cairo_surface_destroy(image);
    if (status != CAIRO_STATUS_SUCCESS) return std::nullopt;
    return out;
}

bool SavePngFile(std::string_view path, HBITMAP bitmap) {
    auto bytes = EncodePng(bitmap);
    // The PNG is complete in memory before the file is touched, so a failed encoding leaves an
    // existing file as it was.
    return bytes && ReplaceFileContents(path, *bytes);
}

HBITMAP DecodeImage(std::string_view bytes) {
    if (bytes.starts_with("BM")) return LoadBmp(bytes, detail::kMaxPixels);
    const char* format = detail::PixbufFormat(bytes);
    GdkPixbufLoader* loader = format != nullptr ? gdk_pixbuf_loader_new_with_type(format, nullptr) : nullptr;
    if (loader == nullptr) return nullptr;
    bool refused = false;
    // Must be connected before the first write, as the signal fires once the header has been read.
    g_signal_connect(loader, "size-prepared", G_CALLBACK(detail::LimitSize), &refused);
    bool written =
        gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr);
    // The loader has to be closed before its last reference goes, even after a failed write.
    // Closing also reports data that ended too early.
    bool closed = gdk_pixbuf_loader_close(loader, nullptr);
    std::shared_ptr<Surface> surface;
    if (written && closed && !refused)
        surface = detail::FromPixbuf(gdk_pixbuf_loader_get_pixbuf(loader));
    // The pixbuf belongs to the loader, so this comes after FromPixbuf has copied it.
    g_object_unref(loader);
    if (!surface) return nullptr;
    return HBITMAP(GdiObjectTable::Instance().Add(std::make_shared<detail::GdiBitmap>(std::move(surface), 24)));
}

HBITMAP LoadImageFile(std::string_view path) {
    auto bytes = ReadFileContents(path);
    return bytes ? DecodeImage(*bytes) : nullptr;
}

}  // namespace plat
