#pragma once
// Zip archives written entry by entry with the names given, hostile ones
// included, for the tests of unpacking.

#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

struct ZipEntry {
    std::string name;  // bytes as stored
    std::string data;
    bool utf8 = false;  // the entry's UTF-8 name flag
    // When below the data's size: the entry's stream ends after this many
    // bytes, while its header declares the size and CRC of the whole data.
    std::size_t cutAt = std::string::npos;
};

// False when the archive could not be written.
bool WriteZipArchive(const std::string& programPath, const std::vector<ZipEntry>& entries);

}  // namespace testsupport
