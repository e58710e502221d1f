/*
 * Shows a Gann hexagon record in a dialog and writes the user's entries back into it on OK. The
 * data exchange only attaches the control objects, while OnInitDialog and OnOK carry the values
 * themselves. The base OnInitDialog therefore has to run before m_date and m_coefficient are
 * touched.
 */
#include "chart/special/CDlgGannHexagon.h"

#include <optional>

#include "chart/special/GannInputApi.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/core/CTime.h"

IMPLEMENT_DYNAMIC(CDlgGannHexagon, CZelBaseDialog)

namespace {

constexpr int kGannHexagonDatePicker = 10132;
constexpr int kGannHexagonStartEdit = 10036;
constexpr int kGannHexagonCoefficientBox = 10042;

}  // namespace

CDlgGannHexagon::CDlgGannHexagon(CWnd* parent, GannHexagonParams* record)
    : CZelBaseDialog(IDD, parent), m_pRecord(record) {}

void CDlgGannHexagon::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kGannHexagonDatePicker, m_date);
    DDX_Control(pDX, kGannHexagonCoefficientBox, m_coefficient);
}

BOOL CDlgGannHexagon::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    if (m_pRecord == nullptr) return TRUE;
    const int date = m_pRecord->date;
    // The record packs the date as year, month and day digits: 20240321 splits into 2024, 3 and
    // 21, here at midnight.
    m_date.SetTime(CTime(date / 10000, date / 100 % 100, date % 100, 0, 0, 0));
    CString text;
    text.Format("%.3f", m_pRecord->startPrice);
    SetDlgItemText(kGannHexagonStartEdit, text);
    text.Format("%.3f", m_pRecord->coefficient);
    m_coefficient.SetWindowText(text);
    return TRUE;
}

void CDlgGannHexagon::OnOK() {
    if (m_pRecord == nullptr) return;
    CString text;
    GetDlgItemText(kGannHexagonStartEdit, text);
    const std::optional<double> start = ReadGannDecimal(text);
    // Returning before the base OnOK is reached keeps the dialog open, so the user can correct the
    // text.
    if (!start) return WarnGannInput(m_hWnd, "起始价格输入不合法!");
    m_pRecord->startPrice = *start;
    m_coefficient.GetWindowText(text);
    const std::optional<double> coefficient = ReadGannDecimal(text);
    if (!coefficient) return WarnGannInput(m_hWnd, "变换系数输入不合法!");
    m_pRecord->coefficient = *coefficient;
    CTime picked;
    m_date.GetTime(picked);
    m_pRecord->date = picked.GetYear() * 10000 + picked.GetMonth() * 100 + picked.GetDay();
    CZelBaseDialog::OnOK();
}
