/*
 * Forwards tip requests to the entry points registered with the foundation's services, and drops
 * them when none are registered.
 */
#include "foundation/DataTipHost.h"

#include "foundation/FoundationServices.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/CWnd.h"

const DataTipHost* GetDataTipHost() { return GetFoundationServices().dataTipHost; }

void ShowDialogTip(POINT point, const CString& title, const CString& text, int flags) {
    const DataTipHost* host = GetDataTipHost();
    if (host == nullptr) return;
    CWnd* main = AfxGetMainWnd();
    // Without a main window the tip is still shown, with an empty window handle.
    host->show(point, title, text, flags, main != nullptr ? main->GetSafeHwnd() : HWND{}, false);
}

void HideDataTip() {
    const DataTipHost* host = GetDataTipHost();
    if (host != nullptr) host->show(POINT{}, CString(), CString(), 0, HWND{}, true);
}
