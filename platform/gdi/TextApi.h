#pragma once
// Text output and measurement in the selected font. Text is GBK; counts
// are bytes (-1: up to the terminator where allowed). Extents and metrics
// are in logical units. A font's escapement turns the baseline, its
// glyphs and its cells by quarter turns.

#include "platform/base/Handle.h"
#include "platform/gdi/GdiStructs.h"

// At (x, y) by the text alignment (TA_LEFT/CENTER/RIGHT along the
// baseline, TA_TOP/BASELINE/BOTTOM across it); with TA_UPDATECP at the
// current position, which then moves past the text. In OPAQUE background
// mode the character cells are filled with the background colour first.
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
// ETO_OPAQUE fills `rect` with the background colour, ETO_CLIPPED keeps
// the text inside it. `dx`, when given, holds the advance of every byte
// in logical units (a double-byte character advances by its two).
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const INT* dx);

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, LPSIZE size);
BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, LPSIZE size);
// The size of the text, and, when asked for: in `extents` the extent of
// its first 1, 2 ... count bytes (both bytes of a double-byte character
// hold the extent up to its end); in `fit` how many bytes of whole
// characters fit within maxExtent.
BOOL GetTextExtentExPoint(HDC hdc, LPCSTR text, int count, int maxExtent, LPINT fit, LPINT extents, LPSIZE size);
BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC metrics);
// Character codes up to 0xFF are single bytes, larger ones double-byte
// characters (lead byte high).
BOOL GetCharWidth32(HDC hdc, UINT first, UINT last, INT* widths);
BOOL GetCharWidth(HDC hdc, UINT first, UINT last, INT* widths);

// Lays the text out in the rectangle as DrawTextLayout.h describes and
// draws it, clipped to the rectangle unless DT_NOCLIP. Lines stack from
// the top; DT_VCENTER and DT_BOTTOM place a DT_SINGLELINE line; DT_CENTER
// takes precedence over DT_RIGHT and DT_VCENTER over DT_BOTTOM. An empty
// text is one empty line. DT_CALCRECT draws nothing and moves the
// rectangle's right and bottom edges to the text's extent. Returns the
// text's height, or for a DT_VCENTER or DT_BOTTOM single line the offset
// of its bottom from the rectangle's top; 0 on failure.
int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format);
