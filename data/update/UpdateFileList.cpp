/*
 * Turns one section of an ini file into a list of files to download. Read takes the section's keys
 * as file names, checks each name, then has ParseUpdateEntry split and check the value. One bad
 * entry rejects the whole list, so a caller gets either a complete update or none.
 */
#include "data/update/UpdateFileList.h"

#include <cctype>
#include <cstdlib>

#include "foundation/IniFile.h"
#include "platform/sys/FileSystem.h"

namespace {

// A SHA-256 digest is 32 bytes, written as two hexadecimal digits each.
constexpr std::size_t kSha256HexLength = 64;

bool IsDigestText(std::string_view text) {
    if (text.size() != kSha256HexLength) return false;
    for (const char c : text) {
        // The cast is needed because isxdigit is undefined for a negative char, which a
        // double-byte character can produce.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::string LowerHex(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool ParseSize(std::string_view text, std::uint64_t& size) {
    // The largest number of 19 digits is below 2 to the power 64, so the sum below cannot
    // overflow; 20 digits could. Signs and spaces are refused as non-digits.
    if (text.empty() || text.size() > 19) return false;
    size = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        size = size * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

// "<size>,<digest>,<address>"; false when a part is missing or malformed.
bool ParseUpdateEntry(std::string_view value, UpdateFile& file) {
    const std::size_t first = value.find(',');
    // A missing first comma is passed on as npos, so the one test below covers both commas. For
    // "5,<64 digits>,u,v" first is 1 and second is 66, the digest is the 64 characters between
    // them and the address is "u,v".
    const std::size_t second = first == std::string_view::npos ? first : value.find(',', first + 1);
    if (second == std::string_view::npos) return false;
    const std::string_view digest = value.substr(first + 1, second - first - 1);
    const std::string_view url = value.substr(second + 1);
    if (!ParseSize(value.substr(0, first), file.size) || !IsDigestText(digest) || url.empty()) return false;
    // UpdateInstaller compares digests as plain strings, so the case must be settled here.
    file.sha256 = LowerHex(digest);
    file.url = CString(std::string(url).c_str());
    return true;
}

}  // namespace

bool UpdateFileList::IsBareFileName(std::string_view name) { return plat::IsBareFileName(CString(name)); }

std::optional<std::vector<UpdateFile>> UpdateFileList::Read(const CString& configFile, LPCTSTR section,
                                                            CString& error) {
    std::vector<CString> names;
    IniReadSectionKeys(section, names, configFile);
    std::vector<UpdateFile> files;
    for (const CString& name : names) {
        UpdateFile file;
        file.name = name;
        // The installer appends this name to its folder to form the paths it writes and deletes,
        // so a name with a folder part must stop here.
        if (!plat::IsBareFileName(name)) {
            error.Format("not a file name: %s", static_cast<LPCTSTR>(name));
            return std::nullopt;
        }
        const CString value = IniReadLongString(section, name, "", configFile);
        if (!ParseUpdateEntry(std::string_view(value, value.GetLength()), file)) {
            error.Format("malformed entry: %s", static_cast<LPCTSTR>(name));
            return std::nullopt;
        }
        files.push_back(std::move(file));
    }
    return files;
}
