/*
 * Lets the user edit a copy of the two levels and keeps the result only when AcceptLevels, a
 * static check that other dialogs can call too, finds nothing to refuse.
 */
#include "grid/CDlgMassSetting.h"

#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"

IMPLEMENT_DYNAMIC(CDlgMassSetting, CZelBaseDialog)

CDlgMassSetting::CDlgMassSetting(const MassLevels& levels, CWnd* parent)
    : CZelBaseDialog(IDD, parent), m_lower(levels.lower), m_upper(levels.upper), m_levels(levels) {}

void CDlgMassSetting::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kLowerEdit, m_lower);
    DDX_Text(pDX, kUpperEdit, m_upper);
}

bool CDlgMassSetting::AcceptLevels(CWnd* owner, int lower, int upper) {
    const char* refusal = MassLevels::Refusal(lower, upper);
    if (refusal == nullptr) return true;
    ::MessageBox(owner != nullptr ? owner->m_hWnd : HWND(), refusal, MassLevels::kErrorCaption, MB_OK | MB_ICONERROR);
    return false;
}

void CDlgMassSetting::OnOK() {
    // UpdateData fails when an edit holds no valid number; m_levels then keeps its earlier values,
    // as it does after a refusal.
    if (!UpdateData(TRUE) || !AcceptLevels(this, m_lower, m_upper)) return;
    m_levels.lower = static_cast<std::int16_t>(m_lower);
    m_levels.upper = static_cast<std::int16_t>(m_upper);
    EndDialog(IDOK);
}
