/*
 * Creates regions through the inherited Attach and forwards combining, comparing and hit tests to
 * the region API. The editing calls change the region already held and make no new handle.
 */
#include "platform/gdi/CRgn.h"

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/RegionApi.h"

CRgn* CRgn::FromHandle(HRGN region) { return static_cast<CRgn*>(CGdiObject::FromHandle(region)); }

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
    return Attach(::CreateRectRgn(left, top, right, bottom));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect) { return Attach(::CreateRectRgnIndirect(rect)); }

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    return Attach(::CreatePolygonRgn(points, count, fillMode));
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
    // The first source is required, while a null second one is passed on as a null handle.
    if (a == nullptr) return ERROR;
    return ::CombineRgn(*this, *a, b != nullptr ? HRGN(*b) : HRGN(), mode);
}

// RGN_COPY takes only the first source, which is why the second can be null.
int CRgn::CopyRgn(const CRgn* source) { return CombineRgn(source, nullptr, RGN_COPY); }

// A null region compares as unequal instead of being dereferenced.
BOOL CRgn::EqualRgn(const CRgn* other) const { return other != nullptr && ::EqualRgn(*this, *other); }

int CRgn::OffsetRgn(int dx, int dy) { return ::OffsetRgn(*this, dx, dy); }

int CRgn::GetRgnBox(LPRECT box) const { return ::GetRgnBox(*this, box); }

void CRgn::SetRectRgn(int left, int top, int right, int bottom) {
    ::SetRectRgn(*this, left, top, right, bottom);
}

BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }

BOOL CRgn::RectInRegion(LPCRECT rect) const { return ::RectInRegion(*this, rect); }
