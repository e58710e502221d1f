/*
 * Puts typed brush calls over the handle in the CGdiObject base, and lets a brush be made in its
 * constructor or later by a create call.
 */
#pragma once

#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/GdiStructs.h"

class CBitmap;

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // These constructors drop the create call's result; code that must see a failure should
    // construct empty and call the create method itself.
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
    explicit CBrush(CBitmap* bitmap) { CreatePatternBrush(bitmap); }

    static CBrush* FromHandle(HBRUSH brush);
    operator HBRUSH() const { return HBRUSH(m_hObject); }

    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateHatchBrush(int hatch, COLORREF color);
    BOOL CreatePatternBrush(CBitmap* bitmap);
    BOOL CreateBrushIndirect(const LOGBRUSH* brush);
    // The system colour's brush, which lives for the whole run.
    BOOL CreateSysColorBrush(int index);
    int GetLogBrush(LOGBRUSH* brush) const { return GetObject(sizeof(LOGBRUSH), brush); }
};
