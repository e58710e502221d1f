/*
 * Turns a dialog template into a child window that acts as a control bar. Create adapts a copy of
 * the template, makes the window under the creation hook and measures it; CalcFixedLayout later
 * answers layout requests from that measured size.
 */
#include "platform/afx/CDialogBar.h"

#include <string>

#include "platform/afx/AfxWindowProc.h"
#include "platform/controls/DialogApi.h"
#include "platform/controls/DialogResources.h"
#include "platform/sys/NoticeLog.h"
#include "platform/win/WindowPosApi.h"

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

namespace {
// A template's own frame and caption have no place on a bar.
constexpr DWORD kTopLevelStyles = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_BORDER |
                                  WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_MODALFRAME | WS_VISIBLE;
}  // namespace

CDialogBar::CDialogBar() { SetBorders(0, 0, 0, 0); }

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
    return Create(pParentWnd, MAKEINTRESOURCE(static_cast<WORD>(nIDTemplate)), nStyle, nID);
}

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID) {
    const plat::DialogTemplate* found = lpszTemplateName ? plat::DialogResources::Find(lpszTemplateName) : nullptr;
    if (!found || !pParentWnd) {
        plat::LogNotice("dialog bar " + std::to_string(nID) + ": no template");
        return FALSE;
    }
    // nStyle carries two kinds of bits: the CBRS_ ones become the bar style, the others go into
    // the window style below.
    SetBarStyle(nStyle & CBRS_ALL);
    // The styles are changed on a copy, so the template found in the resources stays as it is for
    // other users.
    plat::DialogTemplate child = *found;
    child.style = (child.style & ~kTopLevelStyles) | WS_CHILD | WS_CLIPSIBLINGS | (nStyle & ~CBRS_ALL & ~WS_VISIBLE);
    AfxHookWindowCreate(this);
    const HWND hwnd = ::CreateDialogIndirectParam(HINSTANCE(), &child, pParentWnd->m_hWnd, nullptr, 0);
    AfxUnhookWindowCreate();
    if (!hwnd || m_hWnd != hwnd) return FALSE;
    SetDlgCtrlID(static_cast<int>(nID));
    // Measured now, because the SetWindowPos call below gives the window zero width and height
    // until the layout places it.
    CRect rect;
    GetWindowRect(&rect);
    m_sizeDefault = rect.Size();
    // Shown whatever the style says; the layout gives the bar its place.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    if (!bStretch) return m_sizeDefault;
    // A template of 200 by 30 answers 32767 by 30 on a horizontal edge and 200 by 32767 on a
    // vertical one.
    return bHorz ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
}
