/*
 * Checks the services a program asks of the desktop around its windows: hot keys, screen capture,
 * activating another process, tray icons, file type icons and sounds. The fixture connects a
 * GtkDesktop and installs it behind the Win32-style calls, and collects notices in notices_ so
 * that tests can read what was reported. The second X client, x_, plays the other program, the
 * tray or the owner of a key. Sound tests first switch to a null device and write their wave
 * files; TearDown undoes the environment, the sink and the installed desktop.
 */
#include <dlfcn.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/ByteWriter.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/IconApi.h"
#include "platform/gtk/GtkDesktop.h"
#include "platform/gtk/detail/CanberraSound.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/NoticeLog.h"
#include "platform/win/HotKeyApi.h"
#include "platform/win/NotifyIconApi.h"
#include "platform/win/ProcessWindowApi.h"
#include "platform/win/ScreenCaptureApi.h"
#include "platform/win/ShellApi.h"
#include "platform/win/SoundApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinErrors.h"
#include "platform/win/WindowApi.h"
#include "tests/platform/gtk/DesktopTest.h"
#include "tests/support/TestEnvironment.h"

namespace gtktest {
namespace {

class DesktopServicesTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        desktop_ = plat::GtkDesktop::Connect();
        ASSERT_TRUE(desktop_);
        plat::Desktop::Install(desktop_);
        // The sink writes into this fixture, so it must not stay installed after the test;
        // TearDown puts the previous one back.
        previousSink_ = plat::SetNoticeSink([this](std::string_view text) { notices_.emplace_back(text); });
    }
    void TearDown() override {
        // Environment variables belong to the whole process, so later tests would otherwise still
        // see the null device.
        unsetenv("ALSA_CONFIG_PATH");
        unsetenv("CANBERRA_DRIVER");
        plat::SetNoticeSink(previousSink_);
        plat::Desktop::Install(nullptr);
        DesktopTest::TearDown();
    }

    // A sound device that takes any sound without a sound card, so sounds
    // work the same on every machine.
    static void UseNullSoundDevice() {
        // ALSA reads a host path, while the file is written through its C: path: both have to name
        // the same file.
        const std::string device = (testsupport::ProgramFolder() / "asound.conf").string();
        // Includes the system's configuration first, then replaces its default device; the "!"
        // overrides the old definition instead of merging with it.
        ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\asound.conf",
                                              "</usr/share/alsa/alsa.conf>\npcm.!default { type null }\n"));
        // Set before the first sound of a test is played, so that opening the device finds them.
        setenv("ALSA_CONFIG_PATH", device.c_str(), 1);
        setenv("CANBERRA_DRIVER", "alsa", 1);
    }

    std::shared_ptr<plat::GtkDesktop> desktop_;
    std::vector<std::string> notices_;

private:
    plat::NoticeSink previousSink_;
};

TEST_F(DesktopServicesTest, AHotKeyPressedAnywhereReachesItsWindow) {
    const HWND frame = MakeWindow(HWND(), {50, 50, 250, 150}, kGreen);
    ASSERT_TRUE(RegisterHotKey(frame, 99998, MOD_CONTROL, VK_F11));
    Xdo("key ctrl+F11");
    ASSERT_TRUE(WaitFor([&] { return !Log(frame, WM_HOTKEY).empty(); }));
    const Logged hotKey = Log(frame, WM_HOTKEY)[0];
    EXPECT_EQ(hotKey.wParam, 99998u);
    // The low word holds the modifiers and the high word the key. The id above, 99998, is larger
    // than 16 bits can hold, so it has to arrive in wParam uncut.
    EXPECT_EQ(hotKey.lParam, MAKELPARAM(MOD_CONTROL, VK_F11));
    EXPECT_TRUE(UnregisterHotKey(frame, 99998));

    // Another program's key stays its own.
    x_.GrabHotKey(MOD_CONTROL | MOD_ALT, "F12");
    // x_ already holds this combination, and X gives a key grab to one client at a time, so
    // registering has to fail and set the error.
    EXPECT_FALSE(RegisterHotKey(frame, 1, MOD_CONTROL | MOD_ALT, VK_F12));
    EXPECT_EQ(GetLastError(), ERROR_HOTKEY_ALREADY_REGISTERED);
}

