// The painter's whole-line formula instructions: a histogram from a
// border, a sloped line to the right edge, a gradient background and the
// order-size statistic.

#include <algorithm>
#include <array>

#include "chart/core/CChartPainter.h"
#include "chart/core/ChartDCState.h"
#include "chart/core/ChartFontSelection.h"
#include "chart/core/ChartPenSelection.h"
#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "foundation/FontItem.h"
#include "foundation/GradientFills.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaSeries.h"
#include "formula/FormulaValueExt.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/TextConstants.h"

namespace {

// Draws the formula instructions that concern a whole output line. DrawFormulaLine picks one
// instruction from the series, and its first style entry selects the drawing. It returns 0 when
// the line has no instruction of these kinds, and 1 when the kind is handled or the input leaves
// nothing to draw. The gradient and the statistic cover the chart's area, so they run only at the
// last index. The drawings take their bounds from the painter's chart rectangle and their data
// from the value series attached to an instruction.
constexpr int kStatisticFontId = 2025;
constexpr COLORREF kStatisticTextColour = RGB(255, 255, 0);
// Three pairs. The statistic reads two neighbours at a time and has one caption per pair, so this
// number and the caption arrays must change together.
constexpr int kStatisticValues = 6;
constexpr int kGradientValues = 3;

// The instruction of the point at index, else of the last point.
const FormulaValueExt* LineInstruction(const FormulaSeries& values, int count, int index) {
    // The count passed in may exceed the series, so the smaller one sets the last point. With 5
    // points, index 7 falls back to point 4, and so does a valid index whose point has no
    // instruction. An empty series gives null.
    const int last = std::min(count, values.Count()) - 1;
    if (index >= 0 && index <= last && values.Ext(index) != nullptr) return values.Ext(index);
    return last >= 0 ? values.Ext(last) : nullptr;
}

// A null series counts as 0 values, so callers can compare the count without a separate test.
int ValueCount(const FormulaValueExt& instruction) {
    return instruction.Sub().IsNull() ? 0 : instruction.Sub().Count();
}

}  // namespace

int CChartPainter::DrawFormulaLine(const ColorItem& item, const FormulaSeries& values, int count, int index,
                                   int column) {
    // A negative count or a null series returns 1, while a count of 0 finds no instruction and
    // returns 0.
    if (count < 0 || values.IsNull()) return 1;
    const FormulaValueExt* instruction = LineInstruction(values, count, index);
    if (instruction == nullptr) return 0;
    CBrush brush(item.GetColor());
    const ChartPenSelection selection(m_pDC, nullptr, &brush);
    const int kind = instruction->style[0];
    // The kind is tested before the index, so an unusable index cannot turn a handled kind into a
    // 0. Kind 13 passes here and draws nothing.
    if (kind != 9 && kind != 10 && kind != 13 && kind != 14 && kind != 19) return 0;
    if (index < 0 || index >= values.Count() || !IsFormulaValid(values[index])) return 1;
    const bool last = index == count - 1;
    switch (kind) {
    case 9:
        DrawBorderHistogram(values, count);
        break;
    case 10: {
        const CPoint from = ValueToPoint(column - m_rcChart.left, ValueToY(values[index]));
        // The end point borrows the row of the start, so a slope of 0 gives a level line to the
        // right border.
        DrawSlopeToBorder(from, CPoint(m_rcChart.right, from.y), instruction->number);
        break;
    }
    case 14:
        // The gradient needs exactly three values: two colours and, as the last one, an integer
        // passed ahead of them. Any other count draws nothing.
        if (last && ValueCount(*instruction) == kGradientValues) {
            const FormulaSeries& v = instruction->Sub();
            FillGradientRect(m_pDC, m_rcChart.left, m_rcChart.top, m_rcChart.right, m_rcChart.bottom, Trunc(v[2]),
                             static_cast<COLORREF>(Trunc(static_cast<float>(v[1]))),
                             static_cast<COLORREF>(Trunc(v[0])));
        }
        break;
    case 19:
        if (last && ValueCount(*instruction) == kStatisticValues) DrawOrderSizeStatistic(instruction->Sub());
        break;
    default:
        break;
    }
    return 1;
}

void CChartPainter::DrawBorderHistogram(const FormulaSeries& values, int count) {
    // The last instruction with values and a maximum scales the bars.
    const FormulaValueExt* histogram = nullptr;
    // Walks back from the end and stops at the first instruction that has both bars and a non-zero
    // maximum. The maximum is a divisor below, so 0 must not get through.
    for (int i = std::min(count, values.Count()) - 1; i >= 0 && histogram == nullptr; --i) {
        const FormulaValueExt* ext = values.Ext(i);
        if (ext != nullptr && ValueCount(*ext) > 0 && ext->number != 0.0) histogram = ext;
    }
    if (histogram == nullptr) return;
    // A bar at the maximum covers a third of the chart's width.
    const auto span = static_cast<short>(m_nChartWidth / 3);
    const bool fromRight = histogram->style[1] != 0;
    const FormulaSeries& bars = histogram->Sub();
    // Each bar takes one pixel row from the top down; bars beyond the chart's height are left out.
    for (int i = 0; i < bars.Count() && i < m_nChartHeight; ++i) {
        const int y = m_rcChart.top + i;
        // With a width of 600 the span is 200, so a bar of 100 against a maximum of 400 is 50
        // pixels long.
        const int length = Trunc(bars[i] / histogram->number * span);
        const int border = fromRight ? m_rcChart.right : m_rcChart.left;
        m_pDC->MoveTo(border, y);
        m_pDC->LineTo(fromRight ? border - length : border + length, y);
    }
}

