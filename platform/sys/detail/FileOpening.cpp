#include "platform/sys/detail/FileOpening.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/sys/CFile.h"
#include "platform/sys/HostFiles.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/PathResolver.h"
#include "platform/sys/detail/KeptFolders.h"

namespace plat::detail {
namespace {

int AccessFlags(UINT openFlags) {
    switch (openFlags & 3) {
    case CFile::modeRead: return O_RDONLY;
    case CFile::modeWrite: return O_WRONLY;
    case CFile::modeReadWrite: return O_RDWR;
    default: return -1;
    }
}

int FailWithMinusOne(DWORD error) {
    SetLastError(error);
    return -1;
}

bool IsReadOnlyFile(const std::filesystem::path& host) {
    struct stat st {};
    return stat(host.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

// Opens a file, not a folder, and for writing not a read-only file (which
// a process that may write anywhere could open); -1 with errno set.
int OpenFileAt(const char* host, int flags) {
    int fd = open(host, flags | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct stat st {};
    int refusal = 0;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        refusal = EISDIR;
    } else if ((flags & O_ACCMODE) != O_RDONLY && (st.st_mode & S_IWUSR) == 0) {
        refusal = EACCES;
    }
    if (refusal == 0) return fd;
    close(fd);
    errno = refusal;
    return -1;
}

int FailOpen(int err, const std::filesystem::path& host) {
    SetLastErrorForPath(err, host);
    return -1;
}

// Whether a failed open of a path's literal form lacked the file, so the
// path is to be resolved without regard to case.
bool LiteralMissing() { return errno == ENOENT || errno == ENOTDIR; }

}  // namespace

// Most paths name a file that exists in their exact case, so that is tried
// first; a truncating open must know beforehand that the file it would cut
// is not read-only.
int OpenDescriptor(const ProgramPath& path, UINT openFlags) {
    const std::string literal = PathResolver::Literal(path);
    int access = AccessFlags(openFlags);
    if (literal.empty()) return FailWithMinusOne(ERROR_PATH_NOT_FOUND);
    if (access < 0) return FailWithMinusOne(ERROR_INVALID_PARAMETER);
    bool create = (openFlags & CFile::modeCreate) != 0;
    bool truncate = create && !(openFlags & CFile::modeNoTruncate);
    if (!truncate) {
        int fd = OpenFileAt(literal.c_str(), access);
        if (fd >= 0) return fd;
        if (!LiteralMissing()) return FailOpen(errno, literal);
    }
    bool missing = false;
    std::filesystem::path host = truncate ? PathResolver::Resolve(path, missing) : PathResolver::ResolveMissing(path);
    if (truncate && !missing && IsReadOnlyFile(host)) return FailWithMinusOne(ERROR_ACCESS_DENIED);
    const int flags = access | (create ? O_CREAT : 0) | (truncate ? O_TRUNC : 0);
    int fd = OpenFileAt(host.c_str(), flags);
    if (fd < 0 && create && errno == ENOENT && KeptFolders::Remake(host)) fd = OpenFileAt(host.c_str(), flags);
    if (fd < 0) return FailOpen(errno, host);
    if (create) PathResolver::NoteChanged(host);
    return fd;
}

int OpenForReading(std::string_view programPath) {
    const std::string literal = PathResolver::LiteralOf(programPath);
    if (literal.empty()) return FailWithMinusOne(ERROR_PATH_NOT_FOUND);
    int fd = open(literal.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) return fd;
    if (!LiteralMissing()) return FailOpen(errno, literal);
    const std::filesystem::path host = PathResolver::ResolveMissing(ProgramPath::Parse(programPath));
    fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
    return fd >= 0 ? fd : FailOpen(errno, host);
}

}  // namespace plat::detail
