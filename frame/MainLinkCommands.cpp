/*
 * Splits the message's wParam into a sub-command and runs it for one page frame, answering the
 * main data object where a command has no result of its own. Text arguments travel as heap records
 * that PostedText::Make builds and PostedText::Take empties and frees, so each may be taken just
 * once. A login asks for its initial data first, then refreshes the page, fills the web button and
 * starts the timers. The timer flag and the two update-check flags are shared by the whole
 * process, not held per frame.
 */
#include "frame/MainLinkCommands.h"

#include <atomic>
#include <cstring>
#include <iterator>
#include <memory>

#include "comm/CMarketTable.h"
#include "comm/ChannelServerSwitch.h"
#include "comm/CommDataManager.h"
#include "comm/FixedText.h"
#include "comm/PacketTypes.h"
#include "comm/RequestIndexApi.h"
#include "disk/road/LoginAnswerHandler.h"
#include "disk/road/MarketInitWorker.h"
#include "disk/files/MarketRecordFiles.h"
#include "disk/road/ServerConfigMerge.h"
#include "foundation/AppPath.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/IniFile.h"
#include "frame/CKxChildFrame.h"
#include "frame/FrameTimerWindow.h"
#include "frame/ChannelTextNotice.h"
#include "frame/CommRequestApi.h"
#include "frame/FrameServices.h"
#include "frame/InitialRequestApi.h"
#include "frame/RequestSenderApi.h"
#include "frame/ServerNoticeHandler.h"
#include "frame/NamedDialogApi.h"
#include "frame/TransferProgress.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "shell/CCompManLib.h"
#include "shell/CDlgClosePrompt.h"
#include "shell/CMainFrame.h"
#include "shell/CMainFrmTopTitle.h"
#include "shell/CPageRegistry.h"
#include "shell/StatusIndexRequestApi.h"

namespace {

constexpr WPARAM kGradeAskAgain = 2;

// The login types of the kinds a login serves, by bit of its mask.
constexpr DWORD kLoginTypeOfKind[] = {kPacketLoginQuotes, kPacketLoginHongKong, kPacketLoginForeign, kPacketLoginFutures,
                                      kPacketLoginForex};
// One bit for each entry of the table above; a further kind needs both a table entry and a wider
// mask.
constexpr LPARAM kKindMask = 0x1F;
// The formula manager's compile window for the main window.
constexpr LONG_PTR kCompileKind = 0;
constexpr LONG_PTR kCompileMode = 2;
// The close-prompt dialog's countdown: long enough never to end it.
constexpr int kUpdatePromptWaitMs = 1000000;
// The page's requests go in one batch with a new index; with the status
// bar's alone, at once under index 0.
constexpr UINT kPageRequestFlags = 2;
constexpr int kStatusRequestIndex = 0;
constexpr UINT kStatusRequestFlags = 1;

constexpr char kStartFailedText[] = "系统启动不正常,调入主窗口失败!";
constexpr char kWebButtonFile[] = "TopTitleButton.cfg";
constexpr char kUserNameField[] = "%username%";
constexpr char kAlarmSwitchKey[] = "预警开关";
constexpr char kRequestIntervalKey[] = "定时请求间隔";
constexpr char kGradePromptSection[] = "GradeAutoUpdatePrompt";
constexpr char kGradePromptKey[] = "AutoUpdatePrompt";

// Set by the first login and cleared by RearmTimers; while it is set, later logins in any frame
// leave the timers alone.
BYTE g_timersStarted = 0;

// Atomic because the main thread sets it while the check's own thread clears it at its end.
std::atomic<bool>& UpdateCheckRunning() {
    static std::atomic<bool> running{false};
    return running;
}

}  // namespace

PostedText* PostedText::Make(const CString& text) {
    auto* record = new PostedText;
    const int length = text.GetLength();
    record->text = new char[length + 1];
    // The extra byte copies the terminator, which Take relies on to find the end of the text.
    std::memcpy(record->text, static_cast<LPCTSTR>(text), static_cast<std::size_t>(length) + 1);
    return record;
}

