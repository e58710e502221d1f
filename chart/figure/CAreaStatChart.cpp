/*
 * Draws volume sticks, signed sticks, flagged lines and selection markers for the minute figures,
 * and finds the candle under a point. Positions carry device x values: most drawers take off the
 * plot's left edge and let WorldToDevice add it again and hold the y inside the plot, while the
 * signed sticks are drawn straight in device pixels. Both volume drawers share one loop and differ
 * in how they tell a fall. A hit in HitTestCandles sets the selection id that DrawCandleSelection
 * looks for.
 */
#include "chart/figure/CAreaStatChart.h"

#include <algorithm>
#include <cstring>

#include "chart/core/ChartValueApi.h"
#include "chart/core/MarkerRequest.h"
#include "disk/files/KLineRecord.h"
#include "foundation/ColorItem.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"

namespace {

// Marks a missing value: the signed sticks leave it out and the flagged line breaks at it.
constexpr std::int32_t kStatInvalid = 0x7FFFFFFF;
constexpr int kSpacedMarkerSize = 6;
constexpr int kFlagMarkerSize = 10;
// Selection markers stand more than a tenth of the plot apart.
constexpr float kMarkerSpacing = 10.0F;

// Only the x is checked, since the drawers work out each y from the values.
bool IsValidX(const CKxMinuteFigure::PointPosition& position) { return AreFloatValuesValid(&position.x); }

// Selects the pen of each item in turn and puts the first pen back.
class StatPens {
public:
    StatPens(CDC* dc, CPen* first) : dc_(dc), previous_(dc->SelectObject(first)) {}
    ~StatPens() { dc_->SelectObject(previous_); }
    StatPens(const StatPens&) = delete;
    StatPens& operator=(const StatPens&) = delete;
    void Use(CPen* pen) {
        // current_ starts as null, so the first Use selects its pen even if the constructor has
        // done so; after that a run of equal pens costs no further selection.
        if (pen != current_) dc_->SelectObject(pen);
        current_ = pen;
    }

private:
    CDC* dc_;
    CPen* previous_;
    CPen* current_ = nullptr;
};

}  // namespace

// Stores the limits alone. The units per pixel, by which WorldToDevice and DeviceToWorld tell
// whether there is a window, are not changed here.
void CAreaStatChart::SetXYRange(double xMin, double yMin, double xMax, double yMax) {
    m_dDataXMin = xMin;
    m_dDataYMin = yMin;
    m_dDataXMax = xMax;
    m_dDataYMax = yMax;
}

CPoint CAreaStatChart::WorldToDevice(float x, float y) {
    if (m_dXUnitsPerPixel != 0.0 && m_dYUnitsPerPixel != 0.0) return ValueToPoint(x, y);
    // Without a window of its own a unit is a pixel: the identity window
    // the drawers give their offsets in.
    CPoint point(m_rcChart.left + static_cast<int>(x), static_cast<int>(m_rcChart.bottom - y));
    // In a plot from 100 to 300 an offset of 0 lands on 300 and is drawn at 299, and one of 250
    // lands on 50 and is drawn at 101.
    if (point.y <= m_rcChart.top) point.y = m_rcChart.top + 1;
    if (point.y >= m_rcChart.bottom) point.y = m_rcChart.bottom - 1;
    m_lastPoint = point;
    return point;
}

void CAreaStatChart::DeviceToWorld(POINT point, float* x, float* y) const {
    const bool window = m_dXUnitsPerPixel != 0.0 && m_dYUnitsPerPixel != 0.0;
    const double perX = window ? m_dXUnitsPerPixel : 1.0;
    const double perY = window ? m_dYUnitsPerPixel : 1.0;
    // Either pointer may be null when the caller wants one coordinate only.
    if (x != nullptr) *x = static_cast<float>((point.x - m_rcChart.left) * perX + m_dDataXMin);
    if (y != nullptr) *y = static_cast<float>((m_rcChart.bottom - point.y) * perY + m_dDataYMin);
}

int CAreaStatChart::HitTestRect(DWORD flags, POINT point, RECT world, int index) {
    const CPoint from = WorldToDevice(static_cast<float>(world.left), static_cast<float>(world.top));
    const CPoint to = WorldToDevice(static_cast<float>(world.right), static_cast<float>(world.bottom));
    // WorldToDevice would turn a -1 into an ordinary pixel, so the marker is put back side by side
    // from the world rectangle.
    RECT device{world.left == -1 ? -1 : from.x, world.top == -1 ? -1 : from.y, world.right == -1 ? -1 : to.x,
                world.bottom == -1 ? -1 : to.y};
    return HitTest(flags, point, device, index);
}

void CAreaStatChart::DrawMarkerAt(float x, float y, int kind, int size) {
    const CPoint at = WorldToDevice(x, y);
    MarkerRequest marker;
    marker.x = at.x;
    marker.y = at.y;
    marker.shape = kind;
    marker.size = size;
    DrawMarker(marker);
}

