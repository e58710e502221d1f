#include "platform/win/detail/ScrollBarPainter.h"

#include "platform/gdi/FillApi.h"
#include "platform/gdi/FrameControlApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/ScrollBarApi.h"

namespace plat::detail {
namespace {

UINT ArrowState(const ScrollBarPainter::Look& look, ScrollBarPart part, bool disabled) {
    const bool up = part == ScrollBarPart::LineUp;
    UINT state = look.vertical ? (up ? DFCS_SCROLLUP : DFCS_SCROLLDOWN) : (up ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT);
    if (look.pressed == part) state |= DFCS_PUSHED;
    if (disabled) state |= DFCS_INACTIVE;
    return state;
}

}  // namespace

bool ScrollBarPainter::IsLive(const ScrollBarState& state, bool enabled) {
    return enabled && state.disabledArrows != ESB_DISABLE_BOTH;
}

void ScrollBarPainter::Paint(HDC hdc, const RECT& bar, const ScrollBarState& state, const Look& look) {
    ScrollBarState shown = state;
    if (look.trackPos) shown.pos = *look.trackPos;
    const bool live = IsLive(state, look.enabled);
    const ScrollBarGeometry geometry(bar, look.vertical, shown, live);
    FillSolidRect(hdc, &bar, GetSysColor(COLOR_SCROLLBAR));
    for (ScrollBarPart page : {ScrollBarPart::PageUp, ScrollBarPart::PageDown}) {
        if (look.pressed != page) continue;
        const RECT area = geometry.PartRect(page);
        FillSolidRect(hdc, &area, GetSysColor(COLOR_3DDKSHADOW));
    }
    if (geometry.HasThumb()) {
        RECT thumb = geometry.PartRect(ScrollBarPart::Thumb);
        DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
    const bool noThumb = !geometry.HasThumb();
    RECT up = geometry.PartRect(ScrollBarPart::LineUp);
    RECT down = geometry.PartRect(ScrollBarPart::LineDown);
    DrawFrameControl(hdc, &up, DFC_SCROLL,
                     ArrowState(look, ScrollBarPart::LineUp, noThumb || (state.disabledArrows & ESB_DISABLE_LTUP)));
    DrawFrameControl(hdc, &down, DFC_SCROLL,
                     ArrowState(look, ScrollBarPart::LineDown, noThumb || (state.disabledArrows & ESB_DISABLE_RTDN)));
}

}  // namespace plat::detail
