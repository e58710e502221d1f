#pragma once
// The base of the intraday figures: a time figure of the K-line kind that
// can carry an indicator formula over its lines. The region recalculates
// the indicator on its bar records after each answer or push; the figure
// draws it on an axis of its own, fitted to the indicator's range and,
// for the price figure, to the price axis.

#include <cstdint>

#include "chart/kline/CDrawTechKLine.h"

class CDC;
class CKxView;
struct BarsUpdate;

class CDrawTrendFigure : public CDrawTechKLine {
public:
    // What a region hands RecalcTrendIndicator: the owner the formula data
    // source has while the indicator calculates, the region's bars, its
    // view and the mode (2: recalculate even when the count stays).
    struct IndicatorUpdate {
        std::uint32_t owner = 0;
        const BarsUpdate* record = nullptr;
        CKxView* view = nullptr;
        int mode = 0;
    };
    // The value "none" of DrawTrendSubIndicator's top, bottom and base.
    static constexpr float kNoValue = -1.0f;

    using CDrawTechKLine::CDrawTechKLine;

    // Recalculates the figure's indicator on the record's bars; nothing
    // without one or without bars.
    void RecalcTrendIndicator(const IndicatorUpdate& update);

protected:
    // The indicator over count slots on an axis from its minimum to its
    // maximum (raised to top and bottom in display units when given), in
    // the bar units of the trend region parent; the grid too unless frame
    // is given. Nothing without an indicator or a trend region parent.
    void DrawTrendSubIndicator(CDC* dc, const BOOL* frame, int count, float top, float bottom, float base);

private:
    // Sets the painter's axis from min to max with rows of the span.
    void SetIndicatorRange(double min, double max, double unit, int decimals, float base, double rowDivisor);
};
