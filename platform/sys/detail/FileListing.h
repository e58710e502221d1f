#pragma once
// Folder listings for FindFirstFile and CFileFind. A pattern is a folder
// and a last component with "*" and "?" wildcards ("?" is one character,
// GBK pairs included), matched without regard to ASCII case; as on Windows
// a name without a dot also matches with a dot appended ("*.*" lists every
// name, "*." the names without extension). "." and ".." come first where
// they match (not in a host root); the rest follow sorted by name without
// case, the order NTFS lists in. Hidden host names (a leading ".") are not
// listed: they are the platform's own state and temporary files.
// A listing of names and kinds reads the folder only; one with everything
// asks for the status of each entry too.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::detail {

class FileListing {
public:
    struct Entry {
        std::string name;  // GBK
        bool folder = false;
        bool readOnly = false;
        std::uint64_t size = 0;
        // Nanoseconds since 1970.
        std::int64_t created = 0;
        std::int64_t modified = 0;
        std::int64_t accessed = 0;
    };

    enum class Detail {
        kEverything,
        // Names and whether each is a folder; sizes, times and read-only
        // states are left at zero.
        kNamesAndKinds,
    };

    // The matching entries; nullopt with ERROR_FILE_NOT_FOUND when none
    // match, ERROR_PATH_NOT_FOUND when the folder cannot be listed.
    static std::optional<std::vector<Entry>> List(std::string_view pattern, Detail wanted = Detail::kEverything);

    // The folder part of a pattern with its final separator ("" for a
    // bare name).
    static std::string_view FolderPart(std::string_view pattern);

    static bool Matches(std::string_view wildcard, std::string_view name);
};

}  // namespace plat::detail
