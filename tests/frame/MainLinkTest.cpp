/*
 * Sends a page frame the messages of the main link and checks its answers and side effects:
 * sub-commands of g_msgGetZelMain, the download message, the login's first requests and timers,
 * prompts, the one-time program set-up and chart commands. CStartupFrame records what it is asked
 * to do instead of doing it, and MainLinkTest opens one as frame_ and keeps the address of its
 * main data object to compare answers with. SendMessage returns after the handler has run, so
 * results can be read on the next line. Timers, program set-up, services and option files are
 * process-wide; tests that need a first login or a first set-up rearm it beforehand.
 */
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/ServerKinds.h"
#include "comm/OfflineRequestTarget.h"
#include "disk/offline/CLocalCommProvider.h"
#include "disk/road/LoginAnswerHandler.h"
#include "disk/offline/OfflineProviderTarget.h"
#include "foundation/AppPath.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/IniFile.h"
#include "frame/CChildFrame.h"
#include "formula/CExpression.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/CPublicData.h"
#include "frame/DownloadKxApi.h"
#include "frame/FramePromptApi.h"
#include "frame/FrameServices.h"
#include "frame/FrameTimerWindow.h"
#include "frame/LinkCommandApi.h"
#include "frame/MainLinkCommands.h"
#include "frame/ProgramInitApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/net/AnswerCompressionApi.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/MessageApi.h"
#include "platform/win/TimerApi.h"
#include "shell/CDlgClosePrompt.h"
#include "shell/CMainFrmTopTitle.h"
#include "shell/CStatusBarWnd.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/PageFrameApi.h"
#include "tests/disk/ProviderFixture.h"
#include "tests/formula/SystemFormulaScope.h"
#include "tests/frame/PageFrameFixture.h"
#include "tests/frame/RecordingOfflineTarget.h"
#include "tests/support/TestWiring.h"
#include "tests/support/quoteserver/AnswerPackets.h"

// A page frame that records the initial transfers it is asked for, its
// prompts and the alarm scan's start.
class CStartupFrame : public CChildFrame {
    DECLARE_DYNCREATE(CStartupFrame)
public:
    // Keeps the login type alone and sends nothing, so a test sees exactly which transfers a login
    // chose.
    void RequestInitialData(DWORD loginType, int) override { transfers.push_back(loginType); }
    void ShowWaitPrompt(const CString& text) override { prompts.push_back(text); }
    // Answers whatever handle the test has put into grade, which decides whether a grade dialog
    // counts as shown.
    HWND GradeDialog() const override { return grade; }

    HWND grade;
    std::vector<DWORD> transfers;
    std::vector<CString> prompts;
    int alarmScans = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Counts the message only with the scan code and an lParam of 1, then passes it on, so the
        // frame still behaves like a real one.
        if (message == g_msgCompileData && wParam == kAlarmScanCode && lParam == 1) ++alarmScans;
        return CChildFrame::WindowProc(message, wParam, lParam);
    }
};
// Open creates the frame and its view from their runtime classes, which needs dynamic creation for
// both.
IMPLEMENT_DYNCREATE(CStartupFrame, CChildFrame)

class CTestStartupView : public CViewCutPage {
    DECLARE_DYNCREATE(CTestStartupView)
};
IMPLEMENT_DYNCREATE(CTestStartupView, CViewCutPage)

namespace frametest {
namespace {

// Wraps the sub-command number k into wParam. Where lParam carries a heap object the handler takes
// it over, so callers neither delete it nor touch it afterwards.
LRESULT SendSub(CWnd* frame, int k, LPARAM lParam) {
    return frame->SendMessage(g_msgGetZelMain, SubCommand(g_msgGetZelMain, k), lParam);
}

class MainLinkTest : public PageFrameTest {
protected:
    void SetUp() override {
        PageFrameTest::SetUp();
        frame_ = dynamic_cast<CStartupFrame*>(
            Open(RUNTIME_CLASS(CTestStartupView), kPageTypeReport, RUNTIME_CLASS(CStartupFrame)));
        ASSERT_NE(frame_, nullptr);
        // The cast goes through CZelMainBase because the frame answers with the address of that
        // base; the address of the full object may differ from it.
        mainObject_ = reinterpret_cast<LRESULT>(static_cast<CZelMainBase*>(&frame_->MainLink()));
    }
    void TearDown() override {
        // Market tables are process-wide, and some tests here add their own.
        DestroyAllMarketTables();
        PageFrameTest::TearDown();
    }

