#include "platform/sys/ProgramFolder.h"

#include <cstdlib>
#include <mutex>
#include <string>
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

struct EnsuredFolder {
    std::mutex lock;
    std::string path;
};

std::filesystem::path EnsureFolder(std::filesystem::path folder) {
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    return folder;
}

}  // namespace

std::filesystem::path ProgramFolder::HostFolder() {
    // Created when first seen; the environment may change between calls
    // (each test has its own folder). Never destroyed: paths are still
    // resolved while the process exits.
    static auto* ensured = new EnsuredFolder;
    std::filesystem::path folder = ChooseHostFolder();
    std::lock_guard<std::mutex> guard(ensured->lock);
    if (folder.native() != ensured->path) ensured->path = EnsureFolder(folder).native();
    return folder;
}

std::filesystem::path ProgramFolder::StateFolder() {
    std::filesystem::path host = HostFolder();
    if (host.empty()) return {};
    return EnsureFolder(host / ".platform");
}

}  // namespace plat
