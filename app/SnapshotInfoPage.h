#pragma once
// The window `--snapshot FILE --window info` draws: the terminal after
// start-up with its information page open and the page frame's
// information split bar beside it, whose tabs are information pages.

#include "app/SnapshotTerminal.h"
#include "platform/base/Handle.h"

class SnapshotInfoPage {
public:
    SnapshotInfoPage();

    // The main window; null when the terminal did not start.
    HWND Window() const { return terminal_.Window(); }

private:
    SnapshotTerminal terminal_;
};
