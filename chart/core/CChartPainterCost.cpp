// The moving cost distribution (the chips): each bar's volume of the
// look-back window spread over the pixel rows between its high and low,
// recent and old chips held apart in bands, then drawn as one short line
// per row and band, over the right third of the main chart or across a
// cost figure.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/core/CostColorSet.h"
#include "chart/core/CostDistribution.h"
#include "chart/core/MoveCostSettings.h"
#include "comm/QuoteFields.h"
#include "disk/files/KLineRecord.h"
#include "formula/CKxDataSource.h"
#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "foundation/FontItem.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"

namespace {

constexpr int kTotalSharesField = 11151;
constexpr int kFigureBackgroundItem = 4;
constexpr int kCostTextFontItem = 2025;
constexpr int kLastCostBand = CostBandRows::kBandCount - 1;
// The separate cost figure's rows start below its buttons.
constexpr int kFigureRowOffset = 9;
// The all-chips band's line is drawn on every third row.
constexpr int kSparseRowStep = 3;

using BandRows = std::array<double, CostBandRows::kRowCount>;

// Truncated toward zero, within what an int holds.
int TruncPixel(double value) {
    // Converting a double that an int cannot hold is undefined, hence the limits. The negated test
    // also catches NaN, which ends up at the lower limit.
    if (!(value > -1e9)) return -1000000000;
    return value < 1e9 ? static_cast<int>(value) : 1000000000;
}

// The day list and count of the flame or active mode; none in the cost
// mode. A count is kept within the list.
struct DayList {
    const std::int32_t* days = nullptr;
    int count = 0;
};

// The result points into settings, which must outlive it. In the cost mode days is null and count
// is 0, so callers test one of them before reading a day.
DayList DayListOf(CostMode mode, const MoveCostSettings& settings) {
    if (mode == CostMode::kFlame) return {settings.flameDays.data(), std::clamp(settings.flameCount, 0, 10)};
    if (mode == CostMode::kActive) return {settings.activeDays.data(), std::clamp(settings.activeCount, 0, 10)};
    return {};
}

// The window: how many bars before bar a hold the share capital's worth
// of volume; bar 0 is never counted.
int LookBackLength(std::span<const KLineRecord> bars, int a, double totalShares) {
    // The result is the distance to the bar that reaches the total, and that bar belongs to the
    // window. With a = 5, 40 lots in each bar and a total of 100, the sum gets to 120 at bar 3, so
    // 2 is returned and the window is bars 3 to 5. If the total is not reached, the result is a.
    double sum = 0.0;
    for (int i = a; i >= 1; --i) {
        if (i >= static_cast<int>(bars.size())) return a - i;
        sum += bars[static_cast<std::size_t>(i)].volume;
        if (sum >= totalShares) return a - i;
    }
    return a;
}

// The band of bar i (age a - i) by the day list; a boundary goes to the
// smaller band.
int DayBand(const DayList& list, int age) {
    if (age < list.days[0]) return 0;
    for (int j = 1; j < list.count; ++j) {
        if (age <= list.days[j]) return j;
    }
    return list.count;
}

// Rows gain weight in a straight line up to the middle and lose it again, and the factor 4 / span²
// makes the triangle add up to about the bar's weight. For rows 10 to 20 and weight 1000, row 12
// gets 4000 * 2 / 10 / 10 = 80 and row 15 gets 200. The integer divisions drop fractions.
void SpreadTriangular(BandRows& rows, int top, int bottom, std::uint32_t weight, int stored) {
    const std::int64_t span = bottom - top;
    if (span <= 0) return;
    const int middle = (top + bottom) / 2;
    // Widened before the multiplication, because four times a large 32-bit volume would wrap
    // around.
    const std::int64_t w4 = 4 * static_cast<std::int64_t>(weight);
    for (int y = top; y < std::min(bottom, stored); ++y) {
        const std::int64_t distance = y < middle ? y - top : bottom - y;
        rows[static_cast<std::size_t>(y)] += static_cast<double>((w4 * distance / span) / span);
    }
}

// The weight comes in as the share of one row; CalcCostDistribution has already divided it.
void SpreadAverage(BandRows& rows, int top, int bottom, std::uint32_t weight, int stored) {
    for (int y = top; y < std::min(bottom, stored); ++y) rows[static_cast<std::size_t>(y)] += weight;
}

// Cumulates the bands row by row; the largest all-chips row.
double CumulateBands(CostBandRows& table, CostMode mode, int bandCount, int stored) {
    auto& bands = table.bands;
    // Starting at 1 keeps the later division by the largest row valid when the table is empty.
    double largest = 1.0;
    for (int y = 0; y < stored; ++y) {
        const auto row = static_cast<std::size_t>(y);
        int all = 0;
        if (mode == CostMode::kFlame) {
            // Going from the oldest band down makes each band include the ones older than it, with
            // everything in band 0: row values 5, 3, 2 become 10, 5, 2. The order matters, as each
            // step uses the sum just made.
            for (int k = bandCount; k >= 1; --k) bands[k - 1][row] += bands[k][row];
        } else if (mode == CostMode::kCost) {
            for (int k = 3; k >= 0; --k) bands[k][row] += bands[k + 1][row];
        } else if (mode == CostMode::kActive) {
            // Here the sums run the other way, so a band holds the chips up to its age and the
            // last one holds everything: 5, 3, 2 become 5, 8, 10.
            for (int k = 1; k <= bandCount; ++k) bands[k][row] += bands[k - 1][row];
            all = bandCount;
        }
        largest = std::max(largest, bands[all][row]);
    }
    return largest;
}

// The end row is excluded and not checked against the array, so callers must pass at most
// kRowCount. A first row at or past the end gives 0.
double SumRows(const BandRows& rows, int first, int end) {
    double sum = 0.0;
    for (int y = std::max(first, 0); y < end; ++y) sum += rows[static_cast<std::size_t>(y)];
    return sum;
}

// The percentages of the chips older than (flame) or within (active)
// each day count; they stop at the first band that adds nothing new.
void FillPercents(const CostBandRows& table, CostMode mode, int bandCount, CostSummary& summary) {
    const int rows = CostBandRows::kRowCount;
    if (mode == CostMode::kFlame) {
        const float all = static_cast<float>(SumRows(table.bands[0], 0, rows));
        // Flame percentages start at index 1, because band 0 is the whole; the active ones start
        // at index 0. DrawCostTexts relies on both. Band totals of 10, 5 and 2 give 50 and 20. An
        // empty band returns before the division, so a total of 0 is not divided by.
        for (int k = 1; k <= bandCount; ++k) {
            const double part = SumRows(table.bands[k], 0, rows);
            if (part == 0.0) return;
            summary.flamePercents[k] = static_cast<float>(part / all * 100.0);
        }
    } else if (mode == CostMode::kActive) {
        const float all = static_cast<float>(SumRows(table.bands[bandCount], 0, rows));
        for (int k = 0; k < bandCount; ++k) {
            const double part = SumRows(table.bands[k], 0, rows);
            if (part == all) return;
            summary.activePercents[k] = static_cast<float>(part / all * 100.0);
        }
    }
}

// Where a row value of the chips is drawn: overlay lines grow leftwards
// from the chart's right edge up to a third of its width, the cost
// figure's rightwards across its full width.
struct CostGeometry {
    // The sign of scale sets the direction in which X moves. An overlay chart from 0 to 900 has x0
    // = 900 and scale = 300, so half the largest value lands on 750; as a cost figure it has x0 =
    // 0 and scale = -900, and the same value lands on 450.
    CostGeometry(const CRect& chart, double largest, bool overlay)
        : x0(overlay ? chart.right : chart.left),
          scale(overlay ? chart.Width() / 3 : -chart.Width()),
          top(overlay ? chart.top : chart.top + kFigureRowOffset),
          largest(largest) {}
    int X(double value) const { return TruncPixel(x0 - value / largest * scale); }
    int Y(int row) const { return top + row; }

