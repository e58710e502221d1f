/*
 * Collects printed pages into a PDF held in memory and writes it to disk at the end. Open creates
 * a Cairo PDF surface whose output is appended to the document's byte string; AddPage draws one
 * page's text and then its image over it; Close finishes the surface and stores the bytes. The
 * open document is the only state between calls: AddPage and Close fail without one, and Open
 * fails while there is one.
 */
#include "platform/gdi/detail/PdfPrinter.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/GbkText.h"
#include "platform/gdi/TextConstants.h"
#include "platform/gdi/detail/FontFaces.h"
#include "platform/sys/FileSystem.h"

// GLib defines TRUE and FALSE as macros: Cairo comes after our own
// headers, and this file stays out of unity batches.
#include <cairo-pdf.h>
#include <pango/pangocairo.h>

namespace plat::detail {

constexpr double kPointsPerInch = 72.0;

// Cairo calls this with each piece of PDF output; closure is the document's byte string, which
// must therefore outlive the surface.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// A Cairo copy of the page, which the document keeps until it is written.
cairo_surface_t* PageImage(const Surface& page) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, page.Width(), page.Height());
    unsigned char* data = cairo_image_surface_get_data(image);
    // A surface that could not be created has no data. It is returned all the same, as it carries
    // the error that AddPage later reads from the context.
    if (data == nullptr) return image;
    // Cairo chooses the stride, which may exceed the width in bytes, so rows are copied one at a
    // time.
    int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < page.Height(); ++y)
        std::copy_n(page.Row(y), page.Width(),
                    reinterpret_cast<Pixel*>(data + static_cast<std::size_t>(y) * stride));
    // Cairo has to be told that the pixels were changed behind its back.
    cairo_surface_mark_dirty(image);
    return image;
}

// The text of the page where it was drawn, in the faces the screen uses.
void PutPageText(cairo_t* cr, const std::vector<DrawRecord>& drawn, const DeviceCaps& caps) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const DrawRecord& record : drawn) {
        if (record.op != DrawOp::Text || record.text.empty()) continue;
        PangoLayout* layout = pango_cairo_create_layout(cr);
        PangoFontDescription* font = pango_font_description_from_string(MapFontFace(record.font.lfFaceName).families);
        // The absolute size is in device units, here page pixels, as AddPage has already scaled
        // the context. The sign of lfHeight is dropped.
        pango_font_description_set_absolute_size(font, std::abs(record.font.lfHeight) * PANGO_SCALE);
        if (record.font.lfWeight >= FW_BOLD) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
        pango_layout_set_font_description(layout, font);
        const std::string text = GbkToUtf8(record.text);
        pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
        // Records are relative to the printable area, so they get the same offset as the page
        // image and lie under their own pixels.
        cairo_move_to(cr, record.rect.left + caps.physicalOffsetX, record.rect.top + caps.physicalOffsetY);
        pango_cairo_show_layout(cr, layout);
        pango_font_description_free(font);
        g_object_unref(layout);
    }
}

struct PdfPrinter::Document {
    std::string output;
    std::string bytes;
    cairo_surface_t* surface = nullptr;

    ~Document() {
        // Destroying an unfinished surface can still emit output. This body runs before the
        // members are destroyed, so bytes is there to take it.
        if (surface != nullptr) cairo_surface_destroy(surface);
    }
};

PdfPrinter::PdfPrinter(std::string defaultOutput) : defaultOutput_(std::move(defaultOutput)) {}

PdfPrinter::~PdfPrinter() = default;

bool PdfPrinter::Open(std::string_view output, std::string_view title) {
    if (document_ || (output.empty() && defaultOutput_.empty())) return false;
    document_ = std::make_unique<Document>();
    document_->output = output.empty() ? defaultOutput_ : std::string(output);
    // The size given here is provisional; AddPage sets the real one for each page.
    document_->surface =
        cairo_pdf_surface_create_for_stream(detail::Append, &document_->bytes, 595.0, 842.0);
    cairo_pdf_surface_set_metadata(document_->surface, CAIRO_PDF_METADATA_TITLE, GbkToUtf8(title).c_str());
    return true;
}

bool PdfPrinter::IsOpen() const { return document_ != nullptr; }

bool PdfPrinter::AddPage(const Surface& page, const DeviceCaps& caps, const std::vector<DrawRecord>& drawn) {
    if (!document_) return false;
    // Scales printer pixels to PDF points: at 600 pixels per inch the factor is 72 / 600 = 0.12,
    // so 4960 pixels become 595.2 points.
    double scaleX = detail::kPointsPerInch / caps.logPixelsX;
    double scaleY = detail::kPointsPerInch / caps.logPixelsY;
    // The size applies to the current page only if set before anything is drawn on it.
    cairo_pdf_surface_set_size(document_->surface, caps.physicalWidth * scaleX, caps.physicalHeight * scaleY);
    cairo_surface_t* image = detail::PageImage(page);
    cairo_t* cr = cairo_create(document_->surface);
    cairo_scale(cr, scaleX, scaleY);
    detail::PutPageText(cr, drawn, caps);
    // The image has no alpha, so painting it after the text hides the text from view and leaves it
    // in the PDF for searching.
    cairo_set_source_surface(cr, image, caps.physicalOffsetX, caps.physicalOffsetY);
    // Keeps page pixels sharp instead of blending them when a viewer scales the page.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_show_page(cr);
    // Cairo contexts keep their first error, so one check at the end covers the whole page.
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    return ok;
}

bool PdfPrinter::Close() {
    if (!document_) return false;
    // Finishing flushes the rest of the PDF into bytes, so it must come before the bytes are
    // stored.
    cairo_surface_finish(document_->surface);
    bool ok = cairo_surface_status(document_->surface) == CAIRO_STATUS_SUCCESS &&
              ReplaceFileContents(document_->output, document_->bytes);
    // The document is dropped even when writing failed, so a new one can be opened.
    document_.reset();
    return ok;
}

// Nothing reaches the output path, since only Close writes there.
void PdfPrinter::Abort() { document_.reset(); }

}  // namespace plat::detail
