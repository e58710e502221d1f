// The painter's text primitive, background, grid, frame and axis texts.

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <span>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxBase.h"
#include "chart/core/ChartFontSelection.h"
#include "chart/core/ChartPainterOwner.h"
#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"

namespace {

// Colour items of the labels and lines.
constexpr int kUpItemId = 9;
constexpr int kDownItemId = 10;
constexpr int kFlatItemId = 11;
constexpr int kMiddleLineItemId = 31;
constexpr int kTopLineItemId = 40;
constexpr int kBackgroundItemId = 4;

// Each fraction is a share of the chart's height measured from the top. DrawGrid and
// DrawPriceAxisTexts both read these tables, so a changed entry moves the grid row and its label
// together.
constexpr double kGoldenFractions[] = {0.191, 0.382, 0.5, 0.618, 0.809};
constexpr double kQuarterFractions[] = {0.25, 0.5, 0.75};

DWORD PainterChartFlags() { return GetPublicData()->ChartFlags()[0]; }

// FindColorItem can return null, so a default item stands in for a missing one. It is static
// because callers receive a reference and use it without a check.
const ColorItem& MiddleLineItem() {
    static const ColorItem fallback;
    const ColorItem* item = CChartPainter::FindColorItem(kMiddleLineItemId);
    return item != nullptr ? *item : fallback;
}

// The rise colour above the middle major tick, the fall colour below it,
// the flat colour at it.
COLORREF PositionColour(int i, int count, int sub) {
    // With count 8 and sub 2 the major ticks are 0 to 4 and the middle one is 2, so i = 2 takes
    // the first colour, i = 4 the flat one and i = 6 the other. sub must not be 0; WalkValueTicks
    // makes sure of that before it calls the label callback that leads here.
    const int major = i / sub;
    const int middle = (count / sub) / 2;
    if (major > middle) return CChartPainter::ItemColor(kDownItemId, 0);
    if (major < middle) return CChartPainter::ItemColor(kUpItemId, 0);
    return CChartPainter::ItemColor(kFlatItemId, 0);
}

COLORREF SignColour(double difference) {
    if (difference < 0.0) return CChartPainter::ItemColor(kDownItemId, 0);
    if (difference > 0.0) return CChartPainter::ItemColor(kUpItemId, 0);
    return CChartPainter::ItemColor(kFlatItemId, 0);
}

}  // namespace

// The alignment stays in force for later DrawTextAt calls until it is set again, so a method that
// needs a certain anchor has to set it first or rely on its caller having done so.
void CChartPainter::SetTextAlign(int horizontal, int vertical) {
    m_nAlignH = horizontal;
    m_nAlignV = vertical;
}

// Turns the anchor point (x, y) into the top left corner that TextOut needs, using the stored
// alignment and the text's extent. The extent is measured in the font the context holds, so the
// caller selects the font beforehand. The angle shifts only the position; the font is not turned
// here.
int CChartPainter::DrawTextAt(int x, int y, double angle, LPCTSTR text, int options) {
    const CString line(text);
    const CSize extent = m_pDC->GetTextExtent(line);
    const double w = extent.cx;
    const double h = extent.cy;
    const double a = angle * std::numbers::pi / 180.0;
    const double s = std::sin(a);
    const double c = std::cos(a);
    // These starting values are the answer for left and bottom alignment, which has no case of its
    // own and ends in the default branch.
    double m = x - s * h;
    double n = y - c * h;
    switch (m_nAlignH * 16 + m_nAlignV) {
    case kAlignLeft * 16 + kAlignTop:
        m = x, n = y;
        break;
    case kAlignLeft * 16 + kAlignMiddle:
        m = x - s * h / 2, n = y - h / 2;
        break;
    case kAlignCentre * 16 + kAlignTop:
        m = x - c * w / 2, n = y;
        break;
    case kAlignCentre * 16 + kAlignMiddle:
        m = x - c * w / 2 - s * h / 2, n = y + s * w / 2 - c * h / 2;
        break;
    case kAlignCentre * 16 + kAlignBottom:
        m = x - c * w / 2 - s * h, n = y + s * w / 2 - c * h;
        break;
    case kAlignRight * 16 + kAlignTop:
        m = x - c * w, n = y + s * w;
        break;
    case kAlignRight * 16 + kAlignMiddle:
        // At angle 0 the sine is 0 and the cosine 1, so a 40 by 12 text anchored at (100, 50)
        // starts at x = 100 - 40 = 60 and y = 50 - 6 = 44.
        m = x - c * w - s * h / 2, n = y + s * w - c * h / 2;
        break;
    case kAlignRight * 16 + kAlignBottom:
        m = x - c * w - s * h, n = y + s * w - c * h;
        break;
    default:
        break;
    }
    const int left = Trunc(m);
    const int top = Trunc(n);
    if ((options & kTextBox) != 0) {
        CPen pen;
        MakeItemPen(pen, *GetColorSlot(kFrameLineSlot));
        CPen* previous = m_pDC->SelectObject(&pen);
        const int boxTop = m_nAlignH == kAlignLeft && m_nAlignV == kAlignTop ? y : top;
        DrawRectOutline(left, boxTop, left + extent.cx, boxTop + extent.cy - 3);
        // The old pen goes back before the local one is destroyed, because GDI does not properly
        // delete an object that is still selected into a context. The other drawing methods keep
        // the same order.
        m_pDC->SelectObject(previous);
    }
    return m_pDC->TextOut(left, top, line);
}

