/*
 * Builds one strip of equally sized cells from a list of picture sources and returns it as PNG
 * bytes. Assemble fills an opaque RGB canvas with the background colour, then takes each source in
 * turn: ThemeFile resolves "theme:" names to a path, LoadPicture decodes and if need be shrinks
 * the picture, and Paint copies its opaque pixels into the cell. Whatever Paint skips stays
 * background, which is how transparency survives in an image without alpha. Failures leave as
 * SourceError.
 */
#include "PictureAssembler.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "CompilerText.h"

namespace js_resource_compiler {
namespace {

struct PixbufRelease {
    void operator()(GdkPixbuf* pixbuf) const { g_object_unref(pixbuf); }
};
using Pixbuf = std::unique_ptr<GdkPixbuf, PixbufRelease>;

// gdk-pixbuf reports through GError; the message goes into the SourceError.
Pixbuf Checked(GdkPixbuf* pixbuf, GError* error, const std::string& path) {
    // Takes ownership of the pixbuf. On failure the GError is freed here, after its message is
    // copied, because the throw ends its only use.
    if (pixbuf) return Pixbuf(pixbuf);
    std::string message = path + ": cannot be read";
    if (error) {
        message += std::string(" (") + error->message + ")";
        g_error_free(error);
    }
    throw SourceError(message);
}

// The picture at its own size when it fits the cell, else scaled to fit.
Pixbuf LoadPicture(const std::string& path, int width, int height) {
    // The size is read before decoding, since it decides which of the two loaders below is used.
    int ownWidth = 0;
    int ownHeight = 0;
    if (!gdk_pixbuf_get_file_info(path.c_str(), &ownWidth, &ownHeight)) throw SourceError(path + ": not a picture");
    GError* error = nullptr;
    // A pixel-drawn picture one row taller than its cell is clipped, not scaled.
    const bool fits = ownWidth <= width && ownHeight <= height + 1;
    // A 16x17 picture for a 16x16 cell loads unscaled; Paint then computes an offset of (16 - 17)
    // / 2 = 0 and drops the last row.
    if (fits) return Checked(gdk_pixbuf_new_from_file(path.c_str(), &error), error, path);
    // Scaling keeps the proportions, so a 64x32 picture in a 16x16 cell becomes 16x8 and Paint
    // centres it with 4 rows above.
    return Checked(gdk_pixbuf_new_from_file_at_size(path.c_str(), width, height, &error), error, path);
}

// Copies the opaque pixels of picture, centred in the cell at left.
void Paint(GdkPixbuf* canvas, const GdkPixbuf* picture, int left, int width, int height, std::uint32_t background) {
    const int pictureWidth = gdk_pixbuf_get_width(picture);
    const int pictureHeight = gdk_pixbuf_get_height(picture);
    const int channels = gdk_pixbuf_get_n_channels(picture);
    const bool alpha = gdk_pixbuf_get_has_alpha(picture);
    const int stride = gdk_pixbuf_get_rowstride(picture);
    const guchar* source = gdk_pixbuf_read_pixels(picture);
    guchar* target = gdk_pixbuf_get_pixels(canvas);
    const int targetStride = gdk_pixbuf_get_rowstride(canvas);
    const int offsetX = (width - pictureWidth) / 2;
    const int offsetY = (height - pictureHeight) / 2;
    // The start and end bounds clip the picture to its cell; without them a larger one would spill
    // into the neighbouring image or past the buffer.
    for (int y = std::max(0, -offsetY); y < pictureHeight && y + offsetY < height; ++y) {
        for (int x = std::max(0, -offsetX); x < pictureWidth && x + offsetX < width; ++x) {
            const guchar* pixel = source + y * stride + x * channels;
            // Alpha is a threshold, not a blend: 127 leaves the background, 128 copies the full
            // colour.
            if (alpha && pixel[3] < 128) continue;
            // Packed as 0xRRGGBB like background, so the two compare directly. The flip below
            // changes only the lowest bit of blue, e.g. 0xFF00FF becomes 0xFF00FE.
            std::uint32_t color = static_cast<std::uint32_t>(pixel[0]) << 16 | pixel[1] << 8 | pixel[2];
            // A drawn pixel of the background colour would turn transparent.
            if (color == background) color ^= 1;
            // The canvas has no alpha, hence 3 bytes a pixel; rows are stepped by the stride
            // because they may be padded.
            guchar* out = target + (y + offsetY) * targetStride + (left + x + offsetX) * 3;
            out[0] = static_cast<guchar>(color >> 16);
            out[1] = static_cast<guchar>(color >> 8);
            out[2] = static_cast<guchar>(color);
        }
    }
}

}  // namespace

PictureAssembler::PictureAssembler(std::string themeFolder) : themeFolder_(std::move(themeFolder)) {}

std::string PictureAssembler::Assemble(int width, int height, const std::vector<std::string>& sources,
                                       std::uint32_t background, bool keepCorner) const {
    const int count = static_cast<int>(sources.size());
    const Pixbuf canvas(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width * count, height));
    if (!canvas) throw SourceError("no memory for a picture of " + std::to_string(width * count) + " pixels");
    // The fill colour is 0xRRGGBBAA, so 0xFF00FF is passed as 0xFF00FFFF.
    gdk_pixbuf_fill(canvas.get(), background << 8 | 0xFF);
    for (int image = 0; image < count; ++image) {
        const std::string& source = sources[static_cast<std::size_t>(image)];
        // The smaller side is requested from the theme: a 32x16 cell asks for a 16 pixel picture.
        const std::string path =
            source.rfind("theme:", 0) == 0 ? ThemeFile(source.substr(6), std::min(width, height)) : source;
        const Pixbuf picture = LoadPicture(path, width, height);
        Paint(canvas.get(), picture.get(), image * width, width, height, background);
    }
    // Must follow the painting, which may have covered the corner of the first image.
    if (keepCorner) {
        guchar* corner = gdk_pixbuf_get_pixels(canvas.get());
        corner[0] = static_cast<guchar>(background >> 16);
        corner[1] = static_cast<guchar>(background >> 8);
        corner[2] = static_cast<guchar>(background);
    }
    gchar* buffer = nullptr;
    gsize size = 0;
    GError* error = nullptr;
    // Checked always throws when given null, so the code below runs only with a filled buffer.
    if (!gdk_pixbuf_save_to_buffer(canvas.get(), &buffer, &size, "png", &error, nullptr)) {
        Checked(nullptr, error, "the assembled picture");
    }
    // Copied with its explicit size, because PNG data contains zero bytes.
    std::string bytes(buffer, size);
    g_free(buffer);
    return bytes;
}

std::string PictureAssembler::ThemeFile(const std::string& name, int size) const {
    namespace fs = std::filesystem;
    // Looks for the file in each category subfolder. The error code makes a folder that cannot be
    // opened count as empty, so the search moves on to the next size.
    const auto find = [&](const fs::path& folder, const std::string& file) -> std::string {
        std::error_code error;
        for (const auto& category : fs::directory_iterator(folder, error)) {
            const fs::path path = category.path() / file;
            if (fs::exists(path)) return path.string();
        }
        return {};
    };
    for (const int drawn : {size, size + 1}) {
        const std::string folder = std::to_string(drawn) + "x" + std::to_string(drawn);
        if (std::string path = find(fs::path(themeFolder_) / folder, name + ".png"); !path.empty()) return path;
    }
    if (std::string path = find(fs::path(themeFolder_) / "scalable", name + ".svg"); !path.empty()) return path;
    throw SourceError("the icon theme " + themeFolder_ + " has no picture " + name);
}

}  // namespace js_resource_compiler
