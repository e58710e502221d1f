#include "platform/sys/PathResolver.h"

#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/base/GbkText.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/detail/FolderNameIndex.h"

namespace plat {
namespace detail {
namespace {

constexpr std::size_t kMaxConvertedNames = 1024;

// Never destroyed: paths are still resolved while the process exits.
FolderNameIndex& Cache() {
    static auto* cache = new FolderNameIndex;
    return *cache;
}

bool IsAsciiName(std::string_view name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The disk forms of names. Converting a non-ASCII name is slow, and the
// program opens the same few folders and files again and again; an ASCII
// name converts at once, without waiting for the lock.
class DiskNames {
public:
    std::string Of(const std::string& component) {
        std::string name;
        AppendTo(name, component);
        return name;
    }
    void AppendTo(std::string& text, const std::string& component) {
        if (IsAsciiName(component)) {
            text += GbkToFileName(component);
            return;
        }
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

std::filesystem::path PathResolver::Resolve(const ProgramPath& path, bool& missing) {
    using Presence = detail::FolderNameIndex::Presence;
    missing = false;
    const std::string literal = Literal(path);
    const std::size_t cut = literal.rfind('/');
    if (!path.HasTrailingSeparator() && !path.Components().empty() && cut != std::string::npos && cut > 0) {
        const std::filesystem::path folder = literal.substr(0, cut);
        const detail::FolderNameIndex::Lookup known = detail::Cache().LookUpWatched(folder, literal.substr(cut + 1));
        if (known.presence == Presence::kMissing) missing = true;
        if (known.presence != Presence::kUnknown) return missing ? std::filesystem::path(literal) : folder / known.name;
    }
    return literal.empty() || detail::Exists(literal) ? std::filesystem::path(literal) : ResolveMissing(path);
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
    // Most often only the last name is missing, in a folder named exactly.
    if (!path.HasTrailingSeparator() && !path.Components().empty()) {
        const std::string literal = Literal(path);
        const std::size_t cut = literal.rfind('/');
        const std::filesystem::path folder = cut == std::string::npos ? std::string() : literal.substr(0, cut);
        struct stat st {};
        if (!folder.empty() && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            const std::string name = literal.substr(cut + 1);
            std::optional<std::string> actual = detail::Cache().Find(folder, st, name);
            return folder / (actual ? *actual : name);
        }
    }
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
    detail::Cache().NoteChanged(entry.parent_path());
}

}  // namespace plat