TEST_F(DesktopServicesTest, AScreenCaptureHoldsWhatTheScreenShows) {
    MakeWindow(HWND(), {100, 100, 200, 200}, kRed);
    ASSERT_TRUE(WaitForScreen({{{150, 150}, kRed}}));
    const HBITMAP picture = plat::CaptureScreen({90, 90, 210, 210});
    ASSERT_TRUE(picture);
    const HDC dc = CreateCompatibleDC(HDC());
    const HGDIOBJ old = SelectObject(dc, picture);
    // The picture starts at (90,90) on the screen, so (10,10) is the window's first pixel at
    // (100,100), (109,109) its last at (199,199), and (5,5) lies outside it at (95,95).
    EXPECT_EQ(GetPixel(dc, 10, 10), kRed);
    EXPECT_EQ(GetPixel(dc, 109, 109), kRed);
    EXPECT_NE(GetPixel(dc, 5, 5), kRed);
    // A bitmap has to leave the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
}

// A window taken off the screen (a menu closed before its command runs)
// uncovers what lies under it at once: a capture right after never holds it.
TEST_F(DesktopServicesTest, AScreenCaptureRightAfterAWindowGoesHoldsWhatWasUnderIt) {
    MakeWindow(HWND(), {100, 100, 300, 300}, kRed);
    const HWND cover = MakeWindow(HWND(), {150, 150, 250, 250}, kBlue);
    ASSERT_TRUE(WaitForScreen({{{200, 200}, kBlue}, {{120, 120}, kRed}}));
    DestroyWindow(cover);
    // No wait for the screen comes between destroying the cover and this capture: the capture
    // itself has to see the change.
    const HBITMAP picture = plat::CaptureScreen({150, 150, 250, 250});
    ASSERT_TRUE(picture);
    const HDC dc = CreateCompatibleDC(HDC());
    const HGDIOBJ old = SelectObject(dc, picture);
    // Picture point (50,50) is screen point (200,200), which was blue until the cover went.
    EXPECT_EQ(GetPixel(dc, 50, 50), kRed);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
}

TEST_F(DesktopServicesTest, AnotherProgramsWindowComesToTheFrontByItsProcess) {
    constexpr DWORD kOtherProcess = 999999;
    // No window carries this process id yet, so there is nothing to activate.
    EXPECT_FALSE(plat::ActivateProcessWindow(kOtherProcess));
    const unsigned long other = x_.MakeWindow("other program", kOtherProcess);
    const HWND ours = MakeWindow(HWND(), {50, 50, 250, 150}, kBlue);
    ASSERT_TRUE(WaitForScreen({{{100, 100}, kBlue}}));
    // As the user does, who chose the program in our window.
    Xdo("mousemove 100 100 click 1");
    ASSERT_TRUE(WaitFor([&] { return !Log(ours, WM_LBUTTONUP).empty(); }));
    ASSERT_TRUE(plat::ActivateProcessWindow(kOtherProcess));
    EXPECT_TRUE(WaitFor([&] { return x_.FocusedTopLevel() == other; }));

    // The other program ends; the next focus our windows ask for comes
    // after the user's next input, as the X server wants it to.
    x_.DestroyWindow(other);
    Xdo("click 1");
    // Two in all: the click before the activation is still in the log.
    EXPECT_TRUE(WaitFor([&] { return Log(ours, WM_LBUTTONUP).size() == 2; }));
}

