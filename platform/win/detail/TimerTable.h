#pragma once
// Window and thread timers on the platform clock. A due timer becomes a
// WM_TIMER message when its thread asks for messages and nothing else is
// waiting, and is then re-armed one period later, so a thread that does
// not pump sees one WM_TIMER however many periods passed. Under virtual
// time, Clock::Advance stops at every due time, wakes the owning threads
// and pumps the advancing thread, so a 1 s timer advanced by 10 s fires
// ten times there.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/sys/Clock.h"
#include "platform/win/WindowStructs.h"
#include "platform/win/detail/MessageFilter.h"

namespace plat::detail {

class TimerTable : public Clock::Scheduler {
public:
    static TimerTable& Instance();

    // SetTimer: a timer of the window (hwnd set) or of the thread. A thread
    // timer with an id the thread does not use gets a new id. Returns the id.
    UINT_PTR Set(HWND hwnd, DWORD threadId, UINT_PTR id, UINT elapse, TIMERPROC proc);
    bool Kill(HWND hwnd, DWORD threadId, UINT_PTR id);
    void KillWindowTimers(HWND hwnd);
    void KillThreadTimers(DWORD threadId);

    // The thread's earliest due timer passing the filter, as a WM_TIMER
    // message; removing it re-arms the timer.
    bool TakeDue(DWORD threadId, const MessageFilter& filter, bool remove, MSG& out);
    // When the thread's next timer falls due.
    std::optional<std::uint64_t> NextDueOf(DWORD threadId) const;
    // Whether the timer exists with this callback (DispatchMessage trusts
    // a WM_TIMER's callback only then).
    bool HasProc(HWND hwnd, DWORD threadId, UINT_PTR id, TIMERPROC proc) const;

    bool NextDue(std::uint64_t& due) const override;
    void OnTime(std::uint64_t now) override;

private:
    TimerTable();

    struct Key {
        DWORD hwnd;
        DWORD thread;
        UINT_PTR id;
        auto operator<=>(const Key&) const = default;
    };
    struct Timer {
        DWORD threadId;
        UINT elapse;
        TIMERPROC proc;
        std::uint64_t due;
        // Reported to the clock already; waits for its thread.
        bool signalled;
    };
    using DueEntry = std::pair<std::uint64_t, Key>;

    static Key KeyOf(HWND hwnd, DWORD threadId, UINT_PTR id);
    void Arm(const Key& key, Timer& timer, std::uint64_t due);
    void Disarm(const Key& key, const Timer& timer);
    void Erase(std::map<Key, Timer>::iterator it);

    mutable std::mutex lock_;
    std::map<Key, Timer> timers_;
    // Armed timers not yet reported to the clock, of every thread.
    std::set<DueEntry> pending_;
    std::unordered_map<DWORD, std::set<DueEntry>> byThread_;
    UINT_PTR nextThreadTimerId_ = 1;
};

}  // namespace plat::detail