    int x0;
    int scale;
    int top;
    double largest;
};

// A missing colour item counts as black. Callers that invert the result mask it with 0xFFFFFF,
// since the top byte of a COLORREF must stay clear for a plain RGB colour.
COLORREF BackgroundColour() {
    const ColorItem* background = GetPublicData()->GetColorItem(kFigureBackgroundItem);
    return background != nullptr ? background->GetColor() : 0;
}

// A line from the value's x to the edge the chips grow from, that edge
// excluded; nothing for an empty row.
void DrawChipLine(CDC* dc, const CostGeometry& geometry, double value, int row) {
    const int x = geometry.X(value);
    if (x == geometry.x0) return;
    dc->MoveTo(x, geometry.Y(row));
    dc->LineTo(geometry.x0, geometry.Y(row));
}

// Both factors take a lot as 100 shares: 8000 lots are 800,000 shares and print as 80.00万. The
// missing value is tested first so that it is not formatted as a number.
CString ShareCapitalText(double lots) {
    CString text;
    if (lots == kMissingValue) {
        text = "流通盘：-";
    } else if (lots > 10000) {
        text.Format("流通盘：%.2f亿", lots * 0.000001);
    } else {
        text.Format("流通盘：%.2f万", lots * 0.01);
    }
    return text;
}

}  // namespace