CString CChartPainter::FormatNumber(int decimals, double value) {
    CString format;
    // Builds the format at run time: 2 decimals give "%.2f". The clamp keeps the precision to one
    // digit, whatever the caller passes.
    format.Format("%%.%df", std::clamp(decimals, 0, 9));
    CString text;
    text.Format(format, value);
    if (text.GetLength() > 0 && text[text.GetLength() - 1] == '.') text.Delete(text.GetLength() - 1);
    return text;
}

// Knows the powers of ten from 10 to 10^9, the range ScaleLabels can produce above 1. A multiplier
// of 1 would fall into the default text, so callers ask for a suffix only when the multiplier is
// greater than 1.
CString CChartPainter::UnitSuffix(int multiplier) {
    switch (multiplier) {
    case 10:
        return "x10";
    case 100:
        return "x百";
    case 1000:
        return "x千";
    case 10000:
        return "x万";
    case 100000:
        return "x10万";
    case 1000000:
        return "x百万";
    case 10000000:
        return "x仟万";
    case 100000000:
        return "x亿";
    case 1000000000:
        return "x10亿";
    default:
        return "越界";
    }
}

// A divisor of 0 means that the value is shown undivided.
CString CChartPainter::DividedLabel(double value) const {
    return FormatNumber(m_nDecimals, m_nDivisor != 0 ? value / m_nDivisor : value);
}

// Measures the label of the maximum and has two kinds of result. Without widthMode it is the pixel
// width plus the left gap. With it, the character count sits in the upper 16 bits and the width in
// the lower 16: 7 characters of 42 pixels give (7 << 16) | 42. -1 means nothing could be measured
// and 8 marks an empty label; neither can be mistaken for a packed result of a real label, whose
// count is at least 1.
int CChartPainter::MeasureLabel(CDC* dc, int widthMode) const {
    if (dc == nullptr || m_dMax == 0.0 || m_pOwner == nullptr) return -1;
    const CString label = DividedLabel(m_dMax);
    const int width = LabelWidth(dc, label);
    if (!widthMode) return width + m_nGapLeft;
    if (label.IsEmpty()) return 8;
    return static_cast<int>((static_cast<DWORD>(label.GetLength()) << 16) | (static_cast<DWORD>(width) & 0xFFFF));
}

// Measures in the vertical axis font, the one the value texts are drawn in, whichever font the
// context holds at the time of the call.
int CChartPainter::LabelWidth(CDC* dc, const CString& label) const {
    ChartFontSelection font(dc, GetFont(kVertAxisFont));
    return dc->GetTextExtent(label).cx;
}

int CChartPainter::EndLabelsWidth(double scale) const {
    return std::max(LabelWidth(m_pDC, DividedLabel(m_dMax / scale)), LabelWidth(m_pDC, DividedLabel(m_dMin / scale)));
}

// Finds the power of ten by which the limits must be divided for their labels to fit into margin
// pixels. The outputs are set to the unscaled limits and 1 at once, so each early return leaves a
// usable result. A caller that gets a multiplier above 1 has to show it, or the labels read too
// small.
void CChartPainter::ScaleLabels(int margin, double* min, double* max, int* multiplier) const {
    *min = m_dMin;
    *max = m_dMax;
    *multiplier = 1;
    if (IsCompactOwner()) return;
    const int measured = MeasureLabel(m_pDC, TRUE);
    if (measured == -1 || measured == 8) return;
    const int length = measured >> 16;
    const int width = measured & 0xFFFF;
    const int surplus = width - margin;
    const double average = length > 0 ? static_cast<double>(width) / length : 0.0;
    if (average <= 0.0 || surplus < 1) return;
    // Each dropped digit is taken to save one average character width. A 10 character label of 60
    // pixels in a margin of 42 has a surplus of 18 and an average of 6, so n = 3 and the
    // multiplier starts at 1000.
    int n = static_cast<int>(std::ceil(surplus / average));
    // If even nine digits would not be enough, the limits stay unscaled. Nine is also the largest
    // power of ten that fits the int multiplier.
    if (n > 9) return;
    // A scaled label that rounds up to one more digit, or a negative
    // minimum's, takes another step.
    while (n < 9 && EndLabelsWidth(std::pow(10.0, n)) > margin) ++n;
    const double scale = std::pow(10.0, n);
    *min /= scale;
    *max /= scale;
    *multiplier = static_cast<int>(scale);
}

