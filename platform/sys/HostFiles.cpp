#include "platform/sys/HostFiles.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "platform/sys/UnsyncedWrites.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/PathResolver.h"
#include "platform/sys/detail/KeptFolders.h"

namespace plat {
namespace detail {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0) close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Writes the buffers one after another from offset, going on after a
// short write; false with errno set.
bool WriteGatheredAt(int fd, std::int64_t offset, std::vector<iovec> buffers) {
    std::size_t first = 0;
    for (;;) {
        while (first < buffers.size() && buffers[first].iov_len == 0) ++first;
        if (first == buffers.size()) return true;
        const int count = static_cast<int>(std::min<std::size_t>(buffers.size() - first, IOV_MAX));
        const ssize_t written = pwritev(fd, buffers.data() + first, count, offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        offset += written;
        for (auto left = static_cast<std::size_t>(written); left > 0; ++first) {
            iovec& buffer = buffers[first];
            const std::size_t taken = std::min(left, buffer.iov_len);
            buffer.iov_base = static_cast<char*>(buffer.iov_base) + taken;
            buffer.iov_len -= taken;
            left -= taken;
            if (buffer.iov_len != 0) break;
        }
    }
}

// Writes the parts, each run of parts that follow on one another in one
// call; false with errno set.
bool WriteParts(int fd, const std::vector<FilePart>& parts) {
    for (std::size_t first = 0; first < parts.size();) {
        std::vector<iovec> run;
        std::int64_t end = parts[first].offset;
        std::size_t next = first;
        for (; next < parts.size() && parts[next].offset == end; ++next) {
            run.push_back({const_cast<char*>(parts[next].bytes.data()), parts[next].bytes.size()});
            end += static_cast<std::int64_t>(parts[next].bytes.size());
        }
        if (!WriteGatheredAt(fd, parts[first].offset, std::move(run))) return false;
        first = next;
    }
    return true;
}

// Short, so that a target with a name of the longest length still has room.
std::filesystem::path TemporaryName(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    char name[48];
    std::snprintf(name, sizeof name, ".~%d-%u.tmp", static_cast<int>(getpid()), counter.fetch_add(1));
    return target.parent_path() / name;
}

// The process that made a temporary, by its name ".~<id>-<n>.tmp".
std::optional<pid_t> TemporaryOwner(const std::string& name) {
    int id = 0;
    unsigned serial = 0;
    int used = 0;
    if (std::sscanf(name.c_str(), ".~%d-%u.tmp%n", &id, &serial, &used) != 2 ||
        used != static_cast<int>(name.size()) || id <= 0) {
        return std::nullopt;
    }
    return static_cast<pid_t>(id);
}

// The process id, asked of the system once and again in a forked child:
// a temporary file is made for nearly every file written.
std::atomic<pid_t>& KnownProcessId() {
    static std::atomic<pid_t> process{0};
    return process;
}

pid_t CurrentProcessId() {
    static const bool forksForget = pthread_atfork(nullptr, nullptr, [] { KnownProcessId() = 0; }) == 0;
    pid_t process = KnownProcessId();
    if (process == 0 || !forksForget) {
        process = getpid();
        KnownProcessId() = process;
    }
    return process;
}

// Removes the temporaries of ended processes from the folder, the first
// time this process writes there (a forked child clears again).
void ClearDeadTemporaries(const std::filesystem::path& folder) {
    struct Cleared {
        std::mutex lock;
        pid_t process = 0;
        std::set<std::string> folders;
    };
    // Never destroyed: files may still be written during exit.
    static auto* cleared = new Cleared;
    {
        const std::lock_guard guard(cleared->lock);
        if (cleared->process != CurrentProcessId()) {
            cleared->process = CurrentProcessId();
            cleared->folders.clear();
        }
        if (!cleared->folders.insert(folder.native()).second) return;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::optional<pid_t> owner = TemporaryOwner(entry.path().filename().native());
        if (owner && *owner != getpid() && kill(*owner, 0) != 0 && errno == ESRCH) unlink(entry.path().c_str());
    }
}

// Names of the process's own temporaries tried before giving up: an earlier
// run with the same process id may have left some behind.
constexpr int kTemporaryNameAttempts = 64;

// A new named temporary for the target, skipping names left by an earlier
// run with the same process id; -1 with errno set.
int CreateNamed(const std::filesystem::path& target, std::filesystem::path& temp) {
    for (int i = 0; i < kTemporaryNameAttempts; ++i) {
        temp = TemporaryName(target);
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    temp.clear();
    return -1;
}

// Creates a new temporary file for the target in its folder: unnamed where
// the file system allows, so a process that dies leaves nothing behind
// (temp stays empty), else named. -1 with errno set.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temp) {
    ClearDeadTemporaries(target.parent_path());
    temp.clear();
    // An unnamed file is linked in through /proc.
    static const bool linkable = access("/proc/self/fd", X_OK) == 0;
    const int unnamed = linkable ? open(target.parent_path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666) : -1;
    if (unnamed >= 0 || (linkable && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return unnamed;
    return CreateNamed(target, temp);
}

// Links an unnamed temporary (still open) in at path; 0 or the errno.
int LinkTemporary(int fd, const std::filesystem::path& path) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

// Links an unnamed temporary in under a temporary name of its own for the
// target, skipping names left by an earlier run; 0 or the errno.
int LinkNamed(int fd, const std::filesystem::path& target, std::filesystem::path& temp) {
    int err = EEXIST;
    for (int i = 0; i < kTemporaryNameAttempts && err == EEXIST; ++i) {
        std::filesystem::path name = TemporaryName(target);
        err = LinkTemporary(fd, name);
        if (err == 0) temp = std::move(name);
    }
    return err;
}


bool Fail(int err, const std::filesystem::path& path) {
    SetLastErrorForPath(err, path);
    return false;
}

// 0 or the errno of the failure; EEXIST when the target exists.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // File systems without the flag: link refuses an existing target.
    struct stat st {};
    if (lstat(from.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        if (link(from.c_str(), to.c_str()) != 0) return errno;
        unlink(from.c_str());
        return 0;
    }
    if (lstat(to.c_str(), &st) == 0) return EEXIST;
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Flushes a file before its rename, unless its writer can make it again.
bool FlushBeforeRename(int fd) { return UnsyncedWrites::Active() || fsync(fd) == 0; }

bool CopyBytes(int from, int to) {
    char buffer[65536];
    for (;;) {
        ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return got == 0;
        if (!WriteAll(to, std::string_view(buffer, static_cast<std::size_t>(got)))) return false;
    }
}

// Gives the temporary (open as fd) the target's name, replacing a file
// there or, without replace, failing with EEXIST; 0 or the errno. temp
// names a link still to be removed when the result is not 0.
int PublishTemporary(int fd, std::filesystem::path& temp, const std::filesystem::path& target, bool replace) {
    if (temp.empty()) {
        // A name not taken yet is linked to at once. An unnamed file cannot
        // be linked over a name: it gets one of its own for the moment of
        // the rename.
        const int linked = LinkTemporary(fd, target);
        if (!replace || linked != EEXIST) return linked;
        if (const int err = LinkNamed(fd, target, temp); err != 0) return err;
    }
    const int err = replace ? (rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno) : RenameNoReplace(temp, target);
    if (err == 0) temp.clear();
    return err;
}

// Writes a new temporary file for the target with write (given its
// descriptor; true when written, else errno set) and publishes it: over a
// file there with replace, else failing with EEXIST. 0 or the errno; on
// failure no temporary is left.
template <class Write>
int WriteAndPublish(const std::filesystem::path& path, bool replace, Write write) {
    // A file there is the answer before any byte is written, also on a
    // full disk; publishing checks again.
    struct stat st {};
    if (!replace && lstat(path.c_str(), &st) == 0) return EEXIST;
    std::filesystem::path temp;
    int fd = CreateTemporary(path, temp);
    if (fd < 0 && errno == ENOENT && KeptFolders::Remake(path)) fd = CreateTemporary(path, temp);
    FileDescriptor file(fd);
    if (file.get() < 0) return errno;
    const bool written = write(file.get()) && FlushBeforeRename(file.get());
    const int err = written ? PublishTemporary(file.get(), temp, path, replace) : errno;
    if (err != 0 && !temp.empty()) unlink(temp.c_str());
    return err;
}

// A temporary written for CreateHostFiles, waiting to be flushed and
// linked in.
struct PendingFile {
    const NewHostFile* target;
    FileDescriptor fd;
    std::filesystem::path temp;
};

// Writes the file's temporary and starts writing it back, adding it to
// pending; 0, EEXIST when a file is at the path, or the errno.
int WriteTemporary(const NewHostFile& file, std::vector<PendingFile>& pending) {
    struct stat st {};
    if (!file.path.has_filename()) return ENOENT;
    if (lstat(file.path.c_str(), &st) == 0) return EEXIST;
    std::filesystem::path temp;
    int fd = CreateTemporary(file.path, temp);
    if (fd < 0 && errno == ENOENT && KeptFolders::Remake(file.path)) fd = CreateTemporary(file.path, temp);
    if (fd < 0) return errno;
    PendingFile& written = pending.emplace_back(&file, FileDescriptor(fd), std::move(temp));
    if (WriteAll(fd, file.bytes)) {
        sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        return 0;
    }
    const int err = errno;
    if (!written.temp.empty()) unlink(written.temp.c_str());
    pending.pop_back();
    return err;
}

// Links a flushed temporary in; 0 or the errno.
int Publish(PendingFile& file) {
    const int err = PublishTemporary(file.fd.get(), file.temp, file.target->path, false);
    if (err != 0 && !file.temp.empty()) unlink(file.temp.c_str());
    if (err == 0) PathResolver::NoteChanged(file.target->path);
    return err;
}

// The outcome of a write that replaces nothing, given its errno (0 when
// published): ERROR_FILE_EXISTS for a file there.
bool Published(int err, const std::filesystem::path& path) {
    if (err == EEXIST) {
        SetLastError(ERROR_FILE_EXISTS);
        return false;
    }
    if (err != 0) return Fail(err, path);
    PathResolver::NoteChanged(path);
    return true;
}

}  // namespace
}  // namespace detail

void SetLastErrorForPath(int err, const std::filesystem::path& path) {
    if (path.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return;
    }
    std::filesystem::path entry = path.has_filename() ? path : path.parent_path();
    struct stat st {};
    bool folderMissing = err == ENOENT && stat(entry.parent_path().c_str(), &st) != 0;
    SetLastError(folderMissing ? ERROR_PATH_NOT_FOUND : ErrnoToWin32(err));
}

bool CreateHostFolders(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    PathResolver::NoteChanged(folder);
    if (!error && std::filesystem::is_directory(folder, error)) return true;
    SetLastErrorForPath(error ? error.value() : ENOTDIR, folder);
    return false;
}

std::optional<std::string> ReadHostFile(const std::filesystem::path& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetLastErrorForPath(errno, path);
        return std::nullopt;
    }
    return ReadOpenFile(fd);
}

std::optional<std::string> ReadOpenFile(int fd) {
    const detail::FileDescriptor file(fd);
    std::string content;
    char buffer[65536];
    for (;;) {
        ssize_t got = read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            SetLastErrorFromErrno(errno);
            return std::nullopt;
        }
        if (got == 0) return content;
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

bool ReplaceHostFile(const std::filesystem::path& path, std::string_view bytes) {
    struct stat st {};
    return ReplaceHostFile(path, bytes, stat(path.c_str(), &st) == 0 ? &st : nullptr);
}

bool ReplaceHostFile(const std::filesystem::path& path, std::string_view bytes, const struct stat* target) {
    if (!path.has_filename()) return detail::Fail(ENOENT, path);
    const int err = detail::WriteAndPublish(path, true, [&](int fd) {
        // A replaced file keeps its permission bits (its read-only state too).
        if (target != nullptr) fchmod(fd, target->st_mode & 07777);
        return detail::WriteAll(fd, bytes);
    });
    if (err != 0) return detail::Fail(err, path);
    PathResolver::NoteChanged(path);
    return true;
}

bool CreateHostFile(const std::filesystem::path& path, const std::vector<FilePart>& parts) {
    if (!path.has_filename()) return detail::Fail(ENOENT, path);
    const int err = detail::WriteAndPublish(path, false, [&](int fd) { return detail::WriteParts(fd, parts); });
    return detail::Published(err, path);
}

bool CreateHostFiles(std::span<const NewHostFile> files) {
    int err = 0;
    const std::filesystem::path* failed = nullptr;
    auto note = [&](int error, const std::filesystem::path& path) {
        if (error != 0 && error != EEXIST && failed == nullptr) {
            err = error;
            failed = &path;
        }
    };
    // A group's temporaries stay open until they are linked in.
    constexpr std::size_t kGroup = 64;
    for (std::size_t first = 0; first < files.size(); first += kGroup) {
        const std::span<const NewHostFile> group = files.subspan(first, std::min(kGroup, files.size() - first));
        std::vector<detail::PendingFile> pending;
        pending.reserve(group.size());
        for (const NewHostFile& file : group) note(detail::WriteTemporary(file, pending), file.path);
        // The first flush takes every temporary written back before it.
        for (detail::PendingFile& file : pending) {
            const int error = detail::FlushBeforeRename(file.fd.get()) ? detail::Publish(file) : errno;
            note(error, file.target->path);
        }
    }
    if (failed != nullptr) return detail::Fail(err, *failed);
    return true;
}

int CreateNamedTemporary(const std::filesystem::path& target, std::filesystem::path& temp) {
    detail::ClearDeadTemporaries(target.parent_path());
    return detail::CreateNamed(target, temp);
}

bool CopyHostFile(const std::filesystem::path& from, const std::filesystem::path& to, bool replace) {
    detail::FileDescriptor source(open(from.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (source.get() < 0 || fstat(source.get(), &st) != 0) return detail::Fail(errno, from);
    if (S_ISDIR(st.st_mode)) return detail::Fail(EISDIR, from);
    if (!to.has_filename()) return detail::Fail(ENOENT, to);
    const timespec times[2] = {st.st_atim, st.st_mtim};
    const int err = detail::WriteAndPublish(to, replace, [&](int fd) {
        return detail::CopyBytes(source.get(), fd) && fchmod(fd, st.st_mode & 07777) == 0 &&
               futimens(fd, times) == 0;
    });
    return detail::Published(err, to);
}

bool MoveHostEntry(const std::filesystem::path& from, const std::filesystem::path& to) {
    int err = detail::RenameNoReplace(from, to);
    if (err == EXDEV && CopyHostFile(from, to, false)) err = unlink(from.c_str()) == 0 ? 0 : errno;
    PathResolver::NoteChanged(from);
    PathResolver::NoteChanged(to);
    if (err == 0) return true;
    // A missing source shows as a missing file, a missing target folder
    // as a missing path.
    if (err != EXDEV) detail::Fail(err, to);
    return false;
}

}  // namespace plat
