#pragma once
// "ZEL_GET_ZELMAIN" at a page frame. Asked with a wParam that is no
// sub-command (0 in practice) it answers the frame's main data object;
// with the message's own number plus k it runs sub-command k on the main
// thread: the program's start-up in the first frame (0), the follow-up of
// each login (103: the initial requests of the kinds served, the top
// title's web button and, once per process, the update, alarm and
// periodic timers) and the work the communication side and other windows
// post. A posted argument record belongs to the handler, which frees it
// (sub-command 111: a StockRecordList).

#include <map>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CKxChildFrame;

inline constexpr int kProgramStartCommand = 0;
inline constexpr int kFullRequestCommand = 2;
inline constexpr int kReportParamCommand = 4;
inline constexpr int kWaitPromptCommand = 5;
inline constexpr int kCloseProgressCommand = 6;
inline constexpr int kForgetPointerCommand = 7;
inline constexpr int kSaveCodeTableCommand = 8;
inline constexpr int kStatusRequestsCommand = 100;
inline constexpr int kPaneRequestCommand = 102;
inline constexpr int kMessageBoxCommand = 107;
inline constexpr int kGradePromptCommand = 108;
inline constexpr int kUpdatePromptCommand = 109;
inline constexpr int kGradeDialogCommand = 110;
inline constexpr int kResearchReportCommand = 111;

// The frame timers the first login sets.
inline constexpr UINT_PTR kUpdateCheckTimer = 8;
inline constexpr UINT_PTR kAlarmStartTimer = 9;
inline constexpr UINT_PTR kPeriodicRequestTimer = 10;
inline constexpr UINT kUpdateCheckDelayMs = 30000;
inline constexpr UINT kAlarmStartDelayMs = 3000;
// "Compile Data" with which timer 9 starts the alarm scan.
inline constexpr WPARAM kAlarmScanCode = 40;

// The argument of the sub-commands that carry a text (5, 107, 109).
struct PostedText {
    char* text = nullptr;

    // A record holding a heap copy of the text, for posting.
    static PostedText* Make(const CString& text);
    // The record's text (empty without record or text); frees both.
    static CString Take(LPARAM record);
};

class MainLinkCommands {
public:
    explicit MainLinkCommands(CKxChildFrame& frame) : frame_(frame) {}
    MainLinkCommands(const MainLinkCommands&) = delete;
    MainLinkCommands& operator=(const MainLinkCommands&) = delete;

    // The handler: the result of the sub-command, the main data object
    // where it has none of its own.
    LRESULT Run(WPARAM wParam, LPARAM lParam);

    // Set once the automatic update check has started; timer 8 then
    // neither is set nor starts anything.
    static BYTE& UpdateCheckStarted();
    // The update check's thread (the class of its role), one at a time: nothing while a check runs or while the class
    // is not there. The thread calls UpdateCheckEnded when it is done, so a
    // later check (the user's after the automatic one) runs again.
    static void StartUpdateCheckThread();
    static void UpdateCheckEnded();
    // The user's update check: marked started, then the thread.
    static void StartUpdateCheckNow();
    // Pointers other windows file by key (sub-command 7 forgets one).
    static std::map<void*, void*>& PointerMap();
    // The next login counts as the first of the process again.
    static void RearmTimers();

private:
    LRESULT MainObject() const;
    LRESULT StartProgram();
    LRESULT ShowPostedWaitPrompt(LPARAM record);
    LRESULT SaveCodeTable(LPARAM table);
    // The page's requests again, and the status bar's (sub-command 102);
    // full (2) also reloads the keyboard order and asks the report
    // information index again.
    void SendPageRequests(bool full);
    // The status bar's and the page's report requests only (100).
    void SendStatusRequests();
    LRESULT FollowLogin(LPARAM kinds);
    void ShowWebButton();
    void StartTimersOnce();
    // Moves the channel of the notice's connection to the server it names.
    void ApplyChannelText(LPARAM record);
    void ShowPostedMessage(LPARAM record);
    void PromptUpdate(LPARAM record);
    // The grade application (the class of its role) unless
    // the user asked for no more prompts.
    void RunGradePrompt();
    // The grade dialog, when one shows, is told to ask again.
    void NotifyGradeDialog();
    // A posted StockRecordList (freed here) searched in a new
    // research-report window.
    void SearchResearchReports(LPARAM list);

    CKxChildFrame& frame_;
};
