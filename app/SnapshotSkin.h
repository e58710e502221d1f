#pragma once
// What `--snapshot FILE --window skin` draws: the terminal as after
// start-up, with skin pictures of its own in its program folder (the menu
// bar's background and the caption's middle and ends) and a client title,
// so that its menu bar shows as the caption.

#include <memory>

#include "app/SnapshotTerminal.h"

class SnapshotSkin {
public:
    SnapshotSkin();

    // The started main window; null when the start failed.
    HWND Window() const { return terminal_->Window(); }

private:
    std::unique_ptr<SnapshotTerminal> terminal_;
};
