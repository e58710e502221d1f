#pragma once
// Device-independent bitmaps in global memory blocks and their files: a
// DIB block is a 40-byte BITMAPINFOHEADER directly followed by the pixel
// rows, always 32 bits per pixel, rows bottom-up and 32-bit aligned; a
// bitmap file is the 14-byte file header followed by the whole block, so
// the pixel data of these files starts at offset 54.

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

// A new block with the bitmap's pixels, converted on the screen through
// the palette (the default palette when null); null for bit-field
// compression (3) or when the bitmap cannot be read, leaving no block.
HGLOBAL BitmapToDIB(HBITMAP bitmap, DWORD compression, HPALETTE palette);
// Creates (truncates) the file and writes the block into it; 1 when
// written, 0 without a block or when the file cannot be written.
int SaveDIBFile(LPCTSTR path, HGLOBAL dib);
// Writes the window's client area as a bitmap file; 1 when written.
int SaveWindowAsBitmap(LPCTSTR path, HWND window);
