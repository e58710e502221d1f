/*
 * Opens a PDF through poppler and gives back its page count, page sizes, text and drawn pixels.
 * The constructor opens the file once and keeps the handle in Document; each page call fetches its
 * page from that handle and releases it again before returning. A failed open leaves the handle
 * null, which Count reports as 0, so callers ask Count before they ask for a page.
 */
#include "tests/support/ui/PdfPages.h"

#include <cmath>

#include "platform/base/GbkText.h"
#include "platform/sys/FileSystem.h"

// GLib's TRUE and FALSE macros come after our own headers (this library
// is built without unity batches).
#include <cairo.h>
#include <poppler.h>

namespace testsupport {

struct PdfPages::Document {
    PopplerDocument* pdf = nullptr;
    ~Document() {
        if (pdf) g_object_unref(pdf);
    }
};

COLORREF PdfPages::Picture::Pixel(int x, int y) const {
    // Rows lie one after another without padding: in a picture 10 wide, pixel (3, 2) is element 2
    // * 10 + 3 = 23.
    const std::uint32_t rgb = pixels[static_cast<std::size_t>(y) * width + x];
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

int PdfPages::Picture::Ink(const RECT& rect) const {
    int ink = 0;
    for (int y = std::max(0, static_cast<int>(rect.top)); y < std::min(height, static_cast<int>(rect.bottom)); ++y) {
        for (int x = std::max(0, static_cast<int>(rect.left)); x < std::min(width, static_cast<int>(rect.right)); ++x) {
            const COLORREF color = Pixel(x, y);
            // The channels are summed unweighted: grey 127 gives 381 and counts, grey 128 gives
            // 384 and does not.
            if (GetRValue(color) + GetGValue(color) + GetBValue(color) < 3 * 128) ++ink;
        }
    }
    return ink;
}

PdfPages::PdfPages(std::string_view programPath) : document_(std::make_unique<Document>()) {
    const std::string path = plat::HostPath(programPath).string();
    // Poppler opens a URI, not a path. The conversion can fail with null, which g_free accepts.
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (uri) document_->pdf = poppler_document_new_from_file(uri, nullptr, nullptr);
    g_free(uri);
}

// Defined here because unique_ptr can delete Document only where the type is complete.
PdfPages::~PdfPages() = default;

int PdfPages::Count() const { return document_->pdf ? poppler_document_get_n_pages(document_->pdf) : 0; }

SIZE PdfPages::Size(int page) const {
    PopplerPage* which = poppler_document_get_page(document_->pdf, page);
    double width = 0, height = 0;
    poppler_page_get_size(which, &width, &height);
    g_object_unref(which);
    return {static_cast<LONG>(std::lround(width)), static_cast<LONG>(std::lround(height))};
}

std::string PdfPages::Text(int page) const {
    PopplerPage* which = poppler_document_get_page(document_->pdf, page);
    gchar* text = poppler_page_get_text(which);
    std::string gbk = plat::Utf8ToGbk(text ? text : "");
    g_free(text);
    g_object_unref(which);
    return gbk;
}

PdfPages::Picture PdfPages::Draw(int page, double dotsPerInch) const {
    PopplerPage* which = poppler_document_get_page(document_->pdf, page);
    double width = 0, height = 0;
    poppler_page_get_size(which, &width, &height);
    // PDF sizes are in points, 72 to the inch, so 144 dots per inch doubles them.
    const double scale = dotsPerInch / 72.0;
    Picture picture;
    picture.width = static_cast<int>(std::ceil(width * scale));
    picture.height = static_cast<int>(std::ceil(height * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height);
    cairo_t* cr = cairo_create(surface);
    // The page is rendered without a background of its own, and a new surface starts black, so
    // white paper goes down first.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    poppler_page_render(which, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        // Cairo may pad its rows, so each one is found by the stride and copied without the
        // padding.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        std::copy_n(row, picture.width, picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width);
    }
    cairo_surface_destroy(surface);
    g_object_unref(which);
    return picture;
}

}  // namespace testsupport
