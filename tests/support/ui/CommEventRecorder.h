#pragma once
// A window of the calling thread that records every report it gets as the
// owner of a connection ("ZEL Comm Data" with the address of a CommEvent),
// copying what the record points to during the call, as owners must.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/Handle.h"

struct CommEvent;

namespace testsupport {

struct CommReport {
    DWORD connection = 0;
    DWORD code = 0;
    DWORD loginType = 0;
    ULONG_PTR state = 0;
    LONG total = 0;
    LONG received = 0;
    // kRefused: the reason (detail); kStatusText: the text (state).
    std::string text;
    bool hasDetail = false;
    // kLoginAnswer: the login answer; kAnswerData: the bytes received so far.
    std::string packet;
    // kAnswerData: where the packet was.
    const BYTE* address = nullptr;
    DWORD thread = 0;
};

// A report as its owner saw it, copied during the call on this thread.
CommReport ReportOf(const CommEvent& event);

class CommEventRecorder {
public:
    CommEventRecorder();
    ~CommEventRecorder();
    CommEventRecorder(const CommEventRecorder&) = delete;
    CommEventRecorder& operator=(const CommEventRecorder&) = delete;

    HWND Handle() const { return hwnd_; }
    std::vector<CommReport> Reports() const;
    std::vector<CommReport> ReportsOf(DWORD code) const;
    // The packets of the complete answers, in order.
    std::vector<std::string> Answers() const;
    void Clear();
    // Runs after each report is recorded, on the window's thread.
    void SetHook(std::function<void(const CommReport&)> hook);
    void Destroy();

private:
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_;
    mutable std::mutex lock_;
    std::vector<CommReport> reports_;
    std::function<void(const CommReport&)> hook_;
};

}  // namespace testsupport
