#include "platform/sys/PathResolver.h"

#include <dirent.h>
#include <sys/stat.h>

#include <ctime>
#include <optional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/base/GbkText.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/detail/Nanoseconds.h"

namespace plat {
namespace detail {
namespace {

// Folders listed within this time of their last change are listed again
// on next use: a change in the same timestamp tick would not show.
constexpr std::int64_t kRacyNanoseconds = 20'000'000;
constexpr std::size_t kMaxFolders = 512;
constexpr std::size_t kMaxConvertedNames = 1024;

// ASCII folding is safe on UTF-8: no byte of a multi-byte sequence is ASCII.
std::string FoldCase(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return folded;
}

struct FolderIndex {
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t modified = 0;
    bool racy = true;
    // Folded name -> the name on disk (the smallest when several fold alike).
    std::unordered_map<std::string, std::string> names;

    bool Matches(const struct stat& st) const {
        return !racy && device == st.st_dev && inode == st.st_ino && modified == Nanoseconds(st.st_mtim);
    }
};

void ListFolder(const std::filesystem::path& folder, const struct stat& st, FolderIndex& index) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    index = FolderIndex{st.st_dev, st.st_ino, Nanoseconds(st.st_mtim), false, {}};
    index.racy = Nanoseconds(now) - index.modified < kRacyNanoseconds;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        auto [it, added] = index.names.try_emplace(FoldCase(name), name);
        if (!added && name < it->second) it->second = name;
    }
    closedir(dir);
}

class FolderCache {
public:
    std::optional<std::string> Find(const std::filesystem::path& folder, std::string_view name) {
        struct stat st {};
        if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_folders.size() >= kMaxFolders) m_folders.clear();
        FolderIndex& index = m_folders[folder.native()];
        if (!index.Matches(st)) ListFolder(folder, st, index);
        auto it = index.names.find(FoldCase(name));
        if (it == index.names.end()) return std::nullopt;
        return it->second;
    }

    void Forget(const std::filesystem::path& folder) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_folders.erase(folder.native());
    }

private:
    std::mutex m_lock;
    std::unordered_map<std::string, FolderIndex> m_folders;
};

// The caches are never destroyed: paths are still resolved while the
// process exits.
FolderCache& Cache() {
    static auto* cache = new FolderCache;
    return *cache;
}

// The disk forms of names. Converting a non-ASCII name is slow, and the
// program opens the same few folders and files again and again.
class DiskNames {
public:
    std::string Of(const std::string& component) {
        std::string name;
        AppendTo(name, component);
        return name;
    }
    void AppendTo(std::string& text, const std::string& component) {
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_names.find(component);
        if (it == m_names.end()) {
            if (m_names.size() >= kMaxConvertedNames) m_names.clear();
            it = m_names.emplace(component, GbkToFileName(component)).first;
        }
        text += it->second;
    }

private:
    std::mutex m_lock;
    std::unordered_map<std::string, std::string> m_names;
};

DiskNames& TheDiskNames() {
    static auto* names = new DiskNames;
    return *names;
}

std::string DiskName(const std::string& component) { return TheDiskNames().Of(component); }

bool Exists(const std::filesystem::path& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

std::filesystem::path RootFolder(ProgramPath::Root root) {
    switch (root) {
    case ProgramPath::Root::Program: return ProgramFolder::HostFolder();
    case ProgramPath::Root::Host: return "/";
    default: return {};
    }
}

// The folder of the path a thread took the literal form of last.
struct LastLiteralFolder {
    // The folder in program form, up to its last separator.
    std::string text;
    ProgramPath::Root root = ProgramPath::Root::None;
    // The host folder of the root it was converted under.
    std::string rootFolder;
    // Its literal form, ending in "/".
    std::string literal;
};

}  // namespace
}  // namespace detail

std::filesystem::path PathResolver::Resolve(const ProgramPath& path) {
    std::filesystem::path literal = Literal(path);
    return literal.empty() || detail::Exists(literal) ? literal : ResolveMissing(path);
}

std::string PathResolver::Literal(const ProgramPath& path) {
    std::string text = detail::RootFolder(path.GetRoot()).native();
    if (text.empty()) return {};
    for (const std::string& component : path.Components()) {
        if (text.back() != '/') text += '/';
        detail::TheDiskNames().AppendTo(text, component);
    }
    if (path.HasTrailingSeparator()) text += '/';
    return text;
}

std::string PathResolver::LiteralOf(std::string_view programPath) {
    const std::size_t nameStart = ProgramPath::NameStart(programPath);
    const std::string_view folder = programPath.substr(0, nameStart);
    const std::string name(programPath.substr(nameStart));
    // Only a folder from a drive's root means the same whatever the current
    // folder, and a "." or ".." changes the folder.
    const bool fromDrive = folder.size() >= 3 && folder[1] == ':' && (folder[2] == '\\' || folder[2] == '/');
    if (!fromDrive || name.empty() || name == "." || name == "..") return Literal(ProgramPath::Parse(programPath));
    thread_local detail::LastLiteralFolder last;
    if (folder != last.text || detail::RootFolder(last.root).native() != last.rootFolder) {
        const ProgramPath parsed = ProgramPath::Parse(folder);
        // A name straight under the root may be the program folder's own
        // name, which the whole path would drop.
        if (parsed.Components().empty()) return Literal(ProgramPath::Parse(programPath));
        last.text = folder;
        last.root = parsed.GetRoot();
        last.rootFolder = detail::RootFolder(last.root).native();
        last.literal = Literal(parsed);
    }
    if (last.literal.empty()) return {};
    std::string literal = last.literal;
    detail::TheDiskNames().AppendTo(literal, name);
    return literal;
}

std::filesystem::path PathResolver::ResolveMissing(const ProgramPath& path) {
    std::filesystem::path resolved = detail::RootFolder(path.GetRoot());
    if (resolved.empty()) return {};
    bool found = true;
    for (const std::string& component : path.Components()) {
        std::string name = detail::DiskName(component);
        std::filesystem::path next = resolved / name;
        if (found && !detail::Exists(next)) {
            std::optional<std::string> actual = detail::Cache().Find(resolved, name);
            found = actual.has_value();
            if (found) next = resolved / *actual;
        }
        resolved = std::move(next);
    }
    if (path.HasTrailingSeparator()) resolved /= "";
    return resolved;
}

void PathResolver::NoteChanged(const std::filesystem::path& hostEntry) {
    std::filesystem::path entry = hostEntry.has_filename() ? hostEntry : hostEntry.parent_path();
    detail::Cache().Forget(entry.parent_path());
}

}  // namespace plat
