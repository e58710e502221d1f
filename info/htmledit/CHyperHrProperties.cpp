/*
 * Carries the rule's width, colour, size and format index between the dialog's controls and its
 * members, in the direction pDX sets.
 */
#include "info/htmledit/CHyperHrProperties.h"

#include "platform/afx/DataExchangeApi.h"

CHyperHrProperties::CHyperHrProperties(CWnd* pParent) : CZelBaseDialog(IDD, pParent) {}

void CHyperHrProperties::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_WIDTH, m_strWidth);
    DDX_Text(pDX, IDC_COLOR, m_strColor);
    DDX_Text(pDX, IDC_SIZE, m_strSize);
    DDX_CBIndex(pDX, IDC_FORMAT, m_nFormat);
}
