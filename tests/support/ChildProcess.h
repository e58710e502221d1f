#pragma once
// A child of the test process that runs one function and reports numbers
// back through a pipe, for tests of what survives the death of a process.
// The child never returns into the test: it ends with _exit(0) when the
// function returns true, _exit(1) otherwise. A forked copy inherits the
// locks other threads held at the fork (the sanitizer's allocator among
// them), so a body that starts threads runs in a fresh start of the test
// program instead, registered by name.

#include <sys/types.h>

#include <functional>
#include <optional>

namespace testsupport {

class ChildProcess {
public:
    // Reports a number to the parent (from the child).
    using Report = std::function<void(int)>;

    using Body = std::function<bool(const Report&)>;

    // A forked copy of this process that runs body.
    explicit ChildProcess(const Body& body);
    // A fresh start of the test program that runs the body registered
    // under name.
    explicit ChildProcess(const char* registeredBody);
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

    // Registers a body for fresh children; call from a static initialiser.
    static bool Register(const char* name, Body body);
    // For the test program's main: in a fresh child, runs its body and
    // gives the exit code; nullopt in the test program itself.
    static std::optional<int> RunRegisteredBody();

private:
    // Forks; the child runs inChild and never returns.
    void Start(const std::function<void(int reportFd)>& inChild);

    pid_t pid_ = -1;
    int reports_ = -1;
    std::optional<int> status_;
};

}  // namespace testsupport
