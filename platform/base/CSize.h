/*
 * Adds componentwise arithmetic and equality to SIZE without adding data; negative extents are
 * kept as they come.
 */
#pragma once

#include "platform/base/WinStructs.h"

class CSize : public SIZE {
public:
    constexpr CSize() = default;
    constexpr CSize(int x, int y) : SIZE{x, y} {}
    /* Not explicit, so results typed as plain SIZE mix freely with CSize. */
    constexpr CSize(SIZE s) : SIZE(s) {}

    friend constexpr bool operator==(const CSize& a, const CSize& b) {
        return a.cx == b.cx && a.cy == b.cy;
    }
    constexpr CSize operator+(SIZE s) const { return {cx + s.cx, cy + s.cy}; }
    constexpr CSize operator-(SIZE s) const { return {cx - s.cx, cy - s.cy}; }
    constexpr CSize operator-() const { return {-cx, -cy}; }
    constexpr CSize& operator+=(SIZE s) { cx += s.cx; cy += s.cy; return *this; }
    constexpr CSize& operator-=(SIZE s) { cx -= s.cx; cy -= s.cy; return *this; }
};
