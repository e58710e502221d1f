#pragma once
// A stand-in child frame for the answer road: a window of this thread that
// hands "ZEL Comm Data" to its router and "ZEL_GET_ZELMAIN" sub-commands to
// the login handling, and that records what the road asks of it, the
// answers its views receive among them.

#include <string>
#include <vector>

#include "disk/ChannelEventHost.h"
#include "disk/ChannelEventRouter.h"
#include "disk/ConnectProgress.h"

namespace disktest {

class RecordingProgress : public ConnectProgress {
public:
    void AddLine(const CString& line) override { lines.push_back(line); }
    void SetBar(double fraction) override { bars.push_back(fraction); }
    void SetStatusText(const CString& text) override { status = text; }
    bool IsStoppable() const override { return stoppable; }
    bool KeepsOpen() const override { return keepOpen; }

    std::vector<CString> lines;
    std::vector<double> bars;
    CString status;
    bool stoppable = false;
    bool keepOpen = false;
};

class StandInFrame : public ChannelEventHost {
public:
    StandInFrame();
    ~StandInFrame() override;
    StandInFrame(const StandInFrame&) = delete;
    StandInFrame& operator=(const StandInFrame&) = delete;

    HWND FrameWindow() const override { return hwnd_; }
    ConnectProgress* Progress() override { return progressOpen ? &progress : nullptr; }
    ConnectProgress* OpenProgress() override;
    void CloseProgress() override { progressOpen = false; }
    void UpdateTrayIcon(double fraction) override { tray.push_back(fraction); }
    void ShowWaitPrompt(const CString& text) override { prompts.push_back(text); }
    void ShowStatusTip(const CString& title, const CString& text) override { tips.push_back(title + "|" + text); }
    void DestroyFrame() override { destroyed = true; }
    DWORD LocalConnection() const override { return localConnection; }
    void ForwardToFormulaManager(CommEvent&) override { ++forwarded; }
    void OnServerNotice(const BYTE* packet, CommEvent& event) override;
    void HandleServerAnswer(CommEvent& event, LONG length, DWORD connection) override;
    void StorePushedAnswer(const BYTE* packet, LONG length) override;
    void FanOutPushData(CommEvent& event) override;
    void TakeExpressList(const std::vector<CString>& list) override { express = list; }
    void ReloadInfoTrees() override { ++infoTreeLoads; }
    void ReloadKeyboardOrder() override { ++keyboardOrderLoads; }
    void SetInfoSiteText(const CString& text) override { infoSiteText = text; }
    HWND GradeDialog() const override { return HWND(); }

    ChannelEventRouter router{*this};
    RecordingProgress progress;
    bool progressOpen = false;
    int progressOpened = 0;
    std::vector<double> tray;
    std::vector<CString> prompts;
    std::vector<CString> tips;
    bool destroyed = false;
    DWORD localConnection = 0xFFFFFFF0;
    int forwarded = 0;
    // The answers as the frame and its views were handed them.
    std::vector<std::string> notices;
    std::vector<std::string> handled;
    std::vector<std::string> stored;
    std::vector<std::string> views;
    std::vector<CString> express;
    int infoTreeLoads = 0;
    int keyboardOrderLoads = 0;
    CString infoSiteText;
    // lParam of each initial-requests sub-command, and the merged jobs.
    std::vector<LPARAM> initialRequests;
    int mergedJobs = 0;

private:
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_;
};

// A complete answer of event 32 on the connection.
CommEvent AnswerEvent(const std::string& packet, DWORD connection = 0);

}  // namespace disktest
