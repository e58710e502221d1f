/*
 * Keeps a brush of a changeable colour selected into a DC and puts the original back on
 * destruction. The DC is held by reference, so it must outlive the selector.
 */
#include "widgets/CBrushSelector.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"

CBrushSelector::CBrushSelector(CDC& dc, COLORREF color) : m_dc(dc) {
    m_hOld = m_dc.SelectObject(GetStockObject(NULL_BRUSH));
    Select(color);
}

// Runs before m_brush is destroyed, so the brush is out of the DC by the time it is deleted.
CBrushSelector::~CBrushSelector() { m_dc.SelectObject(m_hOld); }

void CBrushSelector::SetColor(COLORREF color) {
    // A brush must not be deleted while selected, so the null brush takes its place first, and
    // stays there for CLR_NONE.
    m_dc.SelectObject(GetStockObject(NULL_BRUSH));
    m_brush.DeleteObject();
    Select(color);
}

void CBrushSelector::Select(COLORREF color) {
    if (color == CLR_NONE) return;
    m_brush.CreateSolidBrush(color);
    m_dc.SelectObject(HGDIOBJ(m_brush.m_hObject));
}
