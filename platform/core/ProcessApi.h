#pragma once
// The program's process calls over the current ProcessControl, and the one
// way the program ends itself abruptly: EndOwnProcess first runs the
// registered flush hooks (write queue, profile, bar state...), so nothing
// queued is lost. Termination signals take the same way.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/core/ProcessControl.h"

namespace plat {

// Installs a control for tests and returns the one before; null restores
// the system's.
ProcessControl* SetProcessControl(ProcessControl* control);

// The real file of the running program (the code sees the virtual module
// path through GetModuleFileName).
std::filesystem::path RealModulePath();

std::vector<ProcessEntry> ListProcesses();
// One process asked for alone, without listing every process.
bool IsProcessRunning(DWORD id);
std::optional<ProcessStart> ProcessStartOf(DWORD id);
std::optional<DWORD> StartProgram(std::string_view program, std::vector<std::string> arguments,
                                  std::string_view folder);
// Ends the process; our own id goes through EndOwnProcess.
bool EndProcess(DWORD id, UINT exitCode);
// Ends another process as a newer copy of the program ends an older one:
// asks it to end, so it saves what it holds, and ends it at once only when
// it still runs after waitMs (platform clock); then waits as long again for
// it to go. Our own id goes through EndOwnProcess. False when the process
// cannot be asked (it has gone, or is another user's) or ended.
bool EndProcessInTime(DWORD id, DWORD waitMs);

// Hooks run in the order they were added; an exception from one is
// swallowed so the rest still run. A hook that ends the process again
// goes straight to the end.
int AddFlushHook(std::function<void()> hook);
void RemoveFlushHook(int id);
void EndOwnProcess(UINT exitCode);
// From now on SIGTERM, SIGINT and SIGHUP end the process through
// EndOwnProcess (exit code 128 + the signal), so the flush hooks run; a
// second signal while they run ends it at once. Called at start; a forked
// child calls it again for itself.
void EndOnTerminationSignals();

}  // namespace plat

DWORD GetCurrentProcessId();