    static void WriteOption(const char* key, const char* value) {
        IniWriteString("选项", key, value, GetOptionsFilePath());
    }

    CStartupFrame* frame_ = nullptr;
    LRESULT mainObject_ = 0;
};

TEST_F(MainLinkTest, QueriesAndStatelessSubCommandsAnswerTheMainDataObject) {
    int key = 0;
    int value = 0;
    // The map now holds the address of a local, so sub-command 7 has to remove the entry before
    // the test ends; the count of 0 below checks that it did.
    MainLinkCommands::PointerMap()[&key] = &value;
    struct Case {
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
    };
    // A plain query, -1, 3 and 106 answer the main data object; 8 and 111 have fixed answers of
    // their own, and 7 answers 0 while dropping the key.
    const Case cases[] = {
        {0, 0, mainObject_},
        {SubCommand(g_msgGetZelMain, -1), 0, mainObject_},
        {SubCommand(g_msgGetZelMain, 3), 0, mainObject_},
        {SubCommand(g_msgGetZelMain, 106), 0, mainObject_},
        {SubCommand(g_msgGetZelMain, 8), 0, 0},
        {SubCommand(g_msgGetZelMain, 111), 0, -1},
        {SubCommand(g_msgGetZelMain, 7), reinterpret_cast<LPARAM>(&key), 0},
    };
    for (const Case& c : cases) {
        // On failure this prints the sub-command number; for the plain query with wParam 0 it
        // prints a wrapped-around value instead.
        EXPECT_EQ(frame_->SendMessage(g_msgGetZelMain, c.wParam, c.lParam), c.result) << c.wParam - g_msgGetZelMain;
    }
    EXPECT_EQ(MainLinkCommands::PointerMap().count(&key), 0u);
    // Through the main frame, as the chart library asks.
    EXPECT_EQ(Main()->SendMessage(g_msgGetZelMain, 0, 0), mainObject_);
}

TEST_F(MainLinkTest, PostedTextsAreShownAndFreed) {
    EXPECT_EQ(SendSub(frame_, kWaitPromptCommand, 0), 0);
    // A text object that was allocated but not filled is answered like a null one.
    EXPECT_EQ(SendSub(frame_, kWaitPromptCommand, reinterpret_cast<LPARAM>(new PostedText)), 0);
    // An empty text counts as handled and answers 1, yet the frame shows nothing: the list below
    // holds the later text alone.
    EXPECT_EQ(SendSub(frame_, kWaitPromptCommand, reinterpret_cast<LPARAM>(PostedText::Make(""))), 1);
    EXPECT_EQ(SendSub(frame_, kWaitPromptCommand, reinterpret_cast<LPARAM>(PostedText::Make("正在下载"))), 1);
    EXPECT_EQ(frame_->prompts, std::vector<CString>{"正在下载"});

    // The message box command answers the main data object where the wait prompt answers 1.
    EXPECT_EQ(SendSub(frame_, kMessageBoxCommand, reinterpret_cast<LPARAM>(PostedText::Make("服务器通知"))),
              mainObject_);
    EXPECT_EQ(boxes_, std::vector<CString>{"服务器通知"});
}

TEST_F(MainLinkTest, ALoginRunsTheTransferPerKindServedOrForItsOwnLoginType) {
    MainLinkCommands::RearmTimers();
    struct Case {
        LPARAM kinds;
        std::vector<DWORD> transfers;
    };
    // The low bits name the kinds served, the high word the login's own type. 0x5 has bits 0 and 2
    // set and gives the first and third transfer of the full list that 0x1F produces. The high
    // word 0x0107 counts only when no kind bit is set, as in the second case, and is passed over
    // in the first.
    const Case cases[] = {
        {0x01070000 | 0x5, {0x0102, 0x010A}},
        {0x01070000, {0x0107}},
        {0x1F, {0x0102, 0x0107, 0x010A, 0x0108, 0x0109}},
    };
    for (const Case& c : cases) {
        frame_->transfers.clear();
        EXPECT_EQ(SendSub(frame_, kInitialRequestsCommand, c.kinds), 0);
        EXPECT_EQ(frame_->transfers, c.transfers) << std::hex << c.kinds;
    }
}

// The first login arms the timers once, by the options: the alarm start
// fires once, the settings refresh repeats while its interval is set.
TEST_F(MainLinkTest, TheFirstLoginSetsTheTimersOnceByTheOptions) {
    // refreshing tells whether the periodic timer should still exist after the clock has moved on.
    struct Case {
        const char* alarm;
        const char* interval;
        int alarmScans;
        bool refreshing;
    };
    // An interval of -3 or 0 leaves the refresh off, and the alarm switch works independently of
    // it.
    const Case cases[] = {
        {nullptr, nullptr, 0, false},
        {"0", "-3", 0, false},
        {"1", "7", 1, true},
        {"1", "0", 1, false},
    };
    for (const Case& c : cases) {
        WriteOption("预警开关", c.alarm);
        WriteOption("定时请求间隔", c.interval);
        // Without this the timers would count as armed from the case before, and the login would
        // set none.
        MainLinkCommands::RearmTimers();
        frame_->alarmScans = 0;
        SendSub(frame_, kInitialRequestsCommand, 1);
        // The second login must not arm the alarm start again, or the scan would be counted twice.
        SendSub(frame_, kInitialRequestsCommand, 1);
        // 31 seconds take in the alarm start delay and four of the 7-second intervals (28
        // seconds), so the one-shot timers are due and the repeating one has had several turns.
        plat::Clock::Advance(31000);
        Pump();
        const HWND timers = FrameTimerWindow::Get()->GetSafeHwnd();
        EXPECT_EQ(frame_->alarmScans, c.alarmScans) << c.alarm << " " << c.interval;
        // KillTimer fails for a timer that no longer exists, so FALSE shows that it went away by
        // itself after firing.
        EXPECT_FALSE(::KillTimer(timers, kUpdateCheckTimer)) << "fires once";
        EXPECT_FALSE(::KillTimer(timers, kAlarmStartTimer)) << "fires once";
        // Success shows that the refresh timer was still running, and the same call removes it
        // before the next case.
        EXPECT_EQ(::KillTimer(timers, kPeriodicRequestTimer) != FALSE, c.refreshing) << c.interval;
    }
}

// The timers live on a window of their own: closing the page that armed
// them leaves the alarm start to the page active then.
TEST_F(MainLinkTest, TheTimersOutliveThePageThatArmedThem) {
    WriteOption("预警开关", "1");
    // With the refresh off, the update check is the one timer left to remove at the end.
    WriteOption("定时请求间隔", "0");
    // The second page is open before the first one logs in, so it can become the active page once
    // the first is gone.
    auto* other = dynamic_cast<CStartupFrame*>(
        Open(RUNTIME_CLASS(CTestStartupView), kPageTypeReport, RUNTIME_CLASS(CStartupFrame)));
    ASSERT_NE(other, nullptr);
    MainLinkCommands::RearmTimers();
    SendSub(frame_, kInitialRequestsCommand, 1);
    frame_->DestroyWindow();
    // The frame is gone after DestroyWindow, so the fixture drops its pointer.
    frame_ = nullptr;
    // Moving the clock by exactly the delay is enough for the timer to fall due; Pump then
    // delivers it.
    plat::Clock::Advance(kAlarmStartDelayMs);
    Pump();
    EXPECT_EQ(other->alarmScans, 1);
    ::KillTimer(FrameTimerWindow::Get()->GetSafeHwnd(), kUpdateCheckTimer);
}

// Each interval the refresh asks for the two settings files; with no
// server connected they reach the offline provider.
TEST_F(MainLinkTest, ThePeriodicRefreshAsksForTheSettingsFilesEachInterval) {
    WriteOption("预警开关", "0");
    WriteOption("定时请求间隔", "7");
    RecordingOfflineTarget target;
    MainLinkCommands::RearmTimers();
    SendSub(frame_, kInitialRequestsCommand, 1);
    // Counts the file requests among the recorded packets. The packet type is in the first two
    // bytes, copied out with memcpy because the buffer promises no alignment for a WORD.
    const auto asked = [&target] {
        int files = 0;
        for (const OfflineHandOff& hand : target.handed) {
            WORD type = 0;
            std::memcpy(&type, hand.packet.data(), sizeof type);
            if (type == kPacketFileTransfer) ++files;
        }
        return files;
    };
    // Taken after the login, so file requests made by the login itself do not count towards the
    // intervals.
    const int before = asked();
    for (int interval = 1; interval <= 2; ++interval) {
        plat::Clock::Advance(7000);
        Pump();
        // Two files per interval: 2 more after the first 7 seconds, 4 after the second.
        EXPECT_EQ(asked() - before, 2 * interval);
    }
    // The timers sit on a window that outlives this page, so they would go on into later tests
    // unless removed here.
    const HWND timers = FrameTimerWindow::Get()->GetSafeHwnd();
    ::KillTimer(timers, kPeriodicRequestTimer);
    ::KillTimer(timers, kUpdateCheckTimer);
}

// The refresh asks for the two settings files of the information server,
// routed to the quote login's server kind.
TEST(FrameTimerWindowTest, TheRefreshAsksForTheTwoSettingsFiles) {
    const std::vector<std::string> requests = FrameTimerWindow::BuildSettingsRequests(9);
    ASSERT_EQ(requests.size(), 2u);
    for (const std::string& request : requests) {
        // Both requests have the same fixed length, whatever the length of the file name inside.
        EXPECT_EQ(request.size(), 436u);
        EXPECT_EQ(GetRequestServerKind(request.data(), static_cast<int>(request.size())),
                  GetKindOfLoginType(kPacketLoginQuotes));
    }
    // The order is part of the check: dynnews.ini comes first. find works on the std::string's
    // full length, so zero bytes ahead of the name do not stop the search.
    EXPECT_NE(requests[0].find("dynnews.ini"), std::string::npos);
    EXPECT_NE(requests[1].find("InfoPrompt.cfg"), std::string::npos);
}

TEST_F(MainLinkTest, TheWebButtonTakesTheUserNameAndAnEmptyOneIsNotHandedOn) {
    CMainFrmTopTitle* title = Main()->GetTopTitleBar();
    ASSERT_NE(title, nullptr);
    const CString file = GetAppPath(kPathSetting) + "TopTitleButton.cfg";
    struct Case {
        const char* url;
        const char* shown;
    };
    // Each %username% in the address is replaced, here by an empty user name, so both places come
    // out blank. An address without it passes unchanged, and an empty one leaves the title's text
    // as it was.
    const Case cases[] = {
        {"http://info.example/?u=%username%&v=%username%", "http://info.example/?u=&v="},
        {"http://info.example/plain", "http://info.example/plain"},
        {"", "before"},
    };
    for (const Case& c : cases) {
        // Reset for each case, so that a text left alone can be told from one set to empty.
        title->SetInfoSiteText("before");
        IniWriteString("WebButton", "Url", c.url, file);
        // The button address is read at each login, not just at the first one: the timers are not
        // rearmed here and the text still follows the file.
        SendSub(frame_, kInitialRequestsCommand, 1);
        EXPECT_EQ(title->GetSiteText(), CString(c.shown)) << c.url;
    }
}

TEST_F(MainLinkTest, EachMergedServerConfigurationReplacesTheFormulaDataSourcesExpressList) {
    // Held by reference, so each change shows here without fetching the data source again.
    const CKxDataSource& source = GetPublicFormulaObjects().GetDataSource();
    for (const std::vector<CString>& express : {std::vector<CString>{"均线", "指标"}, std::vector<CString>{"量比"}}) {
        // The handler takes the job over, so the expectation compares with the loop's own list and
        // not with the job.
        auto* job = new LoginConfigJob;
        job->express = express;
        EXPECT_EQ(SendSub(frame_, kServerConfigMergedCommand, reinterpret_cast<LPARAM>(job)), 0);
        EXPECT_EQ(source.ExpressList(), express);
    }
    // A job without entries empties the list, which shows that the new list replaces the old one
    // and is not merged into it.
    auto* none = new LoginConfigJob;
    SendSub(frame_, kServerConfigMergedCommand, reinterpret_cast<LPARAM>(none));
    EXPECT_TRUE(source.ExpressList().empty());
}

TEST_F(MainLinkTest, TheUpdatePromptAsksUntilTheUserSaysNoMore) {
    const CString ini = GetAppPath(kPathSetting) + "JolenStar.ini";
    std::vector<CString> prompts;
    // The hook answers modal dialogs in place of a user. For the close prompt it ticks the no-more
    // box on the dialog object and then cancels; other dialogs are cancelled without being
    // counted.
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.templateId != CDlgClosePrompt::IDD) return IDCANCEL;
        prompts.push_back("shown");
        static_cast<CDlgClosePrompt*>(request.object)->m_bNoMorePrompt = TRUE;
        return IDCANCEL;
    });
    SendSub(frame_, kUpdatePromptCommand, reinterpret_cast<LPARAM>(PostedText::Make("有新版本")));
    // The tick is stored even though the dialog was cancelled. The default of -1 sets a missing
    // key apart from a stored 0.
    EXPECT_EQ(IniReadInt("GradeAutoUpdatePrompt", "AutoUpdatePrompt", -1, ini), 1);
    // The stored 1 stops this command before a dialog opens, so the hook is not reached and the
    // count stays at 1.
    SendSub(frame_, kUpdatePromptCommand, reinterpret_cast<LPARAM>(PostedText::Make("有新版本")));
    EXPECT_EQ(prompts.size(), 1u) << "not asked again";
    EXPECT_EQ(IniReadInt("GradeAutoUpdatePrompt", "AutoUpdatePrompt", -1, ini), 1);
}

