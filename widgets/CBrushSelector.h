#pragma once
// A solid brush selected into a DC for the scope (CLR_NONE: the null
// brush); its colour may change meanwhile, and the DC gets its own brush
// back at the end.

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/CBrush.h"

class CDC;

class CBrushSelector {
public:
    CBrushSelector(CDC& dc, COLORREF color);
    ~CBrushSelector();
    CBrushSelector(const CBrushSelector&) = delete;
    CBrushSelector& operator=(const CBrushSelector&) = delete;

    void SetColor(COLORREF color);

private:
    // Selects the brush of the colour.
    void Select(COLORREF color);

    CDC& m_dc;
    CBrush m_brush;
    HGDIOBJ m_hOld;
};
