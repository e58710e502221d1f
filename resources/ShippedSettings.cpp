#include "resources/ShippedSettings.h"

#include <string>

#include "platform/sys/FileSystem.h"

bool InstallShippedSettings(std::string_view folder) {
    bool written = true;
    for (const ShippedSettingsFile& file : ShippedSettingsFiles()) {
        const std::string path = std::string(folder) + std::string(file.name);
        if (plat::PathExists(path)) continue;
        written = plat::ReplaceFileContents(path, file.text) && written;
    }
    return written;
}
