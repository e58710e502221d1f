/*
 * Drives a stock monitor through the owner window and lists the hits it reports. OnStart fills the
 * item from the controls and passes the address of items_ to the owner, so the item, its
 * parameters and its condition must stay alive and unchanged while the monitor reads them. Hits
 * arrive as "Compile Data" messages, and the answer to each carries the user's checkbox choices.
 * OnStop only asks for the end; ReleaseItem also waits for the worker before the members may go.
 */
#include "outside/compman/detail/CAlarmSystemWnd.h"

#include <algorithm>
#include <iterator>

#include "comm/CStockInfo.h"
#include "comm/StockLookup.h"
#include "formula/CalcJobContext.h"
#include "formula/MonitorHitRecord.h"
#include "messages/RegisteredMessages.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"

namespace {

struct AlarmColumn {
    const char* title;
    int width;
};

constexpr AlarmColumn kAlarmColumns[] = {{"时间", 80}, {"代码", 60}, {"名称", 80}, {"预警条件", 200}};

// The program's "Compile Data" codes this window sends.
constexpr WPARAM kStartMonitor = 25;
constexpr WPARAM kStopMonitor = 26;
constexpr WPARAM kBeAlarmEngine = 28;
constexpr WPARAM kRangeStocks = 67;
// The monitor looks at every day bar up to today.
constexpr std::int32_t kMonitorEndDate = 99991231;
constexpr int kShortestInterval = 1;

// "MM-DD hh:mm" of MMDDhhmm.
CString AlarmTimeText(std::int32_t time) {
    CString text;
    // 3150932 splits into 3, 15, 9 and 32 and gives "03-15 09:32".
    text.Format("%02d-%02d %02d:%02d", time / 1000000 % 100, time / 10000 % 100, time / 100 % 100, time % 100);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CAlarmSystemWnd, CCompManDialog)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CAlarmSystemWnd::OnCompileData)
    ON_COMMAND(kClearId, &CAlarmSystemWnd::OnClear)
    ON_COMMAND(kRangeId, &CAlarmSystemWnd::OnRange)
    ON_COMMAND(kStartId, &CAlarmSystemWnd::OnStart)
    ON_COMMAND(kStopId, &CAlarmSystemWnd::OnStop)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CAlarmSystemWnd::OnInitDialog() {
    hits_.SubclassDlgItem(kHitsId, this);
    fields_.Attach(*this, store_);
    CCompManDialog::OnInitDialog();
    hits_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    for (int i = 0; i < static_cast<int>(std::size(kAlarmColumns)); ++i) {
        hits_.InsertColumn(i, kAlarmColumns[i].title, LVCFMT_LEFT, kAlarmColumns[i].width);
    }
    // All three start checked, so until the user changes them a hit is answered with sound, text
    // and keep watching.
    for (int id : {kSoundId, kTextId, kKeepId}) CheckDlgButton(id, BST_CHECKED);
    ShowCount();
    ShowRange();
    return TRUE;
}

// Only CWnd's own handlers see the destruction that the object's end
// brings, so OnDestroy alone would leave the monitor reading a freed item.
CAlarmSystemWnd::~CAlarmSystemWnd() { ReleaseItem(); }

void CAlarmSystemWnd::OnDestroy() {
    ReleaseItem();
    CCompManDialog::OnDestroy();
}

// Reached from both OnDestroy and the destructor. The second call does nothing, because watching_
// is false by then and the job no longer points to items_.
void CAlarmSystemWnd::ReleaseItem() {
    OnStop();
    CalcJobContext& job = GetCalcJobContext();
    // Another monitor's items may be registered in the shared job; those are left running.
    if (job.monitorItems != &items_) return;
    // Waits without the owner, which may be gone at the program's end;
    // the hits it still sends meanwhile are served.
    StopCalcWorkerAndWait();
    // Cleared only after the wait, since the worker may read through this pointer until it has
    // ended.
    job.monitorItems = nullptr;
}

LRESULT CAlarmSystemWnd::OnCompileData(WPARAM wParam, LPARAM lParam) {
    constexpr WPARAM kHit = 0;
    constexpr WPARAM kBring = 5;
    // The range choice shares this message, so it looks at the codes first; what it takes never
    // reaches the tests below.
    if (LRESULT answer = 0; range_.Answer(wParam, lParam, answer)) {
        ShowRange();
        return answer;
    }
    if (wParam == kHit) return lParam != 0 ? OnHit(*reinterpret_cast<const MonitorHitRecord*>(lParam)) : 0;
    if (wParam == kBring) {
        Bring(owner_);
        return 1;
    }
    return 0;
}

