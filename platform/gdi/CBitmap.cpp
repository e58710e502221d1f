/*
 * Creation calls make a GDI bitmap and pass its handle straight to the inherited Attach, whose
 * result is returned, while the bit calls pass this object's handle to GDI and return its count.
 */
#include "platform/gdi/CBitmap.h"

#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/CDC.h"

CBitmap* CBitmap::FromHandle(HBITMAP bitmap) { return static_cast<CBitmap*>(CGdiObject::FromHandle(bitmap)); }

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPixel, const void* bits) {
    return Attach(::CreateBitmap(width, height, planes, bitsPixel, bits));
}

BOOL CBitmap::CreateBitmapIndirect(const BITMAP* bitmap) { return Attach(::CreateBitmapIndirect(bitmap)); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    // A null DC gives FALSE here, before any bitmap is made.
    return dc != nullptr && Attach(::CreateCompatibleBitmap(dc->m_hDC, width, height));
}

DWORD CBitmap::GetBitmapBits(DWORD size, LPVOID bits) const {
    return static_cast<DWORD>(::GetBitmapBits(*this, static_cast<LONG>(size), bits));
}

DWORD CBitmap::SetBitmapBits(DWORD size, const void* bits) {
    return static_cast<DWORD>(::SetBitmapBits(*this, size, bits));
}
