#include "outside/compman/detail/CScreeningWnd.h"

#include <iterator>

#include "comm/CStockInfo.h"
#include "formula/CExpression.h"
#include "formula/CalcJobRecords.h"
#include "messages/RegisteredMessages.h"
#include "outside/compman/detail/FormulaStore.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/base/CRect.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"

namespace {

struct ComparisonChoice {
    const char* name;
    std::uint8_t kind;
};
// The comparisons offered, by their tester kinds.
constexpr ComparisonChoice kComparisons[] = {{"条件成立", 8}, {"大于", 0}, {"小于", 1}, {"等于", 2},
                                             {"介于", 3},     {"上穿", 4}, {"下破", 5}};

struct ResultColumn {
    const char* title;
    int width;
};
constexpr ResultColumn kResultColumns[] = {{"序", 40}, {"代码", 70}, {"名称", 90}};

constexpr UINT kDefaultCommand = 29864;
// The window's caption by the command that opened it.
constexpr const char* kCaptions[] = {"条件选股", "定制选股", "指标选股", "智能选股", "插件选股"};
constexpr std::uint16_t kDayPeriod = 6;
// The program's "Compile Data" codes this window sends and hears.
constexpr WPARAM kChooseRange = 2;
constexpr WPARAM kRangeChosen = 1;
constexpr WPARAM kCurrentRange = 3;
constexpr WPARAM kStockDone = 4;
constexpr WPARAM kJobEnded = 5;
constexpr WPARAM kJobCount = 17;
constexpr WPARAM kMakeResultGrid = 37;

}  // namespace

BEGIN_MESSAGE_MAP(CScreeningWnd, CCompManDialog)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CScreeningWnd::OnCompileData)
    ON_COMMAND(kStartId, &CScreeningWnd::OnStart)
    ON_COMMAND(kRangeId, &CScreeningWnd::OnRange)
END_MESSAGE_MAP()

BOOL CScreeningWnd::OnInitDialog() {
    formulas_.SubclassDlgItem(kFormulaId, this);
    comparisons_.SubclassDlgItem(kComparisonId, this);
    results_.SubclassDlgItem(kResultsId, this);
    CCompManDialog::OnInitDialog();
    for (CExpression* formula : store_.List(CExpression::kTechnical | CExpression::kScreening)) {
        CString text = formula->GetName();
        if (!formula->GetDescription().IsEmpty()) text += " " + formula->GetDescription();
        formulas_.SetItemDataPtr(formulas_.AddString(text), formula);
    }
    formulas_.SetCurSel(0);
    for (const ComparisonChoice& choice : kComparisons) {
        comparisons_.SetItemData(comparisons_.AddString(choice.name), choice.kind);
    }
    comparisons_.SetCurSel(0);
    results_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    for (int i = 0; i < static_cast<int>(std::size(kResultColumns)); ++i) {
        results_.InsertColumn(i, kResultColumns[i].title, LVCFMT_LEFT, kResultColumns[i].width);
    }
    ShowRange();
    return TRUE;
}

void CScreeningWnd::Open(HWND owner, UINT command, HWND* slot) {
    owner_ = owner;
    command_ = command != 0 ? command : kDefaultCommand;
    if (slot != nullptr) *slot = m_hWnd;
    if (!::IsWindow(resultGrid_)) PlaceResultGrid();
    if (command_ >= kDefaultCommand && command_ < kDefaultCommand + std::size(kCaptions))
        SetWindowText(kCaptions[command_ - kDefaultCommand]);
    ShowWindow(SW_SHOW);
    BringWindowToTop();
}

