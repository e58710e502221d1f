/*
 * Lets the user change the end date, the optional begin date, the range and three flags of an
 * analysis. The dates and the exact ex-rights flag reach the caller's parameters in OnOK, the
 * other two flags at the click itself. The range is held in m_working, a copy that OnCompileData
 * replaces or hands out and that OnOK writes back.
 */
#include "grid/CDlgSelDatetime.h"

#include <algorithm>

#include "formula/AnalysisParams.h"
#include "grid/AnalysisDatePicker.h"
#include "grid/AnalysisFrameApi.h"
#include "grid/AnalysisReportCodes.h"
#include "platform/controls/ButtonConstants.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/win/WindowApi.h"

BEGIN_MESSAGE_MAP(CDlgSelDatetime, CZelBaseDialog)
    ON_COMMAND(CDlgSelDatetime::kAllHits, &CDlgSelDatetime::OnAllHits)
    ON_COMMAND(CDlgSelDatetime::kAllConditions, &CDlgSelDatetime::OnAllConditions)
    ON_COMMAND(CDlgSelDatetime::kRangeButton, &CDlgSelDatetime::OnRange)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CDlgSelDatetime::OnCompileData)
END_MESSAGE_MAP()

namespace {

constexpr std::uint16_t kAllHitsFlag = 0x1000;
constexpr std::uint16_t kAllConditionsFlag = 0x0800;
constexpr std::uint16_t kExactExRightsFlag = 0x0020;
// The end picker sits this far above the "从" label it replaces.
constexpr int kPickerRaise = 3;

// The cast takes the result back from int. Clearing 0x0020 in 0x1020 leaves 0x1000.
void SetFlag(std::uint16_t& flags, std::uint16_t bit, bool on) {
    flags = static_cast<std::uint16_t>(on ? flags | bit : flags & ~bit);
}

}  // namespace

// params must point to a live object for as long as the dialog is used; range may be null, and
// then no range is taken in or handed out.
CDlgSelDatetime::CDlgSelDatetime(CWnd* owner, AnalysisParams* params, std::vector<NameValuePair>* range)
    : CZelBaseDialog(IDD, owner), m_params(params), m_range(range) {
    if (range != nullptr) m_working = *range;
}

void CDlgSelDatetime::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kEndPicker, m_endPicker);
    DDX_Control(pDX, kBeginPicker, m_beginPicker);
}

BOOL CDlgSelDatetime::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    // first holds the end date and second the begin date; a second of zero or less means that only
    // one date is asked for.
    SetupAnalysisPicker(m_endPicker, m_params->first);
    SetupAnalysisPicker(m_beginPicker, m_params->second);
    if (m_params->second <= 0) {
        // One picker: the end date takes the place of "从".
        CRect from;
        CRect picker;
        GetDlgItem(kFromLabel)->GetWindowRect(&from);
        m_endPicker.GetWindowRect(&picker);
        ScreenToClient(&from);
        m_endPicker.MoveWindow(from.left, from.top - kPickerRaise, picker.Width(), picker.Height());
        GetDlgItem(kToLabel)->ShowWindow(SW_HIDE);
        GetDlgItem(kFromLabel)->ShowWindow(SW_HIDE);
        m_beginPicker.ShowWindow(SW_HIDE);
    }
    ShowRange();
    CheckDlgButton(kExactExRights, BST_CHECKED);
    return TRUE;
}

void CDlgSelDatetime::OnAllHits() {
    SetFlag(m_params->flags, kAllHitsFlag, IsDlgButtonChecked(kAllHits) == BST_CHECKED);
}

void CDlgSelDatetime::OnAllConditions() {
    SetFlag(m_params->flags, kAllConditionsFlag, IsDlgButtonChecked(kAllConditions) == BST_CHECKED);
}

void CDlgSelDatetime::OnRange() { SendToActiveFrame(analysis::kChooseRange, reinterpret_cast<LPARAM>(this)); }

LRESULT CDlgSelDatetime::OnCompileData(WPARAM wParam, LPARAM lParam) {
    if (m_range == nullptr) return 0;
    if (wParam == analysis::kSetRange) {
        // A null list leaves the working range as it was.
        if (const auto* list = reinterpret_cast<const std::vector<NameValuePair>*>(lParam)) m_working = *list;
        ShowRange();
        return 0;
    }
    // The asker gets the address of the working range, not a copy of it, so the pointer holds only
    // as long as the dialog.
    return wParam == analysis::kAskRange ? reinterpret_cast<LRESULT>(&m_working) : 0;
}

void CDlgSelDatetime::ShowRange() {
    CString text;
    for (std::size_t i = 0; i < m_working.size(); ++i) {
        if (i > 0) text += ",";
        text += m_working[i].name;
    }
    SetDlgItemText(kRangeText, text);
}

bool CDlgSelDatetime::RangeChanged() const {
    if (m_range == nullptr) return false;
    // With equal sizes, one old name missing from the new list is enough. Order does not count:
    // A,B against B,A is no change.
    if (m_range->size() != m_working.size()) return true;
    return std::any_of(m_range->begin(), m_range->end(), [this](const NameValuePair& entry) {
        return std::none_of(m_working.begin(), m_working.end(),
                            [&entry](const NameValuePair& kept) { return kept.name == entry.name; });
    });
}

void CDlgSelDatetime::OnOK() {
    const int end = PickedDate(m_endPicker);
    const int begin = PickedDate(m_beginPicker);
    // Equal dates are refused too. With a single date the hidden begin picker plays no part.
    if (m_params->second > 0 && begin >= end) {
        ::MessageBox(m_hWnd, kDateError, "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    // Each comparison is made before the caller's value is overwritten; afterwards the two would
    // be equal and the change would go unnoticed.
    bool changed = end != m_params->first;
    m_params->first = end;
    if (m_params->second > 0) {
        changed = changed || begin != m_params->second;
        m_params->second = begin;
    }
    const bool exact = IsDlgButtonChecked(kExactExRights) == BST_CHECKED;
    changed = changed || exact != m_params->Has(kExactExRightsFlag);
    SetFlag(m_params->flags, kExactExRightsFlag, exact);
    changed = changed || RangeChanged();
    if (m_range != nullptr) *m_range = m_working;
    // OK pressed with nothing altered ends in IDCANCEL, so the caller sees IDOK only when a date,
    // the exact flag or the range differs.
    EndDialog(changed ? IDOK : IDCANCEL);
}
