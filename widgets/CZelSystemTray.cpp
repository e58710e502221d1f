/*
 * Turns the mouse notices of the program's tray icon into showing the main window. WindowProc
 * picks out the callback message named in the icon record, and OnTrayNotification acts on the
 * mouse message carried in its lParam.
 */
#include "widgets/CZelSystemTray.h"

#include "platform/afx/CWinThread.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"

IMPLEMENT_DYNAMIC(CZelSystemTray, CWnd)

CZelSystemTray::CZelSystemTray() = default;

CZelSystemTray& CZelSystemTray::Instance() {
    static CZelSystemTray tray;
    return tray;
}

BOOL CZelSystemTray::SetIcon(HICON hIcon) {
    if (!m_bShown) return FALSE;
    m_nid.uFlags = NIF_ICON;
    m_nid.hIcon = hIcon;
    return Shell_NotifyIcon(NIM_MODIFY, &m_nid);
}

LRESULT CZelSystemTray::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A record without a callback message holds 0, which would otherwise match WM_NULL.
    if (m_nid.uCallbackMessage != 0 && message == m_nid.uCallbackMessage) {
        return OnTrayNotification(static_cast<UINT>(wParam), lParam);
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CZelSystemTray::OnTrayNotification(UINT nID, LPARAM lMsg) {
    if (nID != m_nid.uID) return 0;
    if (lMsg != WM_LBUTTONDOWN && lMsg != WM_LBUTTONDBLCLK && lMsg != WM_RBUTTONUP) return 1;
    // Looked up each time: the main window may be made again.
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->GetSafeHwnd()) return 1;
    // A visible maximised window skips the restore, which would shrink it.
    if (main->IsIconic() || !main->IsWindowVisible()) main->ShowWindow(SW_RESTORE);
    main->SetForegroundWindow();
    return 1;
}