// The grade application, a dialog of a later layer found by its name.
class CZiXunUserGrade : public CDialog {
    DECLARE_DYNCREATE(CZiXunUserGrade)
};
IMPLEMENT_DYNCREATE(CZiXunUserGrade, CDialog)
REGISTER_CLASS_ROLE(CZiXunUserGrade, ClassRole::kUserGrade);

TEST_F(MainLinkTest, TheGradeApplicationRunsAfterAnAcceptedPromptUnlessTheUserSaidNoMore) {
    const CString ini = GetAppPath(kPathSetting) + "JolenStar.ini";
    int grades = 0;
    // Accepts the close prompt without ticking the box, and recognises the grade dialog by its
    // runtime class. Cancelling that dialog does not matter, since the count goes up when it
    // opens.
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.templateId == CDlgClosePrompt::IDD) return IDOK;
        if (request.objectClass == RUNTIME_CLASS(CZiXunUserGrade)) ++grades;
        return IDCANCEL;
    });
    // Three ways to the grade application, one run each: an update prompt with text, the grade
    // prompt, and an update prompt with a null text.
    SendSub(frame_, kUpdatePromptCommand, reinterpret_cast<LPARAM>(PostedText::Make("有新版本")));
    SendSub(frame_, kGradePromptCommand, 0);
    SendSub(frame_, kUpdatePromptCommand, 0);
    EXPECT_EQ(grades, 3);
    // The same key that the ticked box writes; with 1 stored neither command opens anything, so
    // the count stays at 3.
    IniWriteInt("GradeAutoUpdatePrompt", "AutoUpdatePrompt", 1, ini);
    SendSub(frame_, kGradePromptCommand, 0);
    SendSub(frame_, kUpdatePromptCommand, 0);
    EXPECT_EQ(grades, 3) << "no more prompts";

    // A grade dialog that shows is told to ask again.
    struct Told {
        WPARAM wParam;
        std::vector<std::int32_t> record;
    };
    // Static because a member function of a local class cannot use the enclosing function's
    // automatic variables; it is cleared for the same reason that it outlives a run.
    static std::vector<Told> told;
    told.clear();
    class GradeWnd : public CWnd {
    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message != g_msgQorZiruData) return CWnd::WindowProc(message, wParam, lParam);
            const auto* record = reinterpret_cast<const std::int32_t*>(lParam);
            // Copies the four 32-bit values while the message is being handled, since the record
            // belongs to the sender.
            told.push_back({wParam, {record, record + 4}});
            return 0;
        }
    } grade;
    ASSERT_TRUE(grade.Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), frame_, 0));
    SendSub(frame_, kGradeDialogCommand, 0);
    EXPECT_TRUE(told.empty()) << "no grade dialog yet";
    // From here on the frame reports a grade dialog, and the same command that did nothing before
    // now reaches it.
    frame_->grade = grade.m_hWnd;
    SendSub(frame_, kGradeDialogCommand, 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].wParam, 2u);
    EXPECT_EQ(told[0].record, (std::vector<std::int32_t>{16, 0, 39, 0}));
    // The window is a local that ends with this test, so the frame must not keep its handle.
    frame_->grade = HWND();
}

