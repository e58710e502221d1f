/*
 * Lists a program folder against a wildcard pattern. List splits the pattern, resolves the folder
 * part to a host path and opens it; ReadFolder filters, describes and sorts the entries, and
 * DotEntries supplies "." and "..", which List puts in front. ListedEntries decides per listing
 * whether an entry gets a full stat with creation time or just its kind. Matching works on GBK
 * characters rather than bytes, so names are converted from their disk form first.
 */
#include "platform/sys/detail/FileListing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/base/CString.h"
#include "platform/base/GbkText.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/PathResolver.h"
#include "platform/sys/ProgramPath.h"
#include "platform/sys/detail/CreationTimeTable.h"
#include "platform/sys/detail/Nanoseconds.h"

namespace plat::detail {
namespace {

// The views point into text, which must outlive them. Splitting by character matters because the
// second byte of a GBK pair can equal an ASCII letter or a backslash.
std::vector<std::string_view> Characters(std::string_view text) {
    std::vector<std::string_view> characters;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t length = GbkCharLength(text, pos);
        characters.push_back(text.substr(pos, length));
        pos += length;
    }
    return characters;
}

// Folds case for single bytes only; a GBK pair must be equal byte for byte, or letters in second
// bytes would make different characters match.
bool SameCharacter(std::string_view a, std::string_view b) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == 1 && b.size() == 1 ? fold(a[0]) == fold(b[0]) : a == b;
}

// Glob matching with backtracking to the last "*".
bool MatchCharacters(const std::vector<std::string_view>& pattern, const std::vector<std::string_view>& name) {
    // star is the last "*" seen and resume the name position where its match currently ends. For
    // "*ab" on "aab", "a" matches, then "b" fails against the second "a"; p returns to 1 and n to
    // 1, and the rest matches.
    std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        // Tested before the literal comparison, so a "*" in the pattern is a wildcard even where
        // the name holds a "*" too.
        if (p < pattern.size() && pattern[p] == "*") {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == "?" || SameCharacter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == "*") ++p;
    return p == pattern.size();
}

std::string FoldedName(std::string_view name) { return CString(name).MakeLower().str(); }

// Null when stat fails, as for a link whose target is gone; the entry is then left out of the
// listing.
std::optional<FileListing::Entry> DescribeAll(const std::filesystem::path& host, std::string name,
                                              const CreationTimeTable& creationTimes) {
    struct stat st {};
    if (stat(host.c_str(), &st) != 0) return std::nullopt;
    FileListing::Entry entry;
    entry.name = std::move(name);
    entry.folder = S_ISDIR(st.st_mode);
    // Looks at the owner's write bit alone, whoever runs the program; folders are never reported
    // read-only.
    entry.readOnly = !entry.folder && (st.st_mode & S_IWUSR) == 0;
    entry.size = entry.folder ? 0 : static_cast<std::uint64_t>(st.st_size);
    entry.modified = Nanoseconds(st.st_mtim);
    entry.accessed = Nanoseconds(st.st_atim);
    std::optional<std::int64_t> created = creationTimes.CreationTime(host);
    // Creation times come in whole seconds and are scaled here, while the other two keep their
    // nanoseconds. The fallback covers a file that vanished after the stat above.
    entry.created = created ? *created * kNanosecondsPerSecond : entry.modified;
    return entry;
}

// The kind the folder's listing gave (DT_*): a link, or an entry of a file
// system that does not say, is looked at, and counts as what it leads to.
std::optional<FileListing::Entry> DescribeKind(const std::filesystem::path& folder, const char* diskName,
                                               std::string name, unsigned char kind) {
    FileListing::Entry entry;
    entry.name = std::move(name);
    entry.folder = kind == DT_DIR;
    if (kind == DT_LNK || kind == DT_UNKNOWN) {
        struct stat st {};
        if (stat((folder / diskName).c_str(), &st) != 0) return std::nullopt;
        entry.folder = S_ISDIR(st.st_mode);
    }
    return entry;
}

// Describes the entries of one listing in the detail asked for; the
// creation-time table is read only for a listing of everything.
class ListedEntries {
public:
    // One snapshot serves the whole listing, so the table file is not read again for each entry.
    explicit ListedEntries(FileListing::Detail detail) {
        if (detail == FileListing::Detail::kEverything) m_creationTimes.emplace();
    }

