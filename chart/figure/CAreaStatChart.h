#pragma once
// The painter every minute figure creates: the chart painter with the data
// window its point mapping uses, and the drawers of the figures that work
// in world coordinates (with the identity window, pixel offsets from the
// plot's left edge and up from its bottom edge): volume sticks coloured by
// a rise/fall series, signed sticks from a zero line, a line whose flagged
// points carry markers, and the spaced markers of a selected series or of
// the selected candles.

#include <cstdint>
#include <span>

#include "chart/core/CChartPainter.h"
#include "chart/figure/CKxMinuteFigure.h"

class ColorItem;
struct KLineRecord;

class CAreaStatChart : public CChartPainter {
public:
    using Positions = std::span<const CKxMinuteFigure::PointPosition>;
    // A value and its flags (bit 0: a marker at the next point).
    struct FlaggedValue {
        std::int32_t value;
        std::int32_t flags;
    };
    // The selection id of the candles.
    static constexpr int kCandleSelection = 241;
    static constexpr int kSpacedMarker = 0x800;
    static constexpr int kFlagMarker = 0x2000;

    using CChartPainter::CChartPainter;

    void SetXYRange(double xMin, double yMin, double xMax, double yMax) override;

    // World to device pixels, the y held strictly inside the plot; kept
    // as the current pen position. Without a world window of its own the
    // painter takes the identity window, one unit a pixel.
    CPoint WorldToDevice(float x, float y);
    void DeviceToWorld(POINT point, float* x, float* y) const;
    // The hit test on a rectangle of world coordinates (a -1 stays -1): 1
    // hit, 0 miss, 2 stop testing.
    int HitTestRect(DWORD flags, POINT point, RECT world, int index);
    void DrawMarkerAt(float x, float y, int kind, int size);
    // A selection marker at (x, y) when x lies more than spacing beyond the
    // last one drawn (kept in lastX); 1 when drawn.
    int DrawSpacedMarker(float x, float y, float* lastX, float spacing);

    // A stick up from the bottom for each value other than the base, as
    // high as it is above the base in the range from base to top: falling
    // where the rise/fall series (10-byte entries, a 32-bit value first)
    // fell from the entry before, else rising. The base when the range is
    // empty, else the count.
    double DrawVolumeSticks(Positions positions, const BYTE* riseFall, const std::int32_t* values, int count, double top,
                            double base, const ColorItem* rising, const ColorItem* falling);
    // The same with the rise/fall series a plain array.
    double DrawVolumeSticksByArray(Positions positions, const std::int32_t* riseFall, const std::int32_t* values,
                                   int count, double top, double base, const ColorItem* rising,
                                   const ColorItem* falling);
    // A stick from the zero line (the middle row with vertical cells, else
    // the top) for each value: up in rising, down in falling, full the
    // value as tall as the plot, none past the plot's edge. Nothing when
    // full is 0.
    void DrawSignedSticks(Positions positions, const std::int32_t* values, int count, double full,
                          const ColorItem* rising, const ColorItem* falling);
    // The line through the values (broken at invalid ones) with a marker at
    // the top over each flagged point; spaced selection markers along it
    // when it is selected.
    void DrawFlaggedLine(Positions positions, const FlaggedValue* values, int count, double top, double base,
                         const ColorItem* pen, BOOL selected);

    // The candle under the point (the bodies of width width from first to
    // end), -1 for none; a hit selects the candles unless flags say not.
    int HitTestCandles(DWORD flags, POINT point, Positions positions, const KLineRecord* bars, int first, int end,
                       int width);
    // The selection markers over the highs of the selected candles.
    void DrawCandleSelection(Positions positions, const KLineRecord* bars, int first, int count);
    int GetSelectionId() const { return m_nSelectionId; }
    void SetSelectionId(int id) { m_nSelectionId = id; }

private:
    template <class RiseFall>
    double DrawSticksBy(Positions positions, RiseFall fell, const std::int32_t* values, int count, double top,
                        double base, const ColorItem* rising, const ColorItem* falling);
    int m_nSelectionId = 0;
};
