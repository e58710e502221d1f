#pragma once
// Rectangle and region fills, pattern blits, single pixels, flood fill and
// gradients. FillRect, FrameRect, FillRgn and FrameRgn copy the brush;
// PaintRgn uses the mix mode; InvertRect and InvertRgn invert every bit.

#include "platform/base/Handle.h"
#include "platform/gdi/GdiStructs.h"

// `brush` may also be a system colour index + 1, as window classes give.
// An empty rectangle draws nothing.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rect);
// Inverts every other pixel of the rectangle's edge: drawn twice, gone.
BOOL DrawFocusRect(HDC hdc, const RECT* rect);
// A raster operation of the current brush and the destination; a
// negative width or height extends left or up.
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);

// The colour set, or CLR_INVALID outside the clip.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color);
// CLR_INVALID outside the clip.
COLORREF GetPixel(HDC hdc, int x, int y);

// Fills with the current brush from (x, y) over the pixels that differ
// from `color` (FLOODFILLBORDER) or equal it (FLOODFILLSURFACE), inside
// the clip; false when the start pixel does not qualify.
BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type);
BOOL FloodFill(HDC hdc, int x, int y, COLORREF border);

// Regions are given in logical coordinates here.
BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush);
BOOL PaintRgn(HDC hdc, HRGN region);
BOOL InvertRgn(HDC hdc, HRGN region);
// A frame `width` wide and `height` high inside the region's edges.
BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height);

// Rectangle gradients (GRADIENT_FILL_RECT_H or _V), colour channels from
// the high bytes of the vertex colours.
BOOL GradientFill(HDC hdc, const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh, ULONG meshCount,
                  ULONG mode);

namespace plat {

// Fills with one colour, edges put in order (what CDC::FillSolidRect draws).
BOOL FillSolidRect(HDC hdc, const RECT* rect, COLORREF color);

}  // namespace plat
