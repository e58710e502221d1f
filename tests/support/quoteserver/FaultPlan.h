#pragma once
// A fault the test quote server applies to the next frame it sends of the
// target kind.

#include <cstddef>

#include "platform/base/WinTypes.h"
#include "platform/net/WireFrame.h"

namespace testsupport {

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
    plat::WireFrame::Kind target = plat::WireFrame::Kind::Answer;
    DWORD delayMs = 0;
    std::size_t pieceBytes = 0;
};

}  // namespace testsupport