// The reverse of drawing a label: turns a pixel row into the value text for it. It returns 1 with
// the text filled, or 0 with the text empty. The limits go through ScaleLabels with the margin of
// the side that carries texts, so the result is in the same unit as the axis labels there.
int CChartPainter::FormatValueAtY(CString& text, int y) const {
    text.Empty();
    if (m_nChartHeight == 0 || m_nDivisor == 0 || y > m_rcChart.bottom) return 0;
    double min = 0.0;
    double max = 0.0;
    int multiplier = 1;
    ScaleLabels(HasFlags(kLeftTexts) ? m_marginRecords[0].size : RightLabelRoom(), &min, &max, &multiplier);
    double value = 0.0;
    if (m_nAxisKind == kEqualRatioAxis) {
        if (min <= 0.0 || max <= 0.0) return 0;
        // The factor by which the value falls per pixel. With limits 10 and 1000 and a height of
        // 200 it is 10^0.01, so 100 pixels below the top the value is 1000 / 10 = 100, where a
        // linear scale would give 505.
        const double ratio = std::pow(10.0, (std::log10(max) - std::log10(min)) / m_nChartHeight);
        value = max / std::pow(ratio, y - m_rcChart.top);
    } else {
        value = max - (y - m_rcChart.top) * (max - min) / m_nChartHeight;
    }
    // A row above the chart's top works out to more than the maximum and is turned away here; rows
    // below the bottom were refused on entry.
    if (value < min || value > max) return 0;
    text = FormatNumber(m_nDecimals, value / m_nDivisor);
    return 1;
}

CString CChartPainter::FormatTimeLabel(int value, BOOL last) const {
    if (m_pOwner == nullptr) return CString();
    CKxBase* region = m_pOwner->GetPainterFigure().GetParent();
    if (region == nullptr) return CString();
    int kind = last ? 4 : 3;
    // The style test comes last and so overrides the choice made by last: the closing label then
    // gets the same kind as the others.
    if (region->HasStyle(0x400000 | 0x200000)) kind = 2;
    return region->FormatTimeLabel(value, kind);
}

void CChartPainter::FillBackground() {
    CBrush brush(GetColorSlot(kBackgroundSlot)->GetColor());
    CBrush* previous = m_pDC->SelectObject(&brush);
    // Rectangle also strokes the edge with the pen the context holds, since only the brush is
    // chosen here.
    m_pDC->Rectangle(&m_rcDraw);
    m_pDC->SelectObject(previous);
}

void CChartPainter::DrawBorder(const ColorItem& item, int inset) {
    CPen pen;
    MakeItemPen(pen, item);
    CPen* previous = m_pDC->SelectObject(&pen);
    // On paper the inset grows with the print scale, so the border keeps its proportion to the
    // rest. The deflated rectangle is a copy; m_rcPlot stays as it is.
    const int by = m_bPrinting ? inset * m_nPrintScale : inset;
    CRect box = m_rcPlot;
    box.DeflateRect(by, by);
    DrawRectOutline(box.left, box.top, box.right, box.bottom);
    m_pDC->SelectObject(previous);
}

// Only the width and style come from the caller; the colour is that of the middle line item. A
// negative style stands for a solid line.
void CChartPainter::DrawStyledLine(int x1, int y1, int x2, int y2, int width, int style) {
    CPen pen(style < 0 ? PS_SOLID : style, width, MiddleLineItem().GetColor());
    CPen* previous = m_pDC->SelectObject(&pen);
    m_pDC->MoveTo(x1, y1);
    m_pDC->LineTo(x2, y2);
    m_pDC->SelectObject(previous);
}

// Step 0 draws a solid line with the item's pen, or with the pen already selected if item is null.
// A positive step sets one pixel every step pixels, needs an item, and works for horizontal and
// vertical lines only.
void CChartPainter::DrawDottedLine(int x1, int y1, int x2, int y2, int step, const ColorItem* item) {
    // The step is cut to a signed byte: 128 becomes -128 and draws nothing, while 256 becomes 0
    // and draws a solid line.
    const auto by = static_cast<signed char>(step);
    if (by == 0) {
        CPen pen;
        CPen* previous = nullptr;
        if (item != nullptr) {
            MakeItemPen(pen, *item);
            previous = m_pDC->SelectObject(&pen);
        }
        m_pDC->MoveTo(x1, y1);
        m_pDC->LineTo(x2, y2);
        if (previous != nullptr) m_pDC->SelectObject(previous);
        return;
    }
    // A backward step would never reach the end.
    if (item == nullptr || by < 0) return;
    // Both loops run upwards and include the end point, so the coordinates must be given in
    // ascending order or nothing is drawn. A step of 1 leaves no gaps.
    if (y1 == y2) {
        for (int x = x1; x <= x2; x += by) m_pDC->SetPixelV(x, y1, item->GetColor());
    } else {
        for (int y = y1; y <= y2; y += by) m_pDC->SetPixelV(x1, y, item->GetColor());
    }
}

