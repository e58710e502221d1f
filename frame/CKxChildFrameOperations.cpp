#include "comm/CSiteSettingsBase.h"
#include "comm/CommDataManager.h"
#include "comm/GoneLocalServerApi.h"
#include "comm/SiteConfig.h"
#include "frame/CKxChildFrame.h"
#include "frame/FrameServices.h"
#include "frame/SystemCommandIds.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CSplitterWnd.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/CWinApp.h"
#include "platform/base/CPoint.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/MainFrameApi.h"
#include "shell/SystemSettingsApi.h"

namespace {

// The frame's client area beside its bars.
constexpr UINT kFrameClientId = 0xE900;
constexpr UINT kEveryBarId = 0xFFFF;

bool g_communicationStarted = false;
// The main frame tracks the page's menu: the command returned, no
// notification, either button.
constexpr UINT kPageMenuTrackFlags = 0x801;

}  // namespace

INT_PTR CKxChildFrame::ShowSystemSettings(int nStart) { return RunSystemSettings(this, nStart); }

CWnd* CKxChildFrame::GetDataBox() {
    if (!m_pDataBox) m_pDataBox.reset(GetFrameServices().makeDataBox(this));
    return m_pDataBox.get();
}

void CKxChildFrame::StartCommunicationOnce() {
    if (g_communicationStarted) return;
    g_communicationStarted = true;
    RepositionBars(0, kEveryBarId, kFrameClientId);
    // A server on this machine that the site still names but that has
    // gone is told of once; the start then runs offline.
    if (const CString gone = ForgetGoneLocalServers(); !gone.IsEmpty()) AfxMessageBox(gone, MB_ICONINFORMATION);
    SiteConfig& site = GetSiteConfig();
    if (GetSiteSettings().OpenSiteConfig(site) != 0 && site.connectAutomatically != 0) {
        GetCommDataManager().StartTimers(TRUE, CommDataManager::kEveryTimer, TRUE);
    } else {
        // Logs channel 1 in again once the frame runs its messages.
        PostMessage(WM_COMMAND, syscmd::kReconnectLater, 0);
    }
}

void CKxChildFrame::RearmCommunicationStart() { g_communicationStarted = false; }

BOOL CKxChildFrame::IsPageResizable(const CKxChildFrame* frame) {
    return frame == nullptr || frame->m_entry.noSplitResizing == 0;
}

int CKxChildFrame::IsPageAutoScale(const CKxChildFrame* frame) { return frame == nullptr ? 1 : frame->m_entry.autoZoom; }

int CKxChildFrame::ShowPageContextMenu() {
    if (m_entry.menuId == 0) return 0;
    CMenu menu;
    if (!menu.LoadMenu(static_cast<UINT>(m_entry.menuId))) return 0;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr) popup = &menu;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CWnd* main = AfxGetMainWnd();
    if (main == nullptr) return 1;
    // The main frame runs the choice: it reaches the active page first.
    const UINT chosen = TrackFramePopupMenu(main->m_hWnd, popup->GetSafeHmenu(), cursor.x, cursor.y, kPageMenuTrackFlags);
    if (chosen != 0) main->SendMessage(WM_COMMAND, chosen, 0);
    return 1;
}

CWnd* CKxChildFrame::GetLeftPaneView() {
    if (m_pSplitter == nullptr || !::IsWindow(m_pSplitter->m_hWnd)) return GetFirstContentView();
    CWnd* pane = m_pSplitter->GetPane(0, 0);
    return IsLiveWindowOfRole(pane, ClassRole::kPageView) ? pane : nullptr;
}

LRESULT CKxChildFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT) return 0;
    // Nothing in a page frame's message maps reads its caption: the window
    // lists ask it of every open page.
    if (message == WM_GETTEXT || message == WM_GETTEXTLENGTH) return DefWindowProc(message, wParam, lParam);
    return CMDIChildWnd::WindowProc(message, wParam, lParam);
}
