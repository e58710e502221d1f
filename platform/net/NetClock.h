#pragma once
// The real steady clock of the network layer. Timeouts of connections run
// on it even while tests drive the platform clock by hand.

#include <cstdint>

namespace plat {

class NetClock {
public:
    // Milliseconds since an arbitrary origin; monotonic.
    static std::uint64_t NowMs();
};

}  // namespace plat