// The factor between neighbouring rows when the range is split into cells of equal ratio. Limits
// 10 and 160 with 4 cells give 16^(1/4) = 2, so the inner rows stand at 80, 40 and 20. Without
// cells or with a limit of 0 or less no such ratio exists, and 1.0 is returned.
double CChartPainter::CellRatio(int cells) const {
    if (cells == 0 || m_dMin <= 0.0 || m_dMax <= 0.0) return 1.0;
    return std::pow(m_dMax / m_dMin, 1.0 / cells);
}

// Row of the value k ratio steps below the maximum: k = 0 is the maximum, and k equal to the
// number of cells is the minimum.
int CChartPainter::RatioRow(double ratio, int k) const {
    return m_rcChart.bottom - ValueToY(m_dMax / std::pow(ratio, k));
}

void CChartPainter::DrawVerticalGrid() {
    CPen pen;
    const ColorItem& item = *GetColorSlot(kGridVLineSlot);
    MakeItemPen(pen, item);
    CPen* previous = m_pDC->SelectObject(&pen);
    const ColorItem& middle = MiddleLineItem();
    // Only inner lines are drawn, as the chart's edges belong to DrawFrame. With 0 cells the loop
    // does not run, so the division by m_nXCells is not reached.
    for (int i = 1; i < m_nXCells; ++i) {
        const int x = m_rcChart.left + Trunc(static_cast<double>(m_nChartWidth) * i / m_nXCells);
        if (i % 8 == 0) {
            DrawStyledLine(x, m_rcChart.top + 1, x, m_rcChart.bottom - 1, middle.penWidth, middle.penStyle);
        } else {
            // Odd lines are dotted. Even ones are too, unless kSolidEvenLines turns them into
            // unbroken lines by way of step 1.
            const int step = i % 2 != 0 || !HasFlags(kSolidEvenLines) ? 3 : 1;
            DrawDottedLine(x, m_rcChart.top + 1, x, m_rcChart.bottom - 1, step, &item);
        }
    }
    m_pDC->SelectObject(previous);
}

void CChartPainter::DrawGridRow(int y, int i, int middle, int ratioPower, double ratio) {
    // This test precedes the chart flags, so a plain axis keeps its middle line even when the
    // other horizontal lines are switched off.
    if (HasFlags(kPlainAxis) && i == middle) {
        DrawStyledLine(m_rcChart.left, y, m_rcChart.right - 1, y, MiddleLineItem().penWidth, PS_SOLID);
        return;
    }
    const ColorItem* item = GetColorSlot(kGridHLineSlot);
    if (!IsCompactOwner()) {
        // On ratio axes the evenly spaced y passed in is dropped and the row comes from the value,
        // which keeps it level with the labels of DrawPriceAxisTexts. A compact owner keeps the
        // even spacing.
        if (m_nAxisKind == kEqualRatioAxis || m_nAxisKind == kLogAxis) y = RatioRow(ratio, ratioPower);
        if ((PainterChartFlags() & chartflag::kKLineHorizontalAxis) != 0) DrawDottedLine(m_rcChart.left + 1, y, m_rcChart.right - 1, y, 3, item);
    } else if ((PainterChartFlags() & chartflag::kTrendVerticalAxis) != 0) {
        DrawDottedLine(m_rcChart.left + 1, y, m_rcChart.right - 1, y, 0, item);
    }
}

void CChartPainter::DrawGrid() {
    if ((PainterChartFlags() & chartflag::kTrendHorizontalAxis) != 0) DrawVerticalGrid();
    const int cells = m_nYCells;
    // Values already in the list when drawing starts are reference lines. They replace the regular
    // rows and must stay in the list, since DrawReferenceLines draws them later.
    if (!m_axisValues.empty() || cells == 0) return;
    const double span = m_dMax - m_dMin;
    const double ratio = CellRatio(cells);
    int middle = cells / 2;
    switch (m_nAxisKind) {
    case kLogAxis:
        for (int i = 1; i < cells; ++i) m_axisValues.push_back(span / cells * i);
        break;
    case kQuarterAxis:
        for (double f : kQuarterFractions) m_axisValues.push_back(span * f);
        // For the fraction axes middle is a zero-based index into the table, here pointing at 0.5;
        // the golden table has its 0.5 at index 2.
        middle = 1;
        break;
    case kGoldenAxis:
        for (double f : kGoldenFractions) m_axisValues.push_back(span * f);
        middle = 2;
        break;
    default:
        break;
    }
    if (m_axisValues.empty()) {
        for (int i = 1; i < cells; ++i) {
            // The power runs against i: with 4 cells, i = 1, 2, 3 gives powers 3, 2, 1. On a ratio
            // axis the same inner rows are therefore drawn from the bottom up.
            DrawGridRow(m_rcChart.top + Trunc(static_cast<double>(m_nChartHeight) * i / cells), i, middle, cells - i,
                        ratio);
        }
        return;
    }
    // The entries are offsets from the maximum, and dividing by the span turns them back into
    // fractions: with a span of 40 and a height of 200, an offset of 10 lands 50 pixels below the
    // top. A span of 0 would divide by zero, so no rows are drawn then.
    if (span != 0.0) {
        for (int i = 0; i < static_cast<int>(m_axisValues.size()); ++i) {
            DrawGridRow(m_rcChart.top + Trunc(m_nChartHeight * m_axisValues[i] / span), i, middle, cells - i - 1,
                        ratio);
        }
    }
    // The list served only as scratch space here. Left filled, it would make the next DrawGrid
    // skip its rows and DrawPriceAxisRightTexts take the offsets for reference values.
    m_axisValues.clear();
    m_axisValues.shrink_to_fit();
}

