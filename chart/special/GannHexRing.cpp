/*
 * Builds a hexagon ring from six sides that share their vertices, and hands clicks and drawing on
 * to them.
 */
#include "chart/special/GannHexRing.h"

#include "chart/special/GannGeometryApi.h"
#include "foundation/RunLog.h"

namespace {

constexpr char kGannHexRingSource[] = "DrawGannHexagon";
constexpr int kGannHexSideDegrees = 60;

}  // namespace

bool GannHexRing::SetParam(CPoint centre, double radius, int k, int first, int highlight) {
    std::array<CPoint, kSides> vertices;
    for (int s = 0; s < kSides; ++s) vertices[static_cast<std::size_t>(s)] = GannPointAt(centre, kGannHexSideDegrees * s, radius);
    for (int s = 0; s < kSides; ++s) {
        const CPoint start = vertices[static_cast<std::size_t>(s)];
        // The modulo joins the sixth side to the first vertex, which closes the ring.
        const CPoint end = vertices[static_cast<std::size_t>((s + 1) % kSides)];
        // With first 1 and k 2, side 0 holds 1 and 2, and side 5 holds 11 and 12. On failure the
        // sides before this one keep their new values.
        if (!m_sides[static_cast<std::size_t>(s)].Set(&start, &end, highlight, first + s * k, k)) {
            WriteErrorLine(kLogModuleChart, kGannHexRingSource, __LINE__, "SetParam Error");
            return false;
        }
    }
    return true;
}

bool GannHexRing::ToggleMark(CPoint point) {
    for (GannHexSide& side : m_sides) {
        if (side.ToggleMark(point)) return true;
    }
    return false;
}

void GannHexRing::Draw(CDC* dc, const GannHexPaint& paint) {
    for (GannHexSide& side : m_sides) side.Draw(dc, paint);
}
