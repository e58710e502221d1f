#pragma once
// The real steady clock of the network layer. Timeouts of connections run
// on it even while tests drive the platform clock by hand; a test of the
// timeouts themselves holds it and moves it on.

#include <cstdint>

namespace plat {

class NetClock {
public:
    // Milliseconds since an arbitrary origin; monotonic.
    static std::uint64_t NowMs();

    // Hold stops the clock where it is; then only Advance moves it, and
    // each move has the transport look at its deadlines at once. Release
    // returns to the real clock.
    static void Hold();
    static void Advance(std::uint64_t ms);
    static void Release();
    static bool IsHeld();
    // Called after each Advance (the transport wakes its I/O thread).
    static void SetWaker(void (*wake)());
};

}  // namespace plat
