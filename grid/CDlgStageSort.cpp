/*
 * Collects an interval, a sort type, a stock range and the ex-rights choice, and sends them to the
 * active page frame as one StageSortRecord. If the shared range is empty on opening, the settings
 * come from the interval report on the active page; if the range is still empty after that, the
 * active stock's market or the default markets fill it. The range sits in one static list that
 * outlives the dialog object: OnCompileData replaces it or hands out its address, and both OK and
 * Cancel release it.
 */
#include "grid/CDlgStageSort.h"

#include <algorithm>
#include <iterator>

#include "comm/CStockInfo.h"
#include "comm/MarketCategoryNames.h"
#include "foundation/DateTime.h"
#include "formula/CExpression.h"
#include "frame/DialogKindApi.h"
#include "grid/AnalysisDatePicker.h"
#include "grid/AnalysisFrameApi.h"
#include "grid/AnalysisReportCodes.h"
#include "grid/CGridPhaseReport.h"
#include "platform/controls/ButtonConstants.h"
#include "grid/StageSortRecord.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "shell/CCompManLib.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "views/CPageTableWnd.h"
#include "views/PageParts.h"
#include "platform/win/WindowApi.h"

IMPLEMENT_DYNCREATE(CDlgStageSort, CZelBaseDialog)
REGISTER_DIALOG_KIND(CDlgStageSort, {.id = 29895}, {.id = 29918, .parent = DialogParent::MainWindow});

BEGIN_MESSAGE_MAP(CDlgStageSort, CZelBaseDialog)
    ON_COMMAND_RANGE(1336, 1336, &CDlgStageSort::OnRadio)
    ON_COMMAND_RANGE(1877, 1878, &CDlgStageSort::OnRadio)
    ON_COMMAND_RANGE(1370, 1370, &CDlgStageSort::OnRadio)
    ON_COMMAND_RANGE(1163, 1164, &CDlgStageSort::OnRadio)
    ON_COMMAND(CDlgStageSort::kRangeButton, &CDlgStageSort::OnRange)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CDlgStageSort::OnCompileData)
END_MESSAGE_MAP()

namespace {

constexpr std::uint16_t kChooseFormula = 0x0801;  // not a packet type

PageParts* ActivePageParts() { return ActivePage(GetActiveChildFrame()); }

// The interval report the active page shows; null for none. Another
// report's settings (a strength report has no begin date) are no interval.
CGridPhaseReport* ActiveIntervalReport() {
    // Each step may find nothing, and the null is passed on to the caller. The dynamic_cast also
    // turns a grid of another class into null.
    PageParts* page = ActivePageParts();
    CPageTableWnd* table = page != nullptr ? page->TableWindow() : nullptr;
    return table != nullptr ? dynamic_cast<CGridPhaseReport*>(table->GetActiveGrid()) : nullptr;
}

}  // namespace

// The interval starts as the thirty days up to the trading day before today. The comparison keeps
// the begin time positive; otherwise begin and end are the same day.
CDlgStageSort::CDlgStageSort() : CZelBaseDialog(IDD, nullptr) {
    m_end = GetPrevTradingDate(GetTodayDate());
    const std::int64_t end = DateToTime(m_end);
    m_begin = end > analysis::kThirtyDays ? GetDateOfTime(end - analysis::kThirtyDays) : m_end;
}

CDlgStageSort::~CDlgStageSort() = default;

// The list is created at the first call and is the same one for every instance, so a reference to
// it stays valid after a dialog is gone.
std::vector<NameValuePair>& CDlgStageSort::SharedRange() {
    static std::vector<NameValuePair> range;
    return range;
}

// Swapping with an empty temporary gives the memory back as well, which clear() would not do.
void CDlgStageSort::FreeSharedRange() { std::vector<NameValuePair>().swap(SharedRange()); }

void CDlgStageSort::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kBeginPicker, m_beginPicker);
    DDX_Control(pDX, kEndPicker, m_endPicker);
}

bool CDlgStageSort::TakeReportSettings() {
    CGridPhaseReport* report = ActiveIntervalReport();
    const auto* range = report != nullptr && ::IsWindow(report->m_hWnd)
                            ? reinterpret_cast<const std::vector<NameValuePair>*>(
                                  report->SendMessage(g_msgCompileData, analysis::kAskRange, 0))
                            : nullptr;
    if (range == nullptr) return false;
    // The reply is the address of a list in this process. It is copied, so later edits in the
    // dialog do not reach the report's own range.
    SharedRange() = *range;
    const AnalysisParams& params = report->Params();
    // In the report's parameters first is the end date and second the begin date, the reverse of
    // the argument order here. Without a second date the interval is the single day first.
    if (params.first > 0) SetDates(params.second > 0 ? params.second : params.first, params.first);
    // The user formula is chosen anew: its type is not taken over.
    const int* command = std::find(std::begin(kCommands), std::end(kCommands) - 1, report->GetCommand());
    // The search leaves out the last entry, so its end position means not found and gives index 0.
    // Command 29914, for example, is found at position 2 and selects the third radio button.
    m_index = command != std::end(kCommands) - 1 ? static_cast<int>(command - std::begin(kCommands)) : 0;
    m_exactExRights = params.Has(AnalysisParams::kReaderOption);
    return true;
}

