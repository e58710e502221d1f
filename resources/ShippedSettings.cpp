#include "resources/ShippedSettings.h"

#include <string>
#include <vector>

#include "comm/PinyinInitials.h"
#include "platform/sys/FileSystem.h"

bool InstallShippedSettings(std::string_view folder) {
    bool written = true;
    std::vector<plat::NewFile> files;
    files.reserve(ShippedSettingsFiles().size());
    for (const ShippedSettingsFile& file : ShippedSettingsFiles()) {
        std::string path = std::string(folder) + std::string(file.name);
        if (!plat::PathExists(path)) {
            files.push_back({std::move(path), file.text});
        } else if (file.name == kPinyinTableFile) {
            // The sample's or a server's table may list only the
            // characters of their names.
            written = AddPinyinLetters(CString(path), PinyinLettersOf(file.text)) && written;
        }
    }
    // A fresh folder takes them all: one wait for the disk, not one a file.
    return plat::CreateMissingFiles(files) && written;
}
