#pragma once
// What the file and folder dialogs show of a folder: its subfolders, then
// its files that match one of a filter's patterns, sorted by name, size or
// date (names starting with "." are hidden, as the host hides them); and
// the folders a user starts from (the program folder, the
// user's home, the host's root), all as program paths ending in "\".

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

namespace plat::detail {

class FolderListing {
public:
    struct Entry {
        std::string name;
        bool folder = false;
        ULONGLONG size = 0;
        std::time_t modified = 0;
    };
    enum class Order { Name, Size, Date };

    FolderListing() = default;
    // folder ends in "\"; patterns as a filter gives them ("*.txt;*.csv").
    // Files are left out when patterns is empty.
    FolderListing(std::string folder, std::string_view patterns);

    const std::vector<Entry>& Entries() const { return entries_; }
    // Folders stay before files; names compare without case.
    void Sort(Order order, bool ascending);

    // The starting folders, without repeats.
    static std::vector<std::string> Roots();
    // The deepest starting folder that holds the folder; empty for none.
    static std::string RootOf(const std::string& folder);
    // Whether two paths name one file (case folded).
    static bool SamePath(std::string_view a, std::string_view b);
    // The full path of a name typed in folder: absolute paths stand as
    // they are; "." and ".." are applied.
    static std::string Resolve(const std::string& folder, const std::string& typed);
    // The folder a path is in, with its "\"; the root of a root.
    static std::string Parent(const std::string& path);
    static bool IsFolder(const std::string& path);
    // "\" added when missing.
    static std::string AsFolder(std::string path);

private:
    void Add(const std::string& pattern, bool folders);

    std::string folder_;
    std::vector<Entry> entries_;
};

}  // namespace plat::detail
