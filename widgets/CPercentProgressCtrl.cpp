/*
 * Paints a progress bar with a text that changes colour where the bar's edge crosses it. SetPos
 * compares the bar width for the new position with the width last painted and redraws at once when
 * they differ. OnPaint then computes the width again, remembers it and draws both parts and the
 * text through a CMemDC. The caption is held in m_strCaption, so the three text messages are
 * answered here and not by the window.
 */
#include "widgets/CPercentProgressCtrl.h"

#include <algorithm>
#include <cstring>

#include "platform/afx/CPaintDC.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/PaintApi.h"
#include "widgets/CMemDC.h"
#include "widgets/WindowFont.h"

BEGIN_MESSAGE_MAP(CPercentProgressCtrl, CProgressCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETTEXT, &CPercentProgressCtrl::OnSetText)
    ON_MESSAGE(WM_GETTEXT, &CPercentProgressCtrl::OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, &CPercentProgressCtrl::OnGetTextLength)
END_MESSAGE_MAP()

CPercentProgressCtrl::CPercentProgressCtrl()
    : m_crBar(GetSysColor(COLOR_HIGHLIGHT)),
      m_crBackground(GetSysColor(COLOR_WINDOW)),
      m_crTextOverBackground(GetSysColor(COLOR_HIGHLIGHT)),
      m_crTextOverBar(GetSysColor(COLOR_WINDOW)) {}

CPercentProgressCtrl::~CPercentProgressCtrl() = default;

void CPercentProgressCtrl::SetRange(int nLower, int nUpper) {
    m_nLower = nLower;
    m_nUpper = nUpper;
}

// The division is done in double, so it keeps its fraction: position 25 of 0 to 100 in 200 pixels
// gives 50. The range is tested first, so the divisor is above zero.
int CPercentProgressCtrl::BarWidth(int nClientWidth) const {
    if (m_nLower >= m_nUpper) return -1;
    return static_cast<int>(static_cast<double>(m_nPos - m_nLower) / (m_nUpper - m_nLower) * nClientWidth);
}

int CPercentProgressCtrl::SetPos(int nPos) {
    if (!m_hWnd) return -1;
    const int previous = m_nPos;
    m_nPos = nPos;
    CRect client;
    GetClientRect(&client);
    // RDW_UPDATENOW paints before the call returns, so the bar moves even while the caller is busy
    // and handles no messages.
    if (BarWidth(client.Width()) != m_nLastWidth) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return previous;
}

void CPercentProgressCtrl::SetShowText(BOOL bShow) {
    if (bShow == m_bShowText) return;
    m_bShowText = bShow;
    if (m_hWnd) Invalidate();
}

LRESULT CPercentProgressCtrl::OnSetText(WPARAM, LPARAM lParam) {
    const CString caption(reinterpret_cast<LPCTSTR>(lParam));
    if (caption != m_strCaption) {
        m_strCaption = caption;
        Invalidate();
    }
    return TRUE;
}

LRESULT CPercentProgressCtrl::OnGetText(WPARAM wParam, LPARAM lParam) {
    const auto size = static_cast<int>(wParam);
    auto* buffer = reinterpret_cast<char*>(lParam);
    if (size <= 0 || !buffer) return 0;
    // One byte is kept for the terminator: a buffer of 4 gets "Rea" of "Ready".
    const int copied = std::min(size - 1, m_strCaption.GetLength());
    std::memcpy(buffer, m_strCaption.GetString(), static_cast<std::size_t>(copied));
    buffer[copied] = '\0';
    return std::min(size, m_strCaption.GetLength());
}

LRESULT CPercentProgressCtrl::OnGetTextLength(WPARAM, LPARAM) { return m_strCaption.GetLength(); }

void CPercentProgressCtrl::OnSize(UINT nType, int cx, int cy) {
    CProgressCtrl::OnSize(nType, cx, cy);
    // No painted width is negative, so the next SetPos redraws even if the bar comes out as wide
    // as before.
    m_nLastWidth = -1;
}

BOOL CPercentProgressCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CPercentProgressCtrl::OnPaint() {
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    const int width = BarWidth(client.Width());
    if (width < 0) return;
    m_nLastWidth = width;
    CMemDC dc(&paint, &client);
    CRect bar(client);
    bar.right = client.left + width;
    CRect rest(client);
    // A position beyond the upper bound makes the bar wider than the client; the rest is then
    // empty instead of reversed.
    rest.left = std::min(bar.right, client.right);
    dc.FillSolidRect(&bar, m_crBar);
    dc.FillSolidRect(&rest, m_crBackground);
    if (!m_bShowText) return;
    CString text = m_strCaption;
    if (text.IsEmpty()) {
        // The range cannot be empty here, because BarWidth would have given -1 and ended the
        // painting above.
        const int percent =
            static_cast<int>(static_cast<double>(m_nPos - m_nLower) / (m_nUpper - m_nLower) * 100);
        text.Format("%d%%", percent);
    }
    CFont* font = WindowFont(this);
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    // The same text is drawn twice at the same place, each time clipped to one part and in that
    // part's colour, so a letter on the edge is split between the two.
    for (const auto& [part, colour] : {std::pair{bar, m_crTextOverBar}, std::pair{rest, m_crTextOverBackground}}) {
        // IntersectClipRect can only narrow the clip region. Without the restore, the second part
        // would be clipped by the first and show no text.
        const int saved = dc.SaveDC();
        dc.IntersectClipRect(&part);
        dc.SetTextColor(colour);
        CRect area(client);
        dc.DrawText(text, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        dc.RestoreDC(saved);
    }
    if (old) dc.SelectObject(old);
}
