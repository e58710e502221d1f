/*
 * Edits a working copy of the caller's periods: OnInitDialog sizes and shows it, OnDefaults
 * replaces it, and OnOK reads the edits back into it. The caller's list is written only after all
 * five values pass. Just its pointer is held, so the list must outlive the dialog.
 */
#include "grid/CTableParamSetting.h"

#include <cstdlib>

#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/UpDownConstants.h"
#include "platform/win/WindowApi.h"

BEGIN_MESSAGE_MAP(CTableParamSetting, CZelBaseDialog)
    ON_COMMAND(CTableParamSetting::kDefaultButton, &CTableParamSetting::OnDefaults)
END_MESSAGE_MAP()

CTableParamSetting::CTableParamSetting(CWnd* owner, std::vector<int>* periods)
    : CZelBaseDialog(IDD, owner), m_working(*periods), m_periods(periods) {}

// The index counts from 0, the message from 1: index 3 names period 4 and its limit 180.
CString CTableParamSetting::RangeError(int index) {
    CString text;
    text.Format("区间%d设置错误，只能设置1~%d之间的值!", index + 1, kAcceptedLimits[index]);
    return text;
}

BOOL CTableParamSetting::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    for (int i = 0; i < kPeriodCount; ++i) {
        // UDM_SETRANGE takes the maximum in the low word and the minimum in the high word.
        SendDlgItemMessage(kSpins[i], UDM_SETRANGE, 0, MAKELPARAM(kSpinLimits[i], 1));
    }
    m_working.resize(kPeriodCount);
    ShowPeriods();
    return TRUE;
}

void CTableParamSetting::ShowPeriods() {
    for (int i = 0; i < kPeriodCount; ++i) {
        CString text;
        text.Format("%d", m_working[static_cast<std::size_t>(i)]);
        SetDlgItemText(kEdits[i], text);
    }
}

void CTableParamSetting::OnDefaults() {
    m_working.assign(std::begin(kDefaults), std::end(kDefaults));
    ShowPeriods();
}

void CTableParamSetting::OnOK() {
    m_working.resize(kPeriodCount);
    for (int i = 0; i < kPeriodCount; ++i) {
        CString text;
        GetDlgItemText(kEdits[i], text);
        // An empty or non-numeric edit becomes 0 and is refused below.
        const int value = std::atoi(text.GetString());
        if (value < 1 || value > kAcceptedLimits[i]) {
            ::MessageBox(m_hWnd, RangeError(i), "提示", MB_OK | MB_ICONWARNING);
            return;
        }
        m_working[static_cast<std::size_t>(i)] = value;
    }
    if (m_working == *m_periods) {
        EndDialog(IDCANCEL);
        return;
    }
    *m_periods = m_working;
    EndDialog(IDOK);
}
