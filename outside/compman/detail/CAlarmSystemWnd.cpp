#include "outside/compman/detail/CAlarmSystemWnd.h"

#include <iterator>

#include "comm/CStockInfo.h"
#include "comm/StockLookup.h"
#include "formula/MonitorHitRecord.h"
#include "messages/RegisteredMessages.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ListViewConstants.h"

namespace {

struct AlarmColumn {
    const char* title;
    int width;
};

constexpr AlarmColumn kAlarmColumns[] = {{"时间", 80}, {"代码", 60}, {"名称", 80}, {"预警条件", 200}};

// "MM-DD hh:mm" of MMDDhhmm.
CString AlarmTimeText(std::int32_t time) {
    CString text;
    text.Format("%02d-%02d %02d:%02d", time / 1000000 % 100, time / 10000 % 100, time / 100 % 100, time % 100);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CAlarmSystemWnd, CCompManDialog)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CAlarmSystemWnd::OnCompileData)
    ON_COMMAND(kClearId, &CAlarmSystemWnd::OnClear)
END_MESSAGE_MAP()

BOOL CAlarmSystemWnd::OnInitDialog() {
    hits_.SubclassDlgItem(kHitsId, this);
    CCompManDialog::OnInitDialog();
    hits_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    for (int i = 0; i < static_cast<int>(std::size(kAlarmColumns)); ++i) {
        hits_.InsertColumn(i, kAlarmColumns[i].title, LVCFMT_LEFT, kAlarmColumns[i].width);
    }
    for (int id : {kSoundId, kTextId, kKeepId}) CheckDlgButton(id, BST_CHECKED);
    ShowCount();
    return TRUE;
}

LRESULT CAlarmSystemWnd::OnCompileData(WPARAM wParam, LPARAM lParam) {
    constexpr WPARAM kHit = 0;
    constexpr WPARAM kBring = 5;
    if (wParam == kHit) return lParam != 0 ? OnHit(*reinterpret_cast<const MonitorHitRecord*>(lParam)) : 0;
    if (wParam == kBring) {
        Bring();
        return 1;
    }
    return 0;
}

LRESULT CAlarmSystemWnd::OnHit(const MonitorHitRecord& hit) {
    if (hits_.GetItemCount() >= kMaxHits) hits_.DeleteItem(0);
    const CStockInfo* stock = FindStockByCode(&hit.stock, FALSE);
    const int row = hits_.InsertItem(hits_.GetItemCount(), AlarmTimeText(hit.time));
    hits_.SetItemText(row, 1, hit.stock.GetCode());
    hits_.SetItemText(row, 2, stock != nullptr ? stock->GetName() : CString());
    hits_.SetItemText(row, 3, hit.conditionText);
    hits_.EnsureVisible(row, FALSE);
    ShowCount();
    return (IsDlgButtonChecked(kSoundId) ? kSound : 0) | (IsDlgButtonChecked(kTextId) ? kText : 0) |
           (IsDlgButtonChecked(kKeepId) ? kKeepWatching : 0);
}

void CAlarmSystemWnd::Bring() {
    ShowWindow(SW_SHOW);
    BringWindowToTop();
}

void CAlarmSystemWnd::OnClear() {
    hits_.DeleteAllItems();
    ShowCount();
}

void CAlarmSystemWnd::ShowCount() {
    CString count;
    count.Format("共%d条预警", hits_.GetItemCount());
    SetDlgItemText(kCountId, count);
}
