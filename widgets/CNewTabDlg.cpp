/*
 * Asks for a name in one edit, with DDX_Text carrying m_strText to the edit and back.
 */
#include "widgets/CNewTabDlg.h"

#include "platform/afx/DataExchangeApi.h"
#include "platform/controls/EditConstants.h"

IMPLEMENT_DYNAMIC(CNewTabDlg, CZelBaseDialog)

CNewTabDlg::CNewTabDlg(CWnd* pParent) : CZelBaseDialog(IDD, pParent) {}

// The name given is ready to be typed over.
BOOL CNewTabDlg::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    CWnd* name = GetDlgItem(kNameEdit);
    if (name == nullptr) return TRUE;
    GotoDlgCtrl(name);
    name->SendMessage(EM_SCROLLCARET);
    // FALSE keeps the focus set above; TRUE would let Windows give it to the default control.
    return FALSE;
}

void CNewTabDlg::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kNameEdit, m_strText);
}
