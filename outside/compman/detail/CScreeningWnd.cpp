/*
 * Gathers the choices of the window into one analysis record, sends it to the owner and shows what
 * comes back. BuildRecord fills record_ with pointers to members, OnStart sends it, and the
 * owner's messages then reach OnCompileData, where TakeProgress collects hits and Finish writes
 * the summary. The running_ flag brackets a run, so an end code outside one is ignored. The
 * scheme's groups are the source of the condition list, which is rebuilt from them after each
 * change.
 */
#include "outside/compman/detail/CScreeningWnd.h"

#include <algorithm>
#include <iterator>

#include "comm/CStockInfo.h"
#include "formula/CExpression.h"
#include "formula/CalcJobRecords.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "messages/RegisteredMessages.h"
#include "outside/compman/detail/FormulaStore.h"
#include "outside/compman/detail/ScreeningSchemeFile.h"
#include "outside/compman/detail/SettingsFileChoice.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/base/CRect.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"

namespace {

struct ResultColumn {
    const char* title;
    int width;
};
// TakeProgress fills these by position: the running number at 0, the code at 1, the name at 2.
constexpr ResultColumn kResultColumns[] = {{"序", 40}, {"代码", 70}, {"名称", 90}};

// Every bar up to today when no date range is given.
constexpr std::int32_t kOpenEndDate = 99991231;
constexpr char kIntelligentFile[] = "IntelligentSelect.ini";
constexpr char kSchemeFilter[] = "选股方案 (*.scm)|*.scm|所有文件 (*.*)|*.*||";
constexpr compman::SettingsFileChoice kSaveChoice{"scm", kSchemeFilter, "保存选股方案"};
constexpr compman::SettingsFileChoice kLoadChoice{"scm", kSchemeFilter, "读入选股方案"};

// The first of the opening commands; a command minus this value is its index in kCaptions.
constexpr UINT kDefaultCommand = 29864;
// The window's caption by the command that opened it.
constexpr const char* kCaptions[] = {"条件选股", "定制选股", "指标选股", "智能选股", "插件选股"};
// The program's "Compile Data" codes this window sends and hears.
constexpr WPARAM kStockDone = 4;
constexpr WPARAM kJobEnded = 5;
constexpr WPARAM kJobCount = 17;
constexpr WPARAM kMakeResultGrid = 37;

}  // namespace

BEGIN_MESSAGE_MAP(CScreeningWnd, CCompManDialog)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CScreeningWnd::OnCompileData)
    ON_COMMAND(kStartId, &CScreeningWnd::OnStart)
    ON_COMMAND(kRangeId, &CScreeningWnd::OnRange)
    ON_COMMAND(kAddConditionId, &CScreeningWnd::OnAddCondition)
    ON_COMMAND(kRemoveConditionId, &CScreeningWnd::OnRemoveCondition)
    ON_COMMAND(kSaveSchemeId, &CScreeningWnd::OnSaveScheme)
    ON_COMMAND(kLoadSchemeId, &CScreeningWnd::OnLoadScheme)
END_MESSAGE_MAP()

BOOL CScreeningWnd::OnInitDialog() {
    // The list members must be bound to their controls before styles and columns are set through
    // them below.
    conditions_.SubclassDlgItem(kConditionsId, this);
    results_.SubclassDlgItem(kResultsId, this);
    fields_.Attach(*this, store_);
    CCompManDialog::OnInitDialog();
    results_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    for (int i = 0; i < static_cast<int>(std::size(kResultColumns)); ++i) {
        results_.InsertColumn(i, kResultColumns[i].title, LVCFMT_LEFT, kResultColumns[i].width);
    }
    CheckRadioButton(kAllHoldId, kAnyHoldsId, kAllHoldId);
    ShowRange();
    return TRUE;
}

// May be called again on the same window: owner and command are replaced, while a result grid that
// still lives is kept.
void CScreeningWnd::Open(HWND owner, UINT command, HWND* slot) {
    owner_ = owner;
    command_ = command != 0 ? command : kDefaultCommand;
    if (slot != nullptr) *slot = m_hWnd;
    if (!::IsWindow(resultGrid_)) PlaceResultGrid();
    // Command 29866 gives index 2, "指标选股". A command outside the table leaves the caption as it
    // is.
    if (command_ >= kDefaultCommand && command_ < kDefaultCommand + std::size(kCaptions))
        SetWindowText(kCaptions[command_ - kDefaultCommand]);
    ShowWindow(SW_SHOW);
    BringWindowToTop();
}

