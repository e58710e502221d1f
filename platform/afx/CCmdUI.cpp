/*
 * Carries one command's update request to its handlers and applies their answer to a menu item or
 * to another window. DoUpdate routes the object itself through OnCmdMsg, handlers call back into
 * Enable, SetCheck, SetRadio or SetText, and m_bEnableChanged tells DoUpdate whether the enabled
 * state was decided.
 */
#include "platform/afx/CCmdUI.h"

#include "platform/afx/CCmdTarget.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWnd.h"

namespace plat {
namespace {

// The button messages a check box answers (the control layer's numbers).
constexpr UINT kGetDialogCode = WM_GETDLGCODE;
constexpr LRESULT kDialogCodeButton = 0x2000;
constexpr UINT kButtonSetCheck = 0x00F1;

}  // namespace
}  // namespace plat

bool CCmdUI::IsMenuItem() const { return m_pMenu != nullptr && m_nIndex < m_nIndexMax; }

// The early return for popups leaves m_bEnableChanged unset, as nothing was changed.
void CCmdUI::Enable(BOOL bOn) {
    if (m_pMenu != nullptr) {
        if (m_pSubMenu != nullptr || !IsMenuItem()) return;
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther != nullptr) {
        m_pOther->EnableWindow(bOn);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
    if (m_pMenu != nullptr) {
        if (m_pSubMenu != nullptr || !IsMenuItem()) return;
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther != nullptr && (m_pOther->SendMessage(plat::kGetDialogCode) & plat::kDialogCodeButton)) {
        m_pOther->SendMessage(plat::kButtonSetCheck, static_cast<WPARAM>(nCheck));
    }
}

void CCmdUI::SetRadio(BOOL bOn) {
    if (m_pMenu == nullptr) {
        SetCheck(bOn ? 1 : 0);
        return;
    }
    if (m_pSubMenu != nullptr || !IsMenuItem()) return;
    MENUITEMINFO info;
    // Type and state are read first so that the other bits survive the write back.
    info.fMask = MIIM_FTYPE | MIIM_STATE;
    if (!m_pMenu->GetMenuItemInfo(m_nIndex, &info, TRUE)) return;
    info.fType = bOn ? (info.fType | MFT_RADIOCHECK) : (info.fType & ~MFT_RADIOCHECK);
    info.fState = bOn ? (info.fState | MFS_CHECKED) : (info.fState & ~MFS_CHECKED);
    m_pMenu->SetMenuItemInfo(m_nIndex, &info, TRUE);
}

void CCmdUI::SetText(LPCTSTR lpszText) {
    if (m_pMenu != nullptr) {
        if (m_pSubMenu != nullptr || !IsMenuItem()) return;
        MENUITEMINFO info;
        info.fMask = MIIM_STRING;
        info.dwTypeData = const_cast<LPSTR>(lpszText ? lpszText : "");
        m_pMenu->SetMenuItemInfo(m_nIndex, &info, TRUE);
    } else if (m_pOther != nullptr) {
        CString current;
        m_pOther->GetWindowText(current);
        // Updates run repeatedly, so unchanged text is not set again, which would redraw the
        // window for nothing.
        if (current != CString(lpszText)) m_pOther->SetWindowText(lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler) {
    // Separators and popups without a command have nothing to update.
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;
    // Cleared for each request, since one object can serve many items in turn.
    m_bEnableChanged = FALSE;
    m_bContinueRouting = FALSE;
    const BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (bDisableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        // Passing info makes OnCmdMsg only look for a command handler, not run it. An update
        // handler that only set a check mark therefore still gets its item enabled or disabled
        // here.
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}
