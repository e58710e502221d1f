#pragma once
// The fixture of the desktop tests: the GTK backend on the test's X
// display (one connection for the whole program), the real clock, windows
// of a class that fills itself with a colour and logs what it gets, a
// second X client, and waits that pump our messages until something shows
// or ten seconds pass.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/GtkBackend.h"
#include "platform/win/WinMessages.h"
#include "tests/platform/gtk/XClient.h"

namespace gtktest {

inline constexpr COLORREF kGrey = RGB(192, 192, 192);
inline constexpr COLORREF kRed = RGB(220, 0, 0);
inline constexpr COLORREF kGreen = RGB(0, 180, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 220);
inline constexpr COLORREF kYellow = RGB(230, 230, 0);

struct Logged {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class DesktopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A window filled with `color`: a child at a client rectangle, or a
    // top-level window at a screen rectangle when parent is null or the
    // style says WS_POPUP (parent: its owner).
    static HWND MakeWindow(HWND parent, RECT rect, COLORREF color, DWORD style = 0, DWORD exStyle = 0);
    // Pumps the thread's messages and serves the X client until done()
    // holds; false when it still does not after ten seconds.
    bool WaitFor(const std::function<bool()>& done);
    // Waits until the screen shows each colour at its point.
    bool WaitForScreen(std::initializer_list<std::pair<POINT, COLORREF>> expected);
    // Runs xdotool with the arguments.
    static void Xdo(const std::string& args);

    static std::vector<Logged> Log(HWND hwnd, UINT message);
    static void ClearLog();

    std::shared_ptr<plat::GtkBackend> backend_;
    XClient x_;
};

}  // namespace gtktest