// Row 0 is m_dMax and rows grow as the price falls: with 200 at the top, 100 at the bottom and a
// height of 400, a price of 175 is on row 100. The range is held at 1 or more, so a flat chart
// does not divide by zero. Prices off the chart give rows outside it, which callers must clip.
int CChartPainter::CostRow(double price) const {
    const double range = m_dMax - m_dMin > 1.0 ? m_dMax - m_dMin : 1.0;
    return TruncPixel((m_dMax - price) / range * m_rcChart.Height());
}

// Fills the band table and the summary that the drawing methods fetch again through the same
// accessors, so it must run before DrawCostDistribution, with the same mode and chart rectangle.
// valid is cleared first and set last; each early return therefore leaves a state that the drawing
// refuses. state must not be null.
int CChartPainter::CalcCostDistribution(std::span<const KLineRecord> bars, CostDistState* state, int a,
                                        CKxDataSource* source) {
    state->valid = 0;
    const int count = static_cast<int>(bars.size());
    if (count == 0 || m_pOwner == nullptr || a < 0 || a >= count) return 0;
    const MoveCostSettings& settings = *GetMoveCostSettings();
    const CostMode mode = CostModeOf(GetPublicData()->ChartFlags()[0]);
    const DayList list = DayListOf(mode, settings);

    const double shares = source != nullptr ? source->GetFinanceValue(kTotalSharesField) : kMissingValue;
    int b = 0;
    // A negative or NaN share figure fails this test, and the window length the caller left in the
    // state is used instead.
    if (shares * 10000.0 >= 0.0) {
        b = LookBackLength(bars, a, shares * 10000.0);
    } else {
        b = state->lookBackDays;
        if (b <= 0) return 0;
    }

    state->largestRowTotal = 1.0;
    // lookBackDays may be larger than a, so the window is cut at the first bar.
    const int v = std::max(a - b, 0);
    CostBandRows& table = GetCostBandRows();
    for (BandRows& rows : table.bands) rows.fill(0.0);
    const int height = m_rcChart.Height();
    // The chart can be higher than the table has rows; the rows beyond are left out here and in
    // the drawing.
    const int stored = std::clamp(height, 0, CostBandRows::kRowCount);

    int band = -1;
    // passed also counts the bars skipped by continue, so it stays equal to the age a - i and the
    // banding does not depend on which bars are visible.
    for (int i = a, passed = 0; i >= v; --i, ++passed) {
        const KLineRecord& bar = bars[static_cast<std::size_t>(i)];
        int top = CostRow(bar.high);
        int bottom = CostRow(bar.low);
        std::uint32_t weight = bar.volume;
        if (settings.algorithm == MoveCostSettings::kAverage) {
            // The share per row is taken from the full height of the bar, before clipping, so a
            // bar partly off the chart keeps its density on the visible rows.
            weight /= static_cast<std::uint32_t>(std::max(bottom - top + 1, 1));
        }
        if (top > height || bottom < 0) continue;
        top = std::max(top, 0);
        bottom = std::min(bottom, height);
        if (mode == CostMode::kCost) {
            // The newest fifth goes to band 4 and the oldest to band 0. With b = 100 the step is
            // 21: ages 0 to 20 give band 4, ages 84 to 100 band 0. The + 1 avoids a division by
            // zero for short windows and keeps the quotient at 4 or less.
            band = 4 - passed / (b / 5 + 1);
        } else if (list.days != nullptr) {
            if (list.count == 0) return 0;
            band = DayBand(list, a - i);
        }
        // band is still -1 when the mode is none of the three, so the loop ends without touching
        // the table.
        if (band < 0 || band > kLastCostBand) break;
        BandRows& rows = table.bands[static_cast<std::size_t>(band)];
        if (settings.algorithm == MoveCostSettings::kTriangular) {
            SpreadTriangular(rows, top, bottom, weight, stored);
        } else if (settings.algorithm == MoveCostSettings::kAverage) {
            SpreadAverage(rows, top, bottom, weight, stored);
        }
    }

    state->largestRowTotal = CumulateBands(table, mode, list.count, stored);
    CostSummary& summary = GetCostSummary();
    summary = CostSummary{};
    summary.date = bars[static_cast<std::size_t>(a)].time;
    summary.closeRow = static_cast<float>(std::max(CostRow(bars[static_cast<std::size_t>(a)].close), 0));
    if (mode == CostMode::kFlame || mode == CostMode::kActive) {
        const BandRows& all = table.bands[mode == CostMode::kFlame ? 0 : static_cast<std::size_t>(list.count)];
        const double total = SumRows(all, 0, stored);
        // Rows from the close downwards on screen are prices at or below it, so their part of the
        // total is the share in profit: 350 of 500 gives 0.7.
        if (total != 0.0) summary.profitRatio = static_cast<float>(SumRows(all, static_cast<int>(summary.closeRow), stored) / total);
    }
    FillPercents(table, mode, list.count, summary);
    state->valid = 1;
    return 1;
}

