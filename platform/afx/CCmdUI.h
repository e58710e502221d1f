#pragma once
// The update request for one user-interface item of a command: a menu
// item (m_pMenu, its position m_nIndex of m_nIndexMax items, m_pSubMenu
// when the item opens a popup, whose first command it then stands for) or
// another window (m_pOther, e.g. a control of a bar). Update handlers
// change the item through Enable, SetCheck, SetRadio and SetText; one
// that inserts or deletes menu items moves m_nIndex and m_nIndexMax so the
// walk over the menu goes on after them.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CCmdTarget;
class CMenu;
class CWnd;

class CCmdUI {
public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    CWnd* m_pOther = nullptr;
    UINT m_nIndexMax = 0;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    // A popup item (m_pSubMenu set) is never changed through its command.
    virtual void Enable(BOOL bOn = TRUE);
    // 0 unchecked, 1 checked; 2 (indeterminate) checks a menu item.
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    // Lets the next command target update the item as well.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Routes the request to pTarget; with bDisableIfNoHandler an item that
    // no handler updated is disabled unless some target takes its command.
    // FALSE when no update handler took it.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler);

private:
    bool IsMenuItem() const;
};