// Expects six values, which the caller has checked. It draws three pairs of bars on the left and a
// legend with amounts and shares on the right.
void CChartPainter::DrawOrderSizeStatistic(const FormulaSeries& values) {
    ChartDCState state(m_pDC);
    FontItem* fontItem = GetPublicData()->GetFontItem(kStatisticFontId);
    ChartFontSelection font(m_pDC, fontItem != nullptr ? fontItem->GetFont() : nullptr);
    m_pDC->SetTextColor(kStatisticTextColour);
    const CRect& chart = m_rcChart;
    // The fill starts one pixel in, which leaves the left and top border lines standing.
    m_pDC->FillSolidRect(CRect(chart.left + 1, chart.top + 1, chart.right, chart.bottom),
                         GetColorSlot(kBackgroundSlot)->GetColor());

    std::array<double, kStatisticValues> shares{};
    // One minimum and maximum for all six values put the three pairs on a common scale.
    double min = values[0];
    double max = values[0];
    for (int i = 0; i < kStatisticValues; ++i) {
        min = std::min(min, values[i]);
        max = std::max(max, values[i]);
        // i - i % 2 is the first of the pair, so both members get the same sum: 30 and 70 give
        // shares 0.3 and 0.7. A sum of 0 is replaced by 1 to avoid dividing by zero.
        const double sum = values[i - i % 2] + values[i - i % 2 + 1];
        shares[static_cast<std::size_t>(i)] = values[i] / (sum == 0.0 ? 1.0 : sum);
    }
    const auto colourOf = [&values](int i) {
        // A value's colour is the number of its own instruction; without an instruction it is
        // black.
        const FormulaValueExt* ext = values.Ext(i);
        return ext != nullptr ? static_cast<COLORREF>(Trunc(ext->number)) : COLORREF(0);
    };

    static constexpr std::array<const char*, 3> kCaptions = {"小单", "大单", "全部"};
    static constexpr std::array<const char*, 3> kLegends = {"小 %.f %.f%%", "大 %.f %.f%%", "全 %.f %.f%%"};
    const int half = (chart.right - chart.left) / 2;
    const int third = (half - chart.left) / 3;
    int barLeft = chart.left + third;
    for (int i = 0; i < kStatisticValues; ++i) {
        const bool first = i % 2 == 0;
        const double share = shares[static_cast<std::size_t>(i)];
        // A value without an instruction gets no bar, but its caption and the step to the next bar
        // still follow, so later pairs keep their places.
        if (values.Ext(i) != nullptr) {
            const double range = max - min;
            // Heights count from the smallest value, not from 0. With minimum 20, maximum 120 and
            // chart height 200, the value 70 is 100 pixels high. Equal values leave no range to
            // divide by, and their height is 0.
            const int height = range != 0.0 ? Trunc((values[i] - min) * m_nChartHeight / range)
                                            : Trunc((values[i] - min) * m_nChartHeight + 0.5);
            const int top = chart.bottom - height + 1;
            m_pDC->FillSolidRect(CRect(barLeft, top, barLeft + 10, chart.bottom), colourOf(i));
            if (share != 0.0) {
                CString percent;
                percent.Format("%.f%%", share * 100.0);
                // The percentages stand on the outer sides of the pair, where neither covers the
                // other's bar.
                m_pDC->TextOut(first ? barLeft - 23 : barLeft + 10 + 10, top, percent);
            }
        }
        if (first) {
            CRect caption(barLeft - 30, chart.bottom - 15, barLeft + 10, chart.bottom);
            m_pDC->DrawText(CString(kCaptions[static_cast<std::size_t>(i / 2)]), &caption,
                            DT_SINGLELINE | DT_BOTTOM | DT_LEFT);
        }
        // The steps 12 and third - 12 add up to a third, so the pairs start at equal distances,
        // with 2 pixels between the bars of a pair.
        barLeft += first ? 12 : third - 12;
    }

    const int legendLeft = half + 90;
    const int columnWidth = (half - chart.left + 90) / 2;
    const int rowHeight = m_nChartHeight / 3;
    for (int i = 0; i < kStatisticValues; ++i) {
        // The pair sets the row and the place within it the column: value 3 stands in the second
        // column of the second row.
        const int x = legendLeft + (i % 2) * columnWidth;
        const int y = chart.top + 20 + (i / 2) * rowHeight;
        m_pDC->FillSolidRect(x, y, 10, 10, colourOf(i));
        CString legend;
        legend.Format(kLegends[static_cast<std::size_t>(i / 2)], values[i], shares[static_cast<std::size_t>(i)] * 100.0);
        CRect box(x + 13, y - 4, x + 13 + columnWidth, y - 4 + 50);
        m_pDC->DrawText(legend, &box, DT_SINGLELINE | DT_BOTTOM | DT_LEFT);
    }
}
