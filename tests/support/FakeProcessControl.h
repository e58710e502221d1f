#pragma once
// A process table for tests, so that no real process is ever started or
// ended: installed for its lifetime, it lists the processes a test gives
// it and records what is started, ended and exited.

#include <optional>
#include <utility>
#include <vector>

#include "platform/core/ProcessApi.h"
#include "platform/core/ProcessControl.h"

namespace testsupport {

class FakeProcessControl : public plat::ProcessControl {
public:
    FakeProcessControl() : previous_(plat::SetProcessControl(this)) {}
    ~FakeProcessControl() override { plat::SetProcessControl(previous_); }
    FakeProcessControl(const FakeProcessControl&) = delete;
    FakeProcessControl& operator=(const FakeProcessControl&) = delete;

    DWORD CurrentId() override { return currentId; }
    std::vector<plat::ProcessEntry> List() override { return processes; }
    std::optional<DWORD> Start(const plat::ProgramStart& start) override {
        starts.push_back(start);
        return startedId;
    }
    bool Terminate(DWORD id, UINT exitCode) override {
        terminated.emplace_back(id, exitCode);
        return true;
    }
    void ExitCurrent(UINT exitCode) override { exits.push_back(exitCode); }

    DWORD currentId = 100;
    std::vector<plat::ProcessEntry> processes{{100, "C:\\JolenStar\\JolenStar.exe"}, {7, "init"}};
    // What Start answers.
    std::optional<DWORD> startedId = 200;

    std::vector<plat::ProgramStart> starts;
    std::vector<std::pair<DWORD, UINT>> terminated;
    std::vector<UINT> exits;

private:
    plat::ProcessControl* previous_;
};

}  // namespace testsupport
