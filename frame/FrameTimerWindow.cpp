/*
 * Runs the page frames' timers on a hidden window: two fire once and are killed, the third
 * repeats. The periodic one builds file requests and offers them to the background requester,
 * falling back to SendRequest when it declines. Callers arm timers on the window that Get returns.
 */
#include "frame/FrameTimerWindow.h"

#include "comm/PacketTypes.h"
#include "comm/RequestIndexApi.h"
#include "comm/ServerKinds.h"
#include "disk/info/InfoRequestApi.h"
#include "foundation/AppPath.h"
#include "frame/CommRequestApi.h"
#include "frame/FrameServices.h"
#include "frame/MainLinkCommands.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"

namespace {

constexpr const char* kRefreshedSettingsFiles[] = {"dynnews.ini", "InfoPrompt.cfg"};

}  // namespace

BEGIN_MESSAGE_MAP(FrameTimerWindow, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

FrameTimerWindow* FrameTimerWindow::Get() {
    // Kept to the end of the program; made again should it be destroyed.
    static FrameTimerWindow* const window = new FrameTimerWindow;
    // A destroyed window is created again on the same object, so pointers from earlier calls stay
    // good. Its timers died with the old handle and must be armed again.
    if (::IsWindow(window->GetSafeHwnd())) return window;
    return window->CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0) ? window
                                                                                                     : nullptr;
}

// Both requests carry the same index, cut to one byte: 300 would travel as 44.
std::vector<std::string> FrameTimerWindow::BuildSettingsRequests(int requestIndex) {
    std::vector<std::string> requests;
    for (const char* file : kRefreshedSettingsFiles) {
        int length = 0;
        std::string request = BuildInfoFileRequest(GetAppPath(kPathSetting) + file, static_cast<BYTE>(requestIndex),
                                                   &length, FALSE, 0);
        if (length <= 0 || request.empty()) continue;
        // Writes the server kind into the finished packet in place, so it has to follow the length
        // check and precede the move.
        SetRequestServerKind(request.data(), length, kPacketLoginQuotes);
        requests.push_back(std::move(request));
    }
    return requests;
}

void FrameTimerWindow::OnTimer(UINT_PTR nIDEvent) {
    // Windows repeats a timer until it is killed. Killing the one-shot timers before their work
    // keeps them from firing again if that work pumps messages.
    if (nIDEvent == kUpdateCheckTimer || nIDEvent == kAlarmStartTimer) KillTimer(nIDEvent);
    if (nIDEvent == kUpdateCheckTimer && MainLinkCommands::UpdateCheckStarted() == 0) {
        MainLinkCommands::StartUpdateCheckThread();
    }
    if (nIDEvent == kAlarmStartTimer) {
        PageFrame* active = GetActiveChildFrame();
        CFrameWnd* frame = active != nullptr ? active->GetFrameWnd() : nullptr;
        // Posted, so this handler returns before the frame acts. With no active page nothing is
        // posted, and the killed timer does not try again.
        if (frame != nullptr) frame->PostMessage(g_msgCompileData, kAlarmScanCode, 1);
    }
    if (nIDEvent == kPeriodicRequestTimer) {
        // The background requester collects these on its own connection;
        // without it the requests take the pages' own road.
        std::vector<std::string> requests = BuildSettingsRequests(NextRequestIndex(0));
        if (!GetFrameServices().sendBackgroundRequests(requests)) {
            for (const std::string& request : requests) {
                SendRequest(request.data(), static_cast<int>(request.size()), 0, 0);
            }
        }
    }
    Default();
}
