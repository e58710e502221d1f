/*
 * Counts the file calls of a thread and makes chosen ones fail, by defining the C library's
 * functions in the program itself. Each wrapper asks Fails, which passes the question to the
 * thread's current FileCallFaults, and otherwise calls the next definition. Objects nest: the
 * constructor puts its object in front and the destructor brings back the previous one, so they
 * must end in reverse order on the thread that made them. With none in place, calls go straight
 * through.
 */
#include "tests/support/FileCallFaults.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <utility>

namespace testsupport {
namespace {

// Only the innermost object counts; an outer one stands still until it is back in front.
thread_local FileCallFaults* activeFileCallFaults = nullptr;

}  // namespace

FileCallFaults::FileCallFaults(int point, int errorNumber, Mode mode)
    : point_(point), errorNumber_(errorNumber), mode_(mode), previous_(activeFileCallFaults) {
    activeFileCallFaults = this;
}

FileCallFaults::FileCallFaults(int point, std::function<void()> action)
    : point_(point), action_(std::move(action)), previous_(activeFileCallFaults) {
    activeFileCallFaults = this;
}

FileCallFaults::~FileCallFaults() { activeFileCallFaults = previous_; }

// With point 3 and kOnce, calls 1 and 2 pass, 3 fails and 4 passes; with kFromThenOn, 4 and later
// fail too. With an action no call fails.
bool FileCallFaults::Count() {
    ++calls_;
    if (point_ == 0 || calls_ < point_) return false;
    if (action_) {
        if (calls_ == point_) {
            // Taken out of place while the action runs, so that the action's own file calls
            // neither count nor come back here.
            activeFileCallFaults = nullptr;
            action_();
            activeFileCallFaults = this;
        }
        return false;
    }
    if (calls_ > point_ && mode_ == Mode::kOnce) return false;
    // Set last, so that the wrapper returns its failure with this errno still in place.
    errno = errorNumber_;
    return true;
}

bool FileCallFaults::Fails() { return activeFileCallFaults != nullptr && activeFileCallFaults->Count(); }

}  // namespace testsupport

// The C library's calls, taken in front of it; each goes on to the next
// definition (the sanitizer's or the C library's) unless it is to fail.
namespace {

// RTLD_NEXT searches after this object; a plain lookup could find the wrapper itself and recurse
// without end. Each wrapper keeps the result in a static, so the lookup is made once.
template <class Function>
Function* NextDefinitionOf(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

bool FileCallFails() { return testsupport::FileCallFaults::Fails(); }

// The mode argument comes with the flags that create a file.
mode_t ModeArgument(int flags, va_list arguments) {
    // Reading an argument that was not passed is undefined. O_TMPFILE includes the bits of
    // O_DIRECTORY, so all its bits are compared; a plain non-zero test would also match an
    // ordinary folder open.
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    static auto* const next = NextDefinitionOf<int(const char*, int, ...)>("open");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    // The check comes before the real call, so a call made to fail leaves the disk untouched.
    // Without a creating flag the mode passed on is 0, which open ignores.
    return FileCallFails() ? -1 : next(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    static auto* const next = NextDefinitionOf<int(int, const char*, int, ...)>("openat");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    return FileCallFails() ? -1 : next(folder, path, flags, mode);
}

DIR* opendir(const char* path) {
    static auto* const next = NextDefinitionOf<DIR*(const char*)>("opendir");
    return FileCallFails() ? nullptr : next(path);
}

// On a forced failure the descriptor is still open and still the caller's to close.
DIR* fdopendir(int folder) {
    static auto* const next = NextDefinitionOf<DIR*(int)>("fdopendir");
    return FileCallFails() ? nullptr : next(folder);
}

// A null result means either the end of the folder or an error, and only errno tells them apart;
// Count has set it by then.
dirent* readdir(DIR* folder) {
    static auto* const next = NextDefinitionOf<dirent*(DIR*)>("readdir");
    return FileCallFails() ? nullptr : next(folder);
}

// noexcept follows glibc's own declaration, which a redefinition has to match; open, write and
// fsync are declared without it.
int stat(const char* path, struct stat* status) noexcept {
    static auto* const next = NextDefinitionOf<int(const char*, struct stat*)>("stat");
    return FileCallFails() ? -1 : next(path, status);
}

int lstat(const char* path, struct stat* status) noexcept {
    static auto* const next = NextDefinitionOf<int(const char*, struct stat*)>("lstat");
    return FileCallFails() ? -1 : next(path, status);
}

int mkdir(const char* path, mode_t mode) noexcept {
    static auto* const next = NextDefinitionOf<int(const char*, mode_t)>("mkdir");
    return FileCallFails() ? -1 : next(path, mode);
}

// Any descriptor counts, pipes and terminals included, so output written within the scope shifts
// the call numbers. A forced failure writes nothing, not a part.
ssize_t write(int file, const void* bytes, size_t count) {
    static auto* const next = NextDefinitionOf<ssize_t(int, const void*, size_t)>("write");
    return FileCallFails() ? -1 : next(file, bytes, count);
}

ssize_t sendfile(int to, int from, off_t* offset, size_t count) noexcept {
    static auto* const next = NextDefinitionOf<ssize_t(int, int, off_t*, size_t)>("sendfile");
    return FileCallFails() ? -1 : next(to, from, offset, count);
}

int fsync(int file) {
    static auto* const next = NextDefinitionOf<int(int)>("fsync");
    return FileCallFails() ? -1 : next(file);
}

int fchmod(int file, mode_t mode) noexcept {
    static auto* const next = NextDefinitionOf<int(int, mode_t)>("fchmod");
    return FileCallFails() ? -1 : next(file, mode);
}

int utimensat(int folder, const char* path, const timespec times[2], int flags) noexcept {
    static auto* const next = NextDefinitionOf<int(int, const char*, const timespec*, int)>("utimensat");
    return FileCallFails() ? -1 : next(folder, path, times, flags);
}

int link(const char* from, const char* to) noexcept {
    static auto* const next = NextDefinitionOf<int(const char*, const char*)>("link");
    return FileCallFails() ? -1 : next(from, to);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept {
    static auto* const next = NextDefinitionOf<int(int, const char*, int, const char*, int)>("linkat");
    return FileCallFails() ? -1 : next(fromFolder, from, toFolder, to, flags);
}

// A forced failure leaves both names as they were.
int rename(const char* from, const char* to) noexcept {
    static auto* const next = NextDefinitionOf<int(const char*, const char*)>("rename");
    return FileCallFails() ? -1 : next(from, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) noexcept {
    static auto* const next = NextDefinitionOf<int(int, const char*, int, const char*, unsigned int)>("renameat2");
    return FileCallFails() ? -1 : next(fromFolder, from, toFolder, to, flags);
}

int unlink(const char* path) noexcept {
    static auto* const next = NextDefinitionOf<int(const char*)>("unlink");
    return FileCallFails() ? -1 : next(path);
}

int unlinkat(int folder, const char* path, int flags) noexcept {
    static auto* const next = NextDefinitionOf<int(int, const char*, int)>("unlinkat");
    return FileCallFails() ? -1 : next(folder, path, flags);
}

// Takes files and empty folders alike, so it is counted in its own right beside unlink and rmdir.
int remove(const char* path) noexcept {
    static auto* const next = NextDefinitionOf<int(const char*)>("remove");
    return FileCallFails() ? -1 : next(path);
}

int rmdir(const char* path) noexcept {
    static auto* const next = NextDefinitionOf<int(const char*)>("rmdir");
    return FileCallFails() ? -1 : next(path);
}

}  // extern "C"
