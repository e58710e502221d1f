/*
 * Feeds test windows input from a headless backend and records what they receive. Both window
 * classes share one window procedure, which logs a message, offers it to a registered handler and
 * otherwise passes it to DefWindowProc; the query methods then filter that log. Log and handlers
 * belong to the process, not to a test, so SetUp clears the log and TearDown the handlers. Input
 * goes in at screen points, and most helpers pump afterwards so that its effects are there when
 * they return.
 */
#include "tests/support/ui/UiTest.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/sys/Clock.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/Backend.h"
#include "platform/win/InputApi.h"
#include "platform/win/InputState.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ui/IdleScript.h"

namespace testsupport {
namespace {

struct RecordingState {
    std::mutex lock;
    std::vector<Record> log;
    std::map<std::pair<HWND, UINT>, Handler> handlers;
};

// Allocated once and not deleted, so static destruction at exit cannot take the state from a
// window procedure that still runs.
RecordingState& Recording() {
    static auto* state = new RecordingState;
    return *state;
}

// A handler for the window itself wins over one registered for null. It is returned as a copy so
// that it runs after the lock is released: a handler may send messages or call Handle, which take
// the same non-recursive lock.
std::optional<Handler> FindHandler(HWND hwnd, UINT message) {
    auto& state = Recording();
    std::lock_guard guard(state.lock);
    for (HWND key : {hwnd, HWND()}) {
        auto it = state.handlers.find({key, message});
        if (it != state.handlers.end()) return it->second;
    }
    return std::nullopt;
}

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    {
        // Logged before it is handled, so messages that a handler sends in turn stand after the
        // one that caused them.
        auto& state = Recording();
        std::lock_guard guard(state.lock);
        Record record{hwnd, message, wParam, lParam};
        if (message == WM_NOTIFY && lParam) record.header = *reinterpret_cast<const NMHDR*>(lParam);
        state.log.push_back(record);
    }
    if (auto handler = FindHandler(hwnd, message)) {
        // An empty result falls through to DefWindowProc; a result of 0 is still an answer and
        // ends here.
        if (auto result = (*handler)(hwnd, message, wParam, lParam)) return *result;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void RegisterRecordingClasses() {
    // The static runs the registration once per process, since the classes stay registered from
    // one test to the next.
    static const bool registered = [] {
        WNDCLASS cls;
        // With this style a second quick press arrives as a double-click message; the other class
        // gets a second plain button-down.
        cls.style = CS_DBLCLKS;
        cls.lpfnWndProc = RecordingProc;
        cls.lpszClassName = kTestClass;
        RegisterClass(&cls);
        cls.style = 0;
        cls.lpszClassName = kNoDoubleClickClass;
        RegisterClass(&cls);
        return true;
    }();
    (void)registered;
}

// The virtual clock five seconds before the tick count wraps and a screen with no key or
// button held.
std::shared_ptr<plat::HeadlessBackend> OpenHeadlessScreen() {
    plat::Clock::InstallVirtual(0xFFFFFFFFull - 5000, testsupport::kTestUnixTime);
    auto backend = std::make_shared<plat::HeadlessBackend>(SIZE{1024, 768});
    plat::Backend::Install(backend);
    plat::InputState::Instance().Reset();
    BYTE keys[256] = {};
    SetKeyboardState(keys);
    return backend;
}

POINT ToScreen(HWND hwnd, POINT client) {
    ClientToScreen(hwnd, &client);
    return client;
}

}  // namespace

void UiTest::SetUp() {
    backend_ = OpenHeadlessScreen();
    RegisterRecordingClasses();
    ClearLog();
}

// Destroys the thread's windows, drops what they left queued and removes
// the screen.
void UiTest::TearDown() {
    {
        auto& state = Recording();
        std::lock_guard guard(state.lock);
        // Handlers go first: they may capture locals of the finished test, and destroying the
        // windows below still sends messages.
        state.handlers.clear();
    }
    plat::DestroyThreadWindows(GetCurrentThreadId());
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    }
    plat::Backend::Install(nullptr);
    plat::Clock::InstallReal();
}

HWND UiTest::MakeTopLevel(DWORD style, RECT rect, HWND owner, LPCSTR className) {
    // The rectangle holds edges while the call wants a size: {100, 100, 500, 400} makes a window
    // of 400 x 300 at (100, 100).
    return CreateWindowEx(0, className, "top", style, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, owner, HMENU(), HINSTANCE(), nullptr);
}

HWND UiTest::MakeChild(HWND parent, int id, RECT rect, DWORD style, LPCSTR className) {
    // For a child window the menu argument carries the control id.
    return CreateWindowEx(0, className, "child", style, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, parent, HMENU(static_cast<DWORD>(id)), HINSTANCE(), nullptr);
}

HWND UiTest::MakeControl(LPCSTR className, LPCSTR text, DWORD style, RECT rect, HWND parent, int id) {
    return CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                          rect.right - rect.left, rect.bottom - rect.top, parent, HMENU(static_cast<DWORD>(id)),
                          HINSTANCE(), nullptr);
}