TEST_F(DesktopServicesTest, ATrayIconDocksInTheTrayAndReportsClicks) {
    x_.BecomeTray({1200, 10});
    const HWND frame = MakeWindow(HWND(), {50, 50, 250, 150}, kGreen);
    // Zeroed, so the fields the flags do not announce hold nothing stray.
    NOTIFYICONDATA data{};
    data.cbSize = sizeof data;
    data.hWnd = frame;
    data.uID = 3;
    data.uFlags = NIF_MESSAGE | NIF_TIP;
    data.uCallbackMessage = WM_APP;
    std::snprintf(data.szTip, sizeof data.szTip, "%s", "岚穗行情软件");
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
    ASSERT_TRUE(WaitFor([&] { return x_.TrayShowsIcon(); }));
    // 12 pixels right of and below the corner given to BecomeTray, so within the docked icon.
    Xdo("mousemove 1212 22 click 1");
    ASSERT_TRUE(WaitFor([&] { return Log(frame, WM_APP).size() >= 2; }));
    const auto clicks = Log(frame, WM_APP);
    // The callback message carries the icon's uID in wParam and the mouse message in lParam.
    EXPECT_EQ(clicks[0].wParam, 3u);
    EXPECT_EQ(clicks[0].lParam, WM_LBUTTONDOWN);
    EXPECT_EQ(clicks[1].lParam, WM_LBUTTONUP);

    // The window and the uID name the icon, so the structure that added it also removes it.
    EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &data));
    EXPECT_TRUE(WaitFor([&] { return !x_.TrayShowsIcon(); }));
}

// A wave file of a tenth of a second of silence.
std::string SilentWave() {
    constexpr DWORD kRate = 8000;
    // 800 samples of two bytes each: 1600 bytes.
    constexpr DWORD kBytes = kRate / 10 * 2;
    plat::ByteWriter wave;
    wave.Bytes("RIFF");
    // The RIFF size leaves out its own eight leading bytes: 36 of headers and 1600 of data make
    // 1636, in a file of 1644 bytes.
    wave.U32(36 + kBytes);
    wave.Bytes("WAVEfmt ");
    wave.U32(16);
    wave.U16(1);  // PCM
    wave.U16(1);  // mono
    wave.U32(kRate);
    // Bytes per second: 8000 samples of two bytes. The next two fields, bytes per frame and bits
    // per sample, have to agree with it.
    wave.U32(kRate * 2);
    wave.U16(2);
    wave.U16(16);
    wave.Bytes("data");
    wave.U32(kBytes);
    // Samples of 16 bits are signed, so zero is silence.
    wave.Zeros(kBytes);
    return wave.Take();
}

// A file type's icon comes from the icon theme at the size asked for, and
// the shell's lookup makes an icon of it.
TEST_F(DesktopServicesTest, AFileTypesIconComesFromTheIconTheme) {
    const std::vector<std::uint8_t> picture = desktop_->FileTypeIcon("报告.txt", 32);
    // Four bytes a pixel without row padding: 4096 for 32 x 32.
    ASSERT_EQ(picture.size(), 32u * 32u * 4u);
    bool opaque = false;
    // Alpha is the fourth byte of each pixel; one fully opaque pixel is enough.
    for (std::size_t alpha = 3; alpha < picture.size(); alpha += 4) opaque = opaque || picture[alpha] == 0xFF;
    EXPECT_TRUE(opaque) << "the picture shows something";
    SHFILEINFO info{};
    // With SHGFI_USEFILEATTRIBUTES the name alone decides, so the file need not exist.
    ASSERT_NE(SHGetFileInfo("年报.txt", FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                            SHGFI_ICON | SHGFI_USEFILEATTRIBUTES | SHGFI_SMALLICON),
              0u);
    ICONINFO parts{};
    ASSERT_TRUE(GetIconInfo(info.hIcon, &parts));
    BITMAP bitmap{};
    GetObject(parts.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 16);
    // GetIconInfo hands out bitmaps of its own, which the caller deletes apart from the icon.
    DeleteObject(parts.hbmColor);
    DeleteObject(parts.hbmMask);
    DestroyIcon(info.hIcon);
}

