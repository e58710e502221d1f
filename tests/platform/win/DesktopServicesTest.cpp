/*
 * Checks the desktop services behind the Windows-style calls: sounds, hot keys, tray icons, screen
 * capture, window activation, links, programs and help. A headless desktop records each request as
 * a line of text, so a test can compare exactly what reached the desktop and what was refused
 * earlier. Process starts go to a fake, and log notices are collected in a list. Desktop, notice
 * sink and working windows are installed in SetUp and taken down in a fixed order. The tests name
 * files by program path, while the desktop receives host paths.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/Surface.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/NoticeLog.h"
#include "platform/win/Desktop.h"
#include "platform/win/HeadlessDesktop.h"
#include "platform/win/HotKeyApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/NotifyIconApi.h"
#include "platform/win/ProcessWindowApi.h"
#include "platform/win/ScreenCaptureApi.h"
#include "platform/win/ShellApi.h"
#include "platform/win/SoundApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinErrors.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/platform/win/WindowTest.h"
#include "tests/support/FakeProcessControl.h"
#include "tests/support/TestEnvironment.h"

namespace wintest {
namespace {

class DesktopServicesTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        plat::Desktop::Install(desktop_);
        // The sink captures this fixture, so TearDown must put the previous one back before the
        // fixture is destroyed.
        previousSink_ = plat::SetNoticeSink([this](std::string_view text) { notices_.emplace_back(text); });
    }
    void TearDown() override {
        // Windows go first, while the desktop is still installed, because destroying one can make
        // desktop calls such as removing its tray icon.
        WindowTest::TearDown();
        plat::SetNoticeSink(previousSink_);
        plat::Desktop::Install(nullptr);
    }

    // The real path of a program-folder file the test writes.
    static std::string HostFile(const char* programPath, const std::string& bytes = "", bool executable = false) {
        const std::string path(programPath);
        // Keeps the last backslash, so "C:\\JolenStar\\Setting\\HELP.CHM" gives the folder
        // "C:\\JolenStar\\Setting\\".
        EXPECT_TRUE(plat::CreateFolders(path.substr(0, path.rfind('\\') + 1)));
        EXPECT_TRUE(plat::ReplaceFileContents(programPath, bytes));
        const std::string host = plat::HostPath(programPath).string();
        // Files that stand for programs need execute permission on the host.
        if (executable) chmod(host.c_str(), 0755);
        return host;
    }

    std::shared_ptr<plat::HeadlessDesktop> desktop_ = std::make_shared<plat::HeadlessDesktop>();
    testsupport::FakeProcessControl processes_;
    std::vector<std::string> notices_;

private:
    plat::NoticeSink previousSink_;
};

using Calls = std::vector<std::string>;

TEST_F(DesktopServicesTest, SoundFilesPlayLoopAndStopAndMissingOnesPlayTheDesktopsSound) {
    const std::string alarm = HostFile("C:\\JolenStar\\Setting\\AlarmSound.wav", "RIFF");
    EXPECT_TRUE(PlaySound("C:\\JolenStar\\Setting\\AlarmSound.wav", HMODULE(), SND_FILENAME | SND_LOOP | SND_ASYNC));
    // Another spelling of the same path must reach the desktop as the name the file has on disk.
    EXPECT_TRUE(PlaySound("c:\\jolenstar\\setting\\alarmsound.WAV", HMODULE(), SND_FILENAME | SND_ASYNC));
    EXPECT_TRUE(PlaySound(nullptr, HMODULE(), 0));
    // A missing file falls back to one default beep, "Beep 0x0" below, and still answers true,
    // even with SND_LOOP. SND_NODEFAULT on the next line turns that into false with no sound. Both
    // calls log a notice.
    EXPECT_TRUE(PlaySound("C:\\JolenStar\\Setting\\Missing.wav", HMODULE(), SND_FILENAME | SND_LOOP | SND_ASYNC));
    EXPECT_FALSE(PlaySound("C:\\JolenStar\\Setting\\Missing.wav", HMODULE(), SND_FILENAME | SND_NODEFAULT));
    EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
    EXPECT_EQ(desktop_->Calls(),
              (Calls{"PlaySound " + alarm + " loop", "PlaySound " + alarm + " once", "StopSounds", "Beep 0x0", "Beep 0x30"}));
    // The notices name the file on disk, never the program's own path.
    ASSERT_EQ(notices_.size(), 2u);
    const std::string missing = plat::HostPath("C:\\JolenStar\\Setting\\Missing.wav").string();
    for (const std::string& notice : notices_) {
        EXPECT_NE(notice.find(missing), std::string::npos) << notice;
        EXPECT_EQ(notice.find('\\'), std::string::npos) << notice;
    }
}

TEST_F(DesktopServicesTest, ASoundTheDesktopCannotPlayAnswersFalseWithANotice) {
    HostFile("C:\\JolenStar\\Setting\\AlarmSound.wav", "RIFF");
    desktop_->SetSoundWorks(false);
    EXPECT_FALSE(PlaySound("C:\\JolenStar\\Setting\\AlarmSound.wav", HMODULE(), SND_FILENAME | SND_ASYNC));
    EXPECT_FALSE(MessageBeep(MB_OK));
    // Only the sound file leaves a notice; the failed beep just answers false.
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_NE(notices_[0].find("cannot play"), std::string::npos);
}

TEST_F(DesktopServicesTest, AGrabbedHotKeyPostsWmHotKeyToItsWindowUntilUnregistered) {
    const HWND frame = MakeTopLevel();
    // The id is the program's own number and comes back as wParam. The desktop only sees the
    // combination: control is 0x2 and F11 is 0x7a in the recorded calls.
    ASSERT_TRUE(RegisterHotKey(frame, 99998, MOD_CONTROL, VK_F11));
    EXPECT_TRUE(desktop_->PressHotKey(MOD_CONTROL, VK_F11));
    EXPECT_FALSE(desktop_->PressHotKey(MOD_ALT, VK_F11));
    Pump();
    const auto hotKeys = Records(WM_HOTKEY);
    ASSERT_EQ(hotKeys.size(), 1u);
    EXPECT_EQ(hotKeys[0].hwnd, frame);
    EXPECT_EQ(hotKeys[0].wParam, 99998u);
    // The modifiers are in the low word and the key in the high word, so control with F11 is
    // 0x7A0002.
    EXPECT_EQ(hotKeys[0].lParam, MAKELPARAM(MOD_CONTROL, VK_F11));

    EXPECT_TRUE(UnregisterHotKey(frame, 99998));
    // The id is already gone, so this fails without a second ReleaseHotKey reaching the desktop.
    EXPECT_FALSE(UnregisterHotKey(frame, 99998));
    EXPECT_EQ(GetLastError(), ERROR_HOTKEY_NOT_REGISTERED);
    EXPECT_FALSE(desktop_->PressHotKey(MOD_CONTROL, VK_F11));
    EXPECT_EQ(desktop_->Calls(), (Calls{"GrabHotKey 0x2 0x7a", "ReleaseHotKey 0x2 0x7a"}));
}

TEST_F(DesktopServicesTest, ACombinationTakenByUsOrAnotherProgramCannotBeRegistered) {
    const HWND frame = MakeTopLevel();
    desktop_->HoldHotKeyElsewhere(MOD_ALT, VK_F11);
    ASSERT_TRUE(RegisterHotKey(frame, 1, MOD_CONTROL, VK_F11));
    struct Case {
        int id;
        UINT modifiers;
        UINT vk;
        DWORD error;
    };
    // Id 2 repeats a combination the program already holds, id 3 asks for one held elsewhere, id 4
    // has an unknown modifier bit and id 5 has no key.
    for (const Case& c : {Case{2, MOD_CONTROL, VK_F11, ERROR_HOTKEY_ALREADY_REGISTERED},
                          Case{3, MOD_ALT, VK_F11, ERROR_HOTKEY_ALREADY_REGISTERED},
                          Case{4, 0x10, VK_F11, ERROR_INVALID_PARAMETER}, Case{5, MOD_SHIFT, 0, ERROR_INVALID_PARAMETER}}) {
        SetLastError(0);
        EXPECT_FALSE(RegisterHotKey(frame, c.id, c.modifiers, c.vk)) << c.id;
        EXPECT_EQ(GetLastError(), c.error) << c.id;
    }
    // Of the four refused cases only id 3 got as far as the desktop, since just the desktop can
    // know what other programs hold. The rest were turned down before any grab.
    EXPECT_EQ(desktop_->Calls(), (Calls{"GrabHotKey 0x2 0x7a", "GrabHotKey 0x1 0x7a"}));
    // Destroying the window frees its combination for the next one.
    DestroyWindow(frame);
    EXPECT_TRUE(RegisterHotKey(MakeTopLevel(), 2, MOD_CONTROL, VK_F11));
}

TEST_F(DesktopServicesTest, HotKeysWithoutAWindowGoToTheThreadAndOtherThreadsWindowsAreRefused) {
    ASSERT_TRUE(RegisterHotKey(HWND(), 7, MOD_SHIFT | MOD_ALT, 'H'));
    EXPECT_TRUE(desktop_->PressHotKey(MOD_SHIFT | MOD_ALT, 'H'));
    MSG msg;
    // With no window the message goes to the thread's queue, and it is fetched directly because
    // dispatching would find no window to receive it.
    ASSERT_TRUE(PeekMessage(&msg, HWND(), WM_HOTKEY, WM_HOTKEY, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, HWND());
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_TRUE(UnregisterHotKey(HWND(), 7));

    const HWND mine = MakeTopLevel();
    BOOL registered = TRUE;
    DWORD error = 0;
    std::thread([&] {
        registered = RegisterHotKey(mine, 1, MOD_CONTROL, 'Q');
        // The last error belongs to the calling thread, so it has to be read before that thread
        // ends.
        error = GetLastError();
    }).join();
    EXPECT_FALSE(registered);
    EXPECT_EQ(error, ERROR_WINDOW_OF_OTHER_THREAD);
}

// Builds the data for one icon, always with id 5. The flags decide which of the other fields the
// call takes into account, so a test can fill them all and switch some off.
NOTIFYICONDATA TrayData(HWND hwnd, UINT flags, const char* tip = "") {
    NOTIFYICONDATA data{};
    data.cbSize = sizeof data;
    data.hWnd = hwnd;
    data.uID = 5;
    data.uFlags = flags;
    data.uCallbackMessage = WM_APP + 1;
    // An arbitrary handle value, which reappears as 0x12345 in the recorded calls.
    data.hIcon = HICON(0x12345u);
    std::snprintf(data.szTip, sizeof data.szTip, "%s", tip);
    return data;
}

TEST_F(DesktopServicesTest, ATrayIconShowsChangesAndReportsClicksToItsWindow) {
    const HWND frame = MakeTopLevel();
    NOTIFYICONDATA data = TrayData(frame, NIF_MESSAGE | NIF_ICON | NIF_TIP, "行情");
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
    // Window and id together identify an icon, so adding the same pair again fails.
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &data));
    EXPECT_TRUE(desktop_->ClickTrayIcon(frame, 5, WM_LBUTTONDBLCLK));
    Pump();
    const auto clicks = Records(WM_APP + 1);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].wParam, 5u);
    EXPECT_EQ(clicks[0].lParam, WM_LBUTTONDBLCLK);

    // A tip that fills its field is cut before the last byte.
    data = TrayData(frame, NIF_TIP);
    // Leaves no terminating zero in the field. The text has 128 bytes on Windows, so 127
    // characters remain in the recorded call.
    std::fill(std::begin(data.szTip), std::end(data.szTip), 'x');
    EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &data));
    EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &data));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &data));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &data));
    EXPECT_FALSE(desktop_->ClickTrayIcon(frame, 5, WM_LBUTTONDOWN));
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "ShowTrayIcon 0x%x 0x5 0x12345 ", frame.value);
    char removed[64];
    std::snprintf(removed, sizeof removed, "RemoveTrayIcon 0x%x 0x5", frame.value);
    // Three calls for six requests: the repeated add and the delete and change after removal never
    // reached the desktop.
    EXPECT_EQ(desktop_->Calls(),
              (Calls{std::string(prefix) + "行情", std::string(prefix) + std::string(127, 'x'), removed}));
}

TEST_F(DesktopServicesTest, AWindowsTrayIconsGoWithItAndDeadWindowsGetNone) {
    const HWND frame = MakeTopLevel();
    NOTIFYICONDATA data = TrayData(frame, NIF_ICON);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
    // Without a callback message clicks go nowhere.
    EXPECT_FALSE(desktop_->ClickTrayIcon(frame, 5, WM_LBUTTONDOWN));
    // Destroying the window removes its icon without a NIM_DELETE, which is the second recorded
    // call. The add that follows is refused before it reaches the desktop.
    DestroyWindow(frame);
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &data));
    const Calls calls = desktop_->Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].rfind("RemoveTrayIcon", 0), 0u);
}

TEST_F(DesktopServicesTest, AScreenCaptureIsCutToTheScreen) {
    auto screen = plat::Surface::Create(1024, 768);
    // A single red pixel at x 10, y 20 shows where each captured area begins.
    screen->Row(20)[10] = plat::ColorToPixel(RGB(255, 0, 0));
    desktop_->SetScreen(screen);

    const HBITMAP inside = plat::CaptureScreen({5, 15, 50, 40});
    // The part left of and above the screen is cut off, leaving 0,0 to 20,30. The red pixel
    // therefore stays at 10,20, while in the first capture it moves to 10 - 5, 20 - 15 = 5,5.
    const HBITMAP cut = plat::CaptureScreen({-10, -10, 20, 30});
    // Lies wholly to the right of the 1024-pixel screen, so there is no bitmap and no grab is
    // recorded.
    EXPECT_FALSE(plat::CaptureScreen({2000, 0, 2100, 50}));
    for (const auto& [bitmap, size, red] : {std::tuple{inside, SIZE{45, 25}, POINT{5, 5}},
                                            std::tuple{cut, SIZE{20, 30}, POINT{10, 20}}}) {
        ASSERT_TRUE(bitmap);
        BITMAP info{};
        GetObject(bitmap, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, size.cx);
        EXPECT_EQ(info.bmHeight, size.cy);
        const HDC dc = CreateCompatibleDC(HDC());
        const HGDIOBJ old = SelectObject(dc, bitmap);
        EXPECT_EQ(GetPixel(dc, red.x, red.y), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(dc, red.x + 1, red.y), RGB(0, 0, 0));
        // The bitmap has to leave the context before it is deleted, and the caller of
        // CaptureScreen is the one to delete it.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    EXPECT_EQ(desktop_->Calls(), (Calls{"GrabScreen 5 15 50 40", "GrabScreen 0 0 20 30"}));
}

TEST_F(DesktopServicesTest, ActivatingAProcessFindsItsFirstVisibleTitledUnownedWindow) {
    const HWND hidden = MakeTopLevel(WS_OVERLAPPEDWINDOW);
    SetWindowText(hidden, "hidden");
    const HWND untitled = MakeTopLevel();
    SetWindowText(untitled, "");
    // Neither window qualifies: the first is not visible and the second has no title.
    EXPECT_FALSE(plat::ActivateProcessWindow(processes_.currentId));

    const HWND frame = MakeTopLevel();
    SetWindowText(frame, "岚穗行情软件");
    // Visible and titled, but it has an owner, so the search must pass over it and settle on the
    // frame.
    const HWND owned = MakeTopLevel(WS_POPUP | WS_VISIBLE | WS_CAPTION, {0, 0, 50, 50}, frame);
    SetWindowText(owned, "owned");
    // Minimising the frame and bringing another window forward makes the call do both jobs,
    // restoring and activating.
    ShowWindow(frame, SW_MINIMIZE);
    SetForegroundWindow(untitled);
    EXPECT_TRUE(plat::ActivateProcessWindow(processes_.currentId));
    EXPECT_FALSE(IsIconic(frame));
    EXPECT_EQ(GetForegroundWindow(), frame);

    desktop_->AddProcessWindow(4321);
    EXPECT_TRUE(plat::ActivateProcessWindow(4321));
    EXPECT_FALSE(plat::ActivateProcessWindow(4322));
    // The program's own process id is handled among its own windows; only other ids are passed to
    // the desktop.
    EXPECT_EQ(desktop_->Calls(), (Calls{"ActivateProcess 4321", "ActivateProcess 4322"}));
}

struct ShellCase {
    const char* file;
    int result;
    const char* opened;  // what the opener got, "" for nothing
};

TEST_F(DesktopServicesTest, OnlyHttpHttpsAndMailtoLinksReachTheOpener) {
    for (const ShellCase& c : {
             // The space and the Chinese text are percent-encoded, the latter as UTF-8 and not
             // GBK, while "?" and "#" keep their meaning in the link.
             ShellCase{"https://example.com/a b?q=行情#top", kShellExecuteDone,
                       "OpenUri https://example.com/a%20b?q=%E8%A1%8C%E6%83%85#top"},
             ShellCase{"HTTP://example.com/", kShellExecuteDone, "OpenUri HTTP://example.com/"},
             ShellCase{"mailto:help@example.com", kShellExecuteDone, "OpenUri mailto:help@example.com"},
             ShellCase{"file:///etc/passwd", SE_ERR_ACCESSDENIED, ""},
             ShellCase{"javascript:alert(1)", SE_ERR_ACCESSDENIED, ""},
             ShellCase{"smb://host/share?password=secret", SE_ERR_ACCESSDENIED, ""},
         }) {
        desktop_->ClearCalls();
        EXPECT_EQ(ShellExecute(HWND(), "open", c.file, nullptr, nullptr, SW_SHOWNORMAL).value, DWORD(c.result)) << c.file;
        // A refused link must leave no recorded call at all, which is why the list is cleared for
        // each case.
        EXPECT_EQ(desktop_->Calls(), *c.opened ? Calls{c.opened} : Calls{}) << c.file;
    }
    // Refusals are logged by scheme only: a link may carry a password.
    ASSERT_EQ(notices_.size(), 3u);
    EXPECT_EQ(notices_[2], "ShellExecute: refused a link of scheme smb");
    // With the opener failing, an allowed link gives SE_ERR_NOASSOC, which callers can tell from
    // the SE_ERR_ACCESSDENIED of a refused one.
    desktop_->SetOpenerWorks(false);
    EXPECT_EQ(ShellExecute(HWND(), nullptr, "https://example.com/", nullptr, nullptr, SW_SHOWNORMAL).value,
              DWORD(SE_ERR_NOASSOC));
    EXPECT_EQ(ShellExecute(HWND(), "print", "https://example.com/", nullptr, nullptr, SW_SHOWNORMAL).value,
              DWORD(SE_ERR_NOASSOC));
}

TEST_F(DesktopServicesTest, OpeningALinkNeverStartsAProgramOrOpensAFile) {
    // The program exists and may be executed, so ShellOpenLink refuses it for not being a link and
    // not because it is missing. ShellExecute does start such files, as a later test shows.
    HostFile("C:\\JolenStar\\AutoUpdate.exe", "#!/bin/sh\n", true);
    for (const ShellCase& c : {
             ShellCase{"https://example.com/", kShellExecuteDone, "OpenUri https://example.com/"},
             ShellCase{"mailto:help@example.com", kShellExecuteDone, "OpenUri mailto:help@example.com"},
             ShellCase{"C:\\JolenStar\\AutoUpdate.exe", SE_ERR_ACCESSDENIED, ""},
             ShellCase{"calc.exe", SE_ERR_ACCESSDENIED, ""},
             ShellCase{"file:///etc/passwd", SE_ERR_ACCESSDENIED, ""},
             ShellCase{"", SE_ERR_ACCESSDENIED, ""},
         }) {
        desktop_->ClearCalls();
        processes_.startedId.reset();
        EXPECT_EQ(ShellOpenLink(c.file), c.result) << c.file;
        EXPECT_EQ(desktop_->Calls(), *c.opened ? Calls{c.opened} : Calls{}) << c.file;
        EXPECT_FALSE(processes_.startedId) << c.file;
    }
}

TEST_F(DesktopServicesTest, FilesOpenWithTheDesktopAndProgramsStartWithTheirParameters) {
    const std::string help = HostFile("C:\\JolenStar\\Setting\\HELP.CHM");
    HostFile("C:\\JolenStar\\AutoUpdate.exe", "#!/bin/sh\n", true);
    // The file on disk is HELP.CHM. The lookup ignores case, and the desktop gets a file link with
    // the name on disk.
    EXPECT_EQ(ShellExecute(HWND(), "open", "C:\\JolenStar\\Setting\\help.chm", nullptr, nullptr, 1).value,
              DWORD(kShellExecuteDone));
    // The relative name is resolved to the full program path. The parameter text is split at
    // spaces, and the quoted "a b" becomes one argument without its quotes.
    EXPECT_EQ(ShellExecute(HWND(), "open", "AutoUpdate.exe", "/JolenStar.exe/7.05 \"a b\"", "C:\\JolenStar\\", 1).value,
              DWORD(kShellExecuteDone));
    EXPECT_EQ(ShellExecute(HWND(), "open", "C:\\JolenStar\\NoSuch.exe", nullptr, nullptr, 1).value,
              DWORD(SE_ERR_FNF));
    // Without an id to hand out the fake's start fails. The attempt is still recorded, so two
    // starts are counted below, while the missing program never got that far.
    processes_.startedId.reset();
    EXPECT_EQ(ShellExecute(HWND(), "open", "C:\\JolenStar\\AutoUpdate.exe", nullptr, nullptr, 1).value,
              DWORD(ERROR_BAD_FORMAT));

    EXPECT_EQ(desktop_->Calls(), (Calls{"OpenUri file://" + help}));
    ASSERT_EQ(processes_.starts.size(), 2u);
    EXPECT_EQ(processes_.starts[0].program, "C:\\JolenStar\\AutoUpdate.exe");
    EXPECT_EQ(processes_.starts[0].arguments, (std::vector<std::string>{"/JolenStar.exe/7.05", "a b"}));
    EXPECT_EQ(processes_.starts[0].folder, "C:\\JolenStar\\");
}

TEST_F(DesktopServicesTest, TheCalculatorIsTheDesktopsOneFoundOnThePath) {
    ASSERT_TRUE(plat::CreateFolders("C:\\JolenStar\\bin\\"));
    const std::string calculator = HostFile("C:\\JolenStar\\bin\\xcalc", "#!/bin/sh\n", true);
    const char* oldPath = std::getenv("PATH");
    // Copied at once, because the pointer from getenv may become invalid when setenv changes the
    // variable.
    const std::string saved = oldPath ? oldPath : "";
    // The search path holds just the folder with xcalc and one that does not exist, so a
    // calculator installed on the host cannot affect the result.
    setenv("PATH", (std::filesystem::path(calculator).parent_path().string() + ":/nonexistent").c_str(), 1);
    const DWORD result = ShellExecute(HWND(), "open", "calc.exe", nullptr, nullptr, 1).value;
    const DWORD missing = ShellExecute(HWND(), "open", "nosuchprogram.exe", nullptr, nullptr, 1).value;
    // Restored before the checks, so a failing assertion cannot leave the changed search path to
    // later tests.
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(result, DWORD(kShellExecuteDone));
    EXPECT_EQ(missing, DWORD(SE_ERR_FNF));
    ASSERT_EQ(processes_.starts.size(), 1u);
    // The request for calc.exe started the xcalc found on the path, and its host path was turned
    // back into a program path.
    EXPECT_EQ(processes_.starts[0].program, plat::ProgramPathOfHost(calculator));
}

TEST_F(DesktopServicesTest, HelpOpensTheHelpFileWhenThereIsOne) {
    const std::string help = HostFile("C:\\JolenStar\\JolenStar.hlp");
    EXPECT_TRUE(WinHelp(HWND(), "C:\\JolenStar\\JolenStar.hlp", HELP_CONTEXT, 12));
    // Quitting help succeeds without asking the desktop for anything, so just one OpenUri is
    // recorded. The context number 12 does not reach the desktop either.
    EXPECT_TRUE(WinHelp(HWND(), "C:\\JolenStar\\JolenStar.hlp", HELP_QUIT, 0));
    EXPECT_FALSE(WinHelp(HWND(), "C:\\JolenStar\\Other.hlp", HELP_PARTIALKEY, 0));
    EXPECT_EQ(desktop_->Calls(), (Calls{"OpenUri file://" + help}));
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_NE(notices_[0].find("Other.hlp"), std::string::npos);
}

}  // namespace
}  // namespace wintest