int CAreaStatChart::DrawSpacedMarker(float x, float y, float* lastX, float spacing) {
    // The distance is signed, so points have to come from left to right; one to the left of the
    // last marker gets none.
    if (lastX == nullptr || x - *lastX <= spacing) return 0;
    DrawMarkerAt(x, y, kSpacedMarker, kSpacedMarkerSize);
    *lastX = x;
    return 1;
}

// The shared loop of the volume drawers. The predicate fell(i) compares entry i with entry i - 1
// and is therefore asked from i = 1 on; the first stick is drawn as rising.
template <class RiseFall>
double CAreaStatChart::DrawSticksBy(Positions positions, RiseFall fell, const std::int32_t* values, int count,
                                    double top, double base, const ColorItem* rising, const ColorItem* falling) {
    if (base >= top) return base;
    if (count <= 0) return count;
    CDC* dc = GetDC();
    if (dc == nullptr || values == nullptr || rising == nullptr || falling == nullptr) return count;
    CPen up;
    CPen down;
    MakeItemPen(up, *rising);
    MakeItemPen(down, *falling);
    // The guard has to stand after the pens. Locals are destroyed in reverse order, so the old pen
    // is back in the dc before up and down are deleted.
    StatPens pens(dc, &up);
    const double height = m_rcChart.Height();
    // Values without a position are not drawn, though the function still returns the full count.
    const int n = std::min(count, static_cast<int>(positions.size()));
    for (int i = 0; i < n; ++i) {
        if (!IsValidX(positions[static_cast<std::size_t>(i)])) continue;
        pens.Use(i >= 1 && fell(i) ? &down : &up);
        if (values[i] == base) continue;
        const float x = positions[static_cast<std::size_t>(i)].x - static_cast<float>(m_rcChart.left);
        // With a height of 200, a base of 0 and a top of 1000, the value 500 gives 100 after
        // rounding and a stick from offset 1 to 99. A value below the base gives a negative
        // offset, which WorldToDevice holds at the stick's own start, so no stick shows.
        const int h = static_cast<int>((values[i] - base) * height / (top - base) + 0.5) - 1;
        dc->MoveTo(WorldToDevice(x, 1.0F));
        dc->LineTo(WorldToDevice(x, static_cast<float>(h)));
    }
    return count;
}

double CAreaStatChart::DrawVolumeSticks(Positions positions, const BYTE* riseFall, const std::int32_t* values,
                                        int count, double top, double base, const ColorItem* rising,
                                        const ColorItem* falling) {
    constexpr std::size_t kEntry = 10;
    const auto at = [riseFall](int i) {
        std::int32_t value = 0;
        // Entries are 10 bytes apart, so the second starts at byte 10 and is not aligned for a
        // 32-bit read; memcpy copes with any address.
        std::memcpy(&value, riseFall + static_cast<std::size_t>(i) * kEntry, sizeof value);
        return value;
    };
    // Without a rise/fall series every stick counts as rising.
    const auto fell = [&](int i) { return riseFall != nullptr && at(i) < at(i - 1); };
    return DrawSticksBy(positions, fell, values, count, top, base, rising, falling);
}

double CAreaStatChart::DrawVolumeSticksByArray(Positions positions, const std::int32_t* riseFall,
                                               const std::int32_t* values, int count, double top, double base,
                                               const ColorItem* rising, const ColorItem* falling) {
    const auto fell = [riseFall](int i) { return riseFall != nullptr && riseFall[i] < riseFall[i - 1]; };
    return DrawSticksBy(positions, fell, values, count, top, base, rising, falling);
}

void CAreaStatChart::DrawSignedSticks(Positions positions, const std::int32_t* values, int count, double full,
                                      const ColorItem* rising, const ColorItem* falling) {
    CDC* dc = GetDC();
    if (dc == nullptr || values == nullptr || rising == nullptr || falling == nullptr || full == 0.0) return;
    CPen up;
    CPen down;
    MakeItemPen(up, *rising);
    MakeItemPen(down, *falling);
    StatPens pens(dc, &up);
    const int height = m_rcChart.Height();
    // With vertical cells the zero line halves the plot and leaves room for both signs.
    const int zero = GetYCells() != 0 ? m_rcChart.top + height / 2 : m_rcChart.top;
    const int n = std::min(count, static_cast<int>(positions.size()));
    for (int i = 0; i < n; ++i) {
        const std::int32_t value = values[i];
        if (value == kStatInvalid || value == 0 || !IsValidX(positions[static_cast<std::size_t>(i)])) continue;
        const int x = static_cast<int>(positions[static_cast<std::size_t>(i)].x);
        const int length = static_cast<int>(height * value / full + 0.5);
        pens.Use(value > 0 ? &up : &down);
        // The end lies one pixel past the length, as LineTo leaves out its last pixel. At a height
        // of 200 and a full of 1000, the value 250 has the length 50 and ends 51 above zero; -250
        // has the length -49, because the cast cuts towards zero, and ends 50 below.
        dc->MoveTo(x, zero);
        // A value beyond full would reach into the figure's neighbours.
        const int end = value > 0 ? zero - (length + 1) : zero - length + 1;
        dc->LineTo(x, std::clamp(end, static_cast<int>(m_rcChart.top), static_cast<int>(m_rcChart.bottom)));
    }
}

