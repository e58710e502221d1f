#pragma once
// The window `--snapshot FILE --window mdi` draws: the main frame as an
// MDI frame with its menu bar, one page open in a maximised child frame.

#include <memory>

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class CWinApp;

class SnapshotMdiFrame {
public:
    // The frame's caption and the application's name.
    explicit SnapshotMdiFrame(LPCSTR title);
    ~SnapshotMdiFrame();
    SnapshotMdiFrame(const SnapshotMdiFrame&) = delete;
    SnapshotMdiFrame& operator=(const SnapshotMdiFrame&) = delete;

    // The frame's window; null when it could not be made.
    HWND Window() const { return window_; }

private:
    std::unique_ptr<CWinApp> app_;
    HWND window_;
};
