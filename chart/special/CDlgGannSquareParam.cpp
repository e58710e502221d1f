/*
 * Loads a Gann square record into edit, list and check controls and reads them back on OK. The
 * data exchange attaches the controls, and OnInitDialog and OnOK then convert between record
 * values and texts or list positions. A text that cannot be read ends OnOK with a warning before
 * the base OnOK closes the dialog.
 */
#include "chart/special/CDlgGannSquareParam.h"

#include <optional>

#include "chart/special/GannInputApi.h"
#include "platform/afx/DataExchangeApi.h"

IMPLEMENT_DYNAMIC(CDlgGannSquareParam, CZelBaseDialog)

namespace {

constexpr int kGannSquareStartEdit = 10295;
constexpr int kGannSquareStepBox = 10296;
constexpr int kGannSquareCountList = 10297;
constexpr int kGannSquareAlgorithmList = 10042;
constexpr int kGannSquareLayoutList = 10043;
constexpr int kGannSquareShowNumbersBox = 10131;
// The counts whose list item carries a star.
constexpr int kGannStarredSmallest = 7;
constexpr int kGannStarredLargest = 25;

}  // namespace

CDlgGannSquareParam::CDlgGannSquareParam(CWnd* parent, GannSquareParams* record)
    : CZelBaseDialog(IDD, parent), m_pRecord(record) {}

void CDlgGannSquareParam::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kGannSquareStepBox, m_step);
    DDX_Control(pDX, kGannSquareCountList, m_cellCount);
    DDX_Control(pDX, kGannSquareAlgorithmList, m_algorithm);
    DDX_Control(pDX, kGannSquareLayoutList, m_layout);
    DDX_Control(pDX, kGannSquareShowNumbersBox, m_showNumbers);
}

BOOL CDlgGannSquareParam::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    if (m_pRecord == nullptr) return TRUE;
    CString text;
    text.Format("%.3f", m_pRecord->step);
    m_step.SetWindowText(text);
    const int count = m_pRecord->cellCount;
    // The text has to look like the list item to be found: 9 is searched as "9", but 7 as "7 *".
    // The -1 starts the search at the top of the list.
    text.Format(count == kGannStarredSmallest || count == kGannStarredLargest ? "%d *" : "%d", count);
    m_cellCount.SelectString(-1, text);
    // A nonzero value is folded to 1, so the two-way choice starts with a valid list position.
    m_algorithm.SetCurSel(m_pRecord->algorithm != 0 ? 1 : 0);
    text.Format("%.3f", m_pRecord->startPrice);
    SetDlgItemText(kGannSquareStartEdit, text);
    m_layout.SetCurSel(m_pRecord->layout != 0 ? 1 : 0);
    m_showNumbers.SetCheck(m_pRecord->showNumbers);
    return TRUE;
}

void CDlgGannSquareParam::OnOK() {
    if (m_pRecord == nullptr) return;
    CString text;
    m_step.GetWindowText(text);
    const std::optional<double> step = ReadGannDecimal(text);
    if (!step) return WarnGannInput(m_hWnd, "步长输入不合法!");
    m_pRecord->step = *step;
    // GetLBText is skipped when no count is selected. Without emptying, the step text read above
    // would then be parsed as the cell count.
    text.Empty();
    if (m_cellCount.GetCurSel() >= 0) m_cellCount.GetLBText(m_cellCount.GetCurSel(), text);
    const std::optional<int> count = ReadGannCellCount(text);
    if (!count) return WarnGannInput(m_hWnd, "格数输入不合法!");
    m_pRecord->cellCount = *count;
    m_pRecord->algorithm = m_algorithm.GetCurSel();
    GetDlgItemText(kGannSquareStartEdit, text);
    const std::optional<double> start = ReadGannDecimal(text);
    if (!start) return WarnGannInput(m_hWnd, "起始价格输入不合法!");
    m_pRecord->startPrice = *start;
    m_pRecord->layout = m_layout.GetCurSel();
    m_pRecord->showNumbers = m_showNumbers.GetCheck();
    CZelBaseDialog::OnOK();
}
