#pragma once
// A full disk for the scope: no file of the process can grow beyond the
// given size (RLIMIT_FSIZE; SIGXFSZ ignored, so writes fail with EFBIG as
// they fail with ENOSPC on a full disk). Needs no mount rights.

#include <signal.h>
#include <sys/resource.h>

namespace testsupport {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    struct sigaction signalBefore_ {};
};

}  // namespace testsupport
