/*
 * Collects a download in a partial file and puts it in place of the target at the end. Open comes
 * first, then Write for each piece, and Commit or Discard ends the work; Restart may empty the
 * file in between. Failing steps store their message through Fail. The destructor only closes the
 * descriptor, so a partial file not committed or discarded stays on disk.
 */
#include "platform/net/detail/DownloadTarget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/net/HttpRequest.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/PathResolver.h"

namespace plat::detail {
namespace {

// The body arrives in pieces of a few KB; gathering them into writes of
// this size saves most of the system calls.
constexpr std::size_t kWriteGather = 1 << 20;

}  // namespace

DownloadTarget::~DownloadTarget() { Close(); }

bool DownloadTarget::Open(std::string_view programPath, bool resume) {
    name_ = programPath;
    target_ = HostPathOrFail(programPath);
    if (target_.empty() || !target_.has_filename()) return Fail("cannot write", ENOENT);
    partial_ = target_;
    // Adds the suffix to the name itself; the /= operator would make it a path component below the
    // target.
    partial_ += HttpRequest::kPartialSuffix;
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (resume ? O_APPEND : O_TRUNC);
    fd_ = open(partial_.c_str(), flags, 0666);
    if (fd_ < 0) return Fail("cannot write", errno);
    PathResolver::NoteChanged(partial_);
    struct stat st {};
    if (fstat(fd_, &st) != 0) return Fail("cannot write", errno);
    // 0 after O_TRUNC; when resuming, the size already there, so a partial file of 5000 bytes
    // gives an offset of 5000.
    offset_ = st.st_size;
    return true;
}

bool DownloadTarget::Restart() {
    offset_ = 0;
    gathered_.clear();
    return ftruncate(fd_, 0) == 0 || Fail("cannot write", errno);
}

bool DownloadTarget::Write(const char* data, std::size_t size) {
    gathered_.append(data, size);
    // A write error shows up only in the call that reaches 1048576 gathered bytes, or later in
    // Commit.
    return gathered_.size() < kWriteGather || Flush();
}

bool DownloadTarget::Flush() {
    std::string_view rest = gathered_;
    int err = 0;
    // write may take only part of the data: after 1000 of 4096 bytes the loop goes on with the
    // other 3096. EINTR leaves err at 0 and so repeats the call.
    while (!rest.empty() && err == 0) {
        const ssize_t written = write(fd_, rest.data(), rest.size());
        if (written > 0) rest.remove_prefix(static_cast<std::size_t>(written));
        else if (written == 0) err = ENOSPC;
        else if (errno != EINTR) err = errno;
    }
    gathered_.clear();
    return err == 0 || Fail("cannot write", err);
}

bool DownloadTarget::Commit() {
    if (!Flush()) return false;
    // The data must be on disk before the rename, or a crash could leave the target name on an
    // incomplete file.
    if (fsync(fd_) != 0) return Fail("cannot write", errno);
    Close();
    if (std::rename(partial_.c_str(), target_.c_str()) != 0) return Fail("cannot rename the download to", errno);
    PathResolver::NoteChanged(partial_);
    PathResolver::NoteChanged(target_);
    return true;
}

void DownloadTarget::Discard(bool keep) {
    // What arrived stays for a resume; a failed write leaves only less.
    if (keep) Flush();
    Close();
    if (keep || partial_.empty()) return;
    unlink(partial_.c_str());
    PathResolver::NoteChanged(partial_);
}

bool DownloadTarget::Fail(const char* what, int err) {
    // The error number comes in as an argument, so building the text cannot disturb it. Returning
    // false lets callers fail in one statement.
    error_ = std::string(what) + " " + name_ + ": " + std::strerror(err);
    return false;
}

void DownloadTarget::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

}  // namespace plat::detail