// The record points at scheme_, condition_ and the range's items, so it stays valid only as long
// as this window object and changes with them. It is cleared first so that no flag or date of an
// earlier run remains.
AnalysisParams* CScreeningWnd::BuildRecord() {
    record_.Clear();
    if (HasListedConditions()) {
        ApplyGroupChoices();
        record_.flags = AnalysisParams::kFromScheme;
        record_.scheme = &scheme_;
    } else {
        if (!fields_.Read(condition_)) return nullptr;
        record_.flags = AnalysisParams::kSingleCondition;
        record_.condition = &condition_;
    }
    TakeDates();
    if (IsDlgButtonChecked(kIntelligentId) != 0) record_.flags |= AnalysisParams::kIntelligentSelect;
    record_.range = &range_.Items();
    return &record_;
}

// The history range keeps the hits between its dates; the intelligent
// selection reads the bars before the end date (every bar without one).
void CScreeningWnd::TakeDates() {
    // The history choice comes first: with both boxes ticked, its end date also serves the
    // intelligent selection. Here second is the start and first is the end.
    if (IsDlgButtonChecked(kHistoryId) != 0) {
        record_.flags |= AnalysisParams::kHistoryMode;
        record_.second = static_cast<std::int32_t>(GetDlgItemInt(kFromDateId, nullptr, FALSE));
        record_.first = static_cast<std::int32_t>(GetDlgItemInt(kToDateId, nullptr, FALSE));
        // An empty end field reads as 0 and becomes 99991231, while an empty start field stays 0;
        // both empty therefore span all dates.
        if (record_.first == 0) record_.first = kOpenEndDate;
    } else if (IsDlgButtonChecked(kIntelligentId) != 0) {
        record_.first = kOpenEndDate;
    }
}

// Mode 1 means all conditions must hold, 0 that any may. The buttons are copied into the groups
// only when a record is built or a scheme saved.
void CScreeningWnd::ApplyGroupChoices() {
    const std::uint8_t mode = IsDlgButtonChecked(kAllHoldId) != 0 ? 1 : 0;
    for (const auto& group : scheme_.groups) group->mode = mode;
}

// Conditions added after a scheme was loaded join its last group; a first group is made when there
// is none.
ConditionGroup& CScreeningWnd::LastGroup() {
    if (scheme_.groups.empty()) scheme_.groups.push_back(std::make_unique<ConditionGroup>());
    return *scheme_.groups.back();
}

void CScreeningWnd::OnAddCondition() {
    auto condition = std::make_unique<CSelectCondition>();
    // The fields are read into a separate object, so a failed read leaves the scheme untouched.
    if (!fields_.Read(*condition)) return;
    LastGroup().conditions.push_back(std::move(condition));
    ShowConditions();
}

// The list shows every group's conditions in order.
void CScreeningWnd::OnRemoveCondition() {
    // Turns the flat list index into a group and a position. With groups of 2 and 3 conditions,
    // index 3 passes the first group (3 - 2 = 1) and erases position 1 of the second.
    int remaining = conditions_.GetCurSel();
    if (remaining < 0) return;
    for (const auto& group : scheme_.groups) {
        const int count = static_cast<int>(group->conditions.size());
        if (remaining < count) {
            group->conditions.erase(group->conditions.begin() + remaining);
            break;
        }
        remaining -= count;
    }
    ShowConditions();
}

// Must walk the groups in the same order as OnRemoveCondition, or a selected row would erase
// another condition.
void CScreeningWnd::ShowConditions() {
    conditions_.ResetContent();
    for (const auto& group : scheme_.groups) {
        for (const auto& condition : group->conditions) {
            CString text;
            condition->Describe(text, CSelectCondition::KindLabel(condition->formulaKind));
            conditions_.AddString(text);
        }
    }
}

bool CScreeningWnd::HasListedConditions() const {
    return std::any_of(scheme_.groups.begin(), scheme_.groups.end(),
                       [](const auto& group) { return !group->conditions.empty(); });
}

void CScreeningWnd::OnSaveScheme() {
    if (!HasListedConditions()) {
        ::MessageBox(m_hWnd, "没有可以保存的条件", "保存选股方案", MB_OK | MB_ICONINFORMATION);
        return;
    }
    const CString path = compman::ChooseSettingsFile(FALSE, kSaveChoice, CString(), this);
    if (path.IsEmpty()) return;
    // The groups may still carry an older mode, so the current button is copied in before writing.
    ApplyGroupChoices();
    if (!compman::ScreeningSchemeFile::Write(path, scheme_)) {
        ::MessageBox(m_hWnd, "无法写入文件 " + path, "保存选股方案", MB_OK | MB_ICONWARNING);
    }
}

