#pragma once
// The processes of the machine as the program may touch them: its own id,
// the list of running processes, starting a program, asking a process to
// end and ending it.
// The system's version works on /proc and real processes; tests install a
// fake (Processes.h) so that no real process is ever ended.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace plat {

struct ProcessEntry {
    DWORD id = 0;
    // The executable as a program path (GBK): "C:\JolenStar\JolenStar.exe"
    // for a copy of this program run by the same user on the same program
    // folder, "Z:\..." for other files and other copies, or the bare
    // process name when its file cannot be read.
    std::string executable;
};

// When a process started: on which run of the machine (its boot id) and
// how many clock ticks after that boot, which no later process given the
// same id shares; and the time (seconds since 1970), for a record that
// knows only when it was written.
struct ProcessStart {
    std::string boot;
    std::uint64_t ticks = 0;
    std::int64_t time = 0;
};

struct ProgramStart {
    std::string program;                 // program path of the file to run
    std::vector<std::string> arguments;  // GBK, passed as they are
    std::string folder;                  // working folder; empty: ours
};

class ProcessControl {
public:
    virtual ~ProcessControl() = default;

    virtual DWORD CurrentId() = 0;
    virtual std::vector<ProcessEntry> List() = 0;
    // The new process's id; nullopt when it could not be started.
    virtual std::optional<DWORD> Start(const ProgramStart& start) = 0;
    // Asks another process to end as it ends itself, saving what it holds.
    virtual bool AskToEnd(DWORD id) = 0;
    // Whether the process runs; one that has ended but was not yet waited
    // for does not.
    virtual bool IsRunning(DWORD id) = 0;
    // When the process started; nullopt when it does not run or that
    // cannot be read.
    virtual std::optional<ProcessStart> StartOf(DWORD id) = 0;
    // Ends another process at once.
    virtual bool Terminate(DWORD id, UINT exitCode) = 0;
    // Ends this process at once (the system's version does not return).
    virtual void ExitCurrent(UINT exitCode) = 0;
};

}  // namespace plat
