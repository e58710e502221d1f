/*
 * Checks the application object from start to exit: the idle loop, start-up and failure codes,
 * command line parsing, the profile file and the wait cursor count. Small CWinApp and CWnd
 * subclasses record what the framework calls and end the message loop themselves, so Run and
 * AfxWinMain return without a user. An application object has to exist before AfxWinInit or
 * AfxWinMain is called, because neither is given one and both work on the current one.
 */
#include <memory>
#include <string>
#include <vector>

#include "platform/afx/CCommandLineInfo.h"
#include "platform/afx/CWaitCursor.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/FrameworkMessages.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "tests/platform/afx/AfxTest.h"

namespace afxtest {
namespace {

// Counts the idle updates it and its children get.
class IdleWnd : public CWnd {
public:
    int idleUpdates = 0;

protected:
    LRESULT OnIdleUpdate(WPARAM, LPARAM) {
        ++idleUpdates;
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(IdleWnd, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &IdleWnd::OnIdleUpdate)
END_MESSAGE_MAP()

// Records the idle counts; after the first idle pass it posts a message,
// after the second it quits.
class IdleApp : public CWinApp {
public:
    std::vector<LONG> counts;

    // A pass ends when the base class returns FALSE. The && keeps passes_ from counting earlier
    // calls, so it counts finished passes only. The posted WM_USER wakes the loop and starts the
    // count at 0 again, and the quit after pass two makes Run return 5.
    BOOL OnIdle(LONG lCount) override {
        counts.push_back(lCount);
        const BOOL more = CWinApp::OnIdle(lCount);
        if (!more && ++passes_ == 1) PostMessage(m_pMainWnd->m_hWnd, WM_USER, 0, 0);
        if (!more && passes_ == 2) PostQuitMessage(5);
        return more;
    }

private:
    int passes_ = 0;
};

// Opens its main window in InitInstance, which may also fail.
class StartingApp : public CWinApp {
public:
    bool succeed = true;
    CWnd main;

    BOOL InitInstance() override {
        // The window is made even when start-up is going to fail, so the test can see that a
        // failed start leaves no window behind.
        main.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, HWND(), HMENU());
        m_pMainWnd = &main;
        // Posted before the message loop exists, so it waits in the queue and closes the window
        // once Run starts. Without it Run would not end.
        if (succeed) main.PostMessage(WM_CLOSE);
        return succeed;
    }
    // After a failed start this value becomes the result of AfxWinMain, so 3 shows that
    // ExitInstance was called on that path too.
    int ExitInstance() override { return succeed ? CWinApp::ExitInstance() : 3; }
};

class ApplicationTest : public AfxTest {};

TEST_F(ApplicationTest, IdleCountsRestartAfterEachMessageAndUpdateTheMainWindowTree) {
    IdleApp app;
    IdleWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, HWND(), HMENU()));
    IdleWnd child;
    ASSERT_TRUE(child.Create(nullptr, "child", WS_VISIBLE, CRect(0, 0, 10, 10), &main, 1));
    // InitInstance is not run here, so the main window is set by hand; OnIdle above posts to it.
    app.m_pMainWnd = &main;
    EXPECT_EQ(app.Run(), 5);
    // Each pass takes two calls, 0 and 1. Four calls but two updates for each window mean that one
    // call in a pass sends the update, and that it reaches the child too.
    EXPECT_EQ(app.counts, (std::vector<LONG>{0, 1, 0, 1}));
    EXPECT_EQ(main.idleUpdates, 2);
    EXPECT_EQ(child.idleUpdates, 2);
}

TEST_F(ApplicationTest, RepeatedMouseMovesPaintsAndBlinksAreNotIdleMessages) {
    CWinApp app;
    MSG msg{};
    // The order matters, because the application remembers the last mouse message and its point.
    // The second move repeats (5,5) and does not count, while the move to (6,5) does.
    // WM_NCMOUSEMOVE counts at that same point because the message differs.
    const std::pair<UINT, POINT> cases[] = {{WM_MOUSEMOVE, {5, 5}},  {WM_MOUSEMOVE, {5, 5}}, {WM_MOUSEMOVE, {6, 5}},
                                            {WM_PAINT, {6, 5}},      {WM_SYSTIMER, {6, 5}}, {WM_NCMOUSEMOVE, {6, 5}},
                                            {WM_USER, {6, 5}}};
    const bool idle[] = {true, false, true, false, false, true, true};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        msg.message = cases[i].first;
        msg.pt = cases[i].second;
        EXPECT_EQ(app.IsIdleMessage(&msg) != FALSE, idle[i]) << i;
    }
}

