/*
 * Edits a copy of one ex-rights record and leaves handing it on to the caller. The constructor
 * takes the copy, OnInitDialog spreads it over the date picker and the edits, and OnOK reads them
 * back into m_record. One table ties each edit to a record member and a scale, so filling
 * multiplies by the same number that reading divides by.
 */
#include "data/CDlgExRightItem.h"

#include <array>
#include <cstdlib>

#include "foundation/DateTime.h"
#include "formula/FormulaText.h"
#include "grid/AnalysisDatePicker.h"
#include "platform/afx/MessageBoxApi.h"

namespace {

// The edits and the record's values they show; per ten shares but the
// rights price.
struct ValueEdit {
    UINT id;
    float ExRightsRecord::*value;
    float scale;
};
// The order matters: OnOK passes the values it reads to MakeExRightsRecord by their position here.
constexpr std::array<ValueEdit, 4> kValueEdits{{
    {CDlgExRightItem::kBonusEdit, &ExRightsRecord::bonusRatio, 10.0f},
    {CDlgExRightItem::kRightsEdit, &ExRightsRecord::rightsRatio, 10.0f},
    {CDlgExRightItem::kRightsPriceEdit, &ExRightsRecord::rightsPrice, 1.0f},
    {CDlgExRightItem::kDividendEdit, &ExRightsRecord::dividend, 10.0f},
}};

}  // namespace

CDlgExRightItem::CDlgExRightItem(int mode, const ExRightsRecord& record, CWnd* parent)
    : CZelBaseDialog(IDD, parent), m_record(record), m_nMode(mode) {}

void CDlgExRightItem::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_ControlEx(pDX, kDatePicker, m_datePicker);
}

BOOL CDlgExRightItem::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    SetupAnalysisPicker(m_datePicker, m_record.date);
    for (const ValueEdit& edit : kValueEdits) {
        const float value = m_record.*edit.value;
        // A zero stays a blank edit, which atof in OnOK reads as 0 again.
        if (value == 0.0f) continue;
        CString text;
        text.Format("%.3f", value * edit.scale);
        SetDlgItemText(static_cast<int>(edit.id), TrimNumberText(text));
    }
    m_datePicker.EnableWindow(m_nMode != kModifyMode);
    return TRUE;
}

void CDlgExRightItem::OnOK() {
    const int date = PickedDate(m_datePicker);
    if (date > GetTodayDate()) {
        // Either answer keeps the dialog open; Yes also moves the focus to the picker.
        if (::MessageBox(m_hWnd, "对不起，您不能选择还没有到来的时间！请选择有效的时间...", "警告：",
                         MB_YESNO | MB_ICONINFORMATION) == IDYES) {
            m_datePicker.SetFocus();
        }
        return;
    }
    float values[kValueEdits.size()] = {};
    bool any = false;
    for (std::size_t i = 0; i < kValueEdits.size(); ++i) {
        CString text;
        GetDlgItemText(static_cast<int>(kValueEdits[i].id), text);
        values[i] = static_cast<float>(std::atof(text)) / kValueEdits[i].scale;
        any = any || values[i] != 0.0f;
    }
    // The entered record is built anew, so the on/off mark is carried over it.
    const BYTE applied = m_record.valid;
    m_record = MakeExRightsRecord(any ? date : 0, values[0], values[1], values[2], values[3]);
    m_record.valid = applied;
    CZelBaseDialog::OnOK();
}
