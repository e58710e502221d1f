#pragma once
// One ring of the Gann hexagon: six sides between the vertices at 0, 60,
// ... 300 degrees, numbered counter-clockwise from the side that starts at
// 0 degrees.

#include <array>

#include "chart/special/GannHexSide.h"

class GannHexRing {
public:
    static constexpr int kSides = 6;

    // Places the sides around the centre at the radius, k numbers each
    // from first on, highlighting the number equal to highlight. Stops at
    // the first side that fails (logged); false then.
    bool SetParam(CPoint centre, double radius, int k, int first, int highlight);
    // The first side whose number under the point changed its mark.
    bool ToggleMark(CPoint point);
    void Draw(CDC* dc, const GannHexPaint& paint);

    GannHexSide& Side(int index) { return m_sides[static_cast<std::size_t>(index)]; }
    const GannHexSide& Side(int index) const { return m_sides[static_cast<std::size_t>(index)]; }

private:
    std::array<GannHexSide, kSides> m_sides;
};
