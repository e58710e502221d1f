/*
 * Adds geometry to RECT without adding data. The size, hit and equality tests work directly on the
 * four edges, while the many overloads of inflating, deflating and moving reduce to one
 * InflateRect and one OffsetRect on four edges. Edges are not put in order on the way, so reversed
 * ones stay until NormalizeRect is called. The operators build on the same methods: the compound
 * ones change the rectangle, the others a copy.
 */
#pragma once
// MFC rectangle semantics: right and bottom are exclusive; a rectangle is
// empty when its width or height is not positive.

#include "platform/base/CPoint.h"

class CRect : public RECT {
public:
    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& r) : RECT(r) {}
    constexpr CRect(POINT p, SIZE s) : RECT{p.x, p.y, p.x + s.cx, p.y + s.cy} {}
    constexpr CRect(POINT topLeft, POINT bottomRight)
        : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    // Negative when the edges are reversed; Height behaves likewise.
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    // The division rounds toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
    constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    constexpr bool IsRectEmpty() const { return Width() <= 0 || Height() <= 0; }
    // Not the same as empty: {5, 5, 5, 5} is empty but not null.
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    constexpr bool PtInRect(POINT p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }

    constexpr void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
    constexpr void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    constexpr void CopyRect(const RECT* r) { *this = *r; }
    constexpr bool EqualRect(const RECT* r) const { return *this == CRect(*r); }
    // Each side moves, so the width grows by twice dx: {10, 10, 20, 20} by 2 and 3 becomes {8, 7,
    // 22, 23}.
    void InflateRect(int dx, int dy) { InflateRect(dx, dy, dx, dy); }
    void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
    void InflateRect(int l, int t, int r, int b);
    void InflateRect(const RECT* r) { InflateRect(r->left, r->top, r->right, r->bottom); }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(SIZE s) { DeflateRect(s.cx, s.cy); }
    // Nothing stops the edges from crossing: {0, 0, 4, 4} deflated by 3 on each side becomes {3,
    // 3, 1, 1}, which counts as empty.
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void DeflateRect(const RECT* r) { DeflateRect(r->left, r->top, r->right, r->bottom); }
    void OffsetRect(int dx, int dy);
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // The right edge must be set first, because Width still needs the old left: edges 10 and 30
    // moved to 5 become 5 and 25. MoveToY depends on the same order.
    void MoveToX(int x) { right = x + Width(); left = x; }
    void MoveToY(int y) { bottom = y + Height(); top = y; }
    void MoveToXY(int x, int y) { MoveToX(x); MoveToY(y); }
    void MoveToXY(POINT p) { MoveToXY(p.x, p.y); }
    void NormalizeRect();
    // The Win32 set operations: the result is emptied (all zero) when it
    // is empty, and the return value tells whether it is not.
    BOOL IntersectRect(const RECT* a, const RECT* b);
    // Gives the smallest rectangle around both, including any gap between them; an empty operand
    // is ignored.
    BOOL UnionRect(const RECT* a, const RECT* b);
    BOOL SubtractRect(const RECT* from, const RECT* cut);

    friend constexpr bool operator==(const CRect& a, const CRect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    // Lets a CRect be passed where a Win32 function takes a rectangle pointer; through this one
    // the callee can write to it.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
    CRect& operator+=(POINT p) { OffsetRect(p); return *this; }
    CRect& operator-=(POINT p) { OffsetRect(-p.x, -p.y); return *this; }
    CRect& operator&=(const RECT& r) { IntersectRect(this, &r); return *this; }
    CRect& operator|=(const RECT& r) { UnionRect(this, &r); return *this; }
    CRect operator+(POINT p) const { CRect r(*this); r += p; return r; }
    CRect operator-(POINT p) const { CRect r(*this); r -= p; return r; }
    CRect operator&(const RECT& other) const { CRect r; r.IntersectRect(this, &other); return r; }
    CRect operator|(const RECT& other) const { CRect r; r.UnionRect(this, &other); return r; }
};