int CChartPainter::DrawCostDistribution(const CostDistState& state, const CostColorSet& colours, const RECT& area,
                                        CKxDataSource* source) {
    if (state.valid == 0 || m_pDC == nullptr) return 0;
    // The line drawing indexes the entries without a check of its own, so a short list has to be
    // refused here.
    if (static_cast<int>(colours.entries.size()) < CostColorSet::kEntryCount) return 0;
    CPen* previous = m_pDC->GetCurrentPen();
    DrawCostLines(state, colours, static_cast<int>(GetCostSummary().closeRow));
    const CostMode mode = CostModeOf(GetPublicData()->ChartFlags()[0]);
    CPen inverse(PS_SOLID, 1, ~BackgroundColour() & 0xFFFFFF);
    if (mode == CostMode::kFlame || mode == CostMode::kActive) {
        m_pDC->SelectObject(&inverse);
        DrawCostOutlines(state);
        if (GetCostSummary().date != 0) DrawCostTexts(colours, area, source);
    }
    // The old pen goes back before inverse is destroyed at the end of the method, since a GDI pen
    // must not be deleted while it is selected.
    m_pDC->SelectObject(previous);
    return 1;
}

void CChartPainter::DrawCostLines(const CostDistState& state, const CostColorSet& colours, int closeRow) {
    const auto& bands = GetCostBandRows().bands;
    const CostGeometry geometry(m_rcChart, state.largestRowTotal,
                                (GetPublicData()->ChartFlags()[0] & chartflag::kCostOverlay) != 0);
    CPen* previous = m_pDC->GetCurrentPen();
    std::array<CPen, CostBandRows::kBandCount> pens;
    const int style = colours.item.penStyle < 0 ? PS_SOLID : colours.item.penStyle;
    for (int k = 0; k <= kLastCostBand; ++k) {
        pens[k].CreatePen(style, k == kLastCostBand ? 1 : colours.item.penWidth, colours.entries[k]->colour);
    }
    CPen inverse(PS_SOLID, 1, ~BackgroundColour() & 0xFFFFFF);
    const bool active = CostModeOf(GetPublicData()->ChartFlags()[0]) == CostMode::kActive;
    const int rows = std::clamp(m_rcChart.Height(), 0, CostBandRows::kRowCount);
    for (int y = 0; y < rows; ++y) {
        const auto row = static_cast<std::size_t>(y);
        const bool sparse = y % kSparseRowStep == 0;
        if (active) {
            // The bands are cumulated, so the highest one has the longest line. Drawing from long
            // to short lets each shorter line cover the part it shares with the longer ones; the
            // reverse order would hide them.
            for (int k = kLastCostBand; k >= 0; --k) {
                if (k == kLastCostBand && !sparse) continue;
                m_pDC->SelectObject(&pens[k]);
                DrawChipLine(m_pDC, geometry, bands[k][row], y);
            }
            continue;
        }
        // The line of all chips changes colour at the close: rows above it use the last band's
        // pen, the others the inverse of the background.
        m_pDC->SelectObject(y < closeRow ? &pens[kLastCostBand] : &inverse);
        if (sparse) DrawChipLine(m_pDC, geometry, bands[0][row], y);
        for (int j = 1; j <= kLastCostBand; ++j) {
            // In these modes the lines get shorter as j rises, so j counts upwards. The last band
            // borrows pen 0, as its own pen already marks the rows above the close.
            m_pDC->SelectObject(&pens[j == kLastCostBand ? 0 : j]);
            DrawChipLine(m_pDC, geometry, bands[j][row], y);
        }
    }
    m_pDC->SelectObject(previous);
}

