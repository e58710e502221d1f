/*
 * Gives window tests a headless screen, two registered window classes and a record of the messages
 * their windows receive. The window procedure logs a message, then offers it to a handler the test
 * installed, and falls back to DefWindowProc when there is none or it declines. Log and handlers
 * live in one shared state behind a mutex, and queries return copies taken under it. SetUp must
 * run first, since it opens the screen, registers the classes and empties the log.
 */
#include "tests/platform/win/WindowTest.h"

#include <algorithm>
#include <map>

#include "platform/sys/Clock.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/Backend.h"
#include "platform/win/InputApi.h"
#include "platform/win/InputState.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "tests/platform/win/HeadlessScreen.h"

namespace wintest {
namespace {

struct TestState {
    std::mutex lock;
    std::vector<Record> log;
    // A null window in the key stands for any window; FindHandler tries the exact window first.
    std::map<std::pair<HWND, UINT>, Handler> handlers;
};

// The state is allocated once and never deleted, so it stays valid for window procedures that run
// while the process exits.
TestState& State() {
    static auto* state = new TestState;
    return *state;
}

// Returns a copy, so the handler can run after the lock is released.
std::optional<Handler> FindHandler(HWND hwnd, UINT message) {
    auto& state = State();
    std::lock_guard guard(state.lock);
    for (HWND key : {hwnd, HWND()}) {
        auto it = state.handlers.find({key, message});
        if (it != state.handlers.end()) return it->second;
    }
    return std::nullopt;
}

LRESULT TestProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    {
        auto& state = State();
        std::lock_guard guard(state.lock);
        state.log.push_back({hwnd, message, wParam, lParam});
    }
    // No lock is held here. A handler may send messages, which re-enters this procedure, or read
    // the log, and std::mutex cannot be locked twice by one thread.
    if (auto handler = FindHandler(hwnd, message)) {
        // An empty result means the handler only watched, and the message goes on to
        // DefWindowProc.
        if (auto result = (*handler)(hwnd, message, wParam, lParam)) return *result;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void RegisterTestClasses() {
    // The static initializer runs once per process, so later SetUp calls do not register the
    // classes again.
    static const bool registered = [] {
        WNDCLASS cls;
        cls.style = CS_DBLCLKS;
        cls.lpfnWndProc = TestProc;
        cls.lpszClassName = kTestClass;
        RegisterClass(&cls);
        cls.style = 0;
        cls.lpszClassName = kNoDoubleClickClass;
        RegisterClass(&cls);
        return true;
    }();
    (void)registered;
}

}  // namespace

void WindowTest::SetUp() {
    backend_ = testsupport::OpenHeadlessScreen();
    RegisterTestClasses();
    ClearLog();
}

void WindowTest::TearDown() {
    {
        auto& state = State();
        std::lock_guard guard(state.lock);
        // Handlers may hold references to locals of the finished test, so they go before the
        // screen closes and can send further messages.
        state.handlers.clear();
    }
    testsupport::CloseHeadlessScreen();
}

HWND WindowTest::MakeTopLevel(DWORD style, RECT rect, HWND owner, LPCSTR className) {
    // The rectangle holds edges but CreateWindowEx takes a size: {10, 10, 50, 50} becomes 40 by 40
    // at (10, 10).
    return CreateWindowEx(0, className, "top", style, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, owner, HMENU(), HINSTANCE(), nullptr);
}

HWND WindowTest::MakeChild(HWND parent, int id, RECT rect, DWORD style, LPCSTR className) {
    // For a child window the menu parameter carries the control id.
    return CreateWindowEx(0, className, "child", style, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, parent, HMENU(static_cast<DWORD>(id)), HINSTANCE(),
                          nullptr);
}

void WindowTest::Handle(HWND hwnd, UINT message, Handler handler) {
    auto& state = State();
    std::lock_guard guard(state.lock);
    state.handlers[{hwnd, message}] = std::move(handler);
}

std::vector<UINT> WindowTest::Messages(HWND hwnd, std::initializer_list<UINT> only) {
    auto& state = State();
    std::lock_guard guard(state.lock);
    std::vector<UINT> messages;
    for (const Record& record : state.log) {
        // An empty list means no filter.
        const bool wanted =
            only.size() == 0 || std::find(only.begin(), only.end(), record.message) != only.end();
        if (record.hwnd == hwnd && wanted) messages.push_back(record.message);
    }
    return messages;
}

std::vector<Record> WindowTest::Records(UINT message) {
    auto& state = State();
    std::lock_guard guard(state.lock);
    std::vector<Record> records;
    std::copy_if(state.log.begin(), state.log.end(), std::back_inserter(records),
                 [&](const Record& record) { return record.message == message; });
    return records;
}

void WindowTest::ClearLog() {
    auto& state = State();
    std::lock_guard guard(state.lock);
    state.log.clear();
}

void WindowTest::Pump() { plat::PumpWaitingMessages(); }

void WindowTest::Drag(POINT from, POINT to) {
    backend_->MouseDown(from);
    backend_->MouseMove(to);
    backend_->MouseUp(to);
}

}  // namespace wintest
