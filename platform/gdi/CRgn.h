/*
 * Adds region creation, combination and hit tests to CGdiObject. The overloads taking a point or
 * rectangle unpack it and call the coordinate versions, so each operation has one implementation.
 */
#pragma once

#include "platform/base/WinStructs.h"
#include "platform/gdi/CGdiObject.h"

class CRgn : public CGdiObject {
public:
    static CRgn* FromHandle(HRGN region);
    operator HRGN() const { return HRGN(m_hObject); }

    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(LPCRECT rect);
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
    int CopyRgn(const CRgn* source);
    BOOL EqualRgn(const CRgn* other) const;
    int OffsetRgn(int dx, int dy);
    int OffsetRgn(POINT p) { return OffsetRgn(p.x, p.y); }
    int GetRgnBox(LPRECT box) const;
    void SetRectRgn(int left, int top, int right, int bottom);
    /* Dereferences the rectangle at once, so it must not be null, and keeps no pointer to it. */
    void SetRectRgn(LPCRECT rect) { SetRectRgn(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
    BOOL RectInRegion(LPCRECT rect) const;
};
