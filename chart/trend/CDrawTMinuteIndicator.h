#pragma once
// The base of the intraday indicator figures: a time figure that draws
// series of the region's, one value per minute, on a value range that only
// grows while data come in (an empty update resets it to 0 to 0), and
// writes the values of the cursor minute into its title line. The newest
// minute's values show while the cursor is off the chart. The index
// figures take what they show from a strategy; the stock figures derive.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/core/TitleItem.h"
#include "chart/kline/CDrawTechKLine.h"

class CKxView;
class MinuteIndicatorStrategy;
struct TrendUpdate;

class CDrawTMinuteIndicator : public CDrawTechKLine {
public:
    // The room over the drawing area for the title line, the painter
    // options added, the colour item of the axis texts and the display
    // name.
    struct Look {
        int titleRoom = 15;
        DWORD painterOptions = CChartPainter::kSolidEvenLines;
        int axisTextColour = 0;
        const char* name = "";
        // The index figures: no formula of their own, the span in whole
        // rows even before data, the shown bars repainted when the range
        // stays, and a hidden cursor that keeps the values shown.
        bool indexFigure = false;
        // The height the figure needs before the cursor writes values.
        int cursorValueHeight = 1;
    };

    // An index figure; the strategy is shared and outlives it.
    CDrawTMinuteIndicator(const RECT& rect, const RECT& margins, const MinuteIndicatorStrategy& strategy);

    void Draw(CDC* dc, const RECT& clip) override;
    // The layout, then the range's span in whole rows.
    void RecalAxisScalePos() override;
    // The title line keeps its room over the drawing area.
    void OnRectChanged(const RECT& rect) override;

    // Takes the series (the region's; they outlive the figure) and grows
    // the range over their changed minutes; a count of 0 clears the figure
    // without a repaint. The cursor follows the newest minute. The list
    // is copied into the figure's own, which keeps its room between pushes.
    void OnUpdate(const TrendUpdate& update, std::initializer_list<const std::int32_t*> series, CKxView* view);
    // Moves the cursor (-1: the newest minute) and, with a device context,
    // writes its values.
    void SetCursorBar(int minute, CKxView* view, CDC* dc);
    // Writes the values of the cursor minute into the title line.
    void DrawMinuteValues(CDC* dc);

    // The title items of the minute's values; an index figure's in its
    // unit.
    virtual std::vector<TitleItem> MinuteValueItems(int minute) const;

    int GetCount() const { return m_nCount; }
    const Look& GetLook() const { return m_look; }
    double GetMaximum() const { return m_maxValue.value; }
    double GetMinimum() const { return m_minValue.value; }
    // The index figure's strategy, else none.
    const MinuteIndicatorStrategy* GetStrategy() const { return m_pStrategy; }

protected:
    CDrawTMinuteIndicator(const RECT& rect, const RECT& margins, const Look& look);

    // The range's span in whole rows.
    void SpanStep();
    // Grows the range from the given start over the series' minutes from
    // first on; whether it changed from the range before the update.
    bool GrowRange(int first, double startMax, double startMin);
    // Asks the view to repaint what the update changed: the whole figure
    // after a range change, else the plot.
    void RepaintUpdate(bool rangeChanged, CKxView* view);
    void TakeSeries(int count, std::initializer_list<const std::int32_t*> series) {
        m_nCount = count;
        // A push hands the series of the last one.
        if (!HoldsSeries(series)) m_series.assign(series);
    }
    // Compared pointer by pointer: a few cost less than a library call.
    bool HoldsSeries(std::initializer_list<const std::int32_t*> series) const {
        if (series.size() != m_series.size()) return false;
        const std::int32_t* const* given = series.begin();
        for (const std::int32_t* held : m_series) {
            if (held != *given++) return false;
        }
        return true;
    }
    // The minutes that can be plotted from the first shown one.
    int PlottedCount() const;
    const std::int32_t* Series(std::size_t which) const {
        return which < m_series.size() ? m_series[which] : nullptr;
    }
    // Begins painting with the grid and the axes of the range; false when
    // the figure carries a formula, which it then draws itself.
    bool BeginIndicatorPaint(CDC* dc, int unit, int decimals, BOOL axesArgument = FALSE);
    // Ends painting, then the values (unless told not to) and the title
    // line.
    void EndIndicatorPaint(CDC* dc, const RECT& clip, bool values = true);

private:
    const MinuteIndicatorStrategy* m_pStrategy = nullptr;
    Look m_look;
    int m_nTitleRoom = 0;
    int m_nCount = 0;
    int m_nPaintedCursor = -1;
    // Not owned.
    std::vector<const std::int32_t*> m_series;
};
