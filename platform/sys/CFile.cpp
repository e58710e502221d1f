/*
 * Implements a file object on a POSIX descriptor while reporting errors the Win32 way. The file
 * position lives in m_position, not in the descriptor: Read and Write hand it to pread and pwrite,
 * and Seek merely changes it. Operations that need an open file start with CheckOpen. Failed
 * system calls mostly go through ThrowErrno, which sets the last error, and ThrowLastError, which
 * turns that into a heap-allocated CFileException. The static functions work on file names and
 * need no open file.
 */
#include "platform/sys/CFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/PathApi.h"
#include "platform/sys/ProgramPath.h"
#include "platform/sys/detail/CreationTimeTable.h"
#include "platform/sys/detail/FileOpening.h"
#include "platform/sys/detail/TextArgument.h"

namespace plat {
namespace detail {
namespace {

// Sets one time of the file unless it already reads so in whole seconds
// (so rewriting a status keeps the finer part of untouched times).
bool SetFileTime(const std::filesystem::path& host, std::int64_t seconds, std::int64_t current, bool modified) {
    // A time of zero means "leave it alone" and counts as success.
    if (seconds == 0 || seconds == current) return true;
    // Slot 0 is the access time and slot 1 the modification time; UTIME_OMIT keeps the one that is
    // not being set.
    timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
    times[modified ? 1 : 0] = timespec{static_cast<time_t>(seconds), 0};
    return utimensat(AT_FDCWD, host.c_str(), times, 0) == 0;
}

// The owner's write bit alone decides readOnly: mode 0644 gives archive, 0444 gives archive and
// readOnly. A directory reports just the directory flag, whatever its mode.
BYTE Attributes(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return CFile::directory;
    return static_cast<BYTE>(CFile::archive | ((st.st_mode & S_IWUSR) ? 0 : CFile::readOnly));
}

}  // namespace
}  // namespace detail
}  // namespace plat

CFile::CFile(LPCTSTR fileName, UINT openFlags) { OpenOrThrow(fileName, openFlags); }

// Uses Abort and not Close, because Close can throw and a destructor must not.
CFile::~CFile() {
    if (m_hFile != hFileNull) CFile::Abort();
}

// A file still open is dropped first, even if the new open then fails. When the name does not
// parse to a program path, the text as given is kept as the file name. The error object is filled
// only on failure.
BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
    if (m_hFile != hFileNull) Abort();
    plat::ProgramPath path = plat::ProgramPath::Parse(plat::detail::TextArgument(fileName));
    std::string full = path.ToString();
    m_strFileName = full.empty() ? CString(fileName) : CString(std::move(full));
    m_hFile = plat::detail::OpenDescriptor(path, openFlags);
    m_position = 0;
    if (m_hFile != hFileNull) return TRUE;
    if (error != nullptr) {
        error->m_lOsError = static_cast<LONG>(GetLastError());
        error->m_cause = CFileException::OsErrorToException(error->m_lOsError);
        error->m_strFileName = fileName;
    }
    return FALSE;
}

void CFile::Close() {
    if (m_hFile == hFileNull) return;
    // The member is reset before the result of close is known, so after a failure the destructor
    // cannot close the same number again, which might by then belong to another file.
    if (close(std::exchange(m_hFile, hFileNull)) != 0) ThrowErrno(errno);
}

void CFile::Abort() {
    if (m_hFile != hFileNull) close(std::exchange(m_hFile, hFileNull));
}

