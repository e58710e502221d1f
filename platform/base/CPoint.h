/*
 * Adds arithmetic and comparison to POINT without adding data. Types carry the meaning: a point
 * moved by a size is a point, while the difference of two points is a size. The compound operators
 * go through Offset and change the point in place.
 */
#pragma once

#include "platform/base/CSize.h"

class CPoint : public POINT {
public:
    constexpr CPoint() = default;
    constexpr CPoint(int x0, int y0) : POINT{x0, y0} {}
    // Not explicit, so a plain POINT is accepted wherever a CPoint is expected.
    constexpr CPoint(POINT p) : POINT(p) {}
    // From a packed LPARAM-style value: low word x, high word y, signed.
    constexpr explicit CPoint(DWORD packed)
        : POINT{static_cast<SHORT>(LOWORD(packed)), static_cast<SHORT>(HIWORD(packed))} {}

    constexpr void SetPoint(int x0, int y0) { x = x0; y = y0; }
    constexpr void Offset(int dx, int dy) { x += dx; y += dy; }
    constexpr void Offset(SIZE s) { Offset(s.cx, s.cy); }

    friend constexpr bool operator==(const CPoint& a, const CPoint& b) {
        return a.x == b.x && a.y == b.y;
    }
    constexpr CPoint operator+(SIZE s) const { return {x + s.cx, y + s.cy}; }
    constexpr CPoint operator-(SIZE s) const { return {x - s.cx, y - s.cy}; }
    // (10, 7) - (4, 2) gives the size (6, 5).
    constexpr CSize operator-(POINT p) const { return {x - p.x, y - p.y}; }
    constexpr CPoint operator+(POINT p) const { return {x + p.x, y + p.y}; }
    constexpr CPoint operator-() const { return {-x, -y}; }
    constexpr CPoint& operator+=(SIZE s) { Offset(s); return *this; }
    constexpr CPoint& operator-=(SIZE s) { Offset(-s.cx, -s.cy); return *this; }
    constexpr CPoint& operator+=(POINT p) { Offset(p.x, p.y); return *this; }
    constexpr CPoint& operator-=(POINT p) { Offset(-p.x, -p.y); return *this; }
};
