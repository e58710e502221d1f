#pragma once
// What `--snapshot FILE --window bars` draws: a main frame with its bars
// docked, floating and resized, in the docking toolkit's look: the menu
// bar and two tool bars at the top (the second one too long for its row,
// so its chevron shows), a resizable bar on the left widened by hand, two
// resizable bars sharing the bottom row, the status bar, two of the
// toolkit's push buttons on the pane (one with a drop mark), and a tool
// bar floating over the frame in its own small frame.

#include <memory>
#include <optional>
#include <string>

namespace plat {
class HeadlessBackend;
}

class SnapshotBarsFrame;

class SnapshotBars {
public:
    SnapshotBars();
    ~SnapshotBars();
    SnapshotBars(const SnapshotBars&) = delete;
    SnapshotBars& operator=(const SnapshotBars&) = delete;

    // The frame and the floating bar as PNG bytes; nullopt when they could
    // not be made.
    std::optional<std::string> Picture(const plat::HeadlessBackend& backend) const;

private:
    SnapshotBarsFrame* frame_;
};