// A compact owner gets a frame on all sides. Otherwise the chart has a top line, a bottom line and
// one upright, on the right with kRightMargin and on the left without. extend matters only for a
// compact owner without kPlainAxis, where it stretches the bottom line across the plot.
void CChartPainter::DrawFrame(BOOL extend) {
    if (m_pOwner == nullptr) return;
    CPen pen;
    MakeItemPen(pen, *GetColorSlot(kFrameLineSlot));
    CPen* previous = m_pDC->SelectObject(&pen);
    const CRect& c = m_rcChart;
    const auto line = [this](int x1, int y1, int x2, int y2) {
        m_pDC->MoveTo(x1, y1);
        m_pDC->LineTo(x2, y2);
    };
    if (IsCompactOwner()) {
        if (HasFlags(kPlainAxis)) {
            DrawRectOutline(c.left, c.top, c.right, c.bottom);
        } else {
            line(c.left, c.bottom, c.left, c.top);
            line(c.left, c.top, c.right, c.top);
            line(c.right, c.top, c.right, c.bottom);
            if (extend) {
                // LineTo leaves out its end point, so the last pixel drawn is one past
                // m_rcPlot.right.
                line(m_rcPlot.left, c.bottom, m_rcPlot.right + 2, c.bottom);
            } else {
                line(c.left, c.bottom, c.right, c.bottom);
            }
        }
    } else if (HasFlags(kRightMargin)) {
        const ColorItem* top = CChartPainter::FindColorItem(kTopLineItemId);
        // If the item is not found, top is null and DrawDottedLine draws nothing, because a dotted
        // line needs an item for its colour.
        DrawDottedLine(c.left, c.top, c.right, c.top, 3, top);
        line(c.right, m_rcPlot.top, c.right, c.bottom);
        line(c.left, c.bottom, m_rcPlot.right + 2, c.bottom);
    } else {
        DrawDottedLine(c.left, c.top, c.right, c.top, 0, GetColorSlot(kGridVLineSlot));
        line(c.left, m_rcPlot.top, c.left, c.bottom);
        line(m_rcPlot.left, c.bottom, m_rcPlot.right + 2, c.bottom);
    }
    m_pDC->SelectObject(previous);
}

// The tick pen and axis text colour selected here are what the text methods draw their marks and
// uncoloured labels with, so those methods depend on being called between the selection and the
// restoring at the end.
void CChartPainter::DrawAxes(BOOL extend) {
    DrawFrame(extend);
    CPen pen;
    MakeItemPen(pen, *GetColorSlot(kTickLineSlot));
    CPen* previous = m_pDC->SelectObject(&pen);
    const COLORREF colour = m_pDC->SetTextColor(GetColorSlot(kAxisTextSlot)->GetColor());
    DrawAxisTexts();
    if (!m_bNoRightTexts && HasFlags(kRightTexts)) {
        if (HasFlags(kPlainAxis)) {
            DrawRightTexts();
        } else if (!IsCompactOwner()) {
            DrawPriceAxisRightTexts();
        }
    }
    m_pDC->SetTextColor(colour);
    m_pDC->SelectObject(previous);
}

void CChartPainter::DrawAxisTexts() {
    if (HasFlags(kBottomTexts)) {
        // The alignment has to be set before the call: DrawBottomTexts reads it to work out label
        // edges, and DrawLeftTexts and DrawPriceAxisTexts do not set one themselves.
        SetTextAlign(kAlignCentre, kAlignTop);
        DrawBottomTexts();
    }
    if (HasFlags(kLeftTexts)) {
        SetTextAlign(kAlignRight, kAlignMiddle);
        if (HasFlags(kPlainAxis)) {
            DrawLeftTexts();
        } else {
            DrawPriceAxisTexts();
        }
    }
}

