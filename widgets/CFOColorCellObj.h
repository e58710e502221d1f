#pragma once
// One cell of the drop-down colour palette: its rectangle, its colour
// and the solid brush of that colour, made when first drawn. Archives
// store nothing of it.

#include <memory>

#include "platform/base/CRect.h"
#include "platform/base/WinTypes.h"
#include "platform/core/CObject.h"
#include "platform/gdi/CBrush.h"

class CDC;

class CFOColorCellObj : public CObject {
    DECLARE_SERIAL(CFOColorCellObj)
public:
    CFOColorCellObj();
    ~CFOColorCellObj() override;

    void SetRect(const CRect& rect) { m_rect = rect; }
    const CRect& GetRect() const { return m_rect; }
    COLORREF GetColor() const { return m_crColor; }
    // Drops the brush when the colour changes.
    void SetColor(COLORREF colour);
    int GetMargin() const { return m_nMargin; }
    // The coloured square: the rectangle inset by the margin.
    CRect GetColorRect() const;
    CBrush* GetBrush();

private:
    CRect m_rect;
    COLORREF m_crColor = RGB(255, 255, 255);
    std::unique_ptr<CBrush> m_brush;
    int m_nMargin = 1;
};
