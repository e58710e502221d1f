/*
 * Implements the edge arithmetic and the set operations of CRect. The set operations read their
 * operands into locals before writing the result, so an operand may be the rectangle itself.
 */
#include "platform/base/CRect.h"

#include <algorithm>

void CRect::InflateRect(int l, int t, int r, int b) {
    left -= l;
    top -= t;
    right += r;
    bottom += b;
}

void CRect::OffsetRect(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

// Turns reversed edges round, since IsRectEmpty counts a rectangle with a negative width or height
// as empty.
void CRect::NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

BOOL CRect::IntersectRect(const RECT* a, const RECT* b) {
    CRect r(std::max(a->left, b->left), std::max(a->top, b->top),
            std::min(a->right, b->right), std::min(a->bottom, b->bottom));
    // Rectangles that do not meet give reversed edges here, which become all zero.
    if (r.IsRectEmpty()) r.SetRectEmpty();
    *this = r;
    return !r.IsRectEmpty();
}

BOOL CRect::UnionRect(const RECT* a, const RECT* b) {
    CRect ra(*a), rb(*b);
    if (ra.IsRectEmpty()) {
        *this = rb;
    } else if (rb.IsRectEmpty()) {
        *this = ra;
    } else {
        *this = CRect(std::min(ra.left, rb.left), std::min(ra.top, rb.top),
                      std::max(ra.right, rb.right), std::max(ra.bottom, rb.bottom));
    }
    // Reached with an empty result only when both operands were empty.
    if (IsRectEmpty()) SetRectEmpty();
    return !IsRectEmpty();
}

// The difference is a rectangle only when the cut spans the source fully
// in one direction; otherwise the source comes back unchanged.
BOOL CRect::SubtractRect(const RECT* from, const RECT* cut) {
    CRect src(*from), c;
    if (src.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    if (!c.IntersectRect(&src, cut)) {
        *this = src;
        return TRUE;
    }
    // Taking {0, 0, 10, 4} from {0, 0, 10, 10} moves the top to 4. A band through the middle
    // touches neither edge and changes nothing; a cut over everything leaves an empty rectangle,
    // zeroed below.
    if (c.left == src.left && c.right == src.right) {
        if (c.top == src.top) src.top = std::min(c.bottom, src.bottom);
        else if (c.bottom == src.bottom) src.bottom = c.top;
    } else if (c.top == src.top && c.bottom == src.bottom) {
        if (c.left == src.left) src.left = std::min(c.right, src.right);
        else if (c.right == src.right) src.right = c.left;
    }
    if (src.IsRectEmpty()) src.SetRectEmpty();
    *this = src;
    return !src.IsRectEmpty();
}
