#pragma once
// Counts the times a file of a folder is put in place while it lives:
// every write of a profile file, or of a file replaced safely, puts a
// whole new file there (made or moved in).

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace testsupport {

class FolderFileWrites {
public:
    // The folder on the host (plat::HostPath).
    explicit FolderFileWrites(const std::filesystem::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO);
    }
    ~FolderFileWrites() { close(fd_); }
    FolderFileWrites(const FolderFileWrites&) = delete;
    FolderFileWrites& operator=(const FolderFileWrites&) = delete;

    // The times since the last count; the name as on disk.
    int Count(const std::string& name) const {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && name == event->name) ++count;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    }

private:
    int fd_;
};

}  // namespace testsupport