TEST_F(MainLinkTest, APostedStockListIsSearchedForResearchReportsAndFreed) {
    // Static so that the lambda below can use it without a capture, which a plain function pointer
    // would not accept.
    static std::vector<std::size_t> searched;
    searched.clear();
    const auto kept = GetFrameServices().searchResearchReports;
    GetFrameServices().searchResearchReports = [](const StockRecordList& stocks) { searched.push_back(stocks.size()); };
    EXPECT_EQ(SendSub(frame_, kResearchReportCommand, reinterpret_cast<LPARAM>(new StockRecordList(2))), mainObject_);
    GetFrameServices().searchResearchReports = kept;
    EXPECT_EQ(searched, std::vector<std::size_t>{2});
}

TEST_F(MainLinkTest, TheDownloadMessageHandsOutTheProviderAndInflatesExactly) {
    EXPECT_EQ(frame_->SendMessage(g_msgDownloadKx, kOfflineProviderCode, 0), reinterpret_cast<LRESULT>(g_OfflineProvider));
    // A code the frame does not know answers 0.
    EXPECT_EQ(frame_->SendMessage(g_msgDownloadKx, 77, 0), 0);
    const std::string plain = "行情数据块行情数据块行情数据块";
    // The record is a compressed answer: its head, then the stream.
    const std::string stream = plat::CompressAnswer(plain).substr(sizeof(CompressedAnswerHead));
    // Builds a record around the one good stream with freely chosen lengths in its head, so each
    // bad case differs from the good one in a single number.
    const auto record = [&](std::int32_t packed, std::int32_t unpacked) {
        PacketWriter bytes;
        bytes.Put(CompressedAnswerHead{0, 0, packed, unpacked});
        bytes.Bytes(stream);
        return bytes.Take();
    };
    const auto size = static_cast<std::int32_t>(plain.size());
    const auto packed = static_cast<std::int32_t>(stream.size());
    // size is the number of bytes the sender says it holds, kept apart from the packed length in
    // the head so that the two can disagree. The local record is enough because the call finishes
    // before it goes out of scope.
    const auto inflate = [&](const std::string& bytes, std::size_t size) {
        const InflateRecord sent{bytes.data(), size};
        return frame_->SendMessage(g_msgDownloadKx, kInflateCode, reinterpret_cast<LPARAM>(&sent));
    };
    const std::string good = record(packed, size);
    const LRESULT buffer = inflate(good, good.size());
    // Has to stop the test here, because the next line reads through the answer as an address.
    ASSERT_NE(buffer, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), plain.size()), plain);
    // In turn: one byte more claimed than the stream yields, an empty packed part and an empty
    // result. The claimed length has to match exactly.
    for (const std::string& bad : {record(packed, size + 1), record(0, size), record(packed, 0)}) {
        EXPECT_EQ(inflate(bad, bad.size()), 0);
    }
    // A packed length past the bytes the sender holds is refused, not read.
    const std::string over = record(packed + 1, size);
    EXPECT_EQ(inflate(over, over.size()), 0);
    EXPECT_EQ(inflate(good, good.size() - 1), 0);
    // One byte too few to hold even the head, so its length fields cannot be read.
    EXPECT_EQ(inflate(good, sizeof(CompressedAnswerHead) - 1), 0);
    EXPECT_EQ(frame_->SendMessage(g_msgDownloadKx, kInflateCode, 0), 0);
}

