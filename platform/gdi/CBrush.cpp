/*
 * Makes a solid, hatched, patterned or system colour brush through GDI and passes the handle to
 * the inherited Attach, whose result tells the caller whether the object now holds it.
 */
#include "platform/gdi/CBrush.h"

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/SystemColorApi.h"

CBrush* CBrush::FromHandle(HBRUSH brush) { return static_cast<CBrush*>(CGdiObject::FromHandle(brush)); }

BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color) { return Attach(::CreateHatchBrush(hatch, color)); }

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
    // A null bitmap gives FALSE without making a brush.
    return bitmap != nullptr && Attach(::CreatePatternBrush(HBITMAP(bitmap->m_hObject)));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush) { return Attach(::CreateBrushIndirect(brush)); }

BOOL CBrush::CreateSysColorBrush(int index) { return Attach(::GetSysColorBrush(index)); }
