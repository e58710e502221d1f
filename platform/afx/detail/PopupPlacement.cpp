#include "platform/afx/detail/PopupPlacement.h"

#include <algorithm>

#include "platform/afx/MenuStructs.h"
#include "platform/base/CRect.h"

namespace plat::detail {
namespace {

// One axis of a placement: where the popup starts and how long it is.
struct Span {
    LONG start;
    LONG length;
    LONG End() const { return start + length; }
};

LONG Aligned(LONG at, LONG length, bool centre, bool far) {
    if (centre) return at - length / 2;
    return far ? at - length : at;
}

// Flips to the other side of the anchor when an edge is crossed.
void FlipAtEdge(Span& span, LONG at, LONG low, LONG high) {
    if (span.End() > high) {
        span.start = at - span.length;
    } else if (span.start < low) {
        span.start = at;
    }
}

// Moves beside [excludeLow, excludeHigh): after it when that fits, else before it.
void StepAside(Span& span, LONG excludeLow, LONG excludeHigh, LONG high) {
    span.start = excludeHigh;
    if (span.End() > high) span.start = excludeLow - span.length;
}

void KeepInside(Span& span, LONG low, LONG high) {
    span.start = std::max(low, std::min(span.start, high - span.length));
}

}  // namespace

RECT PopupPlacement::AtPoint(SIZE size, POINT at, UINT flags, const RECT* exclude, const RECT& area) {
    Span x{Aligned(at.x, size.cx, flags & TPM_CENTERALIGN, flags & TPM_RIGHTALIGN), size.cx};
    Span y{Aligned(at.y, size.cy, flags & TPM_VCENTERALIGN, flags & TPM_BOTTOMALIGN), size.cy};
    FlipAtEdge(x, at.x, area.left, area.right);
    FlipAtEdge(y, at.y, area.top, area.bottom);
    RECT placed{x.start, y.start, x.End(), y.End()};
    CRect overlap;
    if (exclude && overlap.IntersectRect(&placed, exclude)) {
        if (flags & TPM_VERTICAL) {
            StepAside(y, exclude->top, exclude->bottom, area.bottom);
        } else {
            StepAside(x, exclude->left, exclude->right, area.right);
        }
    }
    KeepInside(x, area.left, area.right);
    KeepInside(y, area.top, area.bottom);
    return {x.start, y.start, x.End(), y.End()};
}

RECT PopupPlacement::BesideItem(SIZE size, const RECT& parentMenu, const RECT& item, const RECT& area) {
    Span x{parentMenu.right - kSubmenuOverlap, size.cx};
    if (x.End() > area.right) x.start = parentMenu.left + kSubmenuOverlap - size.cx;
    KeepInside(x, area.left, area.right);
    // Moved up at the bottom, never flipped above the item.
    Span y{item.top - kSubmenuOverlap, size.cy};
    KeepInside(y, area.top, area.bottom);
    return {x.start, y.start, x.End(), y.End()};
}

RECT PopupPlacement::BelowItem(SIZE size, const RECT& item, const RECT& area) {
    return AtPoint(size, {item.left, item.bottom}, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL, &item, area);
}

}  // namespace plat::detail
