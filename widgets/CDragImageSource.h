#pragma once
// A window whose cells a CDragImageWnd can show while one is dragged (the
// grid control).

#include "platform/base/WinStructs.h"

class CDC;

class CDragImageSource {
public:
    virtual ~CDragImageSource() = default;

    // Draws cell (nRow, nColumn) into rect of the DC.
    virtual void DrawDragCell(CDC* pDC, int nRow, int nColumn, const RECT& rect) = 0;
};
