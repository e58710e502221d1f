#pragma once
// A fault a loopback quote server applies to the next frame it sends of
// the target kind, for tests of what the transport makes of bad servers.

#include <cstddef>

#include "platform/base/WinTypes.h"
#include "platform/net/WireFrame.h"

namespace plat {

struct FaultPlan {
    enum class Kind {
        Drop,      // never sent
        Delay,     // sent after delayMs
        Slow,      // sent in pieces of pieceBytes, delayMs apart
        Truncate,  // the first pieceBytes, then an orderly close
        Reset,     // the first pieceBytes, then a reset
        Garble,    // the header's magic spoiled
        Oversize,  // the header claims more than the largest payload
    };

    Kind kind = Kind::Drop;
    WireFrame::Kind target = WireFrame::Kind::Answer;
    DWORD delayMs = 0;
    std::size_t pieceBytes = 0;
};

}  // namespace plat