// Keeps reading until count is reached or pread returns 0, so a short result means end of file. At
// position 90 of a 100-byte file, a request for 20 gets 10, then 0, and returns 10 with the
// position at 100. If a later pass throws, the position has already moved past the bytes read
// before it.
UINT CFile::Read(void* buffer, UINT count) {
    CheckOpen();
    UINT done = 0;
    while (done < count) {
        ssize_t got = pread(m_hFile, static_cast<char*>(buffer) + done, count - done, m_position);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ThrowErrno(errno);
        if (got == 0) break;
        done += static_cast<UINT>(got);
        m_position += got;
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count) {
    CheckOpen();
    UINT done = 0;
    while (done < count) {
        ssize_t put = pwrite(m_hFile, static_cast<const char*>(buffer) + done, count - done, m_position);
        if (put < 0 && errno == EINTR) continue;
        // A write that takes nothing is treated as a full disk; otherwise the loop could spin
        // forever. Bytes written by earlier passes stay in the file.
        if (put <= 0) ThrowErrno(put < 0 ? errno : ENOSPC);
        done += static_cast<UINT>(put);
        m_position += put;
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    CheckOpen();
    // Relies on end being the largest of the three origins.
    if (from > end) {
        SetLastError(ERROR_INVALID_PARAMETER);
        ThrowLastError();
    }
    const off_t base = from == begin ? 0 : from == current ? m_position : static_cast<off_t>(CFile::GetLength());
    off_t position = 0;
    // In a 100-byte file, -10 from end gives 90, while -101 gives -1 and throws with the position
    // unchanged. A position beyond the end is accepted; the file does not grow until something is
    // written there.
    if (__builtin_add_overflow(base, static_cast<off_t>(offset), &position) || position < 0) ThrowErrno(EINVAL);
    m_position = position;
    return static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::GetPosition() const {
    CheckOpen();
    return static_cast<ULONGLONG>(m_position);
}

ULONGLONG CFile::GetLength() const {
    CheckOpen();
    struct stat st {};
    fstat(m_hFile, &st);
    return static_cast<ULONGLONG>(st.st_size);
}

// The position always moves to the new end, whether the file grew or shrank.
void CFile::SetLength(ULONGLONG newLength) {
    CheckOpen();
    if (ftruncate(m_hFile, static_cast<off_t>(newLength)) != 0) ThrowErrno(errno);
    Seek(static_cast<LONGLONG>(newLength), begin);
}

// Write keeps no buffer in this object, so what is flushed here is the system's cached data for
// the file.
void CFile::Flush() {
    CheckOpen();
    fdatasync(m_hFile);
}

CString CFile::GetFileName() const {
    char name[_MAX_FNAME];
    char ext[_MAX_EXT];
    _splitpath(m_strFileName, nullptr, nullptr, name, ext);
    // _splitpath returns the extension with its dot, so plain joining restores the name.
    return CString(name) + ext;
}

CString CFile::GetFileTitle() const {
    char name[_MAX_FNAME];
    _splitpath(m_strFileName, nullptr, nullptr, name, nullptr);
    return CString(name);
}

BOOL CFile::GetStatus(LPCTSTR fileName, CFileStatus& status) {
    std::filesystem::path host = plat::HostPath(plat::detail::TextArgument(fileName));
    struct stat st {};
    if (host.empty() || stat(host.c_str(), &st) != 0) return FALSE;
    status.m_mtime = st.st_mtim.tv_sec;
    status.m_atime = st.st_atim.tv_sec;
    // stat gives no creation time, so it comes from a separate table, with the modification time
    // standing in when the table has no entry.
    status.m_ctime = plat::detail::CreationTimeTable::Get(host).value_or(status.m_mtime);
    status.m_size = S_ISDIR(st.st_mode) ? 0 : static_cast<ULONGLONG>(st.st_size);
    status.m_attribute = plat::detail::Attributes(st);
    std::string full = plat::ProgramPath::Parse(fileName).ToString();
    // A full name longer than the array is cut to fit and still ends with a zero.
    std::snprintf(status.m_szFullName, sizeof status.m_szFullName, "%s", full.c_str());
    return TRUE;
}

// Applies only what differs from the current status, and of the attributes only readOnly; the size
// is ignored. The steps are not undone: if setting a time throws, a changed readOnly flag stays
// changed.
void CFile::SetStatus(LPCTSTR fileName, const CFileStatus& status) {
    CFileStatus current;
    if (!GetStatus(fileName, current)) CFileException::ThrowOsError(ERROR_FILE_NOT_FOUND, fileName);
    std::filesystem::path host = plat::HostPath(fileName);
    if ((status.m_attribute ^ current.m_attribute) & readOnly) {
        if (!SetFileAttributes(fileName, (status.m_attribute & readOnly) ? FILE_ATTRIBUTE_READONLY : 0))
            CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), fileName);
    }
    // The && stops at the first failure, so errno still belongs to that call when it is converted
    // below.
    bool timesSet = plat::detail::SetFileTime(host, status.m_mtime, current.m_mtime, true) &&
                    plat::detail::SetFileTime(host, status.m_atime, current.m_atime, false);
    if (!timesSet) CFileException::ThrowOsError(static_cast<LONG>(plat::ErrnoToWin32(errno)), fileName);
    if (status.m_ctime != 0 && status.m_ctime != current.m_ctime &&
        !plat::detail::CreationTimeTable::Set(host, status.m_ctime))
        CFileException::ThrowOsError(ERROR_ACCESS_DENIED, fileName);
}

void CFile::Rename(LPCTSTR oldName, LPCTSTR newName) {
    if (!MoveFile(oldName, newName)) CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), oldName);
}

void CFile::Remove(LPCTSTR fileName) {
    if (!DeleteFile(fileName)) CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), fileName);
}

// The local error object only collects the details; what is thrown is a new heap object, which the
// handler releases with Delete().
void CFile::OpenOrThrow(LPCTSTR fileName, UINT openFlags) {
    CFileException error;
    if (!Open(fileName, openFlags, &error)) throw new CFileException(error.m_cause, error.m_lOsError, fileName);
}

// Call it directly after the failure, before anything else can replace the last error.
void CFile::ThrowLastError() const {
    auto error = static_cast<LONG>(GetLastError());
    throw new CFileException(CFileException::OsErrorToException(error), error, m_strFileName);
}

// Does not return, and callers count on that. EINVAL becomes ERROR_NEGATIVE_SEEK because Seek
// passes it for a position that is negative or overflows; EBADF, which a read on a write-only
// descriptor gives, becomes access denied.
void CFile::ThrowErrno(int err) const {
    switch (err) {
    case EBADF: SetLastError(ERROR_ACCESS_DENIED); break;
    case EINVAL: SetLastError(ERROR_NEGATIVE_SEEK); break;
    default: plat::SetLastErrorFromErrno(err); break;
    }
    ThrowLastError();
}

void CFile::CheckOpen() const {
    if (m_hFile != hFileNull) return;
    SetLastError(ERROR_INVALID_HANDLE);
    ThrowLastError();
}
