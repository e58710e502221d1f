/*
 * Colours an edit control by answering the reflected colour message with a brush the object keeps,
 * and puts typed characters through an optional filter.
 */
#include "widgets/CText.h"

#include "platform/afx/MessageMap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/SoundApi.h"

IMPLEMENT_DYNCREATE(CText, CZelEdit)

BEGIN_MESSAGE_MAP(CText, CZelEdit)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_CHAR()
END_MESSAGE_MAP()

CText::CText() : m_crBackground(GetSysColor(COLOR_WINDOW)), m_crText(GetSysColor(COLOR_WINDOWTEXT)) { CreateBrush(); }

CText::~CText() = default;

void CText::CreateBrush() {
    // The old brush goes first, as a CBrush holds one handle at a time.
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(m_crBackground);
}

COLORREF CText::SetBkColor(COLORREF crBackground) {
    const COLORREF previous = m_crBackground;
    m_crBackground = crBackground;
    CreateBrush();
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    return previous;
}

COLORREF CText::SetTextColor(COLORREF crText) {
    const COLORREF previous = m_crText;
    m_crText = crText;
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    return previous;
}

HBRUSH CText::CtlColor(CDC* pDC, UINT) {
    pDC->SetTextColor(m_crText);
    pDC->SetBkColor(m_crBackground);
    // The member stays the owner of the brush, so the caller must not delete it.
    return HBRUSH(m_brush.m_hObject);
}

void CText::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (m_pFilter && m_pFilter->Filter(nChar) == 0) {
        // Returning without the base class call keeps the refused character out of the text.
        MessageBeep(0);
        return;
    }
    CZelEdit::OnChar(nChar, nRepCnt, nFlags);
}
