/*
 * Finds, makes, shows and hides docking bar 4101 of the main window. Each call looks the frame and
 * its bar table up again, so no bar pointer is kept between calls. A missing bar is made by
 * CreateFrameDockingBar and shown or hidden by a frame window. Choosing the page and refreshing
 * come last, and only for a bar that is visible by then.
 */
#include "shell/InfoTreeBar.h"

#include "messages/RegisteredMessages.h"
#include "platform/afx/CControlBar.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CWinThread.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"
#include "shell/FrameBarHost.h"
#include "shell/FrameBarTable.h"
#include "shell/FrameDialogBarApi.h"

namespace {

CFrameWnd* InfoTreeBarFrame() { return dynamic_cast<CFrameWnd*>(AfxGetMainWnd()); }

// A null frame gives null too, since dynamic_cast passes null through.
FrameBarTable* InfoTreeBarTable(CFrameWnd* frame) {
    auto* host = dynamic_cast<FrameBarHost*>(frame);
    return host ? &host->GetBarTable() : nullptr;
}

CControlBar* MakeInfoTreeBar() {
    CFrameWnd* frame = InfoTreeBarFrame();
    FrameBarTable* table = InfoTreeBarTable(frame);
    return table ? CreateFrameDockingBar(*table, frame, InfoTreeBar::kBarId) : nullptr;
}

// The information page selected; the bar's refresh sent or posted.
void ShowInfoPage(CControlBar& bar, bool post) {
    // The page is chosen before the refresh goes out. A bar that does not implement InfoTreeBar
    // skips the choice but still gets the message.
    if (auto* info = dynamic_cast<InfoTreeBar*>(&bar)) info->ShowPage(InfoTreeBar::kInfoPage);
    if (post) {
        bar.PostMessage(g_msgInfoTreeRefresh, 0, 0);
    } else {
        bar.SendMessage(g_msgInfoTreeRefresh, 0, 0);
    }
}

bool IsShown(const CControlBar& bar) { return (bar.GetStyle() & WS_VISIBLE) != 0; }

void ShowBar(CControlBar& bar, bool show) {
    // A docked bar is shown or hidden by its dock site, one without a site by the main frame;
    // without either nothing happens.
    if (CFrameWnd* site = bar.m_pDockSite ? bar.m_pDockSite : InfoTreeBarFrame()) site->ShowControlBar(&bar, show, FALSE);
}

}  // namespace

CControlBar* FindInfoTreeBar() {
    FrameBarTable* table = InfoTreeBarTable(InfoTreeBarFrame());
    return table ? table->FindDockingBar(InfoTreeBar::kBarId) : nullptr;
}

int InfoTreeBarState() {
    const CControlBar* bar = FindInfoTreeBar();
    return bar ? (IsShown(*bar) ? 1 : 0) : -1;
}

BOOL OpenInfoTreeBar() {
    // Must be asked before MakeInfoTreeBar, which would put the bar in the table and make the
    // answer TRUE for a new bar as well.
    const bool existed = FindInfoTreeBar() != nullptr;
    CControlBar* bar = MakeInfoTreeBar();
    if (!bar) return FALSE;
    if (!IsShown(*bar)) ShowBar(*bar, true);
    if (IsShown(*bar)) ShowInfoPage(*bar, true);
    return existed ? TRUE : FALSE;
}

void ToggleInfoTreeBar() {
    CControlBar* bar = FindInfoTreeBar();
    if (bar) {
        ShowBar(*bar, !IsShown(*bar));
    } else {
        bar = MakeInfoTreeBar();
        if (!bar) return;
        ShowBar(*bar, true);
    }
    // The style is read again because the toggle may just have hidden the bar.
    if (IsShown(*bar)) ShowInfoPage(*bar, false);
}
