/*
 * Finds the control for each step of a data exchange and remembers it, so that a refused value can
 * send the user back to the right field. PrepareCtrl or PrepareEditCtrl must run before Fail for a
 * field, as Fail acts on the last control found.
 */
#include "platform/afx/CDataExchange.h"

#include <string>

#include "platform/afx/CWnd.h"
#include "platform/controls/EditConstants.h"
#include "platform/core/CNotSupportedException.h"
#include "platform/core/CUserException.h"
#include "platform/sys/NoticeLog.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
    const HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (!control) {
        plat::LogNotice("data exchange: the window has no control " + std::to_string(nIDC));
        AfxThrowNotSupportedException();
    }
    // Stored only after the check, so a missing control never replaces the remembered one.
    m_hWndLastControl = control;
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    const HWND control = PrepareCtrl(nIDC);
    // Set after PrepareCtrl, which clears it.
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail() {
    // Focus moves only when reading from the controls, and only if the window still exists.
    if (m_bSaveAndValidate && m_hWndLastControl && ::IsWindow(m_hWndLastControl)) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl) ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    // Thrown in either direction, so Fail never returns.
    AfxThrowUserException();
}
