#include "platform/sys/ProgramFolder.h"

#include <cstdlib>
#include <system_error>

namespace plat {
namespace {

std::filesystem::path ChooseHostFolder() {
    if (const char* home = std::getenv("JOLENSTAR_HOME"); home != nullptr && *home != '\0') return home;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0')
        return std::filesystem::path(data) / "jolenstar";
    if (const char* user = std::getenv("HOME"); user != nullptr && *user != '\0')
        return std::filesystem::path(user) / ".local" / "share" / "jolenstar";
    return {};
}

std::filesystem::path EnsureFolder(std::filesystem::path folder) {
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    return folder;
}

}  // namespace

std::filesystem::path ProgramFolder::HostFolder() {
    // Created once per folder and thread; the environment may change
    // between calls (each test has its own folder).
    thread_local std::filesystem::path ensured;
    std::filesystem::path folder = ChooseHostFolder();
    if (folder != ensured) ensured = EnsureFolder(folder);
    return folder;
}

std::filesystem::path ProgramFolder::StateFolder() {
    std::filesystem::path host = HostFolder();
    if (host.empty()) return {};
    return EnsureFolder(host / ".platform");
}

}  // namespace plat
