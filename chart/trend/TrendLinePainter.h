#pragma once
// The lines of the intraday figures, drawn through a figure's painter
// into its chart rectangle during a paint: a line through the prices of
// the minute records (the information marks and a selected line's markers
// by the painter's flagged line), a line through whole-number values, and
// one volume stick per minute coloured by the direction of the price (the
// painter's volume sticks). Values map linearly between the minimum
// (chart bottom) and the maximum (chart top).
//
// Every operation takes the positions of the shown slots (entry i is slot
// first + i) and draws at most count slots from first; nothing when the
// maximum is not above the minimum or the data or colour is missing. A
// line's slot without a drawn neighbour, such as the day's first minute,
// is a short level stroke, as it joins no other.

#include <cstdint>
#include <span>

#include "chart/figure/CKxMinuteFigure.h"
#include "platform/base/WinTypes.h"

class CAreaStatChart;
class ColorItem;
struct TrendPoint;

class TrendLinePainter {
public:
    using Positions = std::span<const CKxMinuteFigure::PointPosition>;

    explicit TrendLinePainter(CAreaStatChart& painter) : m_painter(painter) {}

    // The prices above 0 of the records, the line broken where a price is
    // missing, with the mark of each minute that has information; a
    // highlighted line carries selection markers.
    void DrawPointLine(Positions positions, const TrendPoint* points, int first, int count, double max, double min,
                       const ColorItem* item, BOOL highlight);
    // The values other than 0x7FFFFFFF, the line broken at the others.
    void DrawIntLine(Positions positions, const std::int32_t* values, int first, int count, double max, double min,
                     const ColorItem* item);
    // From the chart bottom up to each volume other than the minimum:
    // falling when the minute's price is below the price of the minute
    // before, else rising (rising throughout without records).
    void DrawVolumeLines(Positions positions, const TrendPoint* points, const std::int32_t* volumes, int first,
                         int count, double max, double min, const ColorItem* rising, const ColorItem* falling);


private:
    // Whether the range can be drawn; keeps it for RowOf.
    bool TakeRange(double max, double min);
    // The pixel row of a value, kept inside the chart rectangle.
    int RowOf(double value) const;
    // The slots drawn: count cut to the positions.
    static int ShownCount(Positions positions, int first, int count);
    // A line through the valid slots, broken at each invalid one.
    template <class Valid, class Value>
    void DrawStroke(Positions positions, int first, int count, Valid valid, Value value);
    // The short strokes of the valid slots that have no valid neighbour.
    template <class Valid, class Value>
    void DrawLoneSlots(Positions positions, int first, int count, Valid valid, Value value);

    CAreaStatChart& m_painter;
    double m_dMax = 0.0;
    double m_dMin = 0.0;
};
