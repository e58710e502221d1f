#pragma once
// The owner of the program's icon in the desktop's notification area: a
// press or a double click on it, or a right click released, brings the
// main window back when it is minimised or hidden. The program keeps one,
// for its whole run, and nothing puts the icon in the area, so it stays
// hidden and SetIcon answers FALSE.

#include "platform/afx/CWnd.h"
#include "platform/win/NotifyIconApi.h"

class CZelSystemTray : public CWnd {
    DECLARE_DYNAMIC(CZelSystemTray)
public:
    CZelSystemTray();

    // Only while the icon shows: the desktop's answer; FALSE otherwise.
    BOOL SetIcon(HICON hIcon);
    // 0 for another icon; 1 for this one's notifications.
    virtual LRESULT OnTrayNotification(UINT nID, LPARAM lMsg);

    // The program's one tray owner.
    static CZelSystemTray& Instance();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    BOOL m_bShown = FALSE;
    NOTIFYICONDATA m_nid{};
    int m_nReserved1 = 0;
    int m_nReserved2 = 1;
};
