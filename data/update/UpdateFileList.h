#pragma once
// The files of an update as "UpdateConfig.ini" lists them: one key per
// file in its section, the file's bare name, with the value
// "<size in bytes>,<SHA-256 in hexadecimal>,<address>" (the address last,
// so it may hold commas).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/CString.h"

struct UpdateFile {
    CString name;
    std::uint64_t size = 0;
    // Lower-case hexadecimal.
    std::string sha256;
    CString url;
};

class UpdateFileList {
public:
    // The files of the section in file order; nullopt, with the reason in
    // error, when an entry is malformed or names no bare file name. A
    // missing file or section lists nothing.
    static std::optional<std::vector<UpdateFile>> Read(const CString& configFile, LPCTSTR section, CString& error);
    // A name of a file inside its folder (the platform's rule, which reads
    // a double-byte character whole).
    static bool IsBareFileName(std::string_view name);
};
