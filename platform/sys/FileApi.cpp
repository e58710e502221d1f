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
#include "platform/sys/LastError.h"
#include "platform/sys/PathResolver.h"

namespace plat {
namespace fileapi {
namespace {

std::string_view Text(LPCTSTR text) { return text == nullptr ? std::string_view() : std::string_view(text); }

std::filesystem::path Resolve(LPCTSTR path) { return HostPathOrFail(Text(path)); }

// stat of an existing entry; false with the last error set.
bool StatEntry(const std::filesystem::path& host, struct stat& st) {
    if (host.empty()) return false;
    if (stat(host.c_str(), &st) == 0) return true;
    SetLastErrorForPath(errno, host);
    return false;
}

bool IsReadOnly(const struct stat& st) { return !S_ISDIR(st.st_mode) && (st.st_mode & S_IWUSR) == 0; }

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

BOOL FailErrno(const std::filesystem::path& host) {
    SetLastErrorForPath(errno, host);
    return FALSE;
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat sa {}, sb {};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// The target as written, in the folder it resolves to: for a rename that
// changes only the case of a name.
std::filesystem::path LiteralTarget(const std::filesystem::path& resolved, LPCTSTR target) {
    ProgramPath literal = ProgramPath::Parse(Text(target));
    if (literal.Components().empty()) return resolved;
    std::filesystem::path entry = resolved.has_filename() ? resolved : resolved.parent_path();
    return entry.parent_path() / GbkToFileName(literal.Components().back());
}

std::string TempFileName(std::string folder, std::string_view prefix, UINT number) {
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    char tail[16];
    std::snprintf(tail, sizeof tail, "%X.tmp", number);
    return folder + std::string(prefix.substr(0, 3)) + tail;
}

bool FitsMaxPath(const std::string& name) {
    if (name.size() < static_cast<std::size_t>(MAX_PATH)) return true;
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return false;
}

UINT NextTempNumber() {
    static std::atomic<UINT> counter{static_cast<UINT>(getpid())};
    UINT number = counter.fetch_add(1) & 0xFFFF;
    return number == 0 ? NextTempNumber() : number;
}

// Creates the file of a free number; 0 when none can be created.
UINT CreateTempFile(std::string_view folder, std::string_view prefix, std::string& name) {
    for (int attempt = 0; attempt < 0x10000; ++attempt) {
        UINT number = NextTempNumber();
        name = TempFileName(std::string(folder), prefix, number);
        std::filesystem::path host = Resolve(name.c_str());
        if (!FitsMaxPath(name) || host.empty()) return 0;
        int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            PathResolver::NoteChanged(host);
            return number;
        }
        if (errno != EEXIST) {
            SetLastErrorForPath(errno, host);
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

}  // namespace
}  // namespace fileapi
}  // namespace plat

DWORD GetFileAttributes(LPCTSTR path) {
    namespace fa = plat::fileapi;
    struct stat st {};
    if (!fa::StatEntry(fa::Resolve(path), st)) return INVALID_FILE_ATTRIBUTES;
    if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
    return FILE_ATTRIBUTE_ARCHIVE | (fa::IsReadOnly(st) ? FILE_ATTRIBUTE_READONLY : 0);
}

BOOL SetFileAttributes(LPCTSTR path, DWORD attributes) {
    namespace fa = plat::fileapi;
    std::filesystem::path host = fa::Resolve(path);
    struct stat st {};
    if (!fa::StatEntry(host, st)) return FALSE;
    if (S_ISDIR(st.st_mode)) return TRUE;
    mode_t mode = (attributes & FILE_ATTRIBUTE_READONLY) ? st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)
                                                         : st.st_mode | S_IWUSR;
    return chmod(host.c_str(), mode & 07777) == 0 ? TRUE : fa::FailErrno(host);
}

BOOL DeleteFile(LPCTSTR path) {
    namespace fa = plat::fileapi;
    std::filesystem::path host = fa::Resolve(path);
    struct stat st {};
    if (!fa::StatEntry(host, st)) return FALSE;
    if (S_ISDIR(st.st_mode) || fa::IsReadOnly(st)) return fa::Fail(ERROR_ACCESS_DENIED);
    if (unlink(host.c_str()) != 0) return fa::FailErrno(host);
    plat::PathResolver::NoteChanged(host);
    return TRUE;
}

BOOL CopyFile(LPCTSTR existing, LPCTSTR target, BOOL failIfExists) {
    namespace fa = plat::fileapi;
    std::filesystem::path from = fa::Resolve(existing);
    std::filesystem::path to = fa::Resolve(target);
    if (from.empty() || to.empty()) return FALSE;
    struct stat st {};
    if (!failIfExists && stat(to.c_str(), &st) == 0 && fa::IsReadOnly(st)) return fa::Fail(ERROR_ACCESS_DENIED);
    return plat::CopyHostFile(from, to, !failIfExists) ? TRUE : FALSE;
}

BOOL MoveFile(LPCTSTR existing, LPCTSTR target) {
    namespace fa = plat::fileapi;
    std::filesystem::path from = fa::Resolve(existing);
    std::filesystem::path to = fa::Resolve(target);
    struct stat st {};
    if (to.empty() || !fa::StatEntry(from, st)) return FALSE;
    if (!fa::SameFile(from, to)) return plat::MoveHostEntry(from, to) ? TRUE : FALSE;
    std::filesystem::path literal = fa::LiteralTarget(to, target);
    if (rename(from.c_str(), literal.c_str()) != 0) return fa::FailErrno(literal);
    plat::PathResolver::NoteChanged(literal);
    return TRUE;
}

BOOL CreateDirectory(LPCTSTR path, LPSECURITY_ATTRIBUTES) {
    namespace fa = plat::fileapi;
    std::filesystem::path host = fa::Resolve(path);
    if (host.empty()) return FALSE;
    if (mkdir(host.c_str(), 0777) != 0) return fa::FailErrno(host);
    plat::PathResolver::NoteChanged(host);
    return TRUE;
}

BOOL RemoveDirectory(LPCTSTR path) {
    namespace fa = plat::fileapi;
    std::filesystem::path host = fa::Resolve(path);
    if (host.empty()) return FALSE;
    if (rmdir(host.c_str()) != 0) {
        if (errno == ENOTDIR) return fa::Fail(ERROR_DIRECTORY);
        return errno == EEXIST ? fa::Fail(ERROR_DIR_NOT_EMPTY) : fa::FailErrno(host);
    }
    plat::PathResolver::NoteChanged(host);
    return TRUE;
}

UINT GetTempFileName(LPCTSTR pathName, LPCTSTR prefix, UINT unique, LPTSTR tempFileName) {
    namespace fa = plat::fileapi;
    std::string name;
    UINT number = unique & 0xFFFF;
    if (number != 0) {
        name = fa::TempFileName(std::string(fa::Text(pathName)), fa::Text(prefix), number);
        if (!fa::FitsMaxPath(name)) return 0;
    } else {
        number = fa::CreateTempFile(fa::Text(pathName), fa::Text(prefix), name);
        if (number == 0) return 0;
    }
    if (tempFileName != nullptr) std::memcpy(tempFileName, name.c_str(), name.size() + 1);
    return number;
}
