/*
 * Holds the request counters and the timing switch as process-wide state, starting from zero.
 */
#include "comm/RequestIndexApi.h"

std::uint8_t InfoRequestSequence = 0;

namespace {

BYTE& CurrentRequestIndex() {
    static BYTE index = 0;
    return index;
}

}  // namespace

BYTE NextRequestIndex(int n) {
    // The cast wraps the sum: 255 plus 1 gives 0.
    CurrentRequestIndex() = static_cast<BYTE>(CurrentRequestIndex() + n);
    return CurrentRequestIndex();
}

BYTE GetCurrentRequestIndex() { return CurrentRequestIndex(); }

BYTE& PacketTimingSwitch() {
    static BYTE on = 0;
    return on;
}
