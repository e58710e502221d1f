/*
 * Runs the program's start inside the test process and checks what the user and the machine would
 * see of it. A test first prepares what a start reads, such as setting files, the process list,
 * page types and dialog answers. It then calls Start and looks at the dialogs, exits, log and
 * files that were recorded. Tests of single steps, such as the message loop or the key filter,
 * call the application object directly and need no Start.
 */
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/afx/CWinApp.h"
#include "platform/afx/CommandIds.h"
#include "platform/controls/DialogConstants.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/Clock.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/ProfileApi.h"
#include "platform/sys/RegistryApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "shell/CDlgAgreement.h"
#include "shell/CMainFrame.h"
#include "shell/CTipDlg.h"
#include "shell/PageTypeApi.h"
#include "tests/shell/ShellAppTest.h"
#include "tests/shell/ShellFiles.h"
#include "tests/support/TestEnvironment.h"

namespace shelltest {
namespace {

// Title line, marker line, then the body. While the second line is the bare marker the agreement
// counts as not yet accepted; accepting it puts the time stamp in the marker's place.
constexpr char kAgreement[] = "用户使用协议\r\n<title/>\r\n第一条 本软件仅供参考。\r\n";

class ApplicationStartTest : public ShellAppTest {
protected:
    static CString AgreementPath() { return SettingFile("Agreement.txt"); }
    // Answers the agreement with the result and keeps what it showed.
    void AnswerAgreement(INT_PTR result) {
        answer_ = [this, result](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            // The template is checked before the cast below, because the request's object is taken
            // for a CDlgAgreement only then. Other dialogs, the tip among them, are cancelled and
            // not recorded.
            if (request.templateId != CDlgAgreement::IDD) return IDCANCEL;
            const auto* dialog = static_cast<const CDlgAgreement*>(request.object);
            // One string holds title, body and read-only flag, and the title keeps its line end,
            // as in "用户使用协议\r\n|第一条\r\n|1".
            shown_.push_back(dialog->m_strTitle.str() + "|" + dialog->m_strBody.str() + "|" +
                             std::to_string(dialog->m_bReadOnly));
            return result;
        };
    }
    std::vector<std::string> shown_;
};

TEST_F(ApplicationStartTest, AFreshStartShowsTheMaximisedMainWindowWithTheDefaultPageAndTheTip) {
    app_.pages = {kPageTypeReport};
    ASSERT_TRUE(Start());
    const HWND main = app_.m_pMainWnd->m_hWnd;
    EXPECT_TRUE(IsZoomed(main));
    EXPECT_TRUE(IsWindowVisible(main));
    char className[32] = {};
    GetClassName(main, className, sizeof className);
    EXPECT_STREQ(className, "CKxMainFrame");
    EXPECT_TRUE(app_.m_pMainWnd->IsKindOf(RUNTIME_CLASS(CMainFrame)));
    EXPECT_EQ(app_.m_pszProfileName, CString("C:\\JolenStar\\Setting\\JolenStar.ini"));
    EXPECT_EQ(app_.m_strUIStateFile, "C:\\JolenStar\\Setting\\Jolen.UIstate");
    // The default page "报价" is no page: the quote report page opens.
    const std::vector<TestPageFrame*> pages = OpenPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(PageCalls(),
              (std::vector<std::string>{"first frame", "command 26203", "communication", "index requests"}));
    EXPECT_EQ(dialogs_, (std::vector<UINT>{CTipDlg::IDD}));
    EXPECT_TRUE(messages_.empty());
    // The program's path for the embedded control.
    HKEY key;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "software\\Tarvel\\KxOriel\\FilePath", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    char path[MAX_PATH] = {};
    DWORD size = sizeof path;
    EXPECT_EQ(RegQueryValueEx(key, "FileFullPath", nullptr, nullptr, reinterpret_cast<LPBYTE>(path), &size),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_STREQ(path, "C:\\JolenStar\\JolenStar.exe");
}

TEST_F(ApplicationStartTest, APageTypeWithoutItsViewClassStartsWithNoPageAndOneLogLine) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(IsZoomed(app_.m_pMainWnd->m_hWnd));
    EXPECT_TRUE(OpenPages().empty());
    EXPECT_TRUE(messages_.empty());
    const std::string log = RunLog();
    // Without the program's frames here, the template lacks its frame too.
    const std::size_t first = log.find("页面模板缺少");
    // Stops here when the line is missing: npos + 1 wraps to 0, so the search below would start
    // again from the front, find nothing and pass.
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find("页面模板缺少", first + 1), std::string::npos);
}

TEST_F(ApplicationStartTest, AcceptingTheAgreementStampsItAndTheNextStartAsksNothing) {
    // Longer than the 10 000 bytes once read: none of it is lost.
    const std::string clauses(12000, 'x');
    WriteTextFile(AgreementPath(), kAgreement + clauses);
    AnswerAgreement(IDOK);
    ASSERT_TRUE(Start("/Embedding"));
    EXPECT_EQ(shown_, (std::vector<std::string>{"用户使用协议\r\n|第一条 本软件仅供参考。\r\n" + clauses + "|0"}));
    // The stamp takes the marker's place and the rest of the file stays byte for byte. The exact
    // time can be expected only because the clock stands at a known moment.
    EXPECT_EQ(ReadTextFile(AgreementPath()),
              "用户使用协议\r\n<Agreed at:2024-03-15 10:00:00>\r\n第一条 本软件仅供参考。\r\n" + clauses);
    // Clearing the flag shows that the stamp in the file is enough to set it back to 1; shown_
    // stays at one entry because no dialog opens.
    app_.m_bAgreementAccepted = 0;
    app_.CheckUserAgreement();
    EXPECT_EQ(app_.m_bAgreementAccepted, 1);
    EXPECT_EQ(shown_.size(), 1u);
}

TEST_F(ApplicationStartTest, RefusingTheAgreementEndsTheProcessBeforeAnyWindow) {
    WriteTextFile(AgreementPath(), kAgreement);
    AnswerAgreement(IDCANCEL);
    EXPECT_FALSE(Start());
    EXPECT_EQ(processes_.exits, (std::vector<UINT>{0}));
    EXPECT_EQ(app_.m_pMainWnd, nullptr);
    EXPECT_EQ(ReadTextFile(AgreementPath()), kAgreement);
}

TEST_F(ApplicationStartTest, AnAgreementWithoutATitleAsksNothing) {
    // The marker is the first line, so the title before it is empty. The scripted answer is a
    // refusal: had the dialog opened, the start would have failed.
    const std::string text = "<title/>\r\n没有标题的协议\r\n";
    WriteTextFile(AgreementPath(), text);
    AnswerAgreement(IDCANCEL);
    ASSERT_TRUE(Start("/Embedding"));
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(ReadTextFile(AgreementPath()), text);
}

TEST_F(ApplicationStartTest, TheAgreementCommandShowsTheAcceptedTextReadOnly) {
    WriteTextFile(AgreementPath(), "用户使用协议\r\n<Agreed at:2024-03-01 09:30:00>\r\n第一条\r\n");
    AnswerAgreement(IDOK);
    ASSERT_TRUE(Start("/Embedding"));
    EXPECT_TRUE(shown_.empty());
    // Cancelling the read-only view must not count as a refusal: the flag stays 1 and no exit is
    // recorded, unlike cancelling at the start.
    AnswerAgreement(IDCANCEL);
    app_.m_pMainWnd->SendMessage(WM_COMMAND, 30451);
    EXPECT_EQ(shown_, (std::vector<std::string>{"用户使用协议\r\n|第一条\r\n|1"}));
    EXPECT_EQ(app_.m_bAgreementAccepted, 1);
    EXPECT_TRUE(processes_.exits.empty());
}

// The process table lists as this program only a copy of the same user on
// the same program folder; another copy is "Z:\..." and never touched.
TEST_F(ApplicationStartTest, AStartAsksOneOtherCopyToEndAndEndsItOnlyWhenItStays) {
    // Process 55 differs from this program's path only in letter case and still matches. 56
    // matches too but is left alone, since a start deals with one copy; 57 lies in another folder.
    processes_.processes.push_back({55, "C:\\JolenStar\\jolenstar.EXE"});
    processes_.processes.push_back({56, "C:\\JolenStar\\JolenStar.exe"});
    processes_.processes.push_back({57, "Z:\\usr\\bin\\JolenStar.exe"});
    processes_.endsWhenAsked = false;
    const std::uint64_t start = plat::Clock::Now();
    ASSERT_TRUE(Start("/Embedding"));
    EXPECT_EQ(processes_.asked, std::vector<DWORD>{55});
    EXPECT_EQ(processes_.terminated, (std::vector<std::pair<DWORD, UINT>>{{55, 0}}));
    EXPECT_GE(plat::Clock::Now() - start, 3000u) << "a few seconds to save and end";
    // The main window is published for a trading client.
    EXPECT_TRUE(std::filesystem::exists(testsupport::ProgramFolder() / "link" / "quoteclient"));
}

TEST_F(ApplicationStartTest, AnOtherCopyThatEndsWhenAskedIsNotEndedByForce) {
    processes_.processes.push_back({55, "C:\\JolenStar\\JolenStar.exe"});
    ASSERT_TRUE(Start("/Embedding"));
    EXPECT_EQ(processes_.asked, std::vector<DWORD>{55});
    EXPECT_TRUE(processes_.terminated.empty());
}

TEST_F(ApplicationStartTest, TheTipOfTheDayIsLeftOutWhenEmbeddedOrTurnedOff) {
    ASSERT_TRUE(Start("/Automation"));
    EXPECT_TRUE(dialogs_.empty());
    app_.WriteProfileInt("Tip", "StartUp", 1);
    app_.ShowTipAtStartup();
    EXPECT_TRUE(dialogs_.empty());
    app_.ShowTipOfTheDay();
    EXPECT_EQ(dialogs_, (std::vector<UINT>{CTipDlg::IDD}));
}

TEST_F(ApplicationStartTest, TheExRightsModeIsRestoredAndSavedWhenTheProcessEnds) {
    struct Case {
        const char* value;
        int mode;
    };
    // The modes -1 and 1 are taken over, while 5 falls back to 0. A null value makes
    // WritePrivateProfileString delete the key, so the last case covers a missing setting.
    for (const Case c : {Case{"-1", -1}, Case{"1", 1}, Case{"5", 0}, Case{nullptr, 0}}) {
        WritePrivateProfileString("system", "除权设置", c.value, SettingFile("JolenStar.ini"));
        app_.CKxControlApp::InitInstance();
        EXPECT_EQ(GetExRightsMode(), c.mode) << (c.value ? c.value : "none");
    }
    SetExRightsMode(1);
    // The process ends through its flush hooks, which save the mode.
    EXPECT_EQ(app_.ExitInstance(), 0);
    EXPECT_EQ(processes_.exits, (std::vector<UINT>{0}));
    // The default of 9 tells a missing key apart from a saved 1; the loop's last case had deleted
    // the key.
    EXPECT_EQ(GetPrivateProfileInt("system", "除权设置", 9, SettingFile("JolenStar.ini")), 1u);
}

// TRUE from PreTranslateMessage means the message is used up and not dispatched. WM_KEYUP together
// with VK_F12 is held back; changing either half lets the message through.
TEST_F(ApplicationStartTest, ReleasingF12NeverReachesAWindow) {
    MSG msg{};
    msg.hwnd = MakeTopLevel();
    msg.wParam = VK_F12;
    msg.message = WM_KEYUP;
    EXPECT_TRUE(app_.PreTranslateMessage(&msg));
    msg.message = WM_KEYDOWN;
    EXPECT_FALSE(app_.PreTranslateMessage(&msg));
    msg.message = WM_KEYUP;
    msg.wParam = VK_F11;
    EXPECT_FALSE(app_.PreTranslateMessage(&msg));
}

TEST_F(ApplicationStartTest, WhatEscapesTheLoopIsLoggedUnlessTheProgramIsClosing) {
    CWnd main;
    main.Attach(MakeTopLevel());
    app_.m_pMainWnd = &main;
    app_.throwOnIdle = true;
    // The closing run comes first because the log is searched as a whole: a line from the other
    // run would still be in it.
    SetProgramClosing(TRUE);
    EXPECT_EQ(app_.Run(), 0);
    EXPECT_EQ(RunLog().find("CKxControlApp::Run()!"), std::string::npos);
    SetProgramClosing(FALSE);
    EXPECT_EQ(app_.Run(), 0);
    EXPECT_NE(RunLog().find("模块：Oriel  文件：.\\ZelControl 行：578 \r\n\t\t\t描述：CKxControlApp::Run()!"),
              std::string::npos);
    // The CWnd is a local, so it gives up its window and the application's pointer is cleared
    // before it goes out of scope; that pointer would otherwise dangle.
    main.Detach();
    app_.m_pMainWnd = nullptr;
}

}  // namespace
}  // namespace shelltest
