/*
 * Gives the bar its sideways-resize cursor: the constructor loads the one cursor object that the
 * bars of this class share, and GetBarCursor hands out what was loaded.
 */
#include "chart/figure/CDrawVertSplitter.h"

#include "platform/gdi/IconApi.h"

namespace {

// Loaded with the first bar, kept for the run.
CDrawSplitterBar::BarCursor& VertSplitterCursor() {
    static CDrawSplitterBar::BarCursor cursor{CDrawVertSplitter::kCursorId, IDC_SIZEWE};
    return cursor;
}

}  // namespace

CDrawVertSplitter::CDrawVertSplitter(const RECT& rect, CKxView* view, CKxBase* parent)
    : CDrawSplitterBar(rect, view, parent, true) {
    VertSplitterCursor().LoadOnce();
}

HCURSOR CDrawVertSplitter::GetBarCursor() const { return VertSplitterCursor().Get(); }