void CChartPainter::DrawBottomTexts() {
    ChartFontSelection font(m_pDC, GetFont(kHorzAxisFont));
    const int count = m_nXTicks;
    const int sub = m_nXSub;
    const auto tickX = [&](int i) { return m_rcChart.left + Trunc(static_cast<double>(m_nChartWidth) * i / count); };
    // The left edge of a label drawn at x: the labels at the chart's ends
    // stay inside it, where they are seen whole.
    const int half = m_nAlignH == kAlignCentre ? 1 : 0;
    // In a chart from 0 to 200, a centred label 40 wide at x = 195 is pulled back to a centre of
    // 180, so its left edge is 160 and it ends at 200. A label wider than the chart starts at the
    // chart's left edge.
    const auto leftOf = [&](int x, int width) {
        const int before = half * (width / 2);
        return std::max(m_rcChart.left + before, std::min(x, m_rcChart.right - (width - before))) - before;
    };
    // The closing label keeps its place: a label that would run into it
    // gives way.
    const CString last = count != 0 && !HasFlags(kSkipLastLabel) ? BottomLabel(count) : CString();
    // Without a closing label the limit lies one pixel past the chart, which lets the other labels
    // run right up to the edge.
    const int lastLeft = last.IsEmpty() ? m_rcChart.right + 1 : leftOf(tickX(count), m_pDC->GetTextExtent(last).cx);
    bool drawn = false;
    int previousRight = 0;
    for (int i = 0; count != 0 && i <= count; ++i) {
        if ((i == 0 && HasFlags(kSkipFirstLabel)) || (i == count && HasFlags(kSkipLastLabel))) continue;
        const int x = tickX(i);
        int end = m_rcChart.bottom + 2;
        if (sub != 0 && i % sub == 0) {
            const CString text = BottomLabel(i);
            const int width = m_pDC->GetTextExtent(text).cx;
            const int left = leftOf(x, width);
            const bool clear = (!drawn || left >= previousRight + 1) && (i == count || left + width + 1 <= lastLeft);
            // A label that gives way takes its tick mark with it, as the rest of the pass is
            // skipped.
            if (text.IsEmpty() || !clear) continue;
            // For centred text, half the width is added back because DrawTextAt subtracts it again
            // to get from the anchor to the left edge.
            DrawTextAt(left + half * (width / 2), m_rcChart.bottom + m_nGapBottom, 0.0, text);
            drawn = true;
            previousRight = left + width;
            end = m_rcChart.bottom + m_nGapBottom;
        }
        // The first and last ticks get no mark, since they stand on the chart's edges. Marks with
        // a label reach down to it; the others are 2 pixels long.
        if (i > 0 && i < count) {
            m_pDC->MoveTo(x, m_rcChart.bottom);
            m_pDC->LineTo(x, end);
        }
    }
}

// Only major ticks have a label; others yield an empty string. count must not be 0 on a value
// axis, which DrawBottomTexts checks before asking.
CString CChartPainter::BottomLabel(int i) const {
    const int count = m_nXTicks;
    const int sub = m_nXSub;
    if (sub == 0 || i % sub != 0) return CString();
    // On a time axis the divisor multiplies: it is the distance between major ticks, so with sub
    // 2, a divisor of 30 and an origin of 0, tick 4 asks for position 60. On a value axis it
    // divides the value instead.
    if (HasFlags(kTimeAxis)) return FormatTimeLabel(Trunc((i / sub) * m_nXDivisor + m_dXOrigin), i == count);
    double value = m_dXMin + i * (m_dXMax - m_dXMin) / count;
    if (m_nXDivisor != 0) value /= m_nXDivisor;
    return FormatNumber(m_nXDecimals, value);
}

BOOL CChartPainter::IsLabelShown(int i, int count, int sub) const {
    if (i == 0) return HasFlags(kTopLabel);
    // Compares major ticks, so the bottom label is the last major one even if count is no multiple
    // of sub: with count 10 and sub 4 it is tick 8.
    if (count / sub == i / sub) return HasFlags(kBottomLabel);
    return TRUE;
}

// Walks the ticks from the top down and calls label for the major ones. The callback returns the
// row to use, so it can move a tick, as ratio axes do, and the mark follows. It is also called for
// both end ticks, which get a label but no mark.
void CChartPainter::WalkValueTicks(int edge, int minorOuter, int majorOuter, const TickLabel& label) {
    const int count = m_nYTicks;
    const int sub = m_nYSub;
    for (int i = 0; count != 0 && i <= count; ++i) {
        int y = m_rcChart.top + Trunc(static_cast<double>(m_nChartHeight) * i / count);
        int outer = minorOuter;
        if (sub != 0 && i % sub == 0) {
            outer = majorOuter;
            y = label(i, y);
        }
        if (i > 0 && i < count) {
            m_pDC->MoveTo(outer, y);
            m_pDC->LineTo(edge, y);
        }
    }
}

