/*
 * Puts typed bitmap calls over the handle that the CGdiObject base holds, with no data of its own.
 */
#pragma once

#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/GdiStructs.h"

class CDC;

class CBitmap : public CGdiObject {
public:
    static CBitmap* FromHandle(HBITMAP bitmap);
    operator HBITMAP() const { return HBITMAP(m_hObject); }

    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPixel, const void* bits);
    BOOL CreateBitmapIndirect(const BITMAP* bitmap);
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    /* GetObject is told the size of a BITMAP, so the pointer must address a whole one. */
    int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }
    DWORD GetBitmapBits(DWORD size, LPVOID bits) const;
    DWORD SetBitmapBits(DWORD size, const void* bits);
};
