#pragma once
// Bitmap files for the buttons, skins and the version dialog, and the
// cells of the shared 9 x 9 small-image strip.

#include "platform/base/CString.h"
#include "platform/base/WinStructs.h"

class CBitmap;
class CDC;
class CImageList;
class CPalette;

// Loads a .bmp file into pBitmap; with pPalette, a file of at most 256
// colours also gives its colour table as a palette. FALSE, and nothing
// attached, for a missing, short or damaged file or one not starting
// with "BM".
BOOL LoadBmpFile(CBitmap* pBitmap, CString strPath, CPalette* pPalette);

// Draws cell nIndex of the shared small-image strip (GetSmallImageStrip)
// at the rectangle's top-left corner; nothing when the strip cannot be
// loaded.
void DrawSmallImage(CDC* pDC, int nIndex, RECT* pRect);

// Makes rList of a bitmap resource's cells (nCellHeight 0: as high as the
// bitmap), crMask transparent; FALSE, and no list, when the bitmap cannot
// be loaded.
BOOL CreateResourceImageList(CImageList& rList, UINT nIDBitmap, int nCellWidth, int nCellHeight, COLORREF crMask);

// A new image list of a bitmap resource's cells, made for a shared use
// that lasts the program's life; it holds no images when the bitmap
// cannot be loaded.
CImageList* MakeResourceImageList(UINT nIDBitmap, int nCellWidth, int nCellHeight, COLORREF crMask);