// A reference of 50 and a value of 49 give "-2.00%". Without a reference the result is 0%, which
// avoids a division by zero.
CString CChartPainter::PercentLabel(double value) const {
    const double percent = m_dReference != 0.0 ? (value - m_dReference) / m_dReference * 100.0 : 0.0;
    // Below the reference the label carries its minus, as the price labels
    // do; a distance that rounds to 0 shows none.
    CString text;
    text.Format("%.2f%%", std::fabs(percent) < 0.005 ? 0.0 : percent);
    return text;
}

// Serves both sides of a plain axis. The text is anchored by whatever alignment is set at the
// time, so the caller chooses it. Both limits at 0 count as no data, and nothing is drawn.
void CChartPainter::DrawPlainTexts(BOOL right) {
    if (m_dMin == 0.0 && m_dMax == 0.0) return;
    ChartFontSelection font(m_pDC, GetFont(kVertAxisFont));
    const int count = m_nYTicks;
    const int sub = m_nYSub;
    const int labelX = right ? m_rcChart.right + m_nGapRight : m_rcChart.left - m_nGapLeft;
    const auto label = [&](int i, int y) {
        if (!IsLabelShown(i, count, sub)) return y;
        const double value = m_dMax - i * (m_dMax - m_dMin) / count;
        const CString text = right && !HasFlags(kValueLabels) ? PercentLabel(value) : DividedLabel(value);
        // The colour follows the tick's place on the axis, not the sign of its value.
        const COLORREF previous = m_pDC->SetTextColor(PositionColour(i, count, sub));
        DrawTextAt(labelX, y, 0.0, text);
        m_pDC->SetTextColor(previous);
        return y;
    };
    if (right) {
        WalkValueTicks(m_rcChart.right, m_rcChart.right + 2, labelX, label);
    } else {
        WalkValueTicks(m_rcChart.left, m_rcChart.left - 1, labelX, label);
    }
}

void CChartPainter::DrawLeftTexts() { DrawPlainTexts(FALSE); }

void CChartPainter::DrawRightTexts() {
    if (m_nAxisKind != 0 && m_nAxisKind != 1) return;
    // DrawAxisTexts may have left right alignment behind, which would pull these labels back over
    // the chart.
    SetTextAlign(kAlignLeft, kAlignMiddle);
    DrawPlainTexts(TRUE);
}

void CChartPainter::DrawUnitLabel(int multiplier, int x, int y) {
    ChartFontSelection font(m_pDC, GetFont(kMagnifyFont));
    // The complement of the background colour keeps the text apart from it: black gives white. The
    // mask clears the top byte, which is not part of the RGB value in a COLORREF.
    const COLORREF previous = m_pDC->SetTextColor(~CChartPainter::ItemColor(kBackgroundItemId, 0) & 0xFFFFFF);
    DrawTextAt(x, y, 0.0, UnitSuffix(multiplier), kTextBox);
    m_pDC->SetTextColor(previous);
}

void CChartPainter::DrawPriceLabel(double value, int x, int y, BOOL right) {
    CString text;
    COLORREF colour = m_pDC->GetTextColor();
    if (HasFlags(kValueLabels) || !IsInFirstGroup()) {
        text = DividedLabel(value);
    } else if (right) {
        text = PercentLabel(value);
        colour = SignColour(value - m_dReference);
    } else {
        const double difference = value - m_dReference;
        text = FormatNumber(2, std::fabs(difference));
        if (difference < 0.0) text = "-" + text;
        colour = SignColour(difference);
    }
    const COLORREF previous = m_pDC->SetTextColor(colour);
    DrawTextAt(x, y, 0.0, text);
    m_pDC->SetTextColor(previous);
}

void CChartPainter::DrawPriceAxisTexts() {
    if (m_dMin == 0.0 && m_dMax == 0.0) return;
    ChartFontSelection font(m_pDC, GetFont(kVertAxisFont));
    double min = 0.0;
    double max = 0.0;
    int multiplier = 1;
    ScaleLabels(m_marginRecords[0].size, &min, &max, &multiplier);
    const int labelX = m_rcChart.left - m_nGapLeft;
    if (m_nAxisKind == kGoldenAxis || m_nAxisKind == kQuarterAxis) {
        // Drawn from fractions of their own: a formula's reference lines
        // stay for the right-hand texts.
        const std::span<const double> fractions =
            m_nAxisKind == kGoldenAxis ? std::span<const double>(kGoldenFractions) : kQuarterFractions;
        for (double f : fractions) {
            const int y = m_rcChart.top + Trunc(m_nChartHeight * f);
            DrawPriceLabel(max - (max - min) * f, labelX, y, FALSE);
            m_pDC->MoveTo(labelX, y);
            m_pDC->LineTo(m_rcChart.left, y);
        }
        return;
    }
    const bool ratioAxis = m_nAxisKind == kEqualRatioAxis || m_nAxisKind == kLogAxis;
    // Taken from the unscaled limits. Dividing both by the same power of ten does not change their
    // ratio, so it also fits the scaled max used for the label values.
    const double ratio = CellRatio(m_nYCells);
    const int count = m_nYTicks;
    const int sub = m_nYSub;
    WalkValueTicks(m_rcChart.left, m_rcChart.left - 1, labelX, [&](int i, int y) {
        const bool last = count / sub == i / sub;
        // With the bottom label switched off its place is free, and the unit goes there if the
        // labels were scaled.
        if (last && !HasFlags(kBottomLabel) && multiplier > 1) {
            DrawUnitLabel(multiplier, labelX, y - 2 * m_nGapBottom);
            return y;
        }
        if (!IsLabelShown(i, count, sub)) return y;
        double value = max - (max - min) * i / count;
        if (ratioAxis) {
            // Major tick j shows max / ratio^j: the maximum at the top,
            // the minimum at the bottom.
            value = max / std::pow(ratio, i / sub);
            y = RatioRow(ratio, i / sub);
        }
        DrawPriceLabel(value, labelX, y, FALSE);
        return y;
    });
}

