#pragma once
// Pens, brushes, palettes and the calls common to every GDI object.

#include "platform/base/Handle.h"
#include "platform/gdi/GdiStructs.h"

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
// Copies the bitmap's pixels; the bitmap may be deleted afterwards.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HGDIOBJ GetStockObject(int index);

// False for unknown handles and for objects selected into a DC.
BOOL DeleteObject(HGDIOBJ object);
// LOGPEN, LOGBRUSH, BITMAP or DIBSECTION, or a palette's entry count.
int GetObject(HGDIOBJ object, int size, LPVOID buffer);
// OBJ_PEN, OBJ_BRUSH...; OBJ_DC or OBJ_MEMDC for a DC; 0 when unknown.
DWORD GetObjectType(HGDIOBJ object);
DWORD GetObjectType(HDC hdc);
BOOL UnrealizeObject(HGDIOBJ object);

HPALETTE CreatePalette(const LOGPALETTE* palette);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
// Surfaces are true colour: selecting keeps the palette for reading back,
// realising maps nothing, and there is no system palette.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC hdc);
UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries);
