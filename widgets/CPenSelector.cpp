/*
 * Keeps its own pen selected in a DC and puts the DC's old pen back before that pen is deleted.
 */
#include "widgets/CPenSelector.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"

CPenSelector::CPenSelector(CDC& dc, COLORREF color) : m_dc(dc) {
    m_pen.CreatePen(PS_SOLID, 1, color);
    m_hOld = m_dc.SelectObject(HGDIOBJ(m_pen.m_hObject));
}

CPenSelector::~CPenSelector() { m_dc.SelectObject(m_hOld); }

void CPenSelector::SetColor(COLORREF color) {
    // GDI does not delete a pen while a DC has it selected, so the old pen goes back first.
    m_dc.SelectObject(m_hOld);
    m_pen.DeleteObject();
    m_pen.CreatePen(PS_SOLID, 1, color);
    m_dc.SelectObject(HGDIOBJ(m_pen.m_hObject));
}
