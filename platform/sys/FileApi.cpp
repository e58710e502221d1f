/*
 * Carries out the Win32 file calls with POSIX ones. A call that touches the disk first turns its
 * program path into a host path; when that is empty, the last error is already set and the call
 * ends. Failures leave through Fail with a Win32 code, or through SetLastErrorForPath with errno,
 * which has to be read before another system call changes it. Names created, removed or renamed
 * here are reported to PathResolver::NoteChanged after the system call succeeds; CopyHostFile and
 * MoveHostEntry do that themselves.
 */
#include "platform/sys/FileApi.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/base/GbkText.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/HostFiles.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/PathResolver.h"
#include "platform/sys/detail/TextArgument.h"

namespace plat {
namespace detail {
namespace {

std::filesystem::path Resolve(LPCTSTR path) { return HostPathOrFail(TextArgument(path)); }

// stat of an existing entry; false with the last error set.
bool StatEntry(const std::filesystem::path& host, struct stat& st) {
    if (host.empty()) return false;
    if (stat(host.c_str(), &st) == 0) return true;
    SetLastErrorForPath(errno, host);
    return false;
}

// Folders never count as read-only, so callers that must refuse them test S_ISDIR separately.
bool IsReadOnly(const struct stat& st) { return !S_ISDIR(st.st_mode) && (st.st_mode & S_IWUSR) == 0; }

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

BOOL FailErrno(const std::filesystem::path& host) {
    SetLastErrorForPath(errno, host);
    return FALSE;
}

// Compares device and inode, so two spellings that lead to one file are equal; false when either
// is missing.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat sa {}, sb {};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// The target as written, in the folder it resolves to: for a rename that
// changes only the case of a name.
std::filesystem::path LiteralTarget(const std::filesystem::path& resolved, LPCTSTR target) {
    ProgramPath literal = ProgramPath::Parse(TextArgument(target));
    if (literal.Components().empty()) return resolved;
    // A trailing separator leaves no file name; parent_path then drops it, so "/a/b/" becomes
    // "/a/b" and the new name lands in "/a".
    std::filesystem::path entry = resolved.has_filename() ? resolved : resolved.parent_path();
    return entry.parent_path() / GbkToFileName(literal.Components().back());
}

// For example, folder "C:\T", prefix "abcd" and number 0x1A2B give "C:\T\abc1A2B.tmp". An empty
// folder gets no separator, which keeps the name relative.
std::string TempFileName(std::string folder, std::string_view prefix, UINT number) {
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    char tail[16];
    std::snprintf(tail, sizeof tail, "%X.tmp", number);
    return folder + std::string(prefix.substr(0, 3)) + tail;
}

bool FitsMaxPath(const std::string& name) {
    // Strictly less, because the terminating zero needs a byte of the MAX_PATH too.
    if (name.size() < static_cast<std::size_t>(MAX_PATH)) return true;
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return false;
}

UINT NextTempNumber() {
    static std::atomic<UINT> counter{static_cast<UINT>(getpid())};
    // Keeps the low 16 bits, so the numbers wrap after 0xFFFF. Zero is passed over because
    // GetTempFileName returns it for failure.
    UINT number = counter.fetch_add(1) & 0xFFFF;
    return number == 0 ? NextTempNumber() : number;
}

// Creates the file of a free number; 0 when none can be created.
UINT CreateTempFile(std::string_view folder, std::string_view prefix, std::string& name) {
    for (int attempt = 0; attempt < 0x10000; ++attempt) {
        UINT number = NextTempNumber();
        name = TempFileName(std::string(folder), prefix, number);
        std::filesystem::path host = Resolve(name.c_str());
        // Either failure has set the last error: FitsMaxPath for a long name, Resolve for an empty
        // host.
        if (!FitsMaxPath(name) || host.empty()) return 0;
        // O_EXCL makes the creation itself the test for a free number, so two processes cannot
        // both get the same file.
        int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            PathResolver::NoteChanged(host);
            return number;
        }
        // Only a taken name is worth another number; other errors would meet the next name as
        // well.
        if (errno != EEXIST) {
            SetLastErrorForPath(errno, host);
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

}  // namespace
}  // namespace detail
}  // namespace plat

DWORD GetFileAttributes(LPCTSTR path) {
    struct stat st {};
    std::filesystem::path host;
    // StatPath tries the name as written before searching other cases. An empty host is reported
    // as ERROR_PATH_NOT_FOUND.
    if (!plat::StatPath(plat::detail::TextArgument(path), st, host)) {
        plat::SetLastErrorForPath(errno, host);
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
    return FILE_ATTRIBUTE_ARCHIVE | (plat::detail::IsReadOnly(st) ? FILE_ATTRIBUTE_READONLY : 0);
}

BOOL SetFileAttributes(LPCTSTR path, DWORD attributes) {
    std::filesystem::path host = plat::detail::Resolve(path);
    struct stat st {};
    if (!plat::detail::StatEntry(host, st)) return FALSE;
    // A folder reports success with nothing changed.
    if (S_ISDIR(st.st_mode)) return TRUE;
    // Setting read-only clears all three write bits, clearing it gives back the owner's alone:
    // 0664 becomes 0444, then 0644.
    mode_t mode = (attributes & FILE_ATTRIBUTE_READONLY) ? st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)
                                                         : st.st_mode | S_IWUSR;
    return chmod(host.c_str(), mode & 07777) == 0 ? TRUE : plat::detail::FailErrno(host);
}

BOOL DeleteFile(LPCTSTR path) {
    std::filesystem::path host = plat::detail::Resolve(path);
    struct stat st {};
    if (!plat::detail::StatEntry(host, st)) return FALSE;
    // unlink asks for write permission on the folder, not on the file, so a read-only file has to
    // be refused here.
    if (S_ISDIR(st.st_mode) || plat::detail::IsReadOnly(st)) return plat::detail::Fail(ERROR_ACCESS_DENIED);
    if (unlink(host.c_str()) != 0) return plat::detail::FailErrno(host);
    plat::PathResolver::NoteChanged(host);
    return TRUE;
}

BOOL CopyFile(LPCTSTR existing, LPCTSTR target, BOOL failIfExists) {
    std::filesystem::path from = plat::detail::Resolve(existing);
    std::filesystem::path to = plat::detail::Resolve(target);
    if (from.empty() || to.empty()) return FALSE;
    struct stat st {};
    // The copy replaces its target by a rename, which would go over a read-only file without
    // complaint. With failIfExists the check is left out, and CopyHostFile reports the existing
    // target.
    if (!failIfExists && stat(to.c_str(), &st) == 0 && plat::detail::IsReadOnly(st)) return plat::detail::Fail(ERROR_ACCESS_DENIED);
    return plat::CopyHostFile(from, to, !failIfExists) ? TRUE : FALSE;
}

BOOL MoveFile(LPCTSTR existing, LPCTSTR target) {
    std::filesystem::path from = plat::detail::Resolve(existing);
    std::filesystem::path to = plat::detail::Resolve(target);
    struct stat st {};
    if (to.empty() || !plat::detail::StatEntry(from, st)) return FALSE;
    // Renaming "a.txt" to "A.TXT" resolves both to the file on disk, and MoveHostEntry would
    // refuse the target as existing. Such a pair is renamed directly to the name as written.
    if (!plat::detail::SameFile(from, to)) return plat::MoveHostEntry(from, to) ? TRUE : FALSE;
    std::filesystem::path literal = plat::detail::LiteralTarget(to, target);
    if (rename(from.c_str(), literal.c_str()) != 0) return plat::detail::FailErrno(literal);
    plat::PathResolver::NoteChanged(literal);
    return TRUE;
}

BOOL CreateDirectory(LPCTSTR path, LPSECURITY_ATTRIBUTES) {
    std::filesystem::path host = plat::detail::Resolve(path);
    if (host.empty()) return FALSE;
    if (mkdir(host.c_str(), 0777) != 0) return plat::detail::FailErrno(host);
    plat::PathResolver::NoteChanged(host);
    return TRUE;
}

BOOL RemoveDirectory(LPCTSTR path) {
    std::filesystem::path host = plat::detail::Resolve(path);
    if (host.empty()) return FALSE;
    if (rmdir(host.c_str()) != 0) {
        if (errno == ENOTDIR) return plat::detail::Fail(ERROR_DIRECTORY);
        // From rmdir, EEXIST means that the folder still has entries, not that a name is taken.
        return errno == EEXIST ? plat::detail::Fail(ERROR_DIR_NOT_EMPTY) : plat::detail::FailErrno(host);
    }
    plat::PathResolver::NoteChanged(host);
    return TRUE;
}

UINT GetTempFileName(LPCTSTR pathName, LPCTSTR prefix, UINT unique, LPTSTR tempFileName) {
    std::string name;
    // Only the low 16 bits count: 0x12345 names number 2345, and 0x10000 acts as 0 and creates a
    // file.
    UINT number = unique & 0xFFFF;
    if (number != 0) {
        name = plat::detail::TempFileName(std::string(plat::detail::TextArgument(pathName)), plat::detail::TextArgument(prefix), number);
        if (!plat::detail::FitsMaxPath(name)) return 0;
    } else {
        number = plat::detail::CreateTempFile(plat::detail::TextArgument(pathName), plat::detail::TextArgument(prefix), name);
        if (number == 0) return 0;
    }
    // FitsMaxPath has passed on both ways here, so at most MAX_PATH bytes are copied, zero
    // included; the caller's buffer must hold that many.
    if (tempFileName != nullptr) std::memcpy(tempFileName, name.c_str(), name.size() + 1);
    return number;
}
