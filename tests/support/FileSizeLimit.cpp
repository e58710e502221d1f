/*
 * Lowers the soft file size limit for a scope, then restores it.
 */
#include "tests/support/FileSizeLimit.h"

namespace testsupport {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &signalBefore_);
    getrlimit(RLIMIT_FSIZE, &before_);
    rlimit limit = before_;
    // The hard limit stays, as an unprivileged process could not raise it again.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    sigaction(SIGXFSZ, &signalBefore_, nullptr);
}

}  // namespace testsupport
