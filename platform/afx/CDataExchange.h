#pragma once
// One data exchange between a window's controls and its members
// (CWnd::UpdateData): its direction, and the field a failure points at.
// Each DDX_ call prepares its control first; a DDX_ or DDV_ call that
// refuses a field tells the user and calls Fail, which gives that field
// the focus (an edit's text selected) and ends the exchange.

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    // The control nIDC, remembered as the field a failure points at; a
    // control that is missing ends the exchange (CNotSupportedException).
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Ends the exchange with CUserException.
    [[noreturn]] void Fail();

    // TRUE: from the controls to the members, validating.
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl;
    BOOL m_bEditLastControl = FALSE;
};
