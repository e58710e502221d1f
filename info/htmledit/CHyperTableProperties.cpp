/*
 * Carries a table's properties between the dialog's controls and its members. The text fields go
 * through the data exchange, but the rules choice is set in OnInitDialog and read back in OnOK, so
 * cancelling leaves m_nRules as it was.
 */
#include "info/htmledit/CHyperTableProperties.h"

#include "platform/afx/DataExchangeApi.h"
#include "platform/controls/ComboBoxConstants.h"

CHyperTableProperties::CHyperTableProperties(CWnd* pParent) : CZelBaseDialog(IDD, pParent) {}

void CHyperTableProperties::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_BORDER, m_strBorder);
    DDX_Text(pDX, IDC_BORDER_COLOR, m_strBorderColor);
    DDX_Text(pDX, IDC_BACKGROUND, m_strBackground);
    DDX_Text(pDX, IDC_CELL_PADDING, m_strCellPadding);
    DDX_Text(pDX, IDC_CELL_SPACING, m_strCellSpacing);
    DDX_Text(pDX, IDC_WIDTH, m_strWidth);
    DDX_Text(pDX, IDC_HEIGHT, m_strHeight);
    DDX_Text(pDX, IDC_ROWS, m_strRows);
    DDX_Text(pDX, IDC_COLUMNS, m_strColumns);
}

BOOL CHyperTableProperties::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    if (CWnd* rows = GetDlgItem(IDC_ROWS)) rows->EnableWindow(m_bNewTable);
    if (CWnd* columns = GetDlgItem(IDC_COLUMNS)) columns->EnableWindow(m_bNewTable);
    // The combo's index is the rules number itself, so its items must stand in that order.
    SendDlgItemMessage(IDC_RULES, CB_SETCURSEL, static_cast<WPARAM>(m_nRules));
    return TRUE;
}

void CHyperTableProperties::OnOK() {
    // Without a selection this is CB_ERR (-1), which CHtmlTable::SetRules writes as "all".
    m_nRules = static_cast<int>(SendDlgItemMessage(IDC_RULES, CB_GETCURSEL));
    CZelBaseDialog::OnOK();
}