TEST_F(ApplicationTest, WinMainRunsUntilTheMainWindowIsGone) {
    StartingApp app;
    EXPECT_EQ(AfxWinMain(HINSTANCE(), HINSTANCE(), const_cast<LPSTR>("/Embedding"), SW_SHOW), 0);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_STREQ(app.m_pszExeName, "JolenStar");
    EXPECT_STREQ(app.m_pszProfileName, "C:\\JolenStar\\JolenStar.INI");
    EXPECT_STREQ(app.m_lpCmdLine, "/Embedding");
    // The first application is still alive here, yet the call below must act on this one, the
    // latest constructed.
    StartingApp failing;
    failing.succeed = false;
    EXPECT_EQ(AfxWinMain(HINSTANCE(), HINSTANCE(), nullptr, SW_SHOW), 3);
    EXPECT_FALSE(IsWindow(failing.main.m_hWnd));
}

TEST_F(ApplicationTest, CommandLineSwitchesAndFiles) {
    struct Case {
        const char* line;
        CCommandLineInfo::ShellCommand command;
        const char* file;
        BOOL splash;
    };
    // Switches start with / or - and ignore case. A bare file name turns FileNew into FileOpen,
    // but after /p the command stays FilePrint. Only /embedding and /AUTOMATION turn the splash
    // off.
    const Case cases[] = {
        {"", CCommandLineInfo::FileNew, "", TRUE},
        {"\"C:\\页面 一.qte\"", CCommandLineInfo::FileOpen, "C:\\页面 一.qte", TRUE},
        {"/p a.qte", CCommandLineInfo::FilePrint, "a.qte", TRUE},
        {"-DDE", CCommandLineInfo::FileDDE, "", TRUE},
        {"/Unregserver", CCommandLineInfo::AppUnregister, "", TRUE},
        {"/embedding", CCommandLineInfo::FileNew, "", FALSE},
        {"/AUTOMATION x.qte", CCommandLineInfo::FileOpen, "x.qte", FALSE},
    };
    for (const Case& c : cases) {
        CWinApp app;
        AfxWinInit(HINSTANCE(), HINSTANCE(), const_cast<LPSTR>(c.line), SW_SHOW);
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(info.m_nShellCommand, c.command) << c.line;
        EXPECT_EQ(info.m_strFileName, c.file) << c.line;
        EXPECT_EQ(info.m_bShowSplash, c.splash) << c.line;
    }
    CWinApp app;
    // After /pt come file, printer, driver and port in that order. Joining the last three checks
    // them at once, and a swapped pair would fail.
    AfxWinInit(HINSTANCE(), HINSTANCE(), const_cast<LPSTR>("/pt a.qte 打印机 驱动 端口"), SW_SHOW);
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FilePrintTo);
    EXPECT_EQ(info.m_strPrinterName + info.m_strDriverName + info.m_strPortName, "打印机驱动端口");
}

TEST_F(ApplicationTest, ProfileFunctionsUseTheProfileFile) {
    CWinApp app;
    AfxWinInit(HINSTANCE(), HINSTANCE(), nullptr, SW_SHOW);
    app.SetProfileName("C:\\JolenStar\\JolenStar.ini");
    EXPECT_TRUE(app.WriteProfileString("system", "数据读取路径", "D:\\数据\\"));
    EXPECT_TRUE(app.WriteProfileInt("system", "除权设置", -1));
    const BYTE data[] = {1, 0xFE, 0x20};
    EXPECT_TRUE(app.WriteProfileBinary("UserData", "MoveCostData", const_cast<LPBYTE>(data), sizeof data));
    // Written under "system" and read under "SYSTEM": section names ignore case.
    EXPECT_EQ(app.GetProfileString("SYSTEM", "数据读取路径"), "D:\\数据\\");
    // GetProfileInt returns an unsigned value, so the cast brings -1 back.
    EXPECT_EQ(static_cast<int>(app.GetProfileInt("system", "除权设置", 0)), -1);
    EXPECT_EQ(app.GetProfileInt("system", "无", 9), 9u);
    BYTE* read = nullptr;
    UINT bytes = 0;
    ASSERT_TRUE(app.GetProfileBinary("UserData", "MoveCostData", &read, &bytes));
    // GetProfileBinary allocates the buffer and the caller must free it with delete[]. This owner
    // keeps the first buffer when the failing call below sets read to null.
    const std::unique_ptr<BYTE[]> owned(read);
    EXPECT_EQ(std::vector<BYTE>(read, read + bytes), std::vector<BYTE>(data, data + sizeof data));
    EXPECT_FALSE(app.GetProfileBinary("UserData", "无", &read, &bytes));
    EXPECT_EQ(read, nullptr);
}

TEST_F(ApplicationTest, WaitCursorIsCountedAndNeverBelowZero) {
    CWinApp app;
    {
        CWaitCursor outer;
        CWaitCursor inner;
        EXPECT_EQ(app.m_nWaitCursorCount, 2);
        // Restore shows the cursor again without adding to the count, so the two destructors still
        // bring it to exactly 0.
        inner.Restore();
        EXPECT_EQ(app.m_nWaitCursorCount, 2);
    }
    // One call more than was begun: the count stays at 0 and does not become -1.
    app.EndWaitCursor();
    EXPECT_EQ(app.m_nWaitCursorCount, 0);
}

}  // namespace
}  // namespace afxtest
