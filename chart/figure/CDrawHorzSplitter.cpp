/*
 * Supplies the up-and-down variant of the splitter bar: the constructor has the one cursor shared
 * by these bars loaded, and the base class keeps the neighbours that decide the type query.
 */
#include "chart/figure/CDrawHorzSplitter.h"

#include "platform/gdi/IconApi.h"

namespace {

// Loaded with the first bar, kept for the run.
CDrawSplitterBar::BarCursor& HorzSplitterCursor() {
    static CDrawSplitterBar::BarCursor cursor{CDrawHorzSplitter::kCursorId, IDC_SIZENS};
    return cursor;
}

}  // namespace

CDrawHorzSplitter::CDrawHorzSplitter(const RECT& rect, CKxView* view, CKxBase* parent)
    : CDrawSplitterBar(rect, view, parent, false) {
    HorzSplitterCursor().LoadOnce();
}

BOOL CDrawHorzSplitter::IsType(BYTE) const { return HasNeighbours(); }

HCURSOR CDrawHorzSplitter::GetBarCursor() const { return HorzSplitterCursor().Get(); }
