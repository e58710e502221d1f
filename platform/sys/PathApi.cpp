/*
 * Answers Win32 path queries in program form, going to the host file system only to check a new
 * current directory or create the temporary folder. Text results pass through CopyToBuffer, whose
 * return value tells callers whether anything was written. The current directory is held by
 * ProgramPath, so setting it here changes how later relative names are parsed.
 */
#include "platform/sys/PathApi.h"

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/base/GbkText.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/PathResolver.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/ProgramPath.h"

namespace plat {
namespace detail {
namespace {

// Having copied, it returns less than bufferLength; given a short buffer, it returns more.
// "C:\JolenStar\Temp\" has 18 bytes: a buffer of 19 gets the text and the result 18, one of 18
// stays untouched and the result is 19.
DWORD CopyToBuffer(std::string_view text, DWORD bufferLength, LPTSTR buffer) {
    if (buffer == nullptr || text.size() >= bufferLength) return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return static_cast<DWORD>(text.size());
}

// The longest prefix of text of at most limit bytes that ends on a
// character boundary.
std::string_view CutAtCharacter(std::string_view text, std::size_t limit) {
    std::size_t end = 0;
    while (end < text.size()) {
        // Steps by whole characters, since a cut inside a two-byte one would leave half of it.
        // With two such characters and a limit of 3, end stops at 2.
        std::size_t next = end + GbkCharLength(text, end);
        if (next > limit) break;
        end = next;
    }
    return text.substr(0, end);
}

void StorePart(std::string_view part, char* out, int size) {
    if (out == nullptr) return;
    // One byte is kept for the terminator, so size must be at least 1.
    part = CutAtCharacter(part, static_cast<std::size_t>(size - 1));
    out[part.copy(out, part.size())] = '\0';
}

}  // namespace
}  // namespace detail
}  // namespace plat

DWORD GetModuleFileName(HMODULE, LPTSTR buffer, DWORD size) {
    std::string_view path = plat::ProgramFolder::kModulePath;
    if (buffer == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (path.size() < size) return plat::detail::CopyToBuffer(path, size, buffer);
    // Here size is at least 1 and at most the path's length, so size - 1 neither wraps nor reads
    // past the path.
    std::memcpy(buffer, path.data(), size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}

DWORD GetFullPathName(LPCTSTR name, DWORD bufferLength, LPTSTR buffer, LPTSTR* filePart) {
    std::string full = name == nullptr ? std::string() : plat::ProgramPath::Parse(name).ToString();
    if (full.empty()) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    DWORD result = plat::detail::CopyToBuffer(full, bufferLength, buffer);
    // The null test is needed because a null buffer also yields the needed size, which can be
    // below bufferLength.
    if (filePart != nullptr && buffer != nullptr && result < bufferLength) {
        std::size_t start = plat::ProgramPath::NameStart(full);
        *filePart = start < full.size() ? buffer + start : nullptr;
    }
    return result;
}

DWORD GetCurrentDirectory(DWORD bufferLength, LPTSTR buffer) {
    return plat::detail::CopyToBuffer(plat::ProgramPath::CurrentDirectory().ToString(), bufferLength, buffer);
}

BOOL SetCurrentDirectory(LPCTSTR path) {
    plat::ProgramPath parsed = plat::ProgramPath::Parse(path == nullptr ? "" : path);
    std::filesystem::path host = plat::PathResolver::Resolve(parsed);
    struct stat st {};
    if (host.empty() || stat(host.c_str(), &st) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    if (!S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    // Stored in program form, and only after the checks, so a failed call leaves the current
    // directory as it was.
    plat::ProgramPath::SetCurrentDirectory(parsed);
    return TRUE;
}

DWORD GetTempPath(DWORD bufferLength, LPTSTR buffer) {
    std::string folder = plat::ProgramFolder::kVirtualFolder;
    folder += "Temp\\";
    plat::CreateFolders(folder);
    return plat::detail::CopyToBuffer(folder, bufferLength, buffer);
}

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
    std::string_view rest = path == nullptr ? "" : path;
    bool hasDrive = rest.size() >= 2 && rest[1] == ':';
    plat::detail::StorePart(hasDrive ? rest.substr(0, 2) : std::string_view(), drive, _MAX_DRIVE);
    if (hasDrive) rest.remove_prefix(2);
    std::size_t nameStart = plat::ProgramPath::NameStart(rest);
    plat::detail::StorePart(rest.substr(0, nameStart), dir, _MAX_DIR);
    std::string_view name = rest.substr(nameStart);
    // Searching the name alone keeps dots in folders out of it: "C:\a.b\c.tar.gz" gives "C:",
    // "\a.b\", "c.tar" and ".gz". Without a dot the extension is empty.
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) dot = name.size();
    plat::detail::StorePart(name.substr(0, dot), fname, _MAX_FNAME);
    plat::detail::StorePart(name.substr(dot), ext, _MAX_EXT);
}
