#pragma once
// The machine's real processes: /proc for the list, posix_spawn to start a
// program (reaped by a watcher thread, so no zombie stays), SIGTERM to ask
// one to end, SIGKILL to end it, _exit for our own; a process's start from
// its /proc stat line and the machine's boot id.

#include "platform/core/ProcessControl.h"

namespace plat::detail {

class SystemProcessControl : public ProcessControl {
public:
    DWORD CurrentId() override;
    std::vector<ProcessEntry> List() override;
    std::optional<DWORD> Start(const ProgramStart& start) override;
    bool AskToEnd(DWORD id) override;
    bool IsRunning(DWORD id) override;
    std::optional<ProcessStart> StartOf(DWORD id) override;
    bool Terminate(DWORD id, UINT exitCode) override;
    [[noreturn]] void ExitCurrent(UINT exitCode) override;
};

}  // namespace plat::detail