CString PostedText::Take(LPARAM record) {
    auto* posted = reinterpret_cast<PostedText*>(record);
    if (posted == nullptr) return CString();
    // The text is copied out before the buffer it comes from is freed.
    CString text = posted->text ? CString(posted->text) : CString();
    delete[] posted->text;
    delete posted;
    return text;
}

BYTE& MainLinkCommands::UpdateCheckStarted() {
    static BYTE started = 0;
    return started;
}

void MainLinkCommands::StartUpdateCheckThread() {
    CRuntimeClass* thread = ClassOfRole(ClassRole::kUpdateCheckThread);
    // The class is tested first: with the operands swapped, a missing class would leave the flag
    // set and block every later check. The exchange tests and sets in one step, so two callers
    // cannot both start a thread.
    if (thread == nullptr || UpdateCheckRunning().exchange(true)) return;
    // A thread that never started cannot report its end, so the flag is taken back here.
    if (AfxBeginThread(thread) == nullptr) UpdateCheckEnded();
}

void MainLinkCommands::UpdateCheckEnded() { UpdateCheckRunning() = false; }

void MainLinkCommands::StartUpdateCheckNow() {
    // Marked before the thread starts, so a login that comes later does not set the automatic
    // check's timer as well.
    UpdateCheckStarted() = 1;
    StartUpdateCheckThread();
}

std::map<void*, void*>& MainLinkCommands::PointerMap() {
    static std::map<void*, void*> map;
    return map;
}

void MainLinkCommands::RearmTimers() { g_timersStarted = 0; }

LRESULT MainLinkCommands::MainObject() const {
    // The cast to the base comes first because it may shift the address; whoever receives the
    // number must turn it back into a CZelMainBase pointer.
    return reinterpret_cast<LRESULT>(static_cast<CZelMainBase*>(&frame_.MainLink()));
}

LRESULT MainLinkCommands::Run(WPARAM wParam, LPARAM lParam) {
    // Commands that break out of the switch, and wParams that are no known sub-command, end at the
    // main data object; the others return their own result.
    switch (SubCommandOf(g_msgGetZelMain, wParam)) {
        case kProgramStartCommand: return StartProgram();
        case kFullRequestCommand: SendPageRequests(true); break;
        case kReportParamCommand: return GetFrameServices().setReportParam(frame_.GetActivePageView(), lParam);
        case kWaitPromptCommand: return ShowPostedWaitPrompt(lParam);
        case kCloseProgressCommand: TransferProgress::Close(); return 0;
        case kForgetPointerCommand: PointerMap().erase(reinterpret_cast<void*>(lParam)); return 0;
        case kSaveCodeTableCommand: return SaveCodeTable(lParam);
        case kStatusRequestsCommand: SendStatusRequests(); break;
        case kReloadKeyboardOrderCommand: frame_.ReloadKeyboardOrder(); break;
        case kPaneRequestCommand: SendPageRequests(false); break;
        case kInitialRequestsCommand: return FollowLogin(lParam);
        case ServerNoticeHandler::kAfterLoadCommand: frame_.MainLink().OnAfterLoad(); break;
        case kChannelTextCommand: ApplyChannelText(lParam); break;
        case kMessageBoxCommand: ShowPostedMessage(lParam); break;
        case kGradePromptCommand: RunGradePrompt(); break;
        case kUpdatePromptCommand: PromptUpdate(lParam); break;
        case kGradeDialogCommand: NotifyGradeDialog(); break;
        case kResearchReportCommand:
            // Rejected here because the search dereferences the list without a test of its own.
            if (lParam == 0) return -1;
            SearchResearchReports(lParam);
            break;
        case kServerConfigMergedCommand:
            frame_.Router().Login().OnServerConfigMerged(reinterpret_cast<ServerConfigJob*>(lParam));
            return 0;
        default: break;
    }
    return MainObject();
}

LRESULT MainLinkCommands::StartProgram() {
    if (CWnd* main = AfxGetMainWnd()) {
        CCompManLib* formulas = GetCompManLib();
        formulas->Load();
        // The library has to be loaded before its compile window can be opened.
        formulas->OpenCompile(main->m_hWnd, kCompileKind, kCompileMode);
    } else {
        MessageBox(HWND(), kStartFailedText, "", MB_OK);
    }
    // Pages and keyboard order are loaded even when there is no main window and the error box was
    // shown.
    GetPageRegistry()->LoadAll(nullptr);
    frame_.ReloadKeyboardOrder();
    return 1;
}

