/*
 * Draws a static text with its own font and colours and opens a link on a click. The parent's
 * colour request is reflected to the control, where CtlColor prepares the device context and hands
 * back the background brush. The colour setters change what the next such request uses.
 */
#include "widgets/CLinkStatic.h"

#include "platform/afx/MessageMap.h"
#include "platform/controls/StaticConstants.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/ShellApi.h"

BEGIN_MESSAGE_MAP(CLinkStatic, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_LBUTTONDOWN()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CLinkStatic::CLinkStatic() : m_crText(GetSysColor(COLOR_WINDOWTEXT)) {
    m_brush.CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    LOGFONT look{};
    GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof look, &look);
    m_font.CreateFontIndirect(&look);
}

CLinkStatic::~CLinkStatic() = default;

void CLinkStatic::EnableLink(BOOL bEnable) {
    m_bLink = bEnable;
    if (m_hWnd) ModifyStyle(bEnable ? 0 : SS_NOTIFY, bEnable ? SS_NOTIFY : 0);
}

void CLinkStatic::SetTextColor(COLORREF crText) {
    m_crText = crText;
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CLinkStatic::SetBkColor(COLORREF crBackground) {
    // The old brush has to go first, as the object holds one handle at a time. Nothing is redrawn
    // here, so the new colour shows at the next painting.
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(crBackground);
}

HBRUSH CLinkStatic::CtlColor(CDC* pDC, UINT) {
    pDC->SelectObject(&m_font);
    pDC->SetTextColor(m_crText);
    // Otherwise the text would stand on the context's own background colour instead of the brush.
    pDC->SetBkMode(TRANSPARENT);
    // The brush stays a member because Windows still paints with it after the return.
    return HBRUSH(m_brush.m_hObject);
}

void CLinkStatic::OnLButtonDown(UINT nFlags, CPoint point) {
    CString target = m_strURL;
    if (target.IsEmpty()) GetWindowText(target);
    ShellOpenLink(target);
    CStatic::OnLButtonDown(nFlags, point);
}

BOOL CLinkStatic::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (!m_hLinkCursor) return CStatic::OnSetCursor(pWnd, nHitTest, message);
    SetCursor(m_hLinkCursor);
    // TRUE ends the handling, so that no other cursor replaces this one.
    return TRUE;
}
