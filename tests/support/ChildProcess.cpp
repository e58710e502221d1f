/*
 * Runs a body in a child process and carries the ints it reports back through a pipe. One
 * constructor runs the body in the forked copy; the other execs the test program again, where
 * RunRegisteredBody finds the body's name and the pipe's descriptor in the environment. Both go
 * through Start, which leaves the parent with the read end only. Once status_ is set the child has
 * been reaped, and its pid is not used again.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testsupport {
namespace {

// A write may take only part of the bytes, so it goes on from where the last one stopped.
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

// A local static exists from its first use, so static initialisers in other files can register
// whatever their order.
std::map<std::string, ChildProcess::Body>& RegisteredBodies() {
    static std::map<std::string, ChildProcess::Body> bodies;
    return bodies;
}

constexpr const char* kBodyVariable = "JS_CHILD_BODY";
constexpr const char* kReportVariable = "JS_CHILD_REPORT";
// The pipe's end in a fresh child, the one descriptor of it exec keeps.
constexpr int kReportFd = 200;

// An exception counts as failure here, so it cannot unwind into the test code copied by the fork.
int RunBody(const ChildProcess::Body& body, int out) {
    try {
        return body([out](int value) { WriteWhole(out, &value, sizeof value); }) ? 0 : 1;
    } catch (...) {
        return 1;
    }
}

}  // namespace

void ChildProcess::Start(const std::function<void(int reportFd)>& inChild) {
    int pipeEnds[2] = {-1, -1};
    // Close-on-exec drops both ends in a fresh child. On failure pid_ stays -1, so Wait gives -1
    // and NextReport nullopt.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        close(pipeEnds[0]);
        inChild(pipeEnds[1]);
        // Reached only if inChild returns, as when dup2 or execve fails.
        _exit(1);
    }
    // While the parent held a write end, its reads would never see the end of the pipe.
    close(pipeEnds[1]);
    reports_ = pipeEnds[0];
    if (pid_ < 0) {
        close(reports_);
        reports_ = -1;
    }
}

ChildProcess::ChildProcess(const Body& body) {
    Start([&body](int out) { _exit(RunBody(body, out)); });
}

ChildProcess::ChildProcess(const char* registeredBody) {
    // Everything exec needs is made before the fork: between fork and exec
    // the child may not allocate.
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string bodyVariable = std::string(kBodyVariable) + "=" + registeredBody;
    const std::string reportVariable = std::string(kReportVariable) + "=" + std::to_string(kReportFd);
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) environment.push_back(*entry);
    environment.push_back(const_cast<char*>(bodyVariable.c_str()));
    environment.push_back(const_cast<char*>(reportVariable.c_str()));
    environment.push_back(nullptr);
    char* const arguments[] = {const_cast<char*>(program.c_str()), nullptr};
    Start([&](int out) {
        // The duplicate does not carry the close-on-exec flag, so it outlives execve.
        if (dup2(out, kReportFd) < 0) return;
        execve(program.c_str(), arguments, environment.data());
    });
}

ChildProcess::~ChildProcess() {
    // A reaped pid may already belong to another process.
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
        // Collects the bytes of one int across short reads; an end partway through gives nullopt.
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

bool ChildProcess::Register(const char* name, Body body) {
    // A name already taken keeps its first body, and the result is false.
    return RegisteredBodies().emplace(name, std::move(body)).second;
}

std::optional<int> ChildProcess::RunRegisteredBody() {
    const char* name = std::getenv(kBodyVariable);
    const char* report = std::getenv(kReportVariable);
    if (name == nullptr || report == nullptr) return std::nullopt;
    const auto found = RegisteredBodies().find(name);
    // An unknown name ends the child with code 1 instead of running the tests in it.
    if (found == RegisteredBodies().end()) return 1;
    return RunBody(found->second, std::atoi(report));
}

}  // namespace testsupport
