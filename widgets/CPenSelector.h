#pragma once
// A solid pen of one pixel selected into a DC for the scope; its colour
// may change meanwhile, and the DC gets its own pen back at the end.

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/CPen.h"

class CDC;

class CPenSelector {
public:
    CPenSelector(CDC& dc, COLORREF color);
    ~CPenSelector();
    CPenSelector(const CPenSelector&) = delete;
    CPenSelector& operator=(const CPenSelector&) = delete;

    void SetColor(COLORREF color);

private:
    CDC& m_dc;
    CPen m_pen;
    HGDIOBJ m_hOld;
};
