/*
 * Reads one folder into a list of entries and answers questions about folder paths. The
 * constructor collects subfolders first, then runs one search for each pattern, and sorts the
 * result by name; Sort can reorder it later without reading again. The static functions share one
 * convention: AsFolder puts a "\" at the end, which makes prefix tests compare whole folder names.
 * Failed searches leave entries out and raise no error.
 */
#include "platform/afx/detail/FolderListing.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/base/CString.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/FindFileApi.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/ProgramPath.h"

namespace plat::detail {
namespace {

// FILETIME counts 100-nanosecond steps from 1601, 11644473600 s before 1970.
std::time_t UnixTime(const FILETIME& time) {
    // The two halves form one 64-bit count. Dividing before the offset is taken off drops
    // fractions of a second: 116444736000000000 ticks are 11644473600 s, which gives 0, the start
    // of 1970. Earlier times come out negative.
    const ULONGLONG ticks = (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return static_cast<std::time_t>(ticks / 10000000ULL) - 11644473600LL;
}

int CompareNames(const std::string& a, const std::string& b) { return CString(a.c_str()).CompareNoCase(b.c_str()); }

// A drive letter with ":" is enough, so "C:name" counts as absolute, and so does a path that
// starts with either slash.
bool IsAbsolute(const std::string& path) {
    return (path.size() >= 2 && path[1] == ':') || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

}  // namespace

// Splits the patterns at ";" and trims blanks: "*.txt; *.csv" gives "*.txt" and "*.csv". Empty
// pieces, as in "*.txt;;", are skipped.
FolderListing::FolderListing(std::string folder, std::string_view patterns) : folder_(AsFolder(std::move(folder))) {
    Add("*", true);
    std::size_t start = 0;
    while (start < patterns.size()) {
        std::size_t end = patterns.find(';', start);
        if (end == std::string_view::npos) end = patterns.size();
        std::string_view pattern = patterns.substr(start, end - start);
        while (!pattern.empty() && pattern.front() == ' ') pattern.remove_prefix(1);
        while (!pattern.empty() && pattern.back() == ' ') pattern.remove_suffix(1);
        if (!pattern.empty()) Add(std::string(pattern), false);
        start = end + 1;
    }
    Sort(Order::Name, true);
}

void FolderListing::Add(const std::string& pattern, bool folders) {
    WIN32_FIND_DATA data;
    const HANDLE search = FindFirstFile((folder_ + pattern).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = data.cFileName;
        const bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // In a do-while loop, continue still runs the condition, so skipped entries move the
        // search on.
        if (folder != folders || name.empty() || name[0] == '.') continue;
        // A file may match two patterns, such as "*.txt" and "a*", and is listed once.
        const bool known = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
        if (known) continue;
        entries_.push_back({name, folder, (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
                            UnixTime(data.ftLastWriteTime)});
    } while (FindNextFile(search, &data));
    FindClose(search);
}

// Equal sizes or dates fall back to the name. Descending order turns the compare round but keeps
// folders first. Equal entries give false both ways, which stable_sort requires.
void FolderListing::Sort(Order order, bool ascending) {
    std::stable_sort(entries_.begin(), entries_.end(), [order, ascending](const Entry& a, const Entry& b) {
        if (a.folder != b.folder) return a.folder;
        int compare = 0;
        if (order == Order::Size) compare = a.size < b.size ? -1 : (a.size > b.size ? 1 : 0);
        if (order == Order::Date) compare = a.modified < b.modified ? -1 : (a.modified > b.modified ? 1 : 0);
        if (compare == 0) compare = CompareNames(a.name, b.name);
        return ascending ? compare < 0 : compare > 0;
    });
}

std::vector<std::string> FolderListing::Roots() {
    std::vector<std::string> roots{ProgramFolder::kVirtualFolder};
    if (const char* home = std::getenv("HOME"); home && *home) {
        const std::string path = AsFolder(ProgramPathOfHost(std::filesystem::path(home)));
        // The length test drops a home that is just a drive, so a home at "Z:\" does not repeat
        // the last root.
        if (path.size() > 3 && IsFolder(path)) roots.push_back(path);
    }
    roots.emplace_back("Z:\\");
    return roots;
}

std::string FolderListing::RootOf(const std::string& folder) {
    const std::string wanted = AsFolder(folder);
    std::string found;
    for (const std::string& root : Roots()) {
        const bool holds = wanted.size() >= root.size() && SamePath(std::string_view(wanted).substr(0, root.size()), root);
        if (holds && root.size() > found.size()) found = root;
    }
    return found;
}

bool FolderListing::SamePath(std::string_view a, std::string_view b) {
    return CString(std::string(a).c_str()).CompareNoCase(std::string(b).c_str()) == 0;
}

std::string FolderListing::Resolve(const std::string& folder, const std::string& typed) {
    return ProgramPath::Parse(IsAbsolute(typed) ? typed : AsFolder(folder) + typed).ToString();
}

std::string FolderListing::Parent(const std::string& path) {
    // Steps up by path text: "Z:\a\" becomes "Z:\a\..", which resolves to "Z:\".
    return AsFolder(ProgramPath::Parse(AsFolder(path) + "..").ToString());
}

bool FolderListing::IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributes(path.c_str());
    // The failure value has all its bits set and would pass the directory test, so it is ruled out
    // first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string FolderListing::AsFolder(std::string path) {
    // A "\" that ends a double-byte character does not end the folder.
    if (ProgramPath::NameStart(path) != path.size()) path += '\\';
    return path;
}

}  // namespace plat::detail
