#pragma once
// The two surfaces a drawing is timed on against its Cairo anchor: a
// memory DC over a 32-bit bitmap and a Cairo RGB24 image surface of the
// same size; and the Cairo and Pango settings that draw as the platform
// draws. Cairo's types are only named here, so that a benchmark can
// include this beside the platform's headers (GLib's TRUE and FALSE
// macros would break them).

#include "platform/gdi/GdiStructs.h"
#include "platform/base/WinTypes.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _PangoContext PangoContext;

namespace cairoanchor {

struct AnchorSurfaces {
    AnchorSurfaces(int width, int height);
    ~AnchorSurfaces();
    AnchorSurfaces(const AnchorSurfaces&) = delete;
    AnchorSurfaces& operator=(const AnchorSurfaces&) = delete;

    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ oldBitmap;
    cairo_surface_t* surface;
    cairo_t* cr;
};

void SetColor(cairo_t* cr, COLORREF color);

// A Pango context for text of `em` pixels as the platform shapes it:
// hinted whole-pixel metrics, anti-aliased from 20 pixels up. The caller
// unrefs it.
PangoContext* NewTextContext(cairo_t* cr, int em);

// The families the anchors draw the terminal's Song face with.
inline constexpr char kSongFamilies[] = "AR PL UMing CN, Liberation Sans";

}  // namespace cairoanchor
