/*
 * Chooses the program's folder on disk from environment variables, creates it, and tells whether
 * two paths name the same folder. HostFolder and IsDefaultHostFolder share one selection rule,
 * FolderNamedBy, and feed it different variable lookups. Comparison goes by device and inode when
 * both folders can be examined, otherwise by resolved text. The only shared state is the path
 * HostFolder last passed to EnsureFolder, kept under a lock.
 */
#include "platform/sys/ProgramFolder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>

namespace plat {
namespace {

// An empty variable counts as unset; otherwise an empty HOME would give the relative path
// ".local/share/jolenstar".
const char* SetVariable(const std::function<const char*(const char*)>& variable, const char* name) {
    const char* value = variable(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

const char* EnvironmentVariable(const char* name) { return std::getenv(name); }

struct EnsuredFolder {
    std::mutex lock;
    std::string path;
};

// "/a/b/" has an empty last name and becomes "/a/b"; "/" is its own parent and stays.
std::filesystem::path WithoutClosingSlash(const std::filesystem::path& folder) {
    return folder.has_filename() ? folder : folder.parent_path();
}

std::filesystem::path EnsureFolder(std::filesystem::path folder) {
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    return folder;
}

}  // namespace

std::filesystem::path ProgramFolder::FolderNamedBy(const std::function<const char*(const char*)>& variable) {
    if (const char* home = SetVariable(variable, "JOLENSTAR_HOME")) return home;
    if (const char* data = SetVariable(variable, "XDG_DATA_HOME")) return std::filesystem::path(data) / "jolenstar";
    if (const char* user = SetVariable(variable, "HOME")) return std::filesystem::path(user) / ".local" / "share" / "jolenstar";
    return {};
}

bool ProgramFolder::IsDefaultHostFolder() {
    // Hides JOLENSTAR_HOME from the rule and passes the other variables through, which gives the
    // folder chosen without it.
    const std::filesystem::path without = FolderNamedBy([](const char* name) {
        return std::string_view(name) == "JOLENSTAR_HOME" ? nullptr : std::getenv(name);
    });
    return IsSameFolder(without, HostFolder());
}

std::filesystem::path ProgramFolder::Resolved(const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (error) return WithoutClosingSlash(folder.lexically_normal());
    // Works for a folder not made yet: links are followed in the part that exists, and the rest is
    // tidied as text.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    return WithoutClosingSlash(error ? absolute.lexically_normal() : resolved);
}

bool ProgramFolder::IsSameFolder(const std::filesystem::path& one, const std::filesystem::path& other) {
    if (one.empty() || other.empty()) return false;
    struct stat first {};
    struct stat second {};
    // If either folder cannot be examined, there is no inode pair to compare and the resolved
    // texts decide.
    if (stat(one.c_str(), &first) == 0 && stat(other.c_str(), &second) == 0) {
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    }
    return Resolved(one) == Resolved(other);
}

std::string ProgramFolder::Identity(const std::filesystem::path& folder) {
    if (folder.empty()) return "no program folder";
    const std::string resolved = Resolved(folder).string();
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) return resolved + " (not there)";
    return resolved + " (device " + std::to_string(st.st_dev) + ", inode " + std::to_string(st.st_ino) + ")";
}

std::filesystem::path ProgramFolder::HostFolder() {
    // Created when first seen; the environment may change between calls
    // (each test has its own folder). Never destroyed: paths are still
    // resolved while the process exits.
    static auto* ensured = new EnsuredFolder;
    std::filesystem::path folder = FolderNamedBy(EnvironmentVariable);
    std::lock_guard<std::mutex> guard(ensured->lock);
    // Directories are created only when the folder differs from the last one seen, so repeated
    // calls skip that work.
    if (folder.native() != ensured->path) ensured->path = EnsureFolder(folder).native();
    return folder;
}

std::filesystem::path ProgramFolder::StateFolder() {
    std::filesystem::path host = HostFolder();
    // Without this, the path below would be a relative ".platform", created in the process's
    // current folder.
    if (host.empty()) return {};
    return EnsureFolder(host / ".platform");
}

}  // namespace plat
