#pragma once
// The platform clock: every timer, sleep, timed wait and "now" of the
// program reads it. Real steady time by default; tests install virtual
// time, which moves only through Advance and through Sleep and timed
// waits, which advance it by what they wait.
//
// Virtual time is shared by all threads and never goes back: a Sleep or a
// wait that started at virtual time t and waits n ms raises it to
// max(now, t + n), so threads sleeping at once do not add up their sleeps.
// While waiting, a virtual Sleep or timed wait also waits for real, about
// 1 real ms per kVirtualMsPerRealMs virtual ms in slices of 1 ms, so
// polling loops around real worker threads make progress. A thread that
// keeps sleeping in the background therefore moves virtual time too.

#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>

#include "platform/base/WinTypes.h"

namespace plat {

inline constexpr DWORD kInfinite = 0xFFFFFFFFu;

class Clock {
public:
    // Something that has due times, e.g. the timers of the window manager.
    class Scheduler {
    public:
        virtual ~Scheduler() = default;
        // The earliest due time in Clock::Now() milliseconds, if any.
        virtual bool NextDue(std::uint64_t& due) const = 0;
        // Called by Advance on the advancing thread at each due time in
        // order, after Now() reached it: fire what is due, then pump.
        virtual void OnTime(std::uint64_t now) = 0;
    };

    // How much faster than real time virtual Sleeps and waits run.
    static constexpr std::uint64_t kVirtualMsPerRealMs = 100;

    // Milliseconds since an arbitrary origin; monotonic, 64-bit.
    static std::uint64_t Now();
    // GetTickCount: the low 32 bits of Now(), so it wraps at 2^32.
    static DWORD TickCount();
    // Seconds since 1970 (UTC) for dates; virtual time derives it from the
    // wall time set by the test plus the virtual milliseconds elapsed.
    static std::int64_t UnixTime();
    // UnixTime() broken down in the local time zone (TZ).
    static std::tm LocalTime();

    // Real: sleeps. Virtual: advances virtual time by ms (see above). No
    // scheduler is called: what falls due meanwhile is seen at the next
    // Advance or by its owner's next pump, as a timer message is only
    // generated when a thread asks for messages.
    static void Sleep(DWORD ms);
    // Waits on cv until pred() holds or timeoutMs passes on the platform
    // clock (kInfinite: no timeout). Virtual: advances virtual time while
    // waiting and really waits in short slices; an infinite wait does not
    // move virtual time. Whoever makes pred() true must notify cv under
    // the lock. Returns pred().
    static bool WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                        DWORD timeoutMs, const std::function<bool()>& pred);

    // Test control.
    static void InstallVirtual(std::uint64_t startMs, std::int64_t unixTime);
    static void InstallReal();
    static bool IsVirtual();
    // Virtual only: fires what is already due, then steps through every
    // due time up to Now() + ms in order, calling the schedulers at each
    // (a scheduler whose due time is reached gets one OnTime per step),
    // then sets Now() to the target. Due times added during OnTime count.
    // A scheduler must not be removed by another thread while this runs.
    static void Advance(std::uint64_t ms);
    static void SetUnixTime(std::int64_t unixTime);

    static void AddScheduler(Scheduler* scheduler);
    static void RemoveScheduler(Scheduler* scheduler);
};

}  // namespace plat

// The Win32 name of Clock::TickCount.
inline DWORD GetTickCount() { return plat::Clock::TickCount(); }
