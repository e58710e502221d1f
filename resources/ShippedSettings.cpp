#include "resources/ShippedSettings.h"

#include <string>

#include "comm/PinyinInitials.h"
#include "platform/sys/FileSystem.h"

bool InstallShippedSettings(std::string_view folder) {
    bool written = true;
    for (const ShippedSettingsFile& file : ShippedSettingsFiles()) {
        const std::string path = std::string(folder) + std::string(file.name);
        if (!plat::PathExists(path)) {
            written = plat::ReplaceFileContents(path, file.text) && written;
        } else if (file.name == kPinyinTableFile) {
            // The sample's or a server's table may list only the
            // characters of their names.
            written = AddPinyinLetters(CString(path), PinyinLettersOf(file.text)) && written;
        }
    }
    return written;
}
