/*
 * Lets the user pick one day in a date control and keeps it as a YYYYMMDD number, set before the
 * dialog runs and read after OK.
 */
#include "views/CDlgHisBuySellSetDate.h"

#include "foundation/DateTime.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/core/CTime.h"

IMPLEMENT_DYNCREATE(CDlgHisBuySellSetDate, CZelBaseDialog)

namespace {

constexpr char kPickerFormat[] = "yyyy-MM-dd dddd";
// At noon, a clock change of an hour cannot move the time to a neighbouring day.
constexpr int kPickedHour = 12;

CTime MiddayOf(int year, int month, int day) { return CTime(year, month, day, kPickedHour, 0, 0); }

}  // namespace

CDlgHisBuySellSetDate::CDlgHisBuySellSetDate() : CZelBaseDialog(IDD, nullptr) {}

void CDlgHisBuySellSetDate::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kDatePicker, m_picker);
}

BOOL CDlgHisBuySellSetDate::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    const CTime first = MiddayOf(1978, 1, 1);
    const CTime last = MiddayOf(2038, 1, 1);
    m_picker.SetRange(&first, &last);
    m_picker.SetFormat(kPickerFormat);
    // 20240315 splits into 2024, 3 and 15.
    if (m_nDate > 0) m_picker.SetTime(MiddayOf(m_nDate / 10000, m_nDate / 100 % 100, m_nDate % 100));
    return TRUE;
}

void CDlgHisBuySellSetDate::OnOK() {
    CTime picked;
    // Without a valid time in the picker, the earlier date stays.
    if (m_picker.GetTime(picked) == GDT_VALID) m_nDate = GetDateOfTime(picked.GetTime());
    CZelBaseDialog::OnOK();
}