// The process's peak resident memory in kilobytes since the peak was last
// set back to what is resident now.
long PeakResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The number starts after the six characters of the label; stol skips the blanks before it
        // and stops at the unit, so "VmHWM:  5120 kB" gives 5120. Without such a line the answer
        // is 0.
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

// On Linux, writing 5 to this file sets the peak back to the present resident size. The temporary
// stream closes at the end of the statement, so the write has taken effect on return.
void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The unpacked length is the sender's word: the block gets memory for what
// comes out of it, never for a length its bytes cannot hold.
TEST_F(MainLinkTest, TheDownloadMessageInflatesIntoMemoryForWhatComesOut) {
    std::string plain;
    // The changing numbers keep the text from being one short pattern repeated, so the stream has
    // some size of its own.
    for (int i = 0; plain.size() < 300000; ++i) plain += "行情数据块" + std::to_string(i % 977) + ";";
    const std::string stream = plat::CompressAnswer(plain).substr(sizeof(CompressedAnswerHead));
    const auto inflate = [&](std::int32_t unpacked) {
        PacketWriter bytes;
        bytes.Put(CompressedAnswerHead{0, 0, static_cast<std::int32_t>(stream.size()), unpacked});
        bytes.Bytes(stream);
        const std::string record = bytes.Take();
        const InflateRecord sent{record.data(), record.size()};
        return frame_->SendMessage(g_msgDownloadKx, kInflateCode, reinterpret_cast<LPARAM>(&sent));
    };
    // The honest length comes first, to show that the same stream does inflate when its head is
    // right.
    const LRESULT buffer = inflate(static_cast<std::int32_t>(plain.size()));
    ASSERT_NE(buffer, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), plain.size()), plain);
    // 256 << 20 is 268435456 bytes, or 256 MiB, against roughly 300000 that the stream really
    // holds.
    constexpr std::int32_t kClaimed = 256 << 20;
    // Set back after the good call, so the memory that call needed does not hide what the refused
    // ones take.
    ResetPeakResident();
    const long before = PeakResidentKilobytes();
    EXPECT_EQ(inflate(kClaimed), 0);
    EXPECT_EQ(inflate(static_cast<std::int32_t>(stream.size()) * 1000), 0) << "a length the stream falls short of";
    // 16 << 10 kilobytes are 16 MiB. Filling a buffer of the claimed 256 MiB would push the peak
    // far past that.
    EXPECT_LT(PeakResidentKilobytes() - before, 16 << 10);
}