void CScreeningWnd::OnLoadScheme() {
    const CString path = compman::ChooseSettingsFile(TRUE, kLoadChoice, CString(), this);
    if (path.IsEmpty()) return;
    if (!compman::ScreeningSchemeFile::Read(path, scheme_)) {
        ::MessageBox(m_hWnd, "无法读入选股方案 " + path, "读入选股方案", MB_OK | MB_ICONWARNING);
        return;
    }
    if (!scheme_.groups.empty()) {
        // The first group's mode stands for the whole scheme, since the next run or save gives
        // every group the one chosen here.
        CheckRadioButton(kAllHoldId, kAnyHoldsId, scheme_.groups.front()->mode != 0 ? kAllHoldId : kAnyHoldsId);
    }
    ShowConditions();
}

LRESULT CScreeningWnd::OnCompileData(WPARAM wParam, LPARAM lParam) {
    // The range picker's codes are tried first; the text is refreshed because an answered code may
    // have changed the range.
    if (LRESULT answer = 0; range_.Answer(wParam, lParam, answer)) {
        ShowRange();
        return answer;
    }
    switch (wParam) {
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
    // GetWindowRect gives screen coordinates, but a child is moved in its parent's client
    // coordinates.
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
    // Set before sending, because the owner may report progress and even the end while SendOwner
    // has not yet returned.
    running_ = true;
    SetDlgItemText(kSummaryId, "");
    // Anything but 1 means the run did not start, including the 0 that SendOwner gives for a
    // vanished owner.
    if (SendOwner(command_, reinterpret_cast<LPARAM>(record)) != 1) running_ = false;
}

void CScreeningWnd::OnRange() { SendOwner(compman::StockRangeChoice::kChooseRange, reinterpret_cast<LPARAM>(this)); }

void CScreeningWnd::TakeProgress(const CalcProgressRecord& progress) {
    // The index counts from 0, so index 0 means one stock processed.
    processed_ = progress.index + 1;
    total_ = progress.total;
    // Only a report with both a value and a stock is a hit; the others just advance the counts.
    if (progress.value != nullptr && progress.stock != nullptr) {
        selected_.push_back(progress.stock);
        CString number;
        number.Format("%d", static_cast<int>(selected_.size()));
        const int row = results_.InsertItem(results_.GetItemCount(), number);
        results_.SetItemText(row, 1, progress.stock->code.GetCode());
        results_.SetItemText(row, 2, progress.stock->GetName());
    }
    // A local record is enough, as SendMessage returns only after the owner has handled it.
    const CalcCountRecord count{total_, processed_};
    SendOwner(kJobCount, reinterpret_cast<LPARAM>(&count));
}

void CScreeningWnd::Finish() {
    // The owner's own code 5 comes back here once the run has ended.
    if (!running_) return;
    // Cleared before the owner is told below, so that its echoed end code stops at the check above
    // instead of recursing.
    running_ = false;
    if (record_.Has(AnalysisParams::kIntelligentSelect)) {
        ShowIntelligentSummary();
    } else {
        ShowSummary();
    }
    SendOwner(kJobEnded, 0);
}

void CScreeningWnd::ShowRange() { SetDlgItemText(kRangeTextId, range_.Text("选股范围:")); }

void CScreeningWnd::ShowSummary() {
    // The hit rate truncated toward zero, 0 without stocks.
    const int selected = static_cast<int>(selected_.size());
    // 7 hits of 300 stocks give 700 / 300 = 2.
    const int rate = total_ > 0 ? selected * 100 / total_ : 0;
    CString text;
    text.Format("共选中 %i 个，选中率 %i%%。 已处理 %i / %i", selected, rate, processed_, total_);
    SetDlgItemText(kSummaryId, text);
}

void CScreeningWnd::ShowIntelligentSummary() {
    const CString file = GetAppPath(kPathSetting) + kIntelligentFile;
    CString text = "智能选股:";
    // The count is the number of keys in the file's section named after the formula, so two
    // conditions on the same formula show the same number.
    auto add = [&](const CSelectCondition& condition) {
        std::vector<CString> stocks;
        IniReadSectionKeys(condition.formulaName, stocks, file);
        CString entry;
        entry.Format(" %s %i 个", condition.formulaName.GetString(), static_cast<int>(stocks.size()));
        text += entry;
    };
    // Without a scheme the run used the single condition read from the fields.
    if (record_.scheme == nullptr) {
        add(condition_);
    } else {
        for (const auto& group : scheme_.groups) {
            for (const auto& condition : group->conditions) add(*condition);
        }
    }
    SetDlgItemText(kSummaryId, text);
}

LRESULT CScreeningWnd::SendOwner(WPARAM code, LPARAM lParam) {
    return ::IsWindow(owner_) ? ::SendMessage(owner_, g_msgCompileData, code, lParam) : 0;
}