void CAreaStatChart::DrawFlaggedLine(Positions positions, const FlaggedValue* values, int count, double top,
                                     double base, const ColorItem* pen, BOOL selected) {
    CDC* dc = GetDC();
    // Equal limits would divide by zero in offset. A base above the top is accepted and turns the
    // line over, larger values lying lower.
    if (dc == nullptr || values == nullptr || pen == nullptr || top == base) return;
    CPen line;
    MakeItemPen(line, *pen);
    StatPens pens(dc, &line);
    pens.Use(&line);
    const double height = m_rcChart.Height();
    const float spacing = static_cast<float>(m_rcChart.Width()) / kMarkerSpacing;
    // Starts so far left that a point at x = 0 gets a marker: in a plot 500 wide the spacing is 50
    // and the start -51, a distance of 51. The next marker then needs an x above 50.
    float lastMarker = -spacing - 1.0F;
    const auto offset = [&](std::int32_t value) {
        return static_cast<float>(static_cast<int>((value - base) * height / (top - base)));
    };
    const auto drawn = [&](int i) {
        return values[i].value != kStatInvalid && IsValidX(positions[static_cast<std::size_t>(i)]);
    };
    const int n = std::min(count, static_cast<int>(positions.size()));
    for (int i = 0; i < n; ++i) {
        if (!drawn(i)) continue;
        const float x = positions[static_cast<std::size_t>(i)].x - static_cast<float>(m_rcChart.left);
        // Each flagged point carries its own mark, the last one and one
        // before a gap too.
        if ((values[i].flags & 1) != 0) DrawMarkerAt(x, static_cast<float>(height), kFlagMarker, kFlagMarkerSize);
        // A segment needs both of its ends, so a point between two gaps draws no line and gets no
        // selection marker.
        if (i == 0 || !drawn(i - 1)) continue;
        const float previousX = positions[static_cast<std::size_t>(i - 1)].x - static_cast<float>(m_rcChart.left);
        dc->MoveTo(WorldToDevice(previousX, offset(values[i - 1].value)));
        dc->LineTo(WorldToDevice(x, offset(values[i].value)));
        if (selected) DrawSpacedMarker(x, offset(values[i].value), &lastMarker, spacing);
    }
}

int CAreaStatChart::HitTestCandles(DWORD flags, POINT point, Positions positions, const KLineRecord* bars, int first,
                                   int end, int width) {
    if (bars == nullptr || first < 0) return -1;
    // positions[0] belongs to bar first, and end is not included: with first 100, end 160 and 50
    // positions the loop covers bars 100 to 149.
    const int last = std::min(end, first + static_cast<int>(positions.size()));
    for (int i = first; i < last; ++i) {
        const KLineRecord& bar = bars[i];
        const CKxMinuteFigure::PointPosition& position = positions[static_cast<std::size_t>(i - first)];
        if (!AreValuesValid(&bar.time, &bar.close) || !IsValidX(position)) continue;
        // The body in world coordinates: pixels from the left edge and up
        // from the bottom.
        const int left = static_cast<int>(position.x) - m_rcChart.left - width / 2;
        // The rectangle spans open to close, so a point on the part of a candle beyond its body is
        // no hit.
        const int hit = HitTestRect(flags, point, RECT{left, ValueToY(bar.open), left + width, ValueToY(bar.close)}, i);
        if (hit == 2) return -1;
        if (hit == 1) {
            // A miss leaves the id as it was; clearing a selection is up to the caller, through
            // SetSelectionId.
            if ((flags & kHitNoMark) == 0) m_nSelectionId = kCandleSelection;
            return i;
        }
    }
    return -1;
}

void CAreaStatChart::DrawCandleSelection(Positions positions, const KLineRecord* bars, int first, int count) {
    if (m_nSelectionId != kCandleSelection || bars == nullptr || first < 0 || GetDC() == nullptr) return;
    const float spacing = static_cast<float>(m_rcChart.Width()) / kMarkerSpacing;
    float lastMarker = -spacing - 1.0F;
    // The bars are read from first on for this many entries without a further check, so the array
    // must reach that far.
    const int n = std::min(count, static_cast<int>(positions.size()));
    for (int i = 0; i < n; ++i) {
        const KLineRecord& bar = bars[first + i];
        if (!AreValuesValid(&bar.time, &bar.close) || !IsValidX(positions[static_cast<std::size_t>(i)])) continue;
        const float x = positions[static_cast<std::size_t>(i)].x - static_cast<float>(m_rcChart.left);
        DrawSpacedMarker(x, static_cast<float>(ValueToY(bar.high)), &lastMarker, spacing);
    }
}