LRESULT MainLinkCommands::ShowPostedWaitPrompt(LPARAM record) {
    // Tested before Take, whose empty result would not tell a missing text from an empty one. A
    // missing text answers 0; an empty one answers 1 but shows no prompt.
    if (record == 0 || reinterpret_cast<PostedText*>(record)->text == nullptr) {
        PostedText::Take(record);
        return 0;
    }
    const CString text = PostedText::Take(record);
    if (!text.IsEmpty()) frame_.ShowWaitPrompt(text);
    return 1;
}

LRESULT MainLinkCommands::SaveCodeTable(LPARAM table) {
    if (table == 0) return 0;
    SaveMarketCodeTable(reinterpret_cast<CMarketTable*>(table), TRUE);
    return MainObject();
}

void MainLinkCommands::SendPageRequests(bool full) {
    if (full) frame_.ReloadKeyboardOrder();
    // Drawn once and used both to build the packets and to send them, so the requests and their
    // batch carry the same number.
    const int index = NextRequestIndex(1);
    frame_.RefreshPaneViews();
    std::vector<std::string> packets;
    StockRecordList stocks;
    frame_.MainLink().BuildReportRequests(stocks, index, &packets);
    if (full) {
        GetFrameServices().reopenReportPageStock();
        // An empty result means there is nothing to ask, and no empty packet is added to the
        // batch.
        std::string info = BuildReportInfoRequest(frame_.m_hWnd, 0);
        if (!info.empty()) packets.push_back(std::move(info));
    }
    SendRequestList(index, packets, kPageRequestFlags, stocks);
    // The status bar's tickers go without a subscription of their own, so
    // the dispatcher above takes a fresh request index for them.
    SendStatusIndexRequests();
}

void MainLinkCommands::SendStatusRequests() {
    SendStatusIndexRequests();
    std::vector<std::string> packets;
    StockRecordList stocks;
    frame_.MainLink().BuildReportRequests(stocks, kStatusRequestIndex, &packets);
    // With nothing built no list is sent, unlike the page's batch, which goes out even when empty.
    if (!packets.empty()) SendRequestList(kStatusRequestIndex, packets, kStatusRequestFlags, stocks);
}

LRESULT MainLinkCommands::FollowLogin(LPARAM kinds) {
    const LPARAM mask = kinds & kKindMask;
    // No kind bit set means the login type itself is in the high word: 0x00050000 requests type 5.
    // Otherwise each set bit asks for its own kind, so 0x3 requests quotes and then Hong Kong.
    if (mask == 0) {
        frame_.RequestInitialData(static_cast<DWORD>((kinds >> 16) & 0xFFFF), kTransferQuiet);
    } else {
        for (int bit = 0; bit < static_cast<int>(std::size(kLoginTypeOfKind)); ++bit) {
            if ((mask & (LPARAM{1} << bit)) != 0) frame_.RequestInitialData(kLoginTypeOfKind[bit], kTransferQuiet);
        }
    }
    // The page shown before the login was answered offline: it asks the
    // server now, so that its stocks are pushed.
    frame_.OnAfterLoad();
    ShowWebButton();
    StartTimersOnce();
    return 0;
}

void MainLinkCommands::ShowWebButton() {
    CString url = IniReadLongString("WebButton", "Url", "", GetAppPath(kPathSetting) + kWebButtonFile);
    // Without an address the title bar keeps what it shows.
    if (url.IsEmpty()) return;
    CString user;
    GetLoginUser(user, nullptr);
    url.Replace(kUserNameField, user);
    auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    // The main window may be missing or of another class; the cast then gives null and the address
    // is dropped.
    if (CMainFrmTopTitle* title = main ? main->GetTopTitleBar() : nullptr) title->SetInfoSiteText(url);
}

