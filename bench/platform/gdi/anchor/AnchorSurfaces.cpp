/*
 * Sets up matching drawing targets for the platform and for Cairo, and converts colours and font
 * options between them. The surfaces own their handles and release them together, while a text
 * context belongs to whoever asked for it.
 */
#include "bench/platform/gdi/anchor/AnchorSurfaces.h"

#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/GdiObjectApi.h"

// After the platform's headers: GLib's TRUE and FALSE macros.
#include <cairo.h>
#include <pango/pangocairo.h>

namespace cairoanchor {

// The initialisers run in the order the members are declared, and oldBitmap and cr each need the
// members before them.
AnchorSurfaces::AnchorSurfaces(int width, int height)
    : dc(CreateCompatibleDC(nullptr)),
      bitmap(CreateBitmap(width, height, 1, 32, nullptr)),
      oldBitmap(SelectObject(dc, bitmap)),
      surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
      cr(cairo_create(surface)) {
    // Shapes get hard pixel edges; text follows the font options instead.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
}

AnchorSurfaces::~AnchorSurfaces() {
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void SetColor(cairo_t* cr, COLORREF color) {
    // Cairo takes channels from 0 to 1, so 255 becomes 1.0.
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

PangoContext* NewTextContext(cairo_t* cr, int em) {
    PangoContext* context = pango_cairo_create_context(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, em >= 20 ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context, options);
    // The context keeps its own copy of the options, so these can go.
    cairo_font_options_destroy(options);
    return context;
}

}  // namespace cairoanchor