// Draws with whatever pen is selected, so the caller has to select the outline pen first.
void CChartPainter::DrawCostOutlines(const CostDistState& state) {
    const auto& bands = GetCostBandRows().bands;
    const CostGeometry geometry(m_rcChart, state.largestRowTotal,
                                (GetPublicData()->ChartFlags()[0] & chartflag::kCostOverlay) != 0);
    const bool active = CostModeOf(GetPublicData()->ChartFlags()[0]) == CostMode::kActive;
    const int rows = std::clamp(m_rcChart.Height(), 0, CostBandRows::kRowCount);
    std::vector<POINT> points;
    const auto flush = [&] {
        if (!points.empty()) m_pDC->Polyline(points.data(), static_cast<int>(points.size()));
        points.clear();
    };
    for (int b = 9; b >= 1; --b) {
        // Band 0 holds everything in the flame mode and the outlines leave it out: b from 9 to 1
        // reads bands 10 to 2 there, and bands 9 to 1 in the active mode.
        const auto& band = bands[static_cast<std::size_t>(active ? b : b + 1)];
        for (int y = 0; y < rows; ++y) {
            const int x = geometry.X(band[static_cast<std::size_t>(y)]);
            if (x == 0) {
                flush();
            } else {
                points.push_back({x, geometry.Y(y)});
            }
        }
        flush();
    }
}

void CChartPainter::DrawCostTexts(const CostColorSet& colours, const CRect& area, CKxDataSource* source) {
    const MoveCostSettings& settings = *GetMoveCostSettings();
    const CostSummary& summary = GetCostSummary();
    const CostMode mode = CostModeOf(GetPublicData()->ChartFlags()[0]);
    const FontItem* font = GetPublicData()->GetFontItem(kCostTextFontItem);
    CFont* previousFont = font != nullptr && font->GetFont() != nullptr ? m_pDC->SelectObject(font->GetFont()) : nullptr;
    // With an opaque background the text would paint over the legend colour behind it.
    const int previousMode = m_pDC->SetBkMode(TRANSPARENT);
    const COLORREF inverse = ~BackgroundColour() & 0xFFFFFF;
    m_pDC->SetTextColor(RGB(0, 0, 0));
    // Measured after the font is selected, because the row height dy and the legend width both
    // follow from it.
    const CSize letter = m_pDC->GetTextExtent("A", 1);
    const int dy = letter.cy + 2;
    const int left = std::max(area.right - 5 - 16 * letter.cx, 0);
    CBrush frame(inverse);
    // bottom is the lower edge of a box one row high. The fill has to come first, as it would
    // cover the frame and the text.
    const auto legend = [&](int bottom, int entry, const CString& text) {
        CRect box(left, bottom - dy, area.right - 5, bottom);
        m_pDC->FillSolidRect(&box, colours.entries.at(static_cast<std::size_t>(entry))->colour);
        m_pDC->FrameRect(&box, &frame);
        box.left += 2;
        m_pDC->DrawText(text, &box, DT_LEFT | DT_TOP);
    };
    CString text;
    const DayList list = DayListOf(mode, settings);
    for (int k = 0; k < list.count; ++k) {
        if (mode == CostMode::kFlame) {
            if (summary.flamePercents[k + 1] == 0.0F) break;
            text.Format("%d天前%.2f%%", list.days[k], summary.flamePercents[k + 1]);
            // Four rows below the legend stay free for the summary lines. With dy = 16 and a
            // bottom of 500, the first box ends at 433, the next at 417, and the summary starts at
            // 436. The colour index k + 1 matches the flame band; the active mode uses k.
            legend(area.bottom - (k + 4) * dy - 3, k + 1, text);
        } else {
            if (summary.activePercents[k] == 0.0F) break;
            text.Format("%d天内%.2f%%", list.days[k], summary.activePercents[k]);
            legend(area.bottom - 4 * dy - 3 - k * dy, k, text);
        }
    }
    CRect line(area.left, area.bottom - 4 * dy, area.right - 5, area.bottom);
    m_pDC->SetTextColor(inverse);
    // Each call moves the rectangle down by one row, so the order of the four calls below is the
    // order on screen.
    const auto drawLine = [&](const CString& value) {
        m_pDC->DrawText(value, &line, DT_LEFT | DT_TOP);
        line.OffsetRect(0, dy);
    };
    text.Format("成本分布日期：%d", summary.date);
    drawLine(text);
    text.Format("获利盘：%.2f%%", summary.profitRatio * 100.0);
    drawLine(text);
    text.Format("套牢盘：%.2f%%", (1.0 - summary.profitRatio) * 100.0);
    drawLine(text);
    drawLine(ShareCapitalText(source != nullptr ? source->GetCirculatingShares() : kMissingValue));
    m_pDC->SetTextColor(BackgroundColour());
    m_pDC->SetBkMode(previousMode);
    // previousFont is null when no font was selected above, and then there is nothing to put back.
    if (previousFont != nullptr) m_pDC->SelectObject(previousFont);
}