BOOL CDlgStageSort::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    // A range that is already filled wins: the report is not asked then, and the dates and index
    // stay as the object holds them.
    const bool fromReport = SharedRange().empty() && TakeReportSettings();
    SelectIndex(m_index);
    SetupAnalysisPicker(m_beginPicker, m_begin);
    SetupAnalysisPicker(m_endPicker, m_end);
    std::vector<NameValuePair>& range = SharedRange();
    if (range.empty()) {
        PageParts* page = ActivePageParts();
        const CStockInfo* stock = page != nullptr ? page->ActiveStock() : nullptr;
        if (stock != nullptr) {
            range.push_back({CString(), stock->code.marketType});
        } else {
            for (const int type : analysis::kDefaultMarkets) range.push_back({CString(), type});
        }
    }
    // Names are looked up anew from the market type. An entry with the value -1 has no market to
    // look up and keeps the name it came with.
    for (NameValuePair& entry : range) {
        if (entry.value != -1) entry.name = analysis::MarketName(entry.value);
    }
    // The box starts checked unless the settings came from a report that runs without the option.
    CheckDlgButton(kExactExRights, !fromReport || m_exactExRights ? BST_CHECKED : BST_UNCHECKED);
    ShowRange(nullptr, false);
    return TRUE;
}

// Appends the list only when store is set, then shows all names joined by commas. Without a window
// the list is still updated and only the text is skipped.
void CDlgStageSort::ShowRange(const std::vector<NameValuePair>* list, bool store) {
    std::vector<NameValuePair>& range = SharedRange();
    if (store && list != nullptr) range.insert(range.end(), list->begin(), list->end());
    CString text;
    for (std::size_t i = 0; i < range.size(); ++i) {
        if (i > 0) text += ",";
        text += range[i].name;
    }
    if (text.IsEmpty()) text = kEmptyRange;
    if (::IsWindow(m_hWnd)) SetDlgItemText(kRangeText, text);
}

LRESULT CDlgStageSort::OnCompileData(WPARAM wParam, LPARAM lParam) {
    if (wParam == analysis::kSetRange) {
        // The old range is cleared before the new one is appended, so lParam must not point to the
        // shared list itself. A zero lParam just empties the range and leaves the shown text as it
        // is.
        SharedRange().clear();
        if (lParam != 0) ShowRange(reinterpret_cast<const std::vector<NameValuePair>*>(lParam), true);
        return 0;
    }
    return wParam == analysis::kAskRange ? reinterpret_cast<LRESULT>(&SharedRange()) : 0;
}

void CDlgStageSort::OnRange() { SendToActiveFrame(analysis::kChooseRange, reinterpret_cast<LPARAM>(this)); }

// Sets every button explicitly, so exactly the one at index is checked. The formula text is
// enabled for the user formula alone.
void CDlgStageSort::SelectIndex(int index) {
    m_index = index;
    for (int i = 0; i < static_cast<int>(std::size(kRadios)); ++i) {
        CheckDlgButton(kRadios[i], i == index ? BST_CHECKED : BST_UNCHECKED);
    }
    if (CWnd* text = GetDlgItem(kFormulaText)) text->EnableWindow(index == kUserFormulaIndex);
}

void CDlgStageSort::OnRadio(UINT id) {
    const int previousIndex = m_index;
    for (int i = 0; i < static_cast<int>(std::size(kRadios)); ++i) {
        if (kRadios[i] == static_cast<int>(id)) SelectIndex(i);
    }
    // The button is already switched when the formula manager opens, so a cancelled choice has to
    // switch it back. If the user formula was selected before, it stays selected with its earlier
    // m_formula.
    if (m_index == kUserFormulaIndex && !ChooseUserFormula()) SelectIndex(previousIndex);
}

bool CDlgStageSort::ChooseUserFormula() {
    m_request = CompManRequest(kChooseFormula);
    CCompManLib* library = GetCompManLib();
    if (library == nullptr || library->OpenExpress(0, &m_request) == 0 || m_request.second == nullptr) return false;
    m_formula = static_cast<const CExpression*>(m_request.second);
    SetDlgItemText(kFormulaText, m_formula->GetName() + "-" + m_formula->GetDescription());
    return true;
}

void CDlgStageSort::OnOK() {
    const int begin = PickedDate(m_beginPicker);
    const int end = PickedDate(m_endPicker);
    // Equal dates pass as an interval of one day. On an error the dialog stays open with its range
    // untouched.
    if (end < begin) {
        ::MessageBox(m_hWnd, kDateError, "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    StageSortRecord record;
    record.end = end;
    record.begin = begin;
    record.command = kCommands[m_index];
    record.exactExRights = IsDlgButtonChecked(kExactExRights) == BST_CHECKED ? 1 : 0;
    // The record borrows the shared list and is itself a local, so the list may be released only
    // after the send below.
    record.range = &SharedRange();
    record.formula = m_index == kUserFormulaIndex ? m_formula : nullptr;
    SendToActiveFrame(kStageSortCode, reinterpret_cast<LPARAM>(&record));
    FreeSharedRange();
    CZelBaseDialog::OnOK();
}

void CDlgStageSort::OnCancel() {
    FreeSharedRange();
    m_formula = nullptr;
    CZelBaseDialog::OnCancel();
}