TEST_F(DesktopServicesTest, SoundsPlayOnTheDesktopsDeviceAndBadFilesAreRefused) {
    UseNullSoundDevice();
    ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\good.wav", SilentWave()));
    ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\bad.wav", "RIFF but not a wave"));

    EXPECT_TRUE(PlaySound("C:\\JolenStar\\good.wav", HMODULE(), SND_FILENAME | SND_ASYNC | SND_LOOP));
    // A null name stops the looping sound, which would otherwise go on.
    EXPECT_TRUE(PlaySound(nullptr, HMODULE(), 0));
    EXPECT_TRUE(PlaySound("C:\\JolenStar\\good.wav", HMODULE(), SND_FILENAME | SND_ASYNC));
    // Refused by the call itself, even though playing is asynchronous. The file begins with the
    // RIFF tag, so a look at the first four bytes would not be enough.
    EXPECT_FALSE(PlaySound("C:\\JolenStar\\bad.wav", HMODULE(), SND_FILENAME | SND_ASYNC));
    EXPECT_TRUE(MessageBeep(MB_ICONQUESTION));
    // Exactly one notice: the good sounds and the beep added none.
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_NE(notices_[0].find("bad.wav"), std::string::npos);
}

// ALSA, under the desktop's sound library, reports what it cannot find
// (a sound card, a device) in the notices, not on the terminal.
TEST_F(DesktopServicesTest, TheSoundLibrarysErrorsAreNoticesAndNeverPrinted) {
    UseNullSoundDevice();
    ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\good.wav", SilentWave()));
    // Playing a sound first brings the desktop's sound library, and ALSA under it, into use before
    // the direct call below.
    ASSERT_TRUE(PlaySound("C:\\JolenStar\\good.wav", HMODULE(), SND_FILENAME | SND_ASYNC));
    // The loader returns the copy already in the process if there is one, so an error handler set
    // in it also covers this call.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(alsa, nullptr);
    using OpenDevice = int (*)(void** device, const char* name, int stream, int mode);
    const auto open = reinterpret_cast<OpenDevice>(dlsym(alsa, "snd_pcm_open"));
    ASSERT_NE(open, nullptr);
    void* device = nullptr;
    testing::internal::CaptureStderr();
    // ALSA returns a negative number on failure. Standard error is captured around this call
    // alone.
    EXPECT_LT(open(&device, "js_no_such_device", 0, 0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    dlclose(alsa);
    ASSERT_FALSE(notices_.empty());
    // rfind from position 0 matches only at the start, so this asks for the prefix.
    EXPECT_EQ(notices_.back().rfind("sound: ALSA lib ", 0), 0u) << notices_.back();
    EXPECT_NE(notices_.back().find("js_no_such_device"), std::string::npos) << notices_.back();
}

TEST_F(DesktopServicesTest, ALoopingSoundStartsEachRoundWhenTheLastEnds) {
    UseNullSoundDevice();
    ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\good.wav", SilentWave()));
    // The rounds to start come to this thread.
    std::mutex lock;
    // Declared before the sound with the queue and the lock, so all three are still there when the
    // sound is destroyed.
    std::condition_variable posted;
    std::deque<std::function<void()>> rounds;
    // The callback only queues the round and wakes the waiter; the test decides when it runs. The
    // lock allows it to come from another thread.
    plat::detail::CanberraSound sound([&](std::function<void()> round) {
        std::lock_guard guard(lock);
        rounds.push_back(std::move(round));
        posted.notify_all();
    });
    // Takes the oldest round, or returns an empty function after ten seconds, which the caller's
    // ASSERT_TRUE reports. The lock is released on return, so a round runs without it and may
    // queue the next.
    const auto nextRound = [&]() -> std::function<void()> {
        std::unique_lock guard(lock);
        if (!posted.wait_for(guard, std::chrono::seconds(10), [&] { return !rounds.empty(); })) return nullptr;
        auto round = std::move(rounds.front());
        rounds.pop_front();
        return round;
    };
    ASSERT_TRUE(sound.PlayFile(plat::HostPath("C:\\JolenStar\\good.wav"), true));
    // Two passes: the end of the first playing queues the second, and the end of the second queues
    // the third, which Stop() then cuts off.
    for (int played = 1; played < 3; ++played) {
        auto round = nextRound();
        ASSERT_TRUE(round) << "round " << played << " never ended";
        round();
    }
    sound.Stop();
}

}  // namespace
}  // namespace gtktest
