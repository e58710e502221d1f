#pragma once
// The window `--snapshot FILE --window controls` draws: a dialog-like
// window with one of each item control, filled: a report list with its
// header and a label being edited, a check tree, a tab strip too long for
// its width (its scroller shows), a tracking tool tip, a combo box with
// item images and a drag list.

#include "platform/base/Handle.h"

class SnapshotControls {
public:
    SnapshotControls();
    ~SnapshotControls();
    SnapshotControls(const SnapshotControls&) = delete;
    SnapshotControls& operator=(const SnapshotControls&) = delete;

    // The window; null when it could not be made.
    HWND Window() const { return window_; }

private:
    void FillList(HWND list) const;
    void FillTree(HWND tree) const;
    void FillTabs(HWND tabs) const;
    void FillComboEx(HWND combo);
    void FillDragList(HWND list) const;
    void ShowTip() const;

    HWND window_;
    HWND tip_;
    HIMAGELIST images_;
};
