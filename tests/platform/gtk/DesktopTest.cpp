/*
 * Drives the desktop tests: it registers a window class that fills itself with a colour and logs
 * its messages, connects the backend, and offers waits. The window procedure appends to one log
 * shared by the whole program, which Log() filters and ClearLog() empties. Nothing arrives unless
 * messages are pumped, so tests check results through WaitFor, which pumps, serves the second X
 * client and then asks the condition. TearDown has to clear windows, screen and log for the next
 * test.
 */
#include "tests/platform/gtk/DesktopTest.h"

#include <cstdlib>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "platform/base/CRect.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"

namespace gtktest {
namespace {

constexpr LPCSTR kColorClass = "DesktopTestColor";
constexpr auto kWaitLimit = std::chrono::seconds(10);

struct MessageLog {
    std::mutex lock;
    std::vector<Logged> entries;
};

// Never deleted, so a message handled while the program exits still finds it.
MessageLog& TheLog() {
    static auto* log = new MessageLog;
    return *log;
}

void Paint(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    // The colour lives in the window's user data: a test recolours a window by changing it and
    // invalidating.
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtr(hwnd, GWLP_USERDATA)));
    FillRect(dc, &paint.rcPaint, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &paint);
}

LRESULT ColorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    {
        auto& log = TheLog();
        // Held for the append alone: DefWindowProc may send further messages, which come back into
        // this procedure and take the lock again.
        std::lock_guard guard(log.lock);
        log.entries.push_back({hwnd, message, wParam, lParam});
    }
    if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
    Paint(hwnd);
    return 0;
}

}  // namespace

void DesktopTest::SetUpTestSuite() {
    // GTK's own input method, whatever the machine has installed, and no
    // accessibility bus on a bare X server.
    setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    // This function runs once per fixture class, but the window class can be registered once per
    // process; the static keeps the first result.
    static const bool registered = [] {
        WNDCLASS cls;
        cls.lpfnWndProc = ColorProc;
        cls.lpszClassName = kColorClass;
        return RegisterClass(&cls) != 0;
    }();
    ASSERT_TRUE(registered);
}

void DesktopTest::SetUp() {
    plat::Clock::InstallReal();
    backend_ = plat::GtkBackend::Connect();
    if (!backend_) GTEST_SKIP() << "no X display could be opened (the tests run under xvfb-run)";
    plat::Backend::Install(backend_);
    ClearLog();
}

void DesktopTest::TearDown() {
    // The clip holds for the whole display, so a test that failed early must not leave it to the
    // next.
    ClipCursor(nullptr);
    plat::DestroyThreadWindows(GetCurrentThreadId());
    plat::PumpWaitingMessages();
    // The display takes the windows down on its own thread: the next test
    // must not find this one's windows, in the same places and colours,
    // still on the screen.
    if (backend_) {
        EXPECT_TRUE(WaitFor([&] { return !x_.ShowsWindowOf(static_cast<unsigned long>(getpid())); }))
            << "our windows are still on the screen";
    }
    // Last, as destroying the windows and the wait above log messages too.
    ClearLog();
}

HWND DesktopTest::MakeWindow(HWND parent, RECT rect, COLORREF color, DWORD style, DWORD exStyle) {
    // Zero means a default style: a visible child with a parent, a visible popup without.
    if (!style) style = parent ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    const CRect r(rect);
    const HWND hwnd = CreateWindowEx(exStyle, kColorClass, "", style, r.left, r.top, r.Width(), r.Height(), parent,
                                     HMENU(), HINSTANCE(), nullptr);
    SetWindowLongPtr(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(color));
    // The colour is set only once the window exists, so anything painted before is painted again.
    InvalidateRect(hwnd, nullptr, TRUE);
    return hwnd;
}

bool DesktopTest::WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    for (;;) {
        MSG msg;
        while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        x_.Serve();
        // Asked at least once and before the deadline is looked at, so a condition that has come
        // true in the last round still counts.
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool DesktopTest::WaitForScreen(std::initializer_list<std::pair<POINT, COLORREF>> expected) {
    return WaitFor([&] {
        for (const auto& [pt, color] : expected) {
            // All points have to match in the same round; one that matched earlier is read again.
            if (x_.PixelAt(pt) != color) return false;
        }
        return true;
    });
}

void DesktopTest::Xdo(const std::string& args) {
    // Blocks until xdotool ends, and no messages are pumped meanwhile: the effects show in a later
    // WaitFor.
    ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args;
}

std::vector<Logged> DesktopTest::Log(HWND hwnd, UINT message) {
    auto& log = TheLog();
    std::lock_guard guard(log.lock);
    // A copy in order of arrival, so the caller can read it without the lock.
    std::vector<Logged> found;
    for (const Logged& entry : log.entries) {
        if (entry.hwnd == hwnd && entry.message == message) found.push_back(entry);
    }
    return found;
}

void DesktopTest::ClearLog() {
    auto& log = TheLog();
    std::lock_guard guard(log.lock);
    log.entries.clear();
}

}  // namespace gtktest
