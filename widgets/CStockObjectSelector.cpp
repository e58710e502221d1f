/*
 * Swaps a stock object, and a text colour if one is given, into a DC from constructor to
 * destructor; the DC must outlive the selector.
 */
#include "widgets/CStockObjectSelector.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiObjectApi.h"

CStockObjectSelector::CStockObjectSelector(CDC& dc, int stockObject, COLORREF textColor) : m_dc(dc) {
    m_hOld = m_dc.SelectObject(GetStockObject(stockObject));
    if (textColor != kKeepTextColor) m_oldTextColor = m_dc.SetTextColor(textColor);
}

CStockObjectSelector::~CStockObjectSelector() {
    m_dc.SelectObject(m_hOld);
    if (m_oldTextColor != kKeepTextColor) m_dc.SetTextColor(m_oldTextColor);
}
