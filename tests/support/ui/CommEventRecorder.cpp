/*
 * Turns connection reports into copies a test can inspect later. The window procedure receives the
 * address of a CommEvent, ReportOf copies it with the data it points to, and the copy is stored
 * under lock_ before the hook runs. Reports are handled on the thread that constructed the
 * recorder, so that thread has to process its messages, while the records can be read from other
 * threads.
 */
#include "tests/support/ui/CommEventRecorder.h"

#include "platform/net/CommEvent.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"

namespace testsupport {
namespace {

constexpr LPCSTR kRecorderClass = "CommEventRecorder";

UINT CommDataMessage() {
    // The same text gives the same message number throughout the session, so this matches what a
    // sender registers under that name.
    static const UINT message = RegisterWindowMessage("ZEL Comm Data");
    return message;
}

std::string Bytes(const void* data, LONG size) {
    // A negative size must be caught here, as the cast would turn it into a huge length.
    return data && size > 0 ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
                            : std::string();
}

}  // namespace

CommReport ReportOf(const CommEvent& event) {
    CommReport report;
    report.connection = event.connection;
    report.code = event.eventCode;
    report.loginType = event.loginType;
    report.state = event.state;
    report.total = event.totalLength;
    report.received = event.receivedLength;
    report.thread = GetCurrentThreadId();
    report.hasDetail = event.detail != 0;
    // The event code decides whether detail and state are numbers or pointers, so they are
    // followed only in the matching case.
    switch (event.eventCode) {
    case CommEvent::kRefused:
        if (event.detail) report.text = reinterpret_cast<const char*>(event.detail);
        break;
    case CommEvent::kStatusText: report.text = reinterpret_cast<const char*>(event.state); break;
    case CommEvent::kLoginAnswer:
        report.packet = Bytes(reinterpret_cast<const void*>(event.detail), event.totalLength);
        break;
    case CommEvent::kAnswerData:
        // Takes the bytes received so far, not the total: with 100 of 250 received, the packet
        // holds 100.
        report.packet = Bytes(event.packet, event.receivedLength);
        // Kept as a value to compare; the contents are to be read from the copy in packet.
        report.address = event.packet;
        break;
    default: break;
    }
    return report;
}

CommEventRecorder::CommEventRecorder() {
    // A class name can be registered only once per process, so later recorders reuse the first
    // result.
    static const bool registered = [] {
        WNDCLASS cls;
        cls.lpfnWndProc = &CommEventRecorder::Proc;
        cls.lpszClassName = kRecorderClass;
        return RegisterClass(&cls) != 0;
    }();
    EXPECT_TRUE(registered);
    hwnd_ = CreateWindowEx(0, kRecorderClass, "owner", WS_POPUP, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(),
                           nullptr);
    // Messages sent while the window is being created find no recorder yet and get the default
    // handling.
    SetWindowLongPtr(hwnd_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CommEventRecorder::~CommEventRecorder() { Destroy(); }

void CommEventRecorder::Destroy() {
    // The check lets a test destroy the window early and the destructor call this again.
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

std::vector<CommReport> CommEventRecorder::Reports() const {
    std::lock_guard guard(lock_);
    return reports_;
}

std::vector<CommReport> CommEventRecorder::ReportsOf(DWORD code) const {
    std::vector<CommReport> found;
    for (const auto& report : Reports()) {
        if (report.code == code) found.push_back(report);
    }
    return found;
}

std::vector<std::string> CommEventRecorder::Answers() const {
    std::vector<std::string> answers;
    for (const auto& report : ReportsOf(CommEvent::kAnswerData)) {
        // An answer may be reported several times as it grows; only its complete report counts.
        if (report.state == CommEvent::kComplete) answers.push_back(report.packet);
    }
    return answers;
}

void CommEventRecorder::Clear() {
    std::lock_guard guard(lock_);
    reports_.clear();
}

void CommEventRecorder::SetHook(std::function<void(const CommReport&)> hook) {
    std::lock_guard guard(lock_);
    hook_ = std::move(hook);
}

LRESULT CommEventRecorder::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* recorder = reinterpret_cast<CommEventRecorder*>(GetWindowLongPtr(hwnd, GWL_USERDATA));
    if (message != CommDataMessage() || wParam != 0 || !recorder) return DefWindowProc(hwnd, message, wParam, lParam);
    const CommReport report = ReportOf(*reinterpret_cast<const CommEvent*>(lParam));
    std::function<void(const CommReport&)> hook;
    {
        std::lock_guard guard(recorder->lock_);
        recorder->reports_.push_back(report);
        // The hook is copied under the lock and runs after its release, so it may call Reports(),
        // Clear() or SetHook() without deadlock, and it finds the new report already recorded.
        hook = recorder->hook_;
    }
    if (hook) hook(report);
    return 0;
}

}  // namespace testsupport
