#pragma once
// Copies between device contexts through a ternary raster operation
// (SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, PATINVERT, DSTINVERT, MERGECOPY,
// 0xB8074A...). Colours convert between monochrome and colour DCs as
// described in Blitter.h; the source DC's clip is not applied. Source
// pixels outside the source surface are skipped.

#include "platform/base/Handle.h"

// The source DC may be null when the operation uses no source.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource, DWORD rop);
// Stretches by the destination's stretch mode; extents of opposite signs
// mirror the image, a negative extent covering the pixels from its start
// back (x + width + 1 .. x).
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource,
                int sourceWidth, int sourceHeight, DWORD rop);
// Copies (stretching by nearest pixel), leaving out source pixels of the
// transparent colour. Extents must be positive.
BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource,
                    int sourceWidth, int sourceHeight, UINT transparent);