// Counts across the whole process, so the test compares with the value it found and not with zero.
int& InitStepRuns() {
    static int runs = 0;
    return runs;
}

TEST_F(MainLinkTest, TheOneTimeSetUpRegistersTheOfflineProviderWhoseIndexesReachTheTickers) {
    disktest::AddQuotedMarket(0x1100, {{0x1100, "1A0001"}});
    disktest::AddQuotedMarket(0x1200, {{0x1200, "2A01"}});
    auto* status = dynamic_cast<CStatusBarWnd*>(ProgramStatusWindow());
    ASSERT_NE(status, nullptr);
    // Puts a counting step where the higher layers hook in their own; it is a plain function
    // pointer, which is why the counter is reached through a function.
    const testsupport::WiredEntry<void (*)()> step(GetFrameServices().finishProgramSetUp, [] { ++InitStepRuns(); });
    const int stepRuns = InitStepRuns();
    // The set-up may already have run in this process; rearming lets the next InitProgramOnce do
    // its work again.
    RearmProgramInit();
    InitProgramOnce();
    ASSERT_NE(ProgramOfflineTarget(), nullptr);
    EXPECT_EQ(GetOfflineRequestTarget(), ProgramOfflineTarget());
    // Built like the first index's quote so that the expected number of rising stocks can be read
    // from its body at byte 24.
    const disktest::StoredQuote quote = disktest::MakeQuote(disktest::Code(0x1100, "1A0001"), 1);
    std::int16_t rising = 0;
    std::memcpy(&rising, reinterpret_cast<const BYTE*>(quote.body.data()) + 24, sizeof rising);
    // With a zero here the comparison below would also pass on a ticker that had received nothing.
    ASSERT_NE(rising, 0);
    EXPECT_EQ(status->Breadth().Of(0).rising, rising);
    // The frame's main data object tells the provider's answers apart.
    CommEvent local;
    local.connection = ProgramOfflineTarget()->Session();
    EXPECT_TRUE(frame_->MainLink().IsOfflineAnswer(&local));
    // The answer is recognised by its connection alone, so one number further on it no longer
    // counts as the provider's.
    local.connection += 1;
    EXPECT_FALSE(frame_->MainLink().IsOfflineAnswer(&local));
    EXPECT_EQ(InitProgramOnce(), 0) << "a second frame does not repeat it";
    EXPECT_EQ(InitStepRuns(), stepRuns + 1) << "the higher layers' steps run once with it";
    // Rearming also takes the offline target out again, so later tests do not find it registered.
    RearmProgramInit();
    EXPECT_EQ(GetOfflineRequestTarget(), nullptr);
}

