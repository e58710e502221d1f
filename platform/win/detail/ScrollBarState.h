#pragma once
// The settings of one window scroll bar (or of a scroll-bar control):
// range, page, position and the arrows switched off by EnableScrollBar.

#include "platform/base/WinTypes.h"
#include "platform/win/ScrollBarApi.h"

namespace plat::detail {

struct ScrollBarState {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    // ESB_DISABLE_LTUP / ESB_DISABLE_RTDN bits.
    UINT disabledArrows = 0;

    // The range, page and position the mask names; the page is kept
    // within the range and the position within the range less the page.
    void Apply(const SCROLLINFO& info);
    // The fields the mask asks for; the track position is the dragged
    // thumb's when given, else the position.
    void CopyTo(SCROLLINFO& info, const int* trackPos) const;
    // Whether the range holds more than one page.
    bool HasSomethingToScroll() const;
};

}  // namespace plat::detail
