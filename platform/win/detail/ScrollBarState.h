#pragma once
// The settings of one window scroll bar (or of a scroll-bar control):
// range, page, position and the arrows switched off by EnableScrollBar.

#include "platform/base/WinTypes.h"

namespace plat::detail {

struct ScrollBarState {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    // ESB_DISABLE_LTUP / ESB_DISABLE_RTDN bits.
    UINT disabledArrows = 0;
};

}  // namespace plat::detail
