/*
 * Paints the volume-per-price chart and leaves behind the positions that mouse handling and the
 * cursor need. Draw settles the rectangle and background, PrepareScale fixes the axis, and the
 * remaining steps run in an order that matters. DrawPriceLabels fills m_labels, between which BarY
 * interpolates; DrawBars then fills m_barY and m_barPrices; DrawCursor limits the cursor index to
 * them before DrawHeader looks up the level. The steps after PrepareScale rely on even row and
 * column counts above zero, which Draw makes sure of before calling them.
 */
#include "chart/right/CDrawRPriceTable.h"

#include <algorithm>
#include <cmath>

#include "chart/core/CKxView.h"
#include "chart/right/RTableColours.h"
#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "foundation/FontItem.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"

namespace {

constexpr int kGridItem = rtable::kRowLineItem;
constexpr int kFrameItem = 21;        // "图形边框线"
constexpr int kCursorItem = 55;       // "移动光标线"
constexpr int kVolumeLabelItem = 8;   // "图元内顶部标题文本"
constexpr int kAxisFontItem = 2010;   // "横向坐标"
constexpr COLORREF kCentreLabelColour = 0xFFFFFF;
constexpr int kVolumeLabelGap = 13;
// Bar thickness: a pixel per 140 of plot height, raised to the next of these.
constexpr int kThicknessDivisor = 140;
constexpr int kThicknesses[] = {1, 2, 3, 5, 7};

COLORREF Colour(int item) { return rtable::ColourValue(rtable::ColourOf(item)); }

// Selects the font of an item for the lifetime of the object.
class FontScope {
public:
    // Without a usable font the context keeps its current one and previous_ stays null, so the
    // destructor has nothing to restore. The transparent background mode remains set afterwards.
    FontScope(CDC* dc, int item) : dc_(dc) {
        FontItem* font = rtable::FontOf(item);
        if (font != nullptr && font->GetFont() != nullptr) previous_ = dc->SelectObject(font->GetFont());
        dc->SetBkMode(TRANSPARENT);
    }
    ~FontScope() {
        if (previous_ != nullptr) dc_->SelectObject(previous_);
    }
    // A copy would select the previous font back a second time.
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    CDC* dc_;
    CFont* previous_ = nullptr;
};

void DrawLine(CDC* dc, int x1, int y1, int x2, int y2) {
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

}  // namespace

CString CDrawRPriceTable::PriceText(std::int32_t price) const {
    CString text;
    if (m_nDecimals <= 0) {
        text.Format("%d", price / std::max(m_nPriceUnit, 1));
        return text;
    }
    // With a unit of 1000 and 2 decimals, 10050 splits into 10 and a rest of 50; the rest over
    // 1000 / 100 = 10 is 5, padded to "10.05". Digits beyond the shown decimals are cut off, so
    // 10057 reads the same.
    const int scale = static_cast<int>(std::lround(std::pow(10.0, m_nDecimals)));
    const int fraction = std::max(m_nPriceUnit / scale, 1);
    const int whole = price / std::max(m_nPriceUnit, 1);
    // The remainder carries the sign of the price; the sign is written with the whole part, hence
    // the absolute value below.
    const int rest = (price % std::max(m_nPriceUnit, 1)) / fraction;
    text.Format("%d.%0*d", whole, m_nDecimals, std::abs(rest));
    return text;
}

void CDrawRPriceTable::GrowToMinimum() {
    // The margins stay the same, so whatever the outer rectangle gains the plot gains too: a plot
    // 40 high adds 14 to m_rect.bottom. The top left corner stays, and the larger rectangle
    // remains after painting.
    const int needHeight = kMinPlotHeight - m_rcPlot.Height();
    const int needWidth = kMinPlotWidth - m_rcPlot.Width();
    if (needHeight <= 0 && needWidth <= 0) return;
    if (needHeight > 0) m_rect.bottom += needHeight;
    if (needWidth > 0) m_rect.right += needWidth;
    ApplyMargins();
}

void CDrawRPriceTable::PrepareScale() {
    // The previous paint may have left fixed counts and derived steps, so each paint starts again
    // from the default spacing.
    m_nRowStep = kRowStep;
    m_nColumnStep = kColumnStep;
    m_bRowsFixed = m_bColumnsFixed = false;
    RecalcGrid();
    // A plot less than one step high or wide has no grid; Draw tests the same counts and stops.
    if (m_nRows <= 0 || m_nColumns <= 0) return;
    // Even counts, so that a centre line exists.
    if (m_nRows % 2 != 0) {
        ++m_nRows;
        // Fixing the count makes RecalcGrid keep it and derive the step. A height of 100 gives 5
        // rows of 18, raised to 6, with lines at 0, 17, 33, 50, 67, 83 and 100 from the bottom.
        m_bRowsFixed = true;
    }
    if (m_nColumns % 2 != 0) {
        ++m_nColumns;
        m_bColumnsFixed = true;
    }
    RecalcGrid();
    // Half the rows must cover the largest deviation. A deviation of 120 over 6 rows gives 40 a
    // row, so a reference of 10000 has an axis from 9880 to 10120. A deviation of 20 would give
    // 6.67 and is raised to a price step of 10.
    m_dPriceStep = std::max(2.0 * m_nMaxDeviation / m_nRows, static_cast<double>(PriceStep()));
    m_nTopPrice = static_cast<std::int32_t>(std::lround(m_nReference + m_nRows / 2 * m_dPriceStep));
    m_nBottomPrice = static_cast<std::int32_t>(std::lround(m_nReference - m_nRows / 2 * m_dPriceStep));
    // A height of 500 gives 3, which is in the list; 600 gives 4 and takes 5; 1200 gives 8, beyond
    // the list, and is used as it is.
    const int thickness = std::max(m_rcPlot.Height() / kThicknessDivisor, 1);
    const auto next = std::ranges::find_if(kThicknesses, [thickness](int value) { return value >= thickness; });
    m_nBarThickness = next != std::end(kThicknesses) ? *next : thickness;
    // Each half of the columns spans the largest volume: 9000 over 6 columns is 3000 a column.
    m_dVolumeStep = 2.0 * m_nMaxVolume / m_nColumns;
}

void CDrawRPriceTable::Draw(CDC* dc, const RECT& clip) {
    (void)clip;
    // Hong Kong charts get their background even without levels; for the others an empty chart
    // paints nothing here.
    if (IsHongKong()) {
        GrowToMinimum();
        if (m_pView != nullptr) {
            m_pView->DrawViewBackground(dc, m_rect);
        } else {
            dc->FillSolidRect(&m_rect, Colour(rtable::kBackgroundItem));
        }
    }
    if (GetLevels().empty()) {
        // The style bit follows the levels at each paint, so it is as current as the last drawing.
        AddStyle(kStyleEmpty);
        return;
    }
    RemoveStyle(kStyleEmpty);
    if (IsShare()) {
        GrowToMinimum();
        dc->FillSolidRect(&m_rect, Colour(rtable::kBackgroundItem));
        // A 2-pixel frame inside the rectangle.
        const COLORREF frame = Colour(kFrameItem);
        dc->FillSolidRect(m_rect.left, m_rect.top, m_rect.Width(), 2, frame);
        dc->FillSolidRect(m_rect.left, m_rect.bottom - 2, m_rect.Width(), 2, frame);
        dc->FillSolidRect(m_rect.left, m_rect.top, 2, m_rect.Height(), frame);
        dc->FillSolidRect(m_rect.right - 2, m_rect.top, 2, m_rect.Height(), frame);
    }
    // Must come after GrowToMinimum, which changes the plot that the grid is laid over.
    PrepareScale();
    if (m_nRows <= 0 || m_nColumns <= 0) return;
    DrawGrid(dc);
    DrawPriceLabels(dc);
    DrawVolumeLabels(dc);
    DrawBars(dc);
    DrawCursor(dc);
    DrawHeader(dc);
}

void CDrawRPriceTable::DrawGrid(CDC* dc) {
    CPen solid(PS_SOLID, m_nPenWidth, Colour(kGridItem));
    CPen dotted(PS_DOT, 1, Colour(kGridItem));
    CPen* previous = dc->SelectObject(&solid);
    // The overhanging lines close the header band above the plot and the strip below it.
    const int top = m_rcPlot.top - kGridOverhang;
    const int bottom = m_rcPlot.bottom + kGridOverhang;
    for (int y : m_rowY) DrawLine(dc, m_rcPlot.left, y, m_rcPlot.right, y);
    DrawLine(dc, m_rcPlot.left, top, m_rcPlot.right, top);
    DrawLine(dc, m_rcPlot.left, bottom, m_rcPlot.right, bottom);
    // For the even counts set by PrepareScale this equals half the count: 6 columns give 3.
    const int centre = (m_nColumns + 1) / 2;
    for (int i = 0; i < static_cast<int>(m_columnX.size()); ++i) {
        dc->SelectObject(i % 2 == 0 || i == centre ? &solid : &dotted);
        DrawLine(dc, m_columnX[static_cast<std::size_t>(i)], top, m_columnX[static_cast<std::size_t>(i)], bottom);
    }
    dc->SelectObject(&solid);
    const int x = m_columnX[static_cast<std::size_t>(centre)];
    // Two neighbours thicken the centre line to three pixels at pen width 1; the bars keep clear
    // of them by starting 2 pixels out.
    for (int side : {-m_nPenWidth, m_nPenWidth}) DrawLine(dc, x + side, top, x + side, bottom);
    // The former pen goes back before the two local pens are destroyed.
    dc->SelectObject(previous);
}

void CDrawRPriceTable::DrawPriceLabels(CDC* dc) {
    FontScope font(dc, kAxisFontItem);
    m_labels.clear();
    const int gap = m_nDecimals > 0 ? 3 : 2;
    const int centre = m_nRows / 2;
    for (int i = 0; i < static_cast<int>(m_rowY.size()); ++i) {
        // Counts up from the bottom like m_rowY: from 9880 in steps of 40, row 3 of 6 is the
        // reference, 10000.
        const auto price = static_cast<std::int32_t>(std::lround(m_nBottomPrice + i * m_dPriceStep));
        // Negative prices are recorded too, though not written, so that the labels keep the same
        // index as m_rowY for BarY.
        m_labels.push_back(price);
        if (price < 0) continue;
        // The colour follows the row's place relative to the centre, not a comparison of prices.
        dc->SetTextColor(Colour(i < centre ? rtable::kFallItem : i == centre ? rtable::kUnchangedItem : rtable::kRiseItem));
        const int y = m_rowY[static_cast<std::size_t>(i)];
        CRect box(m_rect.left, y - 8, m_rcPlot.left - gap, y + 8);
        dc->DrawText(PriceText(price), &box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
}

void CDrawRPriceTable::DrawVolumeLabels(CDC* dc) {
    FontScope font(dc, kAxisFontItem);
    const int centre = m_nColumns / 2;
    // The labels go under the even lines. As the count is even, the last step lands on the right
    // edge.
    for (int i = 0; i <= m_nColumns; i += 2) {
        // The volume grows from the centre to both sides. With 6 columns, a maximum of 9000, a
        // step of 3000 and a lot of 100 the labels read 90, 30, 30, 90. The edges take the maximum
        // directly, so that the cut to an integer cannot lose a unit.
        const double volume = i == 0 || i == m_nColumns ? m_nMaxVolume : std::fabs(i * m_dVolumeStep - m_nMaxVolume);
        CString text;
        text.Format("%d", static_cast<int>(volume) / m_nLot);
        dc->SetTextColor(i == centre ? kCentreLabelColour : Colour(kVolumeLabelItem));
        const int x = m_columnX[static_cast<std::size_t>(i)];
        CRect box(x - 30, m_rcPlot.bottom + kVolumeLabelGap - 8, x + 30, m_rcPlot.bottom + kVolumeLabelGap + 8);
        dc->DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

int CDrawRPriceTable::BarY(std::int32_t price) const {
    // A price below the lowest label stays at the bottom.
    int y = m_rcPlot.bottom;
    for (std::size_t i = 0; i + 1 < m_labels.size() && i + 1 < m_rowY.size(); ++i) {
        // Equal neighbouring labels are passed over, as their difference is the divisor. Between
        // 9960 at y 67 and 10000 at y 50, a price of 9970 lies at 67 - 4 = 63.
        if (price >= m_labels[i] && price <= m_labels[i + 1] && m_labels[i + 1] != m_labels[i]) {
            y = m_rowY[i] + static_cast<int>(std::lround(double(price - m_labels[i]) * (m_rowY[i + 1] - m_rowY[i]) /
                                                         (m_labels[i + 1] - m_labels[i])));
            break;
        }
        // Holds only until a later pair encloses the price; above the last label it stays at the
        // top.
        if (price > m_labels[i + 1]) y = m_rcPlot.top;
    }
    // Keeps the position off the plot's edges. The plot is at least one row step high here, so the
    // lower bound stays below the upper.
    return std::clamp(y, m_rcPlot.top + m_nPenWidth, m_rcPlot.bottom - m_nPenWidth);
}

void CDrawRPriceTable::DrawBars(CDC* dc) {
    const int centre = m_columnX[static_cast<std::size_t>(m_nColumns / 2)];
    m_barY.clear();
    m_barPrices.clear();
    for (const Level& level : GetLevels()) {
        const int y = BarY(level.price);
        const int top = y - m_nBarThickness / 2;
        const auto width = [&](std::int32_t volume) {
            // The largest volume fills half the plot. In a plot 216 wide with a maximum of 9000, a
            // volume of 3000 takes 36 pixels.
            return m_nMaxVolume > 0 ? static_cast<int>(double(m_rcPlot.Width()) * volume / (2.0 * m_nMaxVolume)) : 0;
        };
        // The length counts from the centre although the bar starts 2 pixels out, so a length of 2
        // or less leaves nothing to draw and is skipped below.
        const CRect sell(centre + 2, top, centre + width(level.sell), top + m_nBarThickness);
        const CRect buy(centre - width(level.buy), top, centre - 2, top + m_nBarThickness);
        for (auto [bar, item] : {std::pair{sell, rtable::kFallItem}, std::pair{buy, rtable::kRiseItem}}) {
            if (bar.right <= bar.left) continue;
            dc->FillSolidRect(&bar, Colour(item));
            CPen pen(PS_SOLID, 1, Colour(item));
            CPen* previous = dc->SelectObject(&pen);
            DrawLine(dc, bar.left, bar.top, bar.right, bar.top);
            dc->SelectObject(previous);
        }
        // Recorded for each level, even one without a visible bar, so that the cursor index fits
        // the levels, m_barY and m_barPrices alike.
        m_barY.push_back(y);
        m_barPrices.push_back(level.price);
    }
}

void CDrawRPriceTable::DrawCursor(CDC* dc) {
    if (!m_bCursor || m_barY.empty()) return;
    // There may be fewer levels than when the cursor was placed; it then moves to the last one.
    m_nCursor = std::min(m_nCursor, static_cast<int>(m_barY.size()) - 1);
    const ColorItem* item = GetPublicData()->GetColorItem(kCursorItem);
    CPen pen(item != nullptr ? item->penStyle : PS_SOLID, item != nullptr ? item->penWidth : 1, Colour(kCursorItem));
    CPen* previous = dc->SelectObject(&pen);
    // XOR mixes the line with what is already painted, so the bars show through. The old mode is
    // restored because the context is used further.
    const int mix = dc->SetROP2(R2_XORPEN);
    const int y = m_barY[static_cast<std::size_t>(m_nCursor)];
    DrawLine(dc, m_rcPlot.left + 1, y, m_rcPlot.right - 1, y);
    dc->SetROP2(mix);
    dc->SelectObject(previous);
}

void CDrawRPriceTable::DrawHeader(CDC* dc) {
    const bool hongKong = IsHongKong();
    // Only shares and Hong Kong stocks caption the columns; the cursor's
    // level is written for every market.
    const bool captions = hongKong || IsShare();
    if (!captions && !m_bCursor) return;
    FontScope font(dc, rtable::kTableFontItem);
    const int left = hongKong ? m_rect.left + 10 : m_rcPlot.left;
    const int width = (hongKong ? m_rect.right - left : m_rcPlot.Width()) / 3;
    const int bottom = m_rcPlot.top - kGridOverhang;
    static constexpr const char* kLabels[] = {"价位:", "买量:", "卖量:"};
    static constexpr const char* kShortLabels[] = {"价:", "买:", "卖:"};
    const std::vector<Level>& levels = GetLevels();
    // An index outside the levels yields no level, and the values are then written as zeros.
    const Level* level = m_bCursor && m_nCursor >= 0 && m_nCursor < static_cast<int>(levels.size())
                             ? &levels[static_cast<std::size_t>(m_nCursor)]
                             : nullptr;
    // The columns are price, buy and sell volume. Caption and value share a box, one aligned left,
    // the other right.
    for (int column = 0; column < 3; ++column) {
        CRect box(left + column * width, m_rect.top, left + (column + 1) * width, bottom);
        if (captions) {
            dc->SetTextColor(Colour(rtable::kFixedTextItem));
            dc->DrawText(hongKong ? kShortLabels[column] : kLabels[column], -1, &box,
                         DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        }
        if (!m_bCursor) continue;
        CString value;
        int item = rtable::kRiseItem;
        if (column == 0) {
            const std::int32_t price = level != nullptr ? level->price : 0;
            value = PriceText(price);
            item = price > m_nReference ? rtable::kRiseItem : price < m_nReference ? rtable::kFallItem : rtable::kUnchangedItem;
        } else {
            const std::int32_t volume = level == nullptr ? 0 : column == 1 ? level->buy : level->sell;
            // Whole lots only: 12345 at a lot of 100 is written as 123.
            value.Format("%d", volume / m_nLot);
            item = column == 1 ? rtable::kRiseItem : rtable::kFallItem;
        }
        dc->SetTextColor(Colour(item));
        CRect valueBox = box;
        valueBox.right -= 4;
        dc->DrawText(value, &valueBox, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
}
