#include "tests/support/ChildProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace testsupport {
namespace {

bool WriteWhole(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size != 0) {
        const ssize_t put = write(fd, bytes, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace

ChildProcess::ChildProcess(const std::function<bool(const Report&)>& body) {
    int pipeEnds[2] = {-1, -1};
    if (pipe(pipeEnds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        close(pipeEnds[0]);
        const int out = pipeEnds[1];
        bool done = false;
        try {
            done = body([out](int value) { WriteWhole(out, &value, sizeof value); });
        } catch (...) {
        }
        _exit(done ? 0 : 1);
    }
    close(pipeEnds[1]);
    reports_ = pipeEnds[0];
    if (pid_ < 0) {
        close(reports_);
        reports_ = -1;
    }
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        Wait();
    }
    if (reports_ >= 0) close(reports_);
}

std::optional<int> ChildProcess::NextReport() {
    int value = 0;
    std::size_t got = 0;
    while (reports_ >= 0 && got < sizeof value) {
        const ssize_t part = read(reports_, reinterpret_cast<char*>(&value) + got, sizeof value - got);
        if (part < 0 && errno == EINTR) continue;
        if (part <= 0) return std::nullopt;
        got += static_cast<std::size_t>(part);
    }
    return reports_ >= 0 ? std::optional<int>(value) : std::nullopt;
}

void ChildProcess::Signal(int signal) {
    if (pid_ > 0 && !status_) kill(pid_, signal);
}

int ChildProcess::Wait() {
    if (status_ || pid_ <= 0) return status_.value_or(-1);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    status_ = status;
    return status;
}

}  // namespace testsupport
