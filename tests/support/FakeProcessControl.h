#pragma once
// A process table for tests, so that no real process is ever started or
// ended: installed for its lifetime, it lists the processes a test gives
// it and records what is started, asked to end, ended and exited; a
// process ended or asked to end (when it obeys) leaves the list.

#include <algorithm>
#include <map>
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
    bool AskToEnd(DWORD id) override {
        asked.push_back(id);
        const bool listed = IsListed(id);
        if (endsWhenAsked) Remove(id);
        return listed;
    }
    bool IsRunning(DWORD id) override { return IsListed(id); }
    // Ours and a listed process's: from startTimes, else kStart.
    std::optional<plat::ProcessStart> StartOf(DWORD id) override {
        if (id != currentId && !IsListed(id)) return std::nullopt;
        const auto found = startTimes.find(id);
        return found != startTimes.end() ? found->second : kStart;
    }
    bool Terminate(DWORD id, UINT exitCode) override {
        terminated.emplace_back(id, exitCode);
        Remove(id);
        return true;
    }
    void ExitCurrent(UINT exitCode) override { exits.push_back(exitCode); }

    DWORD currentId = 100;
    std::vector<plat::ProcessEntry> processes{{100, "C:\\JolenStar\\JolenStar.exe"}, {7, "init"}};
    // A start long ago on the one boot.
    inline static const plat::ProcessStart kStart{"0f0e0d0c-0b0a-0908-0706-050403020100", 1000, 0};
    std::map<DWORD, plat::ProcessStart> startTimes;
    // What Start answers.
    std::optional<DWORD> startedId = 200;
    // Whether a process asked to end leaves the list.
    bool endsWhenAsked = true;

    std::vector<plat::ProgramStart> starts;
    std::vector<DWORD> asked;
    std::vector<std::pair<DWORD, UINT>> terminated;
    std::vector<UINT> exits;

private:
    bool IsListed(DWORD id) const {
        return std::any_of(processes.begin(), processes.end(), [id](const plat::ProcessEntry& p) { return p.id == id; });
    }
    void Remove(DWORD id) {
        std::erase_if(processes, [id](const plat::ProcessEntry& p) { return p.id == id; });
    }

    plat::ProcessControl* previous_;
};

}  // namespace testsupport
