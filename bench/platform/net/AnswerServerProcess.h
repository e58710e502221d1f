#pragma once
// The test quote server in a child process, answering each request made by
// AnswersRequest with that many answers of that size. The copies of the
// answers it sends are its own allocations, so the benchmark's process
// keeps the allocator the program has, whatever ran in it before; the
// server keeps its copies in its heap, so that what is measured is the
// receiving side.

#include <malloc.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"
#include "tests/support/quoteserver/AnswerPackets.h"
#include "tests/support/quoteserver/QuoteServer.h"

namespace transportbench {

// A request for count answers of size bytes.
inline std::string AnswersRequest(DWORD size, DWORD count) {
    std::string body(reinterpret_cast<const char*>(&size), sizeof size);
    body.append(reinterpret_cast<const char*>(&count), sizeof count);
    return testsupport::AnswerPackets::Answer(0x0402, body);
}

inline std::vector<std::string> AnswersTo(std::string_view request) {
    DWORD size = 0;
    DWORD count = 0;
    if (request.size() < kPayloadAt + 8) return {};
    std::memcpy(&size, request.data() + kPayloadAt, 4);
    std::memcpy(&count, request.data() + kPayloadAt + 4, 4);
    return std::vector<std::string>(count, testsupport::AnswerPackets::Answer(0x0402, std::string(size, 'a')));
}

class AnswerServerProcess {
public:
    AnswerServerProcess() {
        int ends[2] = {-1, -1};
        if (pipe(ends) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ends[0]);
            mallopt(M_MMAP_THRESHOLD, 64 << 20);
            mallopt(M_TRIM_THRESHOLD, 256 << 20);
            testsupport::QuoteServer server;
            server.SetRequestHandler(&AnswersTo);
            const WORD port = server.Port();
            if (write(ends[1], &port, sizeof port) == sizeof port) pause();
            _exit(0);
        }
        close(ends[1]);
        if (read(ends[0], &port_, sizeof port_) != sizeof port_) port_ = 0;
        close(ends[0]);
    }
    ~AnswerServerProcess() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    AnswerServerProcess(const AnswerServerProcess&) = delete;
    AnswerServerProcess& operator=(const AnswerServerProcess&) = delete;

    WORD Port() const { return port_; }

private:
    pid_t pid_ = -1;
    WORD port_ = 0;
};

}  // namespace transportbench
