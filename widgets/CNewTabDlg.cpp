#include "widgets/CNewTabDlg.h"

#include "platform/afx/DataExchangeApi.h"

IMPLEMENT_DYNAMIC(CNewTabDlg, CZelBaseDialog)

CNewTabDlg::CNewTabDlg(CWnd* pParent) : CZelBaseDialog(IDD, pParent) {}

void CNewTabDlg::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kNameEdit, m_strText);
}
