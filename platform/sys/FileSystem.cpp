/*
 * Offers file and folder operations on program paths by resolving each path with PathResolver and
 * handing the host path to the HostFiles functions, CreationTimeTable or a system call. An empty
 * host path stands for a path that names nothing and is tested before use. HostPathOrFail also
 * sets the last error for it, while HostPath leaves that to the caller. Writers go through
 * temporaries that are published whole, and DeleteTree reports its change to the resolver itself.
 */
#include "platform/sys/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <system_error>

#include "platform/base/GbkText.h"
#include "platform/sys/HostFiles.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/PathResolver.h"
#include "platform/sys/detail/CreationTimeTable.h"
#include "platform/sys/detail/FileOpening.h"
#include "platform/sys/detail/KeptFolders.h"

namespace plat {
namespace detail {
namespace {

// Folders count here, unlike in the file attribute functions, since neither may be replaced by new
// contents.
bool IsReadOnlyOrFolder(const struct stat& st) { return S_ISDIR(st.st_mode) || (st.st_mode & S_IWUSR) == 0; }

bool Failed(std::error_code error, const std::filesystem::path& host) {
    if (!error) return false;
    SetLastErrorForPath(error.value(), host);
    return true;
}

}  // namespace
}  // namespace detail

std::filesystem::path HostPath(std::string_view programPath) {
    return PathResolver::Resolve(ProgramPath::Parse(programPath));
}

std::filesystem::path HostPathOrFail(std::string_view programPath) {
    std::filesystem::path host = HostPath(programPath);
    if (host.empty()) SetLastError(ERROR_PATH_NOT_FOUND);
    return host;
}

// The root is left out of the walk and stands as "Z:", so "/" alone gives "Z:" without a
// separator.
std::string ProgramPathOfHost(const std::filesystem::path& host) {
    std::string path = "Z:";
    for (const auto& component : host.relative_path()) {
        path += '\\';
        path += FileNameToGbk(component.string());
    }
    return path;
}

bool ReplaceFileContents(std::string_view programPath, std::string_view bytes) {
    bool missing = false;
    const std::filesystem::path host = PathResolver::Resolve(ProgramPath::Parse(programPath), missing);
    if (host.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    // One look at the target serves every check: most files written are
    // new, and the folder index often knows that without a look.
    struct stat st {};
    // When the resolver already knows the name is missing, stat is skipped. st holds a status only
    // when exists is true.
    const bool exists = !missing && stat(host.c_str(), &st) == 0;
    if (exists && detail::IsReadOnlyOrFolder(st)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // A replaced file keeps a creation time the program set on it.
    std::optional<std::int64_t> created = exists ? detail::CreationTimeTable::Recorded(host) : std::nullopt;
    // Passing the status lets the new file take over the old permission bits; null means there are
    // none to keep.
    if (!ReplaceHostFile(host, bytes, exists ? &st : nullptr)) return false;
    // The rename put a different file at the path, so the time read before the write is set again,
    // and only once the write has succeeded.
    if (created) detail::CreationTimeTable::Set(host, *created);
    return true;
}

bool CreateFileContents(std::string_view programPath, const std::vector<FilePart>& parts) {
    bool missing = false;
    const std::filesystem::path host = PathResolver::Resolve(ProgramPath::Parse(programPath), missing);
    if (host.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    // A name found in another case is the file there: the link refuses it.
    return CreateHostFile(host, parts);
}

// A path that names nothing is left out and the remaining files are still made. An empty list
// succeeds.
bool CreateMissingFiles(std::span<const NewFile> files) {
    std::vector<NewHostFile> hosts;
    hosts.reserve(files.size());
    bool resolved = true;
    for (const NewFile& file : files) {
        std::filesystem::path host = PathResolver::Resolve(ProgramPath::Parse(file.path));
        if (host.empty()) {
            resolved = false;
            continue;
        }
        hosts.push_back({std::move(host), file.bytes});
    }
    const bool made = CreateHostFiles(hosts);
    // Set after CreateHostFiles, so an unresolved path decides the last error even when a write
    // failed too.
    if (!resolved) SetLastError(ERROR_PATH_NOT_FOUND);
    return made && resolved;
}

std::optional<std::string> ReadFileContents(std::string_view programPath) {
    const int fd = detail::OpenForReading(programPath);
    if (fd < 0) return std::nullopt;
    // ReadOpenFile takes over the descriptor and closes it, also when reading fails.
    return ReadOpenFile(fd);
}

bool IsBareFileName(const CString& name) {
    // Takes the length from the name rather than stopping at a zero byte, so HoldsControlByte sees
    // what follows an embedded zero.
    const std::string_view text(name.GetString(), static_cast<std::size_t>(name.GetLength()));
    return !text.empty() && text != "." && text != ".." && name.FindOneOf("\\/:") < 0 && !HoldsControlByte(text);
}

bool HoldsControlByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, a GBK byte such as 0xB0 is negative and would pass as below 0x20
        // without the cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

bool PathExists(std::string_view programPath) {
    struct stat st {};
    std::filesystem::path host;
    return StatPath(programPath, st, host);
}

bool StatPath(std::string_view programPath, struct stat& st, std::filesystem::path& host) {
    const ProgramPath path = ProgramPath::Parse(programPath);
    // The spelling as given is tried first, which spares the search through other cases when it is
    // right.
    host = PathResolver::Literal(path);
    if (host.empty()) return false;
    if (stat(host.c_str(), &st) == 0) return true;
    // host now names the second place looked at, which callers use for the error. If it is empty,
    // stat fails with ENOENT.
    host = PathResolver::ResolveMissing(path);
    return stat(host.c_str(), &st) == 0;
}

bool CreateFolders(std::string_view programPath) {
    const std::filesystem::path host = HostPathOrFail(programPath);
    return !host.empty() && CreateHostFolders(host);
}

void KeepFolder(std::string_view programPath) {
    // The folder is recorded under the name as written and need not exist. KeptFolders::Remake is
    // asked for it when creating a temporary fails with ENOENT.
    const std::string folder = PathResolver::Literal(ProgramPath::Parse(programPath));
    if (!folder.empty()) detail::KeptFolders::Keep(folder);
}

bool DeleteTree(std::string_view programPath) {
    std::filesystem::path host = HostPathOrFail(programPath);
    if (host.empty()) return false;
    std::error_code error;
    std::filesystem::remove_all(host, error);
    // Reported before the error is looked at, because a removal that failed midway may still have
    // deleted entries.
    PathResolver::NoteChanged(host);
    return !detail::Failed(error, host);
}

bool SetExecutable(std::string_view programPath) {
    std::filesystem::path host = HostPathOrFail(programPath);
    struct stat st {};
    if (host.empty() || stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Adds the three execute bits and masks off the file type: 0644 becomes 0755.
    return chmod(host.c_str(), (st.st_mode | S_IXUSR | S_IXGRP | S_IXOTH) & 07777) == 0;
}

bool IsExecutableFile(std::string_view programPath) {
    std::filesystem::path host = HostPath(programPath);
    struct stat st {};
    // Folders are excluded first, as their execute bit means permission to enter. access then
    // answers for the user running this process.
    return !host.empty() && stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(host.c_str(), X_OK) == 0;
}

std::optional<std::int64_t> GetCreationTime(std::string_view programPath) {
    std::filesystem::path host = HostPath(programPath);
    // Asks the table only for a path that names something; otherwise the result is nullopt, the
    // same as for a missing file.
    return host.empty() ? std::nullopt : detail::CreationTimeTable::Get(host);
}

bool SetCreationTime(std::string_view programPath, std::int64_t seconds) {
    std::filesystem::path host = HostPath(programPath);
    return !host.empty() && detail::CreationTimeTable::Set(host, seconds);
}

}  // namespace plat
