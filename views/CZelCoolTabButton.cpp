#include "views/CZelCoolTabButton.h"

#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/win/InputApi.h"
#include "platform/win/WinMessages.h"

IMPLEMENT_DYNAMIC(CZelCoolTabButton, CExtButton)

BEGIN_MESSAGE_MAP(CZelCoolTabButton, CExtButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CZelCoolTabButton::HasDropDown() const { return GetDlgCtrlID() == static_cast<int>(kPageButton); }

bool CZelCoolTabButton::RunsAtPress() const {
    const int id = GetDlgCtrlID();
    return id == static_cast<int>(kListButton) || id == static_cast<int>(kListButtonShown);
}

void CZelCoolTabButton::OnLButtonDown(UINT nFlags, CPoint point) {
    CRect client;
    GetClientRect(&client);
    if (!RunsAtPress() || !client.PtInRect(point)) {
        CExtButton::OnLButtonDown(nFlags, point);
        return;
    }
    if (CWnd* strip = GetParent()) strip->SendMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

// A quick second press opens the list again.
void CZelCoolTabButton::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (RunsAtPress()) {
        OnLButtonDown(nFlags, point);
        return;
    }
    CExtButton::OnLButtonDblClk(nFlags, point);
}

void CZelCoolTabButton::OnLButtonUp(UINT nFlags, CPoint point) {
    if (!RunsAtPress()) {
        CExtButton::OnLButtonUp(nFlags, point);
        return;
    }
    if (::GetCapture() == m_hWnd) ReleaseCapture();
}
