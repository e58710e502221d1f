#include "platform/sys/HostFiles.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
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

// Writes the copy to a new temporary file and publishes it; 0 or the errno.
int WriteCopy(int source, const struct stat& st, const std::filesystem::path& to, bool replace,
              std::filesystem::path& temp) {
    FileDescriptor file(CreateTemporary(to, temp));
    if (file.get() < 0) return errno;
    const timespec times[2] = {st.st_atim, st.st_mtim};
    if (!CopyBytes(source, file.get()) || fchmod(file.get(), st.st_mode & 07777) != 0 ||
        futimens(file.get(), times) != 0 || !FlushBeforeRename(file.get())) {
        return errno;
    }
    return PublishTemporary(file.get(), temp, to, replace);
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
    std::filesystem::path temp;
    int fd = detail::CreateTemporary(path, temp);
    if (fd < 0 && errno == ENOENT && detail::KeptFolders::Remake(path)) fd = detail::CreateTemporary(path, temp);
    detail::FileDescriptor file(fd);
    if (file.get() < 0) return detail::Fail(errno, path);
    // A replaced file keeps its permission bits (its read-only state too).
    if (target != nullptr) fchmod(file.get(), target->st_mode & 07777);
    const bool written = detail::WriteAll(file.get(), bytes) && detail::FlushBeforeRename(file.get());
    const int err = written ? detail::PublishTemporary(file.get(), temp, path, true) : errno;
    if (err != 0) {
        if (!temp.empty()) unlink(temp.c_str());
        return detail::Fail(err, path);
    }
    PathResolver::NoteChanged(path);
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
    std::filesystem::path temp;
    const int err = detail::WriteCopy(source.get(), st, to, replace, temp);
    if (err != 0) {
        if (!temp.empty()) unlink(temp.c_str());
        if (err == EEXIST) {
            SetLastError(ERROR_FILE_EXISTS);
            return false;
        }
        return detail::Fail(err, to);
    }
    PathResolver::NoteChanged(to);
    return true;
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
