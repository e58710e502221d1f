#pragma once
// What the child frame gives the answer road that it owns: its windows and
// prompts, and the handling of the answers that the road hands on.

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/net/CommEvent.h"

class ConnectProgress;

class ChannelEventHost {
public:
    virtual ~ChannelEventHost() = default;

    virtual HWND FrameWindow() const = 0;
    // The connection progress window; null while none is open.
    virtual ConnectProgress* Progress() = 0;
    // Opens the progress window when none is open.
    virtual ConnectProgress* OpenProgress() = 0;
    virtual void CloseProgress() = 0;
    // The tray icon's fraction; -1.0 shows it disconnected.
    virtual void UpdateTrayIcon(double fraction) = 0;
    virtual void ShowWaitPrompt(const CString& text) = 0;
    // A tip at the bottom right of the frame's client area.
    virtual void ShowStatusTip(const CString& title, const CString& text) = 0;
    virtual void DestroyFrame() = 0;
    // The offline provider's local connection: its answers are local.
    virtual DWORD LocalConnection() const = 0;
    // Hands the report to the formula manager's window when it is open.
    virtual void ForwardToFormulaManager(CommEvent& event) = 0;

    // Answers the road hands on.
    virtual void OnServerNotice(const BYTE* packet, CommEvent& event) = 0;
    virtual void HandleServerAnswer(CommEvent& event, LONG length, DWORD connection) = 0;
    virtual void StorePushedAnswer(const BYTE* packet, LONG length) = 0;
    virtual void FanOutPushData(CommEvent& event) = 0;

    // What a completed login changes in the frame.
    virtual void TakeExpressList(const std::vector<CString>& list) = 0;
    virtual void ReloadInfoTrees() = 0;
    virtual void ReloadKeyboardOrder() = 0;
    // The status bar's information pane, when the bar exists.
    virtual void SetInfoSiteText(const CString& text) = 0;
    // The consulting-grade dialog, 0 while it is closed.
    virtual HWND GradeDialog() const = 0;
};
