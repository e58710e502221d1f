/*
 * Paints two-colour gradients as a run of one-pixel strips, each coloured per channel from its
 * index. One fill draws lines with a new pen per strip, the other fills rectangles with a new
 * brush per strip. The last index is n - 1, so before truncation a gradient stops one step short
 * of its end colour.
 */
#include "foundation/GradientFills.h"

#include <cmath>

#include "platform/base/CRect.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"

namespace {

// Channel c of line i: near - (near - far) / n * i, in floating point,
// truncated towards zero.
BYTE LineChannel(BYTE nearValue, BYTE farValue, int n, int i) {
    const double step = static_cast<double>(nearValue - farValue) / n;
    return static_cast<BYTE>(static_cast<int>(std::trunc(nearValue - step * i)));
}

// Multiplies before dividing, or the integer division would lose the fraction: from 0 to 255 with
// n = 10, band 3 gets 765 / 10 = 76.
BYTE BandChannel(BYTE first, BYTE second, int k, int n) { return static_cast<BYTE>(first + (second - first) * k / n); }

void DrawLine(CDC* dc, COLORREF colour, POINT from, POINT to) {
    CPen pen(PS_SOLID, 1, colour);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(from);
    dc->LineTo(to);
    // The old pen goes back before pen is destroyed, as GDI does not delete a pen that is still
    // selected.
    dc->SelectObject(old);
}

}  // namespace

void FillGradientRect(CDC* dc, int left, int top, int right, int bottom, int direction, COLORREF farColour,
                      COLORREF nearColour) {
    if (direction != 0 && direction != 1) return;
    const int first = direction == 0 ? top : left;
    const int end = direction == 0 ? bottom : right;
    // The 1 only protects the division; an empty or reversed range never enters the loop.
    const int n = end - first == 0 ? 1 : end - first;
    for (int at = first; at < end; ++at) {
        const int i = at - first;
        const COLORREF colour = RGB(LineChannel(GetRValue(nearColour), GetRValue(farColour), n, i),
                                    LineChannel(GetGValue(nearColour), GetGValue(farColour), n, i),
                                    LineChannel(GetBValue(nearColour), GetBValue(farColour), n, i));
        if (direction == 0) {
            DrawLine(dc, colour, {left, at}, {right, at});
        } else {
            DrawLine(dc, colour, {at, top}, {at, bottom});
        }
    }
}

void FillGradientBands(CDC* dc, const RECT& rect, COLORREF first, COLORREF second, BOOL horizontal) {
    CRect area(rect);
    area.NormalizeRect();
    if (area.Width() <= 0 || area.Height() <= 0) return;
    // Length and start come from the rectangle as given, not from area, so one reversed along the
    // gradient draws nothing, while one reversed only across it is still painted.
    const int n = horizontal ? rect.right - rect.left : rect.bottom - rect.top;
    const int start = horizontal ? rect.left : rect.top;
    if (n <= 0 || start < 0) return;
    for (int k = 0; k < n; ++k) {
        const int p = start + k;
        const CRect band = horizontal ? CRect(p - 1, area.top, p, area.bottom) : CRect(area.left, p, area.right, p + 1);
        CBrush brush(RGB(BandChannel(GetRValue(first), GetRValue(second), k, n),
                         BandChannel(GetGValue(first), GetGValue(second), k, n),
                         BandChannel(GetBValue(first), GetBValue(second), k, n)));
        dc->FillRect(&band, &brush);
    }
}