LRESULT CAlarmSystemWnd::OnHit(const MonitorHitRecord& hit) {
    // Drops the oldest row first, so the list never grows past kMaxHits.
    if (hits_.GetItemCount() >= kMaxHits) hits_.DeleteItem(0);
    // A code that is not found still gets its row, with an empty name.
    const CStockInfo* stock = FindStockByCode(&hit.stock, FALSE);
    const int row = hits_.InsertItem(hits_.GetItemCount(), AlarmTimeText(hit.time));
    hits_.SetItemText(row, 1, hit.stock.GetCode());
    hits_.SetItemText(row, 2, stock != nullptr ? stock->GetName() : CString());
    hits_.SetItemText(row, 3, hit.conditionText);
    hits_.EnsureVisible(row, FALSE);
    ShowCount();
    // With the answer bits 2, 4 and 8, sound and keep watching checked without text give 2 + 8 =
    // 10.
    return (IsDlgButtonChecked(kSoundId) ? kSound : 0) | (IsDlgButtonChecked(kTextId) ? kText : 0) |
           (IsDlgButtonChecked(kKeepId) ? kKeepWatching : 0);
}

void CAlarmSystemWnd::Bring(HWND owner) {
    // A dead or null handle leaves the previous owner in place.
    if (::IsWindow(owner)) owner_ = owner;
    ShowWindow(SW_SHOW);
    BringWindowToTop();
}

void CAlarmSystemWnd::OnClear() {
    hits_.DeleteAllItems();
    ShowCount();
}

void CAlarmSystemWnd::OnRange() { SendOwner(compman::StockRangeChoice::kChooseRange, reinterpret_cast<LPARAM>(this)); }

// Overwrites what a running monitor reads, so it may be called only while the monitor is idle, as
// OnStart ensures. False means that the fields could not be read or that the range holds no
// stocks.
bool CAlarmSystemWnd::BuildItem() {
    if (!fields_.Read(condition_)) return false;
    parameters_.Clear();
    parameters_.flags = AnalysisParams::kSingleCondition;
    parameters_.condition = &condition_;
    parameters_.first = kMonitorEndDate;
    const LRESULT collected = SendOwner(kRangeStocks, reinterpret_cast<LPARAM>(&range_.Items()));
    const auto* stocks = reinterpret_cast<const std::vector<CStockInfo*>*>(collected);
    item_.parameters = &parameters_;
    item_.stocks.clear();
    // Copies the pointers out of the owner's vector, so the item does not depend on that vector
    // afterwards. A null answer leaves the list empty.
    if (stocks != nullptr) item_.stocks.assign(stocks->begin(), stocks->end());
    item_.enabled = 1;
    item_.passes = 0;
    // A blank or zero field reads as 0 and becomes 1, while 30 stays 30.
    item_.interval = std::max(kShortestInterval, static_cast<int>(GetDlgItemInt(kIntervalId, nullptr, FALSE)));
    return !item_.stocks.empty();
}

void CAlarmSystemWnd::OnStart() {
    // A stopping monitor still reads the item.
    if (watching_ || GetCalcJobContext().monitorState.load() != CalcJobContext::kIdle) {
        SetDlgItemText(kStateId, "监控尚未停止");
        return;
    }
    if (!BuildItem()) {
        SetDlgItemText(kStateId, "监控范围里没有股票");
        return;
    }
    SendOwner(kBeAlarmEngine, reinterpret_cast<LPARAM>(this));
    // ReleaseItem later compares this same address with the job's to tell whether the monitor is
    // its own.
    watching_ = SendOwner(kStartMonitor, reinterpret_cast<LPARAM>(&items_)) != 0;
    CString state;
    state.Format("监控中: %s, %d 只股票", condition_.formulaName.GetString(), static_cast<int>(item_.stocks.size()));
    SetDlgItemText(kStateId, watching_ ? state : CString("监控未能启动"));
}

void CAlarmSystemWnd::OnStop() {
    if (!watching_) return;
    SendOwner(kStopMonitor, 0);
    // Means only that the stop was requested; the worker may still be finishing, which is why
    // OnStart also checks monitorState.
    watching_ = false;
    SetDlgItemText(kStateId, "监控已停止");
}

void CAlarmSystemWnd::ShowCount() {
    CString count;
    count.Format("共%d条预警", hits_.GetItemCount());
    SetDlgItemText(kCountId, count);
}

void CAlarmSystemWnd::ShowRange() { SetDlgItemText(kRangeTextId, range_.Text("监控范围:")); }

// Without a live owner the answer is 0, which BuildItem takes as no stocks and OnStart as a
// monitor that did not start.
LRESULT CAlarmSystemWnd::SendOwner(WPARAM code, LPARAM lParam) {
    return ::IsWindow(owner_) ? ::SendMessage(owner_, g_msgCompileData, code, lParam) : 0;
}
