#pragma once
// Bitmaps: device-dependent (monochrome or colour) and device-independent
// ones, and the conversions between bitmaps and DIB bits.

#include "platform/base/Handle.h"
#include "platform/gdi/GdiStructs.h"

// One plane of 1 bit gives a monochrome bitmap, anything else colour.
// `bits` (optional) holds rows top-down, each padded to 2 bytes; in a
// monochrome row the left pixel is the high bit and 1 is white. A zero
// size gives the stock 1x1 monochrome bitmap.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bitmap);
// Monochrome when the DC draws on a monochrome bitmap (a fresh memory
// DC), colour otherwise.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// A bitmap keeping the DIB's depth and colour table. `bits`, when asked
// for, receives the pixel memory, which only a 32-bit BI_RGB top-down DIB
// shares with the bitmap; other layouts are refused when bits are asked.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
// A bitmap compatible with the DC, set from the DIB bits with CBM_INIT.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
// Without `bits`, fills in the header (and the colour table when the
// header asks for 8 bits or fewer); with them, converts `lines` rows from
// row `start` (counted from the bottom for bottom-up DIBs). Returns the
// rows converted, or non-zero when filling the header; 0 on failure.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage);
// The bitmap's pixels as in CreateBitmap's `bits`, at its own depth.
LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);
