#pragma once
// Zip archives (the working stand-in of the program's zip library).
// Paths are program paths (GBK, "\" separators).

#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct UnzipResult {
    bool opened = false;  // the archive was read as a zip and the folder exists
    int extracted = 0;    // files written
    int refused = 0;      // entries naming a place outside the folder
    int failed = 0;       // entries that could not be read or written
    // The entry that failed (GBK); empty when none did or the archive's
    // list of entries was damaged.
    std::string failedEntry;

    bool Succeeded() const { return opened && failed == 0; }
};

// Unpacks every entry into the folder, creating sub-folders and replacing
// files. Entry names are GBK unless flagged UTF-8; an entry that is
// absolute, names a drive or climbs out with ".." is refused and skipped.
// Every entry is unpacked into a temporary file of the folder and checked
// (its declared size and CRC) before any replaces its target: an archive
// with a damaged entry installs nothing.
UnzipResult UnzipToFolder(std::string_view zipPath, std::string_view folder);

// Writes a new archive holding the files under their bare names (GBK);
// false when a file cannot be read or the archive cannot be written, in
// which case nothing is left at zipPath that was not there before.
bool ZipFiles(std::string_view zipPath, const std::vector<std::string>& files);

}  // namespace plat
