#pragma once
// The window `--snapshot FILE --window standard` draws: a dialog-like
// window holding one of each standard control.

#include "platform/base/Handle.h"

class SnapshotStandardControls {
public:
    SnapshotStandardControls();
    ~SnapshotStandardControls();
    SnapshotStandardControls(const SnapshotStandardControls&) = delete;
    SnapshotStandardControls& operator=(const SnapshotStandardControls&) = delete;

    // The window; null when it could not be made.
    HWND Window() const { return window_; }

private:
    HWND window_;
};
