/*
 * Asks for the length of a bar period in days or in minutes and keeps it in the application
 * profile. The two kinds have separate stored counts, and a third entry holds the kind. Opening
 * the dialog and clicking the box both settle m_nMinutes first and then run LoadCount, which picks
 * the count and the unit label from it; confirming writes kind and count back.
 */
#include "chart/kline/CInputMultiPeriod.h"

#include "frame/DialogKindApi.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/controls/ButtonConstants.h"

IMPLEMENT_DYNCREATE(CInputMultiPeriod, CZelBaseDialog)
// Asked by the 多日线 period command before it switches.
REGISTER_DIALOG_KIND(CInputMultiPeriod, {.id = 29852});

BEGIN_MESSAGE_MAP(CInputMultiPeriod, CZelBaseDialog)
    ON_CONTROL(BN_CLICKED, CInputMultiPeriod::kMinutesBox, &CInputMultiPeriod::OnMinutesClicked)
END_MESSAGE_MAP()

CInputMultiPeriod::CInputMultiPeriod(CWnd* parent) : CZelBaseDialog(IDD, parent) {}

void CInputMultiPeriod::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kCountEdit, m_nCount);
    DDX_Check(pDX, kMinutesBox, m_nMinutes);
}

BOOL CInputMultiPeriod::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    m_nMinutes = AfxGetApp()->GetProfileInt(kSection, kKindKey, 0);
    LoadCount();
    UpdateData(FALSE);
    return TRUE;
}

void CInputMultiPeriod::LoadCount() {
    CWinApp* app = AfxGetApp();
    m_nCount = m_nMinutes != 0 ? app->GetProfileInt(kSection, kMinutesKey, kDefaultMinutes)
                               : app->GetProfileInt(kSection, kDaysKey, kDefaultDays);
    SetDlgItemText(kUnitText, m_nMinutes != 0 ? "分" : "日");
}

void CInputMultiPeriod::OnMinutesClicked() {
    // The typed count is replaced, so only the box is read.
    m_nMinutes = IsDlgButtonChecked(kMinutesBox) != 0 ? 1 : 0;
    LoadCount();
    UpdateData(FALSE);
}

void CInputMultiPeriod::OnOK() {
    // Text that is no number fails the exchange: the dialog stays open and nothing is stored.
    if (!UpdateData(TRUE)) return;
    CWinApp* app = AfxGetApp();
    app->WriteProfileInt(kSection, kKindKey, m_nMinutes);
    // Just the shown kind's count is written: 5 with the box ticked leaves the stored days alone.
    app->WriteProfileInt(kSection, m_nMinutes != 0 ? kMinutesKey : kDaysKey, m_nCount);
    CZelBaseDialog::OnOK();
}
