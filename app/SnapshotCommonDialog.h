#pragma once
// The pictures `--snapshot FILE --window NAME` draws of a common dialog
// as it first shows: NAME is open-dialog, save-dialog, folder-dialog,
// color-dialog, font-dialog, print-dialog or page-setup-dialog.

#include <optional>
#include <string>
#include <vector>

namespace plat {
class HeadlessBackend;
}

class SnapshotCommonDialog {
public:
    // The PNG of the dialog; nullopt for another name or when none showed.
    static std::optional<std::string> Picture(plat::HeadlessBackend& backend, const std::string& name);
    // The names of the dialogs, in order.
    static std::vector<std::string> Names();
};
