#pragma once
// A forked copy of the test process that runs one function and reports
// numbers back through a pipe, for tests of what survives the death of a
// process. The child never returns into the test: it ends with _exit(0)
// when the function returns true, _exit(1) otherwise.

#include <sys/types.h>

#include <functional>
#include <optional>

namespace testsupport {

class ChildProcess {
public:
    // Reports a number to the parent (from the child).
    using Report = std::function<void(int)>;

    explicit ChildProcess(const std::function<bool(const Report&)>& body);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Kills and waits for a child still running.
    ~ChildProcess();

    // The next number reported; nullopt once the child has ended.
    std::optional<int> NextReport();
    void Signal(int signal);
    pid_t Id() const { return pid_; }
    // Waits for the end; the wait status (WIFEXITED, WIFSIGNALED...).
    int Wait();

private:
    pid_t pid_ = -1;
    int reports_ = -1;
    std::optional<int> status_;
};

}  // namespace testsupport
