#include "platform/core/ProcessApi.h"

#include <atomic>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/core/detail/SystemProcessControl.h"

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

ProcessControl& ActiveProcessControl() {
    auto& state = ProcessStateData();
    std::lock_guard guard(state.lock);
    return *state.control;
}

std::vector<std::function<void()>> FlushHooksInOrder() {
    auto& state = ProcessStateData();
    std::lock_guard guard(state.lock);
    std::vector<std::function<void()>> hooks;
    for (const auto& [id, hook] : state.flushHooks) hooks.push_back(hook);
    return hooks;
}

}  // namespace

ProcessControl* SetProcessControl(ProcessControl* control) {
    auto& state = ProcessStateData();
    std::lock_guard guard(state.lock);
    ProcessControl* previous = state.control;
    state.control = control ? control : &state.system;
    return previous;
}

std::filesystem::path RealModulePath() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

std::vector<ProcessEntry> ListProcesses() { return ActiveProcessControl().List(); }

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

int AddFlushHook(std::function<void()> hook) {
    auto& state = ProcessStateData();
    std::lock_guard guard(state.lock);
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
    state.ending = false;
}

}  // namespace plat

DWORD GetCurrentProcessId() { return plat::ActiveProcessControl().CurrentId(); }
