/*
 * Draws one whole-number index series as a coloured line and titles it with its name and a
 * minute's value. LongShort and Adl each build one constant IndexLine on the first call and return
 * that same object afterwards, so the two indicators differ in their settings alone and share the
 * plotting code.
 */
#include "chart/trend/MinuteIndicatorStrategy.h"

#include "chart/core/CChartPainter.h"

namespace {

// Colour items of the settings.
constexpr int kLongShortAxisTextColour = 29;
constexpr int kLongShortLineColour = 37;
constexpr int kAdlAxisTextColour = 28;
constexpr int kAdlLineColour = 36;

// One series as a line in its colour, titled with its name and value.
class IndexLine : public MinuteIndicatorStrategy {
public:
    // The line's colour item, the texts of the title items and whether a
    // flat range is plotted.
    struct Line {
        // An item number for FindColorItem and ItemColor, not a colour value.
        int colour = 0;
        const char* title = "";
        const char* value = "";
        bool plotsFlat = false;
    };

    IndexLine(const CDrawTMinuteIndicator::Look& look, const Line& line) : m_look(look), m_line(line) {}

    const CDrawTMinuteIndicator::Look& GetLook() const override { return m_look; }

    void Plot(TrendLinePainter& lines, TrendLinePainter::Positions positions, const std::int32_t* series, int first,
              int count, double max, double min) const override {
        if (!m_line.plotsFlat && max == min) return;
        // The range ends are cut towards zero: 12.9 to -3.5 is plotted as 12 to -3.
        lines.DrawIntLine(positions, series, first, count, static_cast<int>(max), static_cast<int>(min),
                          CChartPainter::FindColorItem(m_line.colour));
    }

    // The name comes first in the axis text colour with a value of 0, then the value in the line's
    // own colour.
    std::vector<TitleItem> ValueItems(double value) const override {
        return {TitleItem{m_line.title, 0.0, CChartPainter::ItemColor(m_look.axisTextColour), 0, 0},
                TitleItem{m_line.value, value, CChartPainter::ItemColor(m_line.colour), 0, 0}};
    }

private:
    // Held by value because LongShort and Adl pass temporaries.
    CDrawTMinuteIndicator::Look m_look;
    Line m_line;
};

}  // namespace

const MinuteIndicatorStrategy& MinuteIndicatorStrategy::LongShort() {
    static const IndexLine strategy({15, 0x6000, kLongShortAxisTextColour, "[大盘-多空指标]", true, 1},
                                    {kLongShortLineColour, "多空指标   ", " 多空：", false});
    return strategy;
}

const MinuteIndicatorStrategy& MinuteIndicatorStrategy::Adl() {
    static const IndexLine strategy({15, 0x4000, kAdlAxisTextColour, "[大盘-ADL指标]", true, 1},
                                    {kAdlLineColour, "ＡＤＬ指标   ", " ＡＤＬ：", true});
    return strategy;
}
