/*
 * Creates fonts and passes each new handle to the inherited Attach, which takes it only while the
 * wrapper holds none. The point-size calls form a chain: CreatePointFont fills a LOGFONT,
 * CreatePointFontIndirect turns its height from tenths of a point into logical units, and
 * CreateFontIndirect makes the font.
 */
#include "platform/gdi/CFont.h"

#include <cstdlib>

#include "platform/gdi/CDC.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"
#include "platform/gdi/detail/DeviceCaps.h"
#include "platform/gdi/detail/GdiFont.h"

CFont* CFont::FromHandle(HFONT font) { return static_cast<CFont*>(CGdiObject::FromHandle(font)); }

BOOL CFont::CreateFontIndirect(const LOGFONT* font) { return Attach(::CreateFontIndirect(font)); }

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCTSTR face) {
    return Attach(::CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                               charSet, outPrecision, clipPrecision, quality, pitchAndFamily, face));
}

BOOL CFont::CreatePointFont(int pointSize, LPCTSTR face, CDC* dc) {
    LOGFONT font;
    font.lfHeight = pointSize;
    font.lfCharSet = DEFAULT_CHARSET;
    if (face != nullptr) plat::detail::GdiFont::SetFace(font, face);
    return CreatePointFontIndirect(&font, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* font, CDC* dc) {
    if (font == nullptr) return FALSE;
    int dpi = dc != nullptr ? dc->GetDeviceCaps(LOGPIXELSY) : plat::detail::DeviceCaps::Screen().logPixelsY;
    // An inch has 720 tenths of a point, and adding 360 rounds to the nearest pixel: 120 at 96 dpi
    // gives 11880 / 720 = 16.
    POINT size{0, (font->lfHeight * dpi + 360) / 720};
    POINT origin{0, 0};
    if (dc != nullptr) {
        dc->DPtoLP(&size);
        // The converted origin is subtracted below, leaving only the scale of the mapping.
        dc->DPtoLP(&origin);
    }
    LOGFONT copy = *font;
    // A negative height asks for character height, not cell height; abs covers mappings whose y
    // axis points up.
    copy.lfHeight = -std::abs(size.y - origin.y);
    return CreateFontIndirect(&copy);
}