    // An entry of the folder by its name on disk and in the program.
    std::optional<FileListing::Entry> Describe(const std::filesystem::path& folder, const char* diskName,
                                               std::string name, unsigned char kind) const {
        return m_creationTimes ? DescribeAll(folder / diskName, std::move(name), *m_creationTimes)
                               : DescribeKind(folder, diskName, std::move(name), kind);
    }

private:
    std::optional<CreationTimeTable> m_creationTimes;
};

// The folder's own matching entries, sorted; "." and ".." are not among them.
std::vector<FileListing::Entry> ReadFolder(DIR* dir, const std::filesystem::path& host, std::string_view wildcard,
                                           const ListedEntries& described) {
    // Sorted by the folded name, each computed once.
    std::vector<std::pair<std::string, FileListing::Entry>> sorted;
    while (const dirent* item = readdir(dir)) {
        // Skips "." and ".." along with hidden names; DotEntries adds those two back.
        if (item->d_name[0] == '.') continue;
        std::string name = FileNameToGbk(item->d_name);
        // The length limit counts GBK bytes, after conversion, not the bytes of the name on disk.
        if (name.size() >= static_cast<std::size_t>(MAX_PATH) || !FileListing::Matches(wildcard, name)) continue;
        if (auto entry = described.Describe(host, item->d_name, name, item->d_type)) {
            sorted.emplace_back(FoldedName(name), std::move(*entry));
        }
    }
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        // Names that differ only in case fall back to the exact name, so the order does not depend
        // on what readdir returns first.
        return a.first != b.first ? a.first < b.first : a.second.name < b.second.name;
    });
    std::vector<FileListing::Entry> entries;
    entries.reserve(sorted.size());
    for (auto& item : sorted) entries.push_back(std::move(item.second));
    return entries;
}

std::vector<FileListing::Entry> DotEntries(const std::filesystem::path& host, std::string_view wildcard,
                                           const ListedEntries& described) {
    std::vector<FileListing::Entry> entries;
    for (const char* dots : {".", ".."}) {
        if (!FileListing::Matches(wildcard, dots)) continue;
        if (auto entry = described.Describe(host, dots, dots, DT_DIR)) entries.push_back(std::move(*entry));
    }
    return entries;
}

}  // namespace

std::optional<std::vector<FileListing::Entry>> FileListing::List(std::string_view pattern, Detail wanted) {
    std::string_view wildcard = pattern.substr(ProgramPath::NameStart(pattern));
    std::string_view folder = FolderPart(pattern);
    ProgramPath folderPath = ProgramPath::Parse(folder.empty() ? "." : folder);
    std::filesystem::path host = PathResolver::Resolve(folderPath);
    // An empty wildcard, from a pattern ending in a separator, opens nothing and is reported as a
    // missing file, not a missing path.
    DIR* dir = wildcard.empty() || host.empty() ? nullptr : opendir(host.c_str());
    if (dir == nullptr) {
        SetLastError(wildcard.empty() ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    // Built only once the folder is open, so a failed listing never reads the creation-time table.
    const detail::ListedEntries described(wanted);
    std::vector<Entry> entries = detail::ReadFolder(dir, host, wildcard, described);
    closedir(dir);
    bool hostRoot = folderPath.GetRoot() == ProgramPath::Root::Host && folderPath.Components().empty();
    if (!hostRoot) {
        std::vector<Entry> dots = detail::DotEntries(host, wildcard, described);
        entries.insert(entries.begin(), dots.begin(), dots.end());
    }
    // The dot entries count: an empty folder listed with "*" succeeds, except for the host root,
    // which has none.
    if (entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    }
    return entries;
}

std::string_view FileListing::FolderPart(std::string_view pattern) {
    return pattern.substr(0, ProgramPath::NameStart(pattern));
}

bool FileListing::Matches(std::string_view wildcard, std::string_view name) {
    std::vector<std::string_view> pattern = detail::Characters(wildcard);
    // The name is tried as it stands, then with a dot added. "*.*" fails on "README" but matches
    // "README."; "*." does not match "a.txt", which has a dot and gets no second try.
    if (detail::MatchCharacters(pattern, detail::Characters(name))) return true;
    if (name.find('.') != std::string_view::npos) return false;
    std::string dotted = std::string(name) + '.';
    return detail::MatchCharacters(pattern, detail::Characters(dotted));
}

}  // namespace plat::detail
