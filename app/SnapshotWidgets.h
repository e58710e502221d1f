#pragma once
// What `--snapshot FILE --window widgets` draws: a dialog of the widget
// library's base (its caption's help button, its shaded push buttons, one
// of them focused) with the data tip showing its help text beside it, as
// the screen shows them together.

#include <optional>
#include <string>

namespace plat {
class HeadlessBackend;
}

class CSnapshotDialog;

class SnapshotWidgets {
public:
    SnapshotWidgets();
    ~SnapshotWidgets();
    SnapshotWidgets(const SnapshotWidgets&) = delete;
    SnapshotWidgets& operator=(const SnapshotWidgets&) = delete;

    // The dialog and the tip as PNG bytes; nullopt when they could not be
    // made.
    std::optional<std::string> Picture(const plat::HeadlessBackend& backend) const;

private:
    CSnapshotDialog* dialog_;
};
