/*
 * Shows its text on a picture and moves out of the mouse's way. The constructor turns the bitmap
 * into a pattern brush, which the reflected colour message hands back as the background, and each
 * mouse move over the box swaps its corner.
 */
#include "data/CCatchHelpEdit.h"

#include "platform/afx/MessageMap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/ImageResources.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/win/CaretApi.h"
#include "platform/win/WinStyles.h"

namespace {

constexpr WORD kCatchHelpPicture = 139;

}  // namespace

IMPLEMENT_DYNAMIC(CCatchHelpEdit, CZelEdit)

BEGIN_MESSAGE_MAP(CCatchHelpEdit, CZelEdit)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_SETFOCUS()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CCatchHelpEdit::CCatchHelpEdit() {
    if (m_picture.Attach(::LoadBitmap(HINSTANCE(), MAKEINTRESOURCE(kCatchHelpPicture)))) {
        m_background.CreatePatternBrush(&m_picture);
    }
}

HBRUSH CCatchHelpEdit::CtlColor(CDC* pDC, UINT) {
    // An opaque text background would cover the picture behind the letters.
    pDC->SetBkMode(TRANSPARENT);
    return m_background;
}

void CCatchHelpEdit::OnSetFocus(CWnd* pOldWnd) {
    // The edit control creates its caret on taking the focus, so hiding it has to follow the base
    // handler.
    CZelEdit::OnSetFocus(pOldWnd);
    ::HideCaret(m_hWnd);
}

void CCatchHelpEdit::OnMouseMove(UINT nFlags, CPoint point) {
    CZelEdit::OnMouseMove(nFlags, point);
    // The flag starts false, matching the top-left place the capture dialog gives the box, so the
    // first move goes right.
    m_atRight = !m_atRight;
    const int x = m_atRight ? ::GetSystemMetrics(SM_CXSCREEN) - kRightCornerOffset : kCornerMargin;
    SetWindowPos(nullptr, x, kCornerMargin, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