// Gives each record as "code name", and an empty list while the former-names table does not exist.
// The null test stands in the loop condition ahead of the call on the table.
std::vector<std::string> FormerNameRecords() {
    std::vector<std::string> records;
    const CMarketTable* table = FindMarketTable(kMarketFormerNames);
    for (int i = 0; table != nullptr && i < table->GetStockCount(); ++i) {
        const CStockInfo* record = table->GetStock(i);
        records.push_back(record->code.GetCode().str() + " " + std::string(record->NameView()));
    }
    return records;
}

// A former name leads to its stock from the program's start, and the names
// of an "oldname.ini" changed since come in when a download ends.
TEST_F(MainLinkTest, FormerNamesAreReadAtTheStartAndWhenADownloadEnds) {
    disktest::AddQuotedMarket(0x1100, {{0x1101, "600000"}});
    const CString file = GetAppPath(kPathSetting) + "oldname.ini";
    IniWriteString("股票曾用名", "600000", "旧名甲", file);
    RearmProgramInit();
    InitProgramOnce();
    EXPECT_EQ(FormerNameRecords(), std::vector<std::string>{"600000 旧名甲"});

    IniWriteString("股票曾用名", "600000", "旧名乙", file);
    const std::filesystem::path host = plat::HostPath(file.str());
    // Both writes can fall within one tick of the file's time stamp; two minutes forward make the
    // change visible for certain.
    std::filesystem::last_write_time(host, std::filesystem::last_write_time(host) + std::chrono::minutes(2));
    frame_->SendMessage(g_msgDownloadKx, kReloadBlocksCode, 0);
    // One record again, not two: the new name takes the place of the old one.
    EXPECT_EQ(FormerNameRecords(), std::vector<std::string>{"600000 旧名乙"});
    RearmProgramInit();
}