// Here the list holds real axis values, not the offsets DrawGrid puts in it for its own use. The
// marks are drawn with the pen the caller has selected.
void CChartPainter::DrawReferenceLines() {
    const int labelX = m_rcPlot.right;
    for (double entry : m_axisValues) {
        const auto value = static_cast<float>(entry);
        // Both sides are narrowed to float, so an entry that differs from the minimum only beyond
        // float precision still counts as equal and is left out.
        if (value == static_cast<float>(m_dMin)) continue;
        const int y = m_rcChart.bottom - ValueToY(value);
        m_pDC->MoveTo(m_rcChart.right + m_nGapRight, y);
        m_pDC->LineTo(m_rcChart.right, y);
        DrawTextAt(labelX, y, 0.0, FormatNumber(m_nDecimals, value));
        DrawDottedLine(m_rcChart.left + 1, y, m_rcChart.right - 1, y, 3, GetColorSlot(kGridHLineSlot));
    }
}

void CChartPainter::DrawPriceAxisRightTexts() {
    if (m_dMin == 0.0 && m_dMax == 0.0) return;
    ChartFontSelection font(m_pDC, GetFont(kVertAxisFont));
    SetTextAlign(kAlignRight, kAlignMiddle);
    const COLORREF colour = m_pDC->SetTextColor(GetColorSlot(kAxisTextSlot)->GetColor());
    // Reference lines replace the regular scale on this side entirely. The text colour has to be
    // put back on this path as well as at the end.
    if (!m_axisValues.empty()) {
        DrawReferenceLines();
        m_pDC->SetTextColor(colour);
        return;
    }
    double min = 0.0;
    double max = 0.0;
    int multiplier = 1;
    ScaleLabels(RightLabelRoom(), &min, &max, &multiplier);
    const int count = m_nYTicks;
    const int sub = m_nYSub;
    WalkValueTicks(m_rcChart.right, m_rcChart.right + 1, m_rcChart.right + m_nGapRight, [&](int i, int y) {
        if (count / sub == i / sub && !HasFlags(kBottomLabel) && multiplier > 1) {
            DrawUnitLabel(multiplier, m_rcPlot.right, y - m_nGapBottom - 1);
            return y;
        }
        if (IsLabelShown(i, count, sub)) DrawPriceLabel(max - (max - min) * i / count, m_rcPlot.right - kRightLabelMargin, y, TRUE);
        return y;
    });
    m_pDC->SetTextColor(colour);
}

void CChartPainter::DrawUnitText(LPCTSTR text, BOOL atBottom) {
    ChartFontSelection font(m_pDC, GetFont(kVertAxisFont));
    // The text gets a box one grid cell high in the left margin, at the top or the bottom of the
    // chart. Without cells the height is 0, which also avoids dividing by zero.
    const int cell = m_nYCells != 0 ? m_nChartHeight / m_nYCells : 0;
    CRect box(m_rcChart.left - m_margins.left + 8, m_rcChart.top, m_rcChart.left - 4, m_rcChart.top + cell);
    UINT format = DT_WORDBREAK;
    if (atBottom) {
        box.top = m_rcChart.bottom - cell;
        box.bottom = m_rcChart.bottom - 1;
        format |= DT_BOTTOM;
    }
    m_pDC->DrawText(CString(text), &box, format);
}

void CChartPainter::DrawBottomLabel(LPCTSTR text, int alignment) {
    ChartFontSelection font(m_pDC, GetFont(kHorzAxisFont));
    SetTextAlign(alignment, kAlignMiddle);
    // Any alignment other than right is anchored 8 pixels inside the left edge. Vertically the
    // text is centred on the middle of the bottom margin, and the alignment set here stays in
    // force afterwards.
    const int x = alignment == kAlignRight ? m_rcChart.right - 8 : m_rcChart.left + 8;
    DrawTextAt(x, m_rcChart.bottom + m_margins.bottom / 2 + 1, 0.0, text);
}
