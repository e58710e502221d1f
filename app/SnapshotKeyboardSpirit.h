#pragma once
// The window `--snapshot FILE --window spirit` draws: the keyboard spirit
// of the formula manager library, opened below an owner window over a
// small market with "6" typed.

#include <memory>

#include "platform/base/Handle.h"

class SnapshotKeyboardSpirit {
public:
    SnapshotKeyboardSpirit();
    ~SnapshotKeyboardSpirit();
    SnapshotKeyboardSpirit(const SnapshotKeyboardSpirit&) = delete;
    SnapshotKeyboardSpirit& operator=(const SnapshotKeyboardSpirit&) = delete;

    // The spirit's window; null when it could not be made.
    HWND Window() const { return spirit_; }

private:
    HWND owner_;
    HWND spirit_;
};