std::vector<BOOL>& CostRefreshes() {
    static std::vector<BOOL> refreshes;
    return refreshes;
}

TEST_F(MainLinkTest, LinkCommandsSwitchTheCostModesAndFindAFormulaWithoutTheMissingSuffix) {
    FrameServices& services = GetFrameServices();
    const FrameServices saved = services;
    services.refreshCostDistribution = [](BOOL recompute) { CostRefreshes().push_back(recompute); };
    std::uint32_t& flags = GetPublicData()->ChartFlags()[0];
    const std::uint32_t savedFlags = flags;
    // Sets the three mode bits 0x800000, 0x1000000 and 0x2000000 together, so the first case shows
    // that choosing one clears the other two.
    flags |= 0x3800000;
    struct Case {
        int value;
        std::uint32_t modes;
        BOOL recompute;
    };
    // The order matters: 57, 58 and 59 each leave just their own bit and ask for a recompute,
    // while 40 keeps the 0x2000000 left by 59 and refreshes without one.
    const Case cases[] = {{57, 0x800000, TRUE}, {58, 0x1000000, TRUE}, {59, 0x2000000, TRUE}, {40, 0x2000000, FALSE}};
    CZelMainBase& link = frame_->MainLink();
    for (const Case& c : cases) {
        CostRefreshes().clear();
        EXPECT_EQ(link.OnChartCommand(kCostDistributionCommand, &c.value), 1) << c.value;
        EXPECT_EQ(flags & 0x3800000, c.modes) << c.value;
        EXPECT_EQ(CostRefreshes(), std::vector<BOOL>{c.recompute}) << c.value;
    }
    EXPECT_EQ(link.OnChartCommand(kIgnoredLinkCommand, &cases[0].value), 0);
    flags = savedFlags;
    services = saved;

    const formulatest::SystemFormulaScope formulas;
    // The command expects the name, a zero byte and then one byte for the formula kind: MACD
    // becomes its four letters, 0 and kTechnical.
    const auto named = [](const char* name) {
        std::string text(name);
        text.push_back('\0');
        text.push_back(static_cast<char>(CExpression::kTechnical));
        return text;
    };
    // The missing-formula suffix is cut off before the search, so this finds MACD; the next name
    // is unknown even without its suffix and answers 0.
    EXPECT_EQ(link.OnChartCommand(28719, named("MACD-公式未定义").data()), 1);
    EXPECT_EQ(link.OnChartCommand(28719, named("无此公式-公式未定义").data()), 0);
    EXPECT_EQ(link.OnChartCommand(28799, named("MACD").data()), 0);
}

TEST_F(MainLinkTest, AnErrorPromptShowsInTheActiveFramesWaitPrompt) {
    // The prompt goes to whichever frame is active, so the test is meaningful only while that is
    // frame_.
    ASSERT_EQ(dynamic_cast<CWnd*>(GetActiveChildFrame()), frame_);
    EXPECT_EQ(ShowErrorPrompt("连接失败"), 1);
    // The text arrives below a fixed heading and a blank line.
    EXPECT_EQ(frame_->prompts, std::vector<CString>{"错误提示...\r\n\r\n连接失败"});
}

}  // namespace
}  // namespace frametest
