/*
 * Keeps a bar's page and position inside its range whatever values come in, and hands out the
 * fields a mask asks for.
 */
#include "platform/win/detail/ScrollBarState.h"

#include <algorithm>

namespace plat::detail {
namespace {

// Both ends count, so 0 to 100 is 101 values; 64 bits are needed because the widest int range
// overflows an int.
long long RangeOf(const ScrollBarState& state) { return static_cast<long long>(state.max) - state.min + 1; }

}  // namespace

void ScrollBarState::Apply(const SCROLLINFO& info) {
    if (info.fMask & SIF_RANGE) {
        min = info.nMin;
        max = info.nMax;
    }
    if (info.fMask & SIF_PAGE) page = info.nPage;
    if (info.fMask & SIF_POS) pos = info.nPos;
    max = std::max(max, min);
    page = static_cast<UINT>(std::min<long long>(page, RangeOf(*this)));
    // With range 0 to 100 and page 10 the last position is 91; page 0 gives 100, as page 1 does.
    const long long last = max - std::max<long long>(static_cast<long long>(page) - 1, 0);
    pos = static_cast<int>(std::clamp<long long>(pos, min, std::max<long long>(last, min)));
}

void ScrollBarState::CopyTo(SCROLLINFO& info, const int* trackPos) const {
    if (info.fMask & SIF_RANGE) {
        info.nMin = min;
        info.nMax = max;
    }
    if (info.fMask & SIF_PAGE) info.nPage = page;
    if (info.fMask & SIF_POS) info.nPos = pos;
    if (info.fMask & SIF_TRACKPOS) info.nTrackPos = trackPos ? *trackPos : pos;
}

bool ScrollBarState::HasSomethingToScroll() const {
    return max > min && static_cast<long long>(page) < RangeOf(*this);
}

}  // namespace plat::detail
