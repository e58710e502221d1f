#pragma once
// The window `--snapshot FILE --window tabs` draws: the market tab strip
// in its looks, one above the other: dark with market buttons, icon
// items and buttons at the right edge; a report container's strip; two
// rows of tabs; the framed look; the light look.

#include <memory>
#include <vector>

#include "platform/base/Handle.h"

class CZelCoolTab;

class SnapshotTabs {
public:
    SnapshotTabs();
    ~SnapshotTabs();
    SnapshotTabs(const SnapshotTabs&) = delete;
    SnapshotTabs& operator=(const SnapshotTabs&) = delete;

    // The window; null when it could not be made.
    HWND Window() const { return window_; }

private:
    void AddStrip(unsigned long style, std::initializer_list<const char*> tabs, int current, int height);

    HWND window_;
    int top_ = 8;
    std::vector<std::unique_ptr<CZelCoolTab>> strips_;
};