void MainLinkCommands::StartTimersOnce() {
    if (g_timersStarted != 0) return;
    g_timersStarted = 1;
    FrameTimerWindow* timers = FrameTimerWindow::Get();
    if (timers == nullptr) return;
    // Skipped when the user has already started a check by hand.
    if (UpdateCheckStarted() == 0) timers->SetTimer(kUpdateCheckTimer, kUpdateCheckDelayMs);
    const CString options = GetOptionsFilePath();
    if (IniReadInt(kOptionsSection, kAlarmSwitchKey, 0, options) != 0) timers->SetTimer(kAlarmStartTimer, kAlarmStartDelayMs);
    const int seconds = IniReadInt(kOptionsSection, kRequestIntervalKey, 0, options);
    // The setting is in seconds and the timer in milliseconds: 5 becomes 5000. Zero, the default,
    // or a negative value means no periodic requests.
    if (seconds > 0) timers->SetTimer(kPeriodicRequestTimer, static_cast<UINT>(seconds) * 1000);
}

void MainLinkCommands::ApplyChannelText(LPARAM record) {
    // Owned from the first line, so the notice is freed on the early return too.
    const std::unique_ptr<ChannelTextNotice> notice(reinterpret_cast<ChannelTextNotice*>(record));
    if (notice == nullptr || notice->apply == 0) return;
    // The notice names the server the channel is to use from now on.
    ServerAddress address{};
    // The view is bounded by the field's size, so a text that fills it without a terminator is not
    // read past its end.
    CopyFixedText(address.host, sizeof address.host, FixedTextView(notice->text, sizeof notice->text));
    address.port = notice->value;
    ApplyServerAddress(0, GetCommDataManager().FindChannelByHandle(notice->connection), &address);
}

void MainLinkCommands::ShowPostedMessage(LPARAM record) {
    // Taken before the box opens: the record is already freed while the box waits for its answer.
    const CString text = PostedText::Take(record);
    CWnd* main = AfxGetMainWnd();
    MessageBox(main ? main->m_hWnd : HWND(), text, "", MB_ICONEXCLAMATION);
}

void MainLinkCommands::PromptUpdate(LPARAM record) {
    // Without a record there is only the grade application to offer.
    if (record == 0) {
        RunGradePrompt();
        return;
    }
    const CString ini = GetApplicationIniName();
    int noMorePrompt = IniReadInt(kGradePromptSection, kGradePromptKey, 0, ini);
    // Taken even when the prompt is switched off, since otherwise the record would leak.
    const CString text = PostedText::Take(record);
    bool apply = false;
    if (noMorePrompt == 0) {
        CDlgClosePrompt prompt(text, kUpdatePromptWaitMs, noMorePrompt, AfxGetMainWnd());
        apply = prompt.DoModal() == IDOK;
        // Read back whichever button closed the dialog, so the choice is stored after a cancel
        // too.
        noMorePrompt = prompt.m_bNoMorePrompt;
    }
    IniWriteInt(kGradePromptSection, kGradePromptKey, noMorePrompt, ini);
    if (apply) RunGradePrompt();
}

void MainLinkCommands::RunGradePrompt() {
    // Tested here as well as in PromptUpdate, because sub-command 108 and an update prompt without
    // a record come straight to this point.
    if (IniReadInt(kGradePromptSection, kGradePromptKey, 0, GetApplicationIniName()) != 0) return;
    RunNamedDialog(ClassRole::kUserGrade, AfxGetMainWnd());
}

void MainLinkCommands::SearchResearchReports(LPARAM list) {
    // Takes over the posted list, which lives until the search call returns and is then freed.
    const std::unique_ptr<StockRecordList> stocks(reinterpret_cast<StockRecordList*>(list));
    GetFrameServices().searchResearchReports(*stocks);
}

void MainLinkCommands::NotifyGradeDialog() {
    const HWND grade = frame_.GradeDialog();
    const std::int32_t record[] = {16, 0, 39, 0};
    // The record is on the stack, which works because SendMessage returns only after the dialog
    // has handled it; a posted message would find it gone. IsWindow also covers a null or already
    // closed dialog.
    if (::IsWindow(grade)) ::SendMessage(grade, g_msgQorZiruData, kGradeAskAgain, reinterpret_cast<LPARAM>(record));
}
