#pragma once
// The fixture of the window manager's tests: a headless backend with a
// 1024 x 768 screen, the virtual clock near the tick-count wrap, a test
// window class whose procedure logs every message and lets a test answer
// chosen ones, and a clean slate of windows, input state and hooks.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/win/HeadlessBackend.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"

namespace wintest {

struct Record {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Answers a message itself (a value) or leaves it to DefWindowProc.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

inline constexpr LPCSTR kTestClass = "TestWindow";
inline constexpr LPCSTR kNoDoubleClickClass = "TestWindowNoDblClk";

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HWND MakeTopLevel(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT rect = {100, 100, 500, 400},
                      HWND owner = HWND(), LPCSTR className = kTestClass);
    HWND MakeChild(HWND parent, int id, RECT rect, DWORD style = WS_CHILD | WS_VISIBLE,
                   LPCSTR className = kTestClass);

    // A handler for one window (or every window, for null) and message.
    static void Handle(HWND hwnd, UINT message, Handler handler);
    // The logged messages of a window, only those listed (all when empty).
    static std::vector<UINT> Messages(HWND hwnd, std::initializer_list<UINT> only = {});
    static std::vector<Record> Records(UINT message);
    static void ClearLog();
    // Dispatches everything waiting for this thread.
    static void Pump();
    // Presses the left button at one screen point, moves to another and
    // releases there (queued: Pump lets the windows see it).
    void Drag(POINT from, POINT to);

    std::shared_ptr<plat::HeadlessBackend> backend_;
};

}  // namespace wintest