HWND UiTest::MakeDialogOwner(std::function<void()> stop, DWORD style, RECT rect) {
    const HWND owner = MakeTopLevel(style, rect);
    // What creating the window queued is dispatched now, so it is not left over for the modal
    // loop.
    Pump();
    Handle(owner, WM_ENTERIDLE, IdleScript::OnEnterIdle);
    // Reset drops the steps queued so far, so a test adds its steps after this call, not before.
    IdleScript::Reset(std::move(stop));
    return owner;
}

void UiTest::Handle(HWND hwnd, UINT message, Handler handler) {
    auto& state = Recording();
    std::lock_guard guard(state.lock);
    // A second handler for the same window and message replaces the first.
    state.handlers[{hwnd, message}] = std::move(handler);
}

std::vector<UINT> UiTest::Messages(HWND hwnd, std::initializer_list<UINT> only) {
    auto& state = Recording();
    std::lock_guard guard(state.lock);
    std::vector<UINT> messages;
    for (const Record& record : state.log) {
        const bool wanted = only.size() == 0 || std::find(only.begin(), only.end(), record.message) != only.end();
        if (record.hwnd == hwnd && wanted) messages.push_back(record.message);
    }
    return messages;
}

std::vector<Record> UiTest::Records(UINT message) {
    auto& state = Recording();
    std::lock_guard guard(state.lock);
    std::vector<Record> records;
    std::copy_if(state.log.begin(), state.log.end(), std::back_inserter(records),
                 [&](const Record& record) { return record.message == message; });
    return records;
}

std::vector<Notification> UiTest::Notifications(HWND parent) {
    auto& state = Recording();
    std::lock_guard guard(state.lock);
    std::vector<Notification> notifications;
    for (const Record& record : state.log) {
        // A WM_COMMAND from a menu or an accelerator has no control handle in lParam and is not a
        // child's notification.
        if (record.hwnd != parent || !record.lParam) continue;
        if (record.message == WM_COMMAND) {
            // The low word of wParam is the id and the high word the code: 0x0001000A gives id 10,
            // code 1.
            notifications.push_back({HWND(static_cast<DWORD>(record.lParam)), LOWORD(record.wParam),
                                     HIWORD(record.wParam)});
        } else if (record.message == WM_NOTIFY) {
            // Taken from the header copied on arrival, because the pointer in lParam is no longer
            // valid by now.
            notifications.push_back({record.header.hwndFrom, static_cast<int>(record.header.idFrom),
                                     record.header.code});
        }
    }
    return notifications;
}

void UiTest::ClearLog() {
    auto& state = Recording();
    std::lock_guard guard(state.lock);
    state.log.clear();
}

void UiTest::Pump() { plat::PumpWaitingMessages(); }

void UiTest::Drag(POINT from, POINT to) {
    backend_->MouseDown(from);
    backend_->MouseMove(to);
    backend_->MouseUp(to);
}

void UiTest::Press(HWND hwnd, POINT client) {
    backend_->MouseDown(ToScreen(hwnd, client));
    Pump();
}

void UiTest::Release(HWND hwnd, POINT client) {
    backend_->MouseUp(ToScreen(hwnd, client));
    Pump();
}

void UiTest::Move(HWND hwnd, POINT client) {
    backend_->MouseMove(ToScreen(hwnd, client));
    Pump();
}

void UiTest::Click(HWND hwnd, POINT client, int button) {
    backend_->Click(ToScreen(hwnd, client), button);
    Pump();
}

void UiTest::DoubleClick(HWND hwnd, POINT client) {
    const POINT at = ToScreen(hwnd, client);
    // Both clicks go in at one point before anything is dispatched, so no reaction of the window
    // comes between them.
    backend_->Click(at);
    backend_->Click(at);
    Pump();
}

void UiTest::Drag(HWND hwnd, POINT from, POINT to) {
    Drag(ToScreen(hwnd, from), ToScreen(hwnd, to));
    Pump();
}

void UiTest::PressKey(int vk) {
    backend_->PressKey(vk);
    Pump();
}

void UiTest::Type(std::string_view gbk) {
    backend_->TypeText(gbk);
    Pump();
}

std::unique_ptr<plat::RecordingDC> UiTest::PaintRecorded(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    auto dc = std::make_unique<plat::RecordingDC>(client.right, client.bottom);
    // The DC handle travels in wParam. SendMessage returns after the window has handled the
    // message, so the recording is complete on return.
    SendMessage(hwnd, WM_PRINTCLIENT, dc->GetSafeHdc().value, PRF_CLIENT);
    return dc;
}

COLORREF UiTest::ScreenPixel(HWND hwnd, POINT client) const {
    const HWND top = GetAncestor(hwnd, GA_ROOT);
    POINT at = ToScreen(hwnd, client);
    RECT window{};
    GetWindowRect(top, &window);
    // PixelAt counts from the corner of the top-level window: with that corner at (100, 100),
    // screen point (130, 150) is read at (30, 50).
    return backend_->PixelAt(top, {at.x - window.left, at.y - window.top});
}

}  // namespace testsupport
