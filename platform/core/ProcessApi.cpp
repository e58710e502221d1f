/*
 * Routes process calls to a replaceable ProcessControl and gives the program one orderly way to
 * end. EndOwnProcess runs the flush hooks and then exits through the control; EndProcess and
 * EndProcessInTime lead there for the program's own id. A termination signal gets there too: its
 * handler writes the signal number to a pipe, and a watcher thread reads it and makes the call.
 * Control and hooks share one mutex, which is released before any hook or control call runs.
 */
#include "platform/core/ProcessApi.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/core/ProcessIdentity.h"
#include "platform/core/detail/SystemProcessControl.h"
#include "platform/sys/Clock.h"
#include "platform/sys/NoticeLog.h"

namespace plat {
namespace {

struct ProcessState {
    std::mutex lock;
    detail::SystemProcessControl system;
    ProcessControl* control = &system;
    std::map<int, std::function<void()>> flushHooks;  // by id, in order added
    int nextHookId = 1;
    std::atomic<bool> ending{false};
};

ProcessState& ProcessStateData() {
    static ProcessState state;
    return state;
}

// The reference is used after the lock is released, so a control given to SetProcessControl must
// outlive the calls still running on it.
ProcessControl& ActiveProcessControl() {
    auto& state = ProcessStateData();
    std::lock_guard guard(state.lock);
    return *state.control;
}

// Returns copies so that hooks run without the lock and may add or remove hooks themselves; such a
// change does not affect the round under way.
std::vector<std::function<void()>> FlushHooksInOrder() {
    auto& state = ProcessStateData();
    std::lock_guard guard(state.lock);
    std::vector<std::function<void()>> hooks;
    for (const auto& [id, hook] : state.flushHooks) hooks.push_back(hook);
    return hooks;
}

// The termination signals reach a watcher thread through a pipe: a signal
// handler may not run the hooks itself.
struct SignalWatch {
    std::mutex lock;
    pid_t process = 0;
    int pipe[2] = {-1, -1};
    std::atomic<int> signals{0};
    // Who sent the first signal (0: the kernel, e.g. a hang-up).
    std::atomic<pid_t> sender{0};
};

SignalWatch& TheSignalWatch() {
    // Never destroyed: a signal may come during exit.
    static auto* watch = new SignalWatch;
    return *watch;
}

void OnTerminationSignal(int signal, siginfo_t* info, void*) {
    // The calls below can change errno, which the interrupted code may be about to read.
    const int saved = errno;
    SignalWatch& watch = TheSignalWatch();
    // fetch_add returns the count before this signal: 0 for the first, 1 for the second.
    if (watch.signals.fetch_add(1) > 0) {
        // Asked again while the hooks run: end now, as the signal would.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigaction(signal, &fallback, nullptr);
        // The signal is blocked while its own handler runs, so this one takes effect when the
        // handler returns.
        raise(signal);
    }
    // Stored before the write, because the watcher reads it as soon as the byte arrives.
    watch.sender = info ? info->si_pid : 0;
    const auto number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(watch.pipe[1], &number, 1);
    errno = saved;
}

void WatchTerminationSignals(int readEnd) {
    unsigned char number = 0;
    while (read(readEnd, &number, 1) < 0 && errno == EINTR) {
    }
    const pid_t sender = TheSignalWatch().sender;
    LogNotice("process: signal " + std::to_string(number) + " from " +
              (sender > 0 ? DescribeProcess(static_cast<DWORD>(sender)) : std::string("the system")) + " ends " +
              DescribeThisProcess());
    // SIGTERM is 15, for example, and gives exit code 143.
    EndOwnProcess(128 + number);
}

// How often a wait for a process to end looks again.
constexpr DWORD kEndCheckMs = 50;

// Whether the process has ended within waitMs.
bool WaitForEnd(ProcessControl& control, DWORD id, DWORD waitMs) {
    // The process is looked at before the time, so a wait of 0 still notices one that has gone.
    // The wait can overrun by a step: with 120 ms the looks come at about 0, 50, 100 and 150, and
    // the last gives up.
    const std::uint64_t start = Clock::Now();
    while (control.IsRunning(id)) {
        if (Clock::Now() - start >= waitMs) return false;
        Clock::Sleep(kEndCheckMs);
    }
    return true;
}

}  // namespace

ProcessControl* SetProcessControl(ProcessControl* control) {
    auto& state = ProcessStateData();
    std::lock_guard guard(state.lock);
    // The first call returns the built-in control rather than null, so handing the result back
    // later restores it.
    ProcessControl* previous = state.control;
    state.control = control ? control : &state.system;
    return previous;
}

std::filesystem::path RealModulePath() {
    std::error_code error;
    // A link that cannot be read gives an empty path instead of an exception.
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

std::vector<ProcessEntry> ListProcesses() { return ActiveProcessControl().List(); }

bool IsProcessRunning(DWORD id) { return ActiveProcessControl().IsRunning(id); }

std::optional<ProcessStart> ProcessStartOf(DWORD id) { return ActiveProcessControl().StartOf(id); }

std::optional<DWORD> StartProgram(std::string_view program, std::vector<std::string> arguments,
                                  std::string_view folder) {
    return ActiveProcessControl().Start({std::string(program), std::move(arguments), std::string(folder)});
}

bool EndProcess(DWORD id, UINT exitCode) {
    ProcessControl& control = ActiveProcessControl();
    if (id != control.CurrentId()) return control.Terminate(id, exitCode);
    EndOwnProcess(exitCode);
    return true;
}

bool EndProcessInTime(DWORD id, DWORD waitMs) {
    ProcessControl& control = ActiveProcessControl();
    if (id == control.CurrentId()) return EndProcess(id, 0);
    if (!control.AskToEnd(id)) return false;
    if (WaitForEnd(control, id, waitMs)) return true;
    if (!control.Terminate(id, 0)) return false;
    // The result is not used: true means that the termination was accepted, even if the process
    // still shows as running after this wait.
    WaitForEnd(control, id, waitMs);
    return true;
}

int AddFlushHook(std::function<void()> hook) {
    auto& state = ProcessStateData();
    std::lock_guard guard(state.lock);
    // Ids only rise, so the map's order is the order of adding and a removed id is not handed to a
    // later hook.
    int id = state.nextHookId++;
    state.flushHooks.emplace(id, std::move(hook));
    return id;
}

void RemoveFlushHook(int id) {
    auto& state = ProcessStateData();
    std::lock_guard guard(state.lock);
    state.flushHooks.erase(id);
}

void EndOwnProcess(UINT exitCode) {
    auto& state = ProcessStateData();
    // exchange tests and sets in one step, so of two threads ending the process together just one
    // runs the hooks.
    if (!state.ending.exchange(true)) {
        for (const auto& hook : FlushHooksInOrder()) {
            try {
                hook();
            } catch (...) {
                // The process ends anyway; later hooks still get their turn.
            }
        }
    }
    ActiveProcessControl().ExitCurrent(exitCode);
    // Matters only if ExitCurrent returns, as an installed control may let it; a later call then
    // runs the hooks again.
    state.ending = false;
}

void EndOnTerminationSignals() {
    SignalWatch& watch = TheSignalWatch();
    std::lock_guard guard(watch.lock);
    // Comparing process ids makes a repeated call do nothing, yet lets a forked child, which
    // inherits this state, set up its own watch.
    if (watch.process == getpid()) return;
    // A forked child has the pipe of its parent but not the watcher.
    for (int& end : watch.pipe) {
        if (end >= 0) close(std::exchange(end, -1));
    }
    // process is not yet updated here, so a later call tries again.
    if (pipe2(watch.pipe, O_CLOEXEC) != 0) return;
    watch.process = getpid();
    // A child may inherit a count above 0, which would make its first signal pass for a second one
    // and skip the hooks.
    watch.signals = 0;
    std::thread(WatchTerminationSignals, watch.pipe[0]).detach();
    struct sigaction action {};
    action.sa_sigaction = OnTerminationSignal;
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    // Handlers go in last, once the pipe they write to and the thread that reads it are in place.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace plat

DWORD GetCurrentProcessId() { return plat::ActiveProcessControl().CurrentId(); }
