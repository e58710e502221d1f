/*
 * Draws a main line through two points and parallels placed by their pixel distance from it.
 * Handle and segment numbers agree from 3 on: GetHandlePoint finds where a parallel crosses the
 * perpendicular at point 1, and GetSegment runs a line of the main slope through that spot.
 * Dragging handle 3 changes the common distance and so shifts every level's parallel with it,
 * while dragging a level's handle changes that level's share alone.
 */
#include "chart/lines/CDrawLineParallel.h"

#include <algorithm>

#include "chart/core/CKxView.h"
#include "platform/core/CArchive.h"
#include "platform/gdi/IconApi.h"

IMPLEMENT_DYNAMIC(CDrawLineParallel, CDrawLineTool)

namespace {

constexpr char kParallelKey[] = "prline";
// The handle of the parallel at the full distance, and of the first level.
constexpr int kDistanceHandle = 3;
// Handle 4 is level 0, so a level's position is its handle number minus 4.
constexpr int kFirstLevelHandle = 4;

}  // namespace

CDrawLineParallel::CDrawLineParallel(const RECT& rect, CKxMinuteFigure* owner) : CDrawLineTool(rect, owner) {
    AddStyle(kStyleLeftOpen | kStyleRightOpen);
    LoadStyle(kParallelKey);
    LoadPercents(kParallelKey, m_levels.data(), kLevelCount);
}

void CDrawLineParallel::Serialize(CArchive& ar) {
    CDrawLineTool::Serialize(ar);
    if (ar.IsStoring()) {
        for (double level : m_levels) ar << level;
        ar << static_cast<LONG>(m_nDistance);
    } else {
        for (double& level : m_levels) ar >> level;
        // The distance goes through a LONG in both directions, so the stored type does not depend
        // on the member's.
        LONG distance = 0;
        ar >> distance;
        m_nDistance = distance;
    }
}

void CDrawLineParallel::CopyLine(const CDrawLineTool& source) {
    CDrawLineTool::CopyLine(source);
    if (const auto* parallel = dynamic_cast<const CDrawLineParallel*>(&source)) {
        m_levels = parallel->m_levels;
        m_nDistance = parallel->m_nDistance;
    }
}

int CDrawLineParallel::SetRect(const RECT& rect, CKxView* view) { return PlaceWithoutRange(rect, view, true); }

void CDrawLineParallel::Draw(CDC* dc, const RECT& clip) {
    if (m_pOwner == nullptr) return;
    PlaceFromAnchors();
    if (IntersectsRect(clip)) DrawWithPen(dc, clip);
}

// The two points and the full-distance parallel count even without levels, so the least is 3; two
// positive levels make it 5.
int CDrawLineParallel::GetHandleCount() const {
    return kDistanceHandle + static_cast<int>(std::count_if(m_levels.begin(), m_levels.end(), [](double v) { return v > 0; }));
}

PixelLine CDrawLineParallel::MainLine() const { return PixelLine::Through(m_rect.TopLeft(), m_rect.BottomRight()); }

CPoint CDrawLineParallel::ParallelPoint(double distance) const {
    const CPoint first = m_rect.TopLeft();
    const CPoint point = MainLine().Perpendicular(&first).PointAtDistance(first, distance);
    // A parallel whose handle falls outside the plot gets no handle point, and GetSegment then
    // returns nothing for it, so it is not drawn either.
    return PlotRect().PtInRect(point) ? point : CPoint(kNoHandlePoint);
}

CPoint CDrawLineParallel::GetHandlePoint(int handle) const {
    if (handle == 1) return m_rect.TopLeft();
    if (handle == 2) return m_rect.BottomRight();
    if (handle == kDistanceHandle) return ParallelPoint(m_nDistance);
    const int level = handle - kFirstLevelHandle;
    if (level >= 0 && level < kLevelCount && m_levels[static_cast<std::size_t>(level)] > 0) {
        // The share is cut to whole pixels: distance 20 and level 0.333 give 6.
        return ParallelPoint(static_cast<int>(m_nDistance * m_levels[static_cast<std::size_t>(level)]));
    }
    return kNoHandlePoint;
}

HCURSOR CDrawLineParallel::GetHandleCursor(int handle) const {
    if (handle == 0 || handle >= kDistanceHandle) return StandardCursor(IDC_SIZENS);
    return TwoPointCursor(handle);
}

PixelSegment CDrawLineParallel::GetSegment(int index) const {
    if (index == 1 || index == 2) {
        return MakePixelSegment(m_anchors.x1, m_anchors.y1, m_anchors.x2, m_anchors.y2, m_dwStyle);
    }
    const CPoint through = GetHandlePoint(index);
    if (through == CPoint(kNoHandlePoint)) return {};
    const PixelLine main = MainLine();
    const PixelLine line = PixelLine::WithSlope(through, main.Slope());
    PixelSegment segment{line, {}, {}};
    // The line needs two crossings with the plot's edge to have both ends; with fewer there is
    // nothing to draw.
    if (line.CrossRect(PlotRect(), &segment.first, &segment.second) < 2) return {};
    return segment;
}

void CDrawLineParallel::DrawShape(CDC* dc) {
    for (int index = 1; index <= GetHandleCount(); ++index) DrawSegment(dc, GetSegment(index));
}

void CDrawLineParallel::MoveHandle(int handle, int x, int y, CKxView* view, UINT) {
    const CPoint mouse(x, y);
    // This check comes before the choice of handle, so it also stops moves of the points and of
    // the whole tool.
    if (!PlotRect().PtInRect(mouse)) return;
    if (handle == 1 || handle == 2 || handle < 0) {
        MoveTwoPoints(handle, x, y, view);
        return;
    }
    const int level = handle - kFirstLevelHandle;
    if (handle == kDistanceHandle && m_pOwner != nullptr && view != nullptr) {
        // The sign tells the side of the main line, so dragging across it flips this parallel and
        // those of the levels, which are shares of the same number.
        m_nDistance = static_cast<int>(MainLine().Distance(mouse));
        view->RepaintObject(nullptr);
    } else if (level >= 0 && level < kLevelCount && m_levels[static_cast<std::size_t>(level)] > 0 &&
               m_pOwner != nullptr && view != nullptr && m_nDistance != 0) {
        // With a distance of 40, a mouse 10 pixels off on the same side gives 0.25. The test for a
        // nonzero distance above guards this division.
        m_levels[static_cast<std::size_t>(level)] = MainLine().Distance(mouse) / m_nDistance;
        view->RepaintObject(nullptr);
    } else {
        // Reached when a handle has no positive level, the distance is 0, or owner or view is
        // missing; the rectangle is set again unchanged.
        SetRect(m_rect, view);
    }
}

void CDrawLineParallel::EditProperties(int, CKxView* view) { RequestProperties(view, kParallelKey, {}); }
