#pragma once
// The window `--snapshot FILE --window home` draws: the terminal after
// start-up with its home page ("板块热点追踪") open: two block tables on
// the left, the upper driving the lower, and two index trend panes.

#include "app/SnapshotTerminal.h"
#include "platform/base/Handle.h"

class SnapshotHomePage {
public:
    SnapshotHomePage();

    // The main window; null when the terminal did not start.
    HWND Window() const { return terminal_.Window(); }

private:
    SnapshotTerminal terminal_;
};
