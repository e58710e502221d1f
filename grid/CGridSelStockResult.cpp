/*
 * Runs a stock screening in the result grid and reports its outcome. A command between
 * kFirstCommand and kLastCommand clears the last report, takes over the request's range and
 * conditions and returns the parameters for the job. The job's item and end messages then pass
 * through the base class, which stores the rows, and on to the host window. When the run ends, the
 * summary is written, quotes are requested and the hits are saved as a block if a name is set.
 */
#include "grid/CGridSelStockResult.h"

#include <iterator>
#include <vector>

#include "formula/CalcJobRecords.h"
#include "frame/PushReceivers.h"
#include "grid/AnalysisFrameApi.h"
#include "grid/AnalysisReportCodes.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWaitCursor.h"
#include "platform/base/CRect.h"
#include "platform/win/WindowApi.h"

namespace {

// Indexed by command minus kFirstCommand, so the order of the texts must follow the order of the
// commands.
constexpr const char* kSummaries[] = {
    "条件选股,共选中 %i 个，选中率 %i%s。 ", "定制选股,共选中 %i 个，选中率 %i%s。 ", "指标选股,共选中 %i 个，选中率 %i%s。 ",
    "智能选股,共选中 %i 个，选中率 %i%s。 ", "插件选股,共选中 %i 个，选中率 %i%s。 ",
};
constexpr WORD kQuoteFields[] = {10073, 10075, 10058, 10047, 10048, 10049, 10050, 10051, 10052, 10053,
                                 10054, 10055, 10056, 10057, 10067, 10122, 10070, 10059, 10060};
constexpr UINT kResultGridId = 0xE900;

}  // namespace

CGridSelStockResult::CGridSelStockResult() {
    m_command = kFirstCommand;
    // The grid lives in the formula manager's window, outside any page:
    // the quotes of its hits reach it as a push receiver.
    RegisterPushReceiver(this);
}

// Unregistered here so that no push can reach a grid that is gone.
CGridSelStockResult::~CGridSelStockResult() { UnregisterPushReceiver(this); }

CWnd* CGridSelStockResult::MakeInHost(CWnd* host) {
    if (host == nullptr || !::IsWindow(host->m_hWnd)) return nullptr;
    CRect client;
    host->GetClientRect(&client);
    auto* grid = new CGridSelStockResult();
    if (!grid->Create(client, host, kResultGridId, kGridStyle)) {
        // Deleted by hand only on this path; after a successful creation the caller receives the
        // grid.
        delete grid;
        return nullptr;
    }
    grid->SetupGrid(GridSetup::Layout(GridSetup::kColumns));
    return grid;
}

// A command outside the table gives an empty text, and nothing listed gives a rate of 0 without
// dividing.
CString CGridSelStockResult::SummaryText(int command, int selected, int listed) {
    const int index = command - kFirstCommand;
    if (index < 0 || index >= static_cast<int>(std::size(kSummaries))) return CString();
    // Truncated toward zero: 3 of 8 is 37.
    const int rate = listed > 0 ? selected * 100 / listed : 0;
    CString text;
    text.Format(kSummaries[index], selected, rate, "%");
    return text;
}

void CGridSelStockResult::OnColumnsChanged(const CString& scheme) {
    DeleteColumnItems(-1, -1);
    // No fixed items remain after the deletion, so their count must start at 0 again.
    m_fixedItemCount = 0;
    // The layout saved under the grid's tab name, else (and for "缺省",
    // or a grid without a name) the quote columns.
    const std::vector<WORD> saved = SavedSchemeFields(scheme.IsEmpty() ? m_savedScheme : scheme);
    if (saved.empty()) {
        for (const WORD field : kQuoteFields) AddFieldColumn(field);
    } else {
        for (const WORD field : saved) AddFieldColumn(field);
    }
    CKxGridTable::OnColumnsChanged(scheme);
}

LRESULT CGridSelStockResult::OnCompileData(WPARAM wParam, LPARAM lParam) {
    // The base stores the row first, so the host finds the grid up to date when the same message
    // reaches it.
    if (wParam == kCalcItemDone || wParam == kCalcJobEnded) {
        // The screening window keeps its own count and list of the run.
        const LRESULT result = CGridReportAnalysisBase::OnCompileData(wParam, lParam);
        if (CWnd* host = GetParent()) host->SendMessage(g_msgCompileData, wParam, lParam);
        return result;
    }
    if (wParam < kFirstCommand || wParam > kLastCommand) return CGridReportAnalysisBase::OnCompileData(wParam, lParam);
    if (lParam < 0) return 0;
    ClearReport();
    m_command = static_cast<int>(wParam);
    m_progressTotal = 0;
    if (const auto* request = reinterpret_cast<const AnalysisParams*>(lParam)) {
        m_params.flags = request->flags;
        const auto* range = static_cast<const std::vector<NameValuePair>*>(request->range);
        // A missing or empty range in the request leaves the grid's own range in use.
        if (range != nullptr && !range->empty()) {
            m_range = *range;
            SetRange(m_range, false);
        }
        // Copied, since m_params later points at this member and not at the request's condition.
        m_condition.CopyFrom(request->condition);
        m_conditions = request->scheme;
        m_params.first = request->first;
        m_params.second = request->second;
    } else {
        SetRange(m_range, false);
    }
    ShowTimeRange();
    ClearIndicatorText();
    m_running = 1;
    m_params.range = &m_range;
    m_params.condition = &m_condition;
    m_params.scheme = m_conditions;
    m_params.columns = nullptr;
    m_params.columnConditions = nullptr;
    // Points into the grid: valid while the grid lives, and overwritten by the next command.
    return reinterpret_cast<LRESULT>(&m_params);
}

void CGridSelStockResult::ClearIndicatorText() {
    // Uses the rows computed so far and the last reported total, so the rate is final only when
    // EndRun calls this.
    SetBarText(kIndicatorLabel, SummaryText(m_command, ComputedCount(), m_progressTotal));
}

void CGridSelStockResult::ClearRunning() {
    SendRequests(-1, -1, 1, 0);
    if (!m_blockName.IsEmpty()) {
        // SendMessage returns after the block is stored, so the name's buffer is still valid while
        // it is read. Emptying the name afterwards keeps the next run from saving again.
        SendMessage(g_msgCompileData, analysis::kSaveBlock, reinterpret_cast<LPARAM>(m_blockName.GetString()));
        m_blockName.Empty();
    }
    m_running = 0;
}

void CGridSelStockResult::Restart() { SendToActiveFrame(kFirstCommand, 0); }

void CGridSelStockResult::OnHeaderClick(GridCellId cell, int order) {
    if (GetColumnItem(cell.column) == nullptr) return;
    CWaitCursor wait;
    TakeHeaderOrder(cell.column, order);
    InvalidateGrid();
    // Sorting is requested with the data here, where the base class would reorder the rows
    // locally.
    RequestNow(GetSortColumn(), -1, TRUE);
}

void CGridSelStockResult::ReloadRows() {
    const GridItem* sorted = GetColumnItem(GetSortColumn());
    // A sort column other than the server's current one needs a new sorted request; otherwise
    // refreshing the present rows is enough.
    if (sorted != nullptr && sorted->fieldId != GetServerSortField()) {
        RequestNow(GetSortColumn(), -1, TRUE);
    } else {
        SendRequests(-1, -1, 1, 0);
    }
}