AnalysisParams* CScreeningWnd::BuildRecord() {
    const int picked = formulas_.GetCurSel();
    const auto* formula = picked >= 0 ? static_cast<const CExpression*>(formulas_.GetItemDataPtr(picked)) : nullptr;
    if (formula == nullptr) return nullptr;
    condition_.formulaName = formula->GetName();
    condition_.formulaKind = formula->GetKind();
    condition_.periodType = kDayPeriod;
    GetDlgItemText(kLineId, condition_.lineName);
    const int comparison = comparisons_.GetCurSel();
    condition_.comparison.kind = static_cast<std::uint8_t>(comparison >= 0 ? comparisons_.GetItemData(comparison) : 8);
    GetDlgItemText(kFirstValueId, condition_.comparison.first);
    GetDlgItemText(kSecondValueId, condition_.comparison.second);
    record_.Clear();
    record_.flags = AnalysisParams::kSingleCondition;
    record_.condition = &condition_;
    record_.range = &range_;
    return &record_;
}

LRESULT CScreeningWnd::OnCompileData(WPARAM wParam, LPARAM lParam) {
    switch (wParam) {
        case kRangeChosen:
            if (const auto* range = reinterpret_cast<const std::vector<NameValuePair>*>(lParam)) range_ = *range;
            ShowRange();
            return 0;
        case kCurrentRange: return reinterpret_cast<LRESULT>(&range_);
        case kStockDone:
            if (lParam != 0) TakeProgress(*reinterpret_cast<const CalcProgressRecord*>(lParam));
            return 0;
        case kJobEnded: Finish(); return 0;
        default: return 0;
    }
}

void CScreeningWnd::PlaceResultGrid() {
    // The program's result grid, when it makes one, takes the list's place.
    resultGrid_ = HWND(static_cast<DWORD>(SendOwner(kMakeResultGrid, reinterpret_cast<LPARAM>(this))));
    if (!::IsWindow(resultGrid_)) return;
    CRect list;
    results_.GetWindowRect(&list);
    ScreenToClient(&list);
    CWnd::FromHandle(resultGrid_)->MoveWindow(&list);
    results_.ShowWindow(SW_HIDE);
}

void CScreeningWnd::OnStart() {
    AnalysisParams* record = BuildRecord();
    if (record == nullptr || running_) return;
    results_.DeleteAllItems();
    selected_.clear();
    processed_ = 0;
    total_ = 0;
    running_ = true;
    SetDlgItemText(kSummaryId, "");
    if (SendOwner(command_, reinterpret_cast<LPARAM>(record)) != 1) running_ = false;
}

void CScreeningWnd::OnRange() { SendOwner(kChooseRange, reinterpret_cast<LPARAM>(this)); }

void CScreeningWnd::TakeProgress(const CalcProgressRecord& progress) {
    processed_ = progress.index + 1;
    total_ = progress.total;
    if (progress.value != nullptr && progress.stock != nullptr) {
        selected_.push_back(progress.stock);
        CString number;
        number.Format("%d", static_cast<int>(selected_.size()));
        const int row = results_.InsertItem(results_.GetItemCount(), number);
        results_.SetItemText(row, 1, progress.stock->code.GetCode());
        results_.SetItemText(row, 2, progress.stock->GetName());
    }
    const CalcCountRecord count{total_, processed_};
    SendOwner(kJobCount, reinterpret_cast<LPARAM>(&count));
}

void CScreeningWnd::Finish() {
    // The owner's own code 5 comes back here once the run has ended.
    if (!running_) return;
    running_ = false;
    ShowSummary();
    SendOwner(kJobEnded, 0);
}

void CScreeningWnd::ShowRange() {
    CString text = "选股范围:";
    for (const NameValuePair& entry : range_) text += " " + entry.name;
    if (range_.empty()) text += " (未选)";
    SetDlgItemText(kRangeTextId, text);
}

void CScreeningWnd::ShowSummary() {
    // The hit rate truncated toward zero, 0 without stocks.
    const int selected = static_cast<int>(selected_.size());
    const int rate = total_ > 0 ? selected * 100 / total_ : 0;
    CString text;
    text.Format("共选中 %i 个，选中率 %i%%。 已处理 %i / %i", selected, rate, processed_, total_);
    SetDlgItemText(kSummaryId, text);
}

LRESULT CScreeningWnd::SendOwner(WPARAM code, LPARAM lParam) {
    return ::IsWindow(owner_) ? ::SendMessage(owner_, g_msgCompileData, code, lParam) : 0;
}
