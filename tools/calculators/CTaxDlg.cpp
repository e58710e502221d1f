/*
 * Exchanges the tax rate between its edit and m_rate, which a caller can preset and read back.
 */
#include "tools/calculators/CTaxDlg.h"

#include "platform/afx/CDataExchange.h"
#include "platform/afx/DataExchangeApi.h"

namespace {

constexpr int kRateEdit = 1008;

}  // namespace

CTaxDlg::CTaxDlg(CWnd* pParent) : CZelBaseDialog(IDD, pParent) {}

void CTaxDlg::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kRateEdit, m_rate);
}
