#include "foundation/DataTipHost.h"

#include <atomic>

#include "platform/afx/CWinThread.h"
#include "platform/afx/CWnd.h"

namespace {

std::atomic<const DataTipHost*>& DataTipHostSlot() {
    static std::atomic<const DataTipHost*> host{nullptr};
    return host;
}

}  // namespace

void SetDataTipHost(const DataTipHost* host) { DataTipHostSlot().store(host); }

const DataTipHost* GetDataTipHost() { return DataTipHostSlot().load(); }

void ShowDialogTip(POINT point, const CString& title, const CString& text, int flags) {
    const DataTipHost* host = GetDataTipHost();
    if (host == nullptr) return;
    CWnd* main = AfxGetMainWnd();
    host->show(point, title, text, flags, main != nullptr ? main->GetSafeHwnd() : HWND{}, false);
}

void HideDataTip() {
    const DataTipHost* host = GetDataTipHost();
    if (host != nullptr) host->show(POINT{}, CString(), CString(), 0, HWND{}, true);
}
