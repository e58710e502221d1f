// The painter's drawing instructions at single points of a formula's
// output line: icons, lines, texts, sticks, buy and sell marks, sloped
// lines, formula candles and bands. Whole-line instructions are in
// CChartPainterFormulaLine.cpp.

#include <algorithm>
#include <cmath>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/core/ChartDCState.h"
#include "chart/core/ChartFontSelection.h"
#include "chart/core/ChartPenSelection.h"
#include "chart/core/KLineBarRequest.h"
#include "chart/core/MarkerRequest.h"
#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "foundation/TextSplit.h"
#include "formula/FormulaValue.h"
#include "formula/FormulaValueExt.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/SystemColorApi.h"

namespace {

// Colour items the instructions draw with.
constexpr int kRiseItem = 9;
constexpr int kFallItem = 10;
constexpr int kLevelItem = 11;
constexpr int kHighlightBackItem = 89;
constexpr int kCandleUpLineItem = 41;
constexpr int kCandleDownLineItem = 42;
constexpr int kCandleUpFillItem = 43;
constexpr int kCandleDownFillItem = 44;
// The colour of buy and sell marks.
constexpr COLORREF kTradeMarkColour = RGB(219, 219, 0);
// Half the side of the square handles; it is multiplied by the print scale when printing.
constexpr int kPointHandle = 2;

// Gives the callers a reference they can use without a null test. An id with no item yields one
// shared, default-built item that lives as long as the program, so the reference stays valid after
// the call.
const ColorItem& FormulaColourItem(int id) {
    static const ColorItem fallback;
    const ColorItem* item = CChartPainter::FindColorItem(id);
    return item != nullptr ? *item : fallback;
}

// The four style entries are the whole integer part of an instruction: the kind, two arguments and
// a mode. What the arguments mean depends on the kind. The first one, for example, is a
// move-or-draw switch for kind 4, a width for kind 5 and a rise flag for kind 6.
int InstructionKind(const FormulaValueExt& instruction) { return instruction.style[0]; }
int InstructionFirst(const FormulaValueExt& instruction) { return instruction.style[1]; }
int InstructionSecond(const FormulaValueExt& instruction) { return instruction.style[2]; }
int InstructionMode(const FormulaValueExt& instruction) { return instruction.style[3]; }
// The value series is optional, so test HasInstructionValues before reading an element.
const FormulaSeries& InstructionValues(const FormulaValueExt& instruction) { return instruction.Sub(); }
bool HasInstructionValues(const FormulaValueExt& instruction) { return !instruction.Sub().IsNull(); }

}  // namespace

// Draws one instruction for one point and returns -1 whatever the kind. Both points are
// references: kinds 1, 2 and 8 can leave them changed for the caller, while the other kinds work
// on copies. The brush is declared before its selection, so the selection object is destroyed
// first, while the brush still exists.
int CChartPainter::DrawFormulaPoint(const ColorItem& item, POINT& p1, POINT& p2, const FormulaValue& value,
                                    const FormulaValueExt& instruction, int index, int barWidth, POINT c, POINT d) {
    CBrush brush(item.GetColor());
    const ChartPenSelection selection(m_pDC, nullptr, &brush);
    switch (InstructionKind(instruction)) {
    case 1:
        if (index >= 0) DrawFormulaIcon(p2, instruction);
        break;
    case 2:
        DrawFormulaStraightLine(p1, p2, InstructionMode(instruction));
        break;
    case 3:
        DrawFormulaText(item, p2, instruction);
        break;
    case 4:
        // Kind 4 builds a polyline over several calls. A non-zero first argument starts it at p1,
        // and zero draws from the device context's current position to p1. Anything that moves
        // that position between two calls would bend the line.
        if (InstructionFirst(instruction) != 0) {
            m_pDC->MoveTo(p1);
        } else {
            m_pDC->LineTo(p1);
        }
        break;
    case 5:
        DrawFormulaStick(item, p1, p2, instruction, barWidth);
        break;
    case 6:
        DrawFormulaDot(p1, p2, InstructionFirst(instruction));
        break;
    case 7:
        if (InstructionFirst(instruction) == 1) DrawFormulaTradeMark(p1, p2, InstructionMode(instruction), barWidth);
        break;
    case 8:
        DrawFormulaSlope(p1, p2, instruction);
        break;
    case 10:
        // The border line spans many columns, so it is drawn for index 0 alone and not repeated at
        // each point.
        if (index == 0) DrawSlopeToBorder(p1, p2, instruction.number);
        break;
    case 11:
        DrawFormulaCandle(p1, value, instruction, barWidth);
        break;
    case 18:
        DrawFormulaBand(p1, p2, c, d, instruction, barWidth);
        break;
    default:
        break;
    }
    return -1;
}

// Draws a named bitmap file if there is one, else a stock image chosen by the first argument. The
// image list is tested before either, so without it the file is not drawn too. The shift of p2 by
// 5 pixels reaches the caller.
void CChartPainter::DrawFormulaIcon(POINT& p2, const FormulaValueExt& instruction) {
    if (ChartImages() == nullptr) return;
    p2.x -= 5;
    const CString* file = instruction.Text();
    // Face 0 uses the file name as a path just as it stands, and mode 0 copies the picture
    // unstretched. The result is ignored: a file that fails to load leaves the place empty, with
    // no stock image instead.
    if (file != nullptr && !file->IsEmpty()) {
        DrawBitmapFile(m_pDC, p2.x, p2.y, *file, 0, 0);
        return;
    }
    // The argument is read as a signed byte, so 255 means -1. Arguments 1 to 16 give images 133
    // down to 118, and larger ones stay at 118. 0 gives 106, and negative ones count upwards, so
    // -1 gives 107.
    const int k = static_cast<signed char>(InstructionFirst(instruction));
    int image = 106 - k;
    if (k > 16) {
        image = 118;
    } else if (k >= 1) {
        image = 134 - k;
    }
    if (image >= 0) DrawChartImage(image, p2.x, p2.y, FALSE);
}

// Draws the segment with a handle at both ends, then extends it: mode 1 from p1 to the left
// border, mode 2 from p2 to the right border, mode 3 across the whole chart. In these modes p1 and
// p2 end up as the ends of the extension, not the points passed in.
void CChartPainter::DrawFormulaStraightLine(POINT& p1, POINT& p2, int mode) {
    m_pDC->MoveTo(p1);
    m_pDC->LineTo(p2);
    const int half = m_bPrinting ? kPointHandle * m_nPrintScale : kPointHandle;
    m_pDC->Rectangle(p1.x - half, p1.y - half, p1.x + half, p1.y + half);
    m_pDC->Rectangle(p2.x - half, p2.y - half, p2.x + half, p2.y + half);
    // A vertical line has no slope to extend along.
    if (mode < 1 || mode > 3 || p2.x == p1.x) return;
    // The line is held as row = intercept + e * column, with the intercept taken at the midpoint.
    // For (10, 30) and (30, 70), e is 2 and the midpoint (20, 50) gives intercept 10. Column 100
    // then lies at row 210; with the chart's bottom at 110 the end is pulled back to (50, 110).
    const double e = static_cast<double>(p2.y - p1.y) / (p2.x - p1.x);
    const double intercept = (p1.y + p2.y) / 2.0 - e * (p1.x + p2.x) / 2.0;
    const auto atColumn = [&](int x) {
        POINT end{x, Trunc(intercept + e * x)};
        // An end beyond the top or bottom is pulled back along the line.
        const int border = end.y > m_rcChart.bottom ? m_rcChart.bottom : end.y < m_rcChart.top ? m_rcChart.top : end.y;
        // A level line never reaches the top or bottom border, and solving for its column would
        // divide by zero, so its end stays where it is.
        if (border != end.y && e != 0.0) {
            end.x = Trunc((border - intercept) / e);
            end.y = Trunc(intercept + e * end.x);
        }
        return end;
    };
    if (mode == 1) {
        // p2 takes the old p1 before p1 is overwritten; the other order would lose the start of
        // the extension.
        p2 = p1;
        p1 = atColumn(m_rcChart.left);
    } else if (mode == 2) {
        p1 = p2;
        p2 = atColumn(m_rcChart.right);
    } else {
        p1 = atColumn(m_rcChart.left);
        p2 = atColumn(m_rcChart.right);
    }
    m_pDC->MoveTo(p1);
    m_pDC->LineTo(p2);
}

// Draws the text in rows beside the point and shifts it to stay within the chart. p2 is a copy, so
// the shift does not reach the caller.
void CChartPainter::DrawFormulaText(const ColorItem& item, POINT p2, const FormulaValueExt& instruction) {
    const CString* text = instruction.Text();
    if (text == nullptr || text->IsEmpty()) return;
    ChartDCState state(m_pDC);
    ChartFontSelection font(m_pDC, GetFont(0));
    SetTextAlign(kAlignLeft, kAlignMiddle);
    const bool highlight = (GetPublicData()->ChartFlags()[0] & chartflag::kHighlightExtremes) != 0;
    m_pDC->SetTextColor(highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : item.GetColor());
    std::vector<CString> lines;
    // The separator is the two characters backslash and n, not a line feed. The text measured
    // below is still one unsplit line, which makes h the height of a single row.
    const int n = SplitString(*text, "\\n", lines);
    const CSize extent = m_pDC->GetTextExtent(*text);
    const int w = extent.cx;
    const int h = extent.cy;
    // Keeps n rows' height clear of both borders. With top 0, bottom 100 and two rows of 10, a
    // point at row 5 moves to 20 and one at row 95 moves to 80. The bottom limit is applied last,
    // so it wins when the chart is too low for both.
    int row = std::max(p2.y, m_rcChart.top + n * h);
    row = std::min(row, m_rcChart.bottom - n * h);
    // The text starts at x + 5, hence the extra 5 here. With the right border at 500 and a width
    // of 60, a point at column 480 gets x 435, and the text runs from 440 to 500.
    const int x = p2.x > m_rcChart.right - w ? m_rcChart.right - w - 5 : p2.x;
    if (highlight) m_pDC->FillSolidRect(x + 5, row - n * h / 2, w, n * h, FormulaColourItem(kHighlightBackItem).GetColor());
    for (int i = 0; i < n; ++i) DrawTextAt(x + 5, row + i * (h + 1), 0.0, lines[static_cast<std::size_t>(i)]);
}

// Draws a bar between the rows of p1 and p2, centred on p1.x. A width argument of 0 leaves the
// rectangle without width.
void CChartPainter::DrawFormulaStick(const ColorItem& item, POINT p1, POINT p2, const FormulaValueExt& instruction,
                                     int barWidth) {
    CRect stick(p1.x, p1.y, p1.x, p2.y);
    // 255 stands for the full bar width and skips the scaling below.
    if (InstructionFirst(instruction) == 255) {
        stick.left -= barWidth / 2;
        stick.right += barWidth / 2;
    } else {
        // A value in the series overrides the style argument, which allows fractional widths.
        const double h = HasInstructionValues(instruction) ? InstructionValues(instruction)[0] : InstructionFirst(instruction);
        if (h != 0.0) {
            // The width factor is limited to 5 to 2000, and 50 means one bar width. With barWidth
            // 8 and h 10, s is 50 and w is 8, made odd as 9 for symmetry about the centre column;
            // o is 0, so half is 4.5. Above 50, o turns negative for wide bars and trims the stick
            // a little.
            const double s = std::clamp(h * 5.0, 5.0, 2000.0);
            int w = static_cast<int>(std::ceil(barWidth * s * 0.02));
            if (w % 2 == 0 && w > 2) ++w;
            const int o = static_cast<int>(std::ceil((50.0 - s) * barWidth * 0.00125));
            // A stick under 2 pixels takes its half width from the bar by integer division:
            // barWidth 8 with h 1 gives w 1 and half 2.
            const double half = w < 2 ? static_cast<double>((barWidth / 2 + 1) / 2) : (o + w) / 2.0;
            stick.left = Trunc(p1.x - half);
            stick.right = Trunc(p1.x + half);
        }
    }
    // A second argument of 0 fills the stick, any other leaves it hollow. The fill comes first so
    // that the outline stays visible on top. It uses a normalised copy because p1 may lie below
    // p2.
    if (InstructionSecond(instruction) == 0) {
        CRect fill = stick;
        fill.NormalizeRect();
        m_pDC->FillSolidRect(&fill, item.GetColor());
    }
    DrawRectOutline(stick.left, stick.top, stick.right, stick.bottom);
}

// Joins p2 to p1 and puts a small circle on p1. Only a flag of exactly 1 selects the rise colour;
// other values take the level colour.
void CChartPainter::DrawFormulaDot(POINT p1, POINT p2, int rising) {
    CPen pen;
    MakeItemPen(pen, FormulaColourItem(rising == 1 ? kRiseItem : kLevelItem));
    const ChartPenSelection selection(m_pDC, &pen, nullptr);
    m_pDC->MoveTo(p1);
    m_pDC->LineTo(p2);
    MarkerRequest dot;
    dot.x = p1.x, dot.y = p1.y, dot.shape = MarkerRequest::kSmallCircle;
    DrawMarker(dot);
}

void CChartPainter::DrawFormulaTradeMark(POINT p1, POINT p2, int mode, int barWidth) {
    const ColorItem& rise = FormulaColourItem(kRiseItem);
    // A negative pen style in the colour item counts as unset and becomes solid. Both pens are
    // declared before the state object, so they outlive it; the SelectObject calls below do not
    // put the earlier pen back themselves.
    CPen solid(rise.penStyle < 0 ? PS_SOLID : rise.penStyle, 2, kTradeMarkColour);
    // Width 0 keeps the dash pattern, as GDI draws this style solid when the pen is wider than one
    // pixel.
    CPen dashed(PS_DASHDOT, 0, kTradeMarkColour);
    ChartDCState state(m_pDC);
    const auto mark = [this](int shape, int x, int y, int size, LPCTSTR text) {
        MarkerRequest request;
        request.x = x, request.y = y, request.shape = shape, request.size = size, request.text = text;
        DrawMarker(request);
    };
    const auto line = [this](POINT from, POINT to) {
        m_pDC->MoveTo(from);
        m_pDC->LineTo(to);
    };
    if (mode == 1) {
        m_pDC->SetTextColor(rise.GetColor());
        // The buy mark stands one and a half bars left of its point: p1.x 100 and barWidth 8 give
        // 88. The solid line leads from there to p2. The sell mark stands on the point and has no
        // line; other modes draw the line alone.
        const int x = Trunc(p1.x - 1.5 * barWidth);
        mark(MarkerRequest::kText, x, p1.y, barWidth, "B");
        m_pDC->SelectObject(&solid);
        line(CPoint(x, p1.y), p2);
        m_pDC->SelectObject(&dashed);
        mark(MarkerRequest::kFilledUpTriangle, x, p1.y - 5, 4, "");
    } else if (mode == 2) {
        m_pDC->SetTextColor(FormulaColourItem(kFallItem).GetColor());
        mark(MarkerRequest::kText, p1.x, p1.y, barWidth, "S");
        m_pDC->SelectObject(&dashed);
        mark(MarkerRequest::kFilledUpTriangle, p1.x, p1.y - 5, 4, "");
    } else {
        m_pDC->SelectObject(&solid);
        line(p1, p2);
    }
}

void CChartPainter::DrawFormulaSlope(POINT p1, POINT& p2, const FormulaValueExt& instruction) {
    const double k = instruction.number;
    // A slope of 0 means that p2 already has its row. Otherwise the row follows from p1 and the
    // slope and is held inside the chart, and the caller sees the new p2.
    if (k != 0.0) p2.y = std::clamp(Trunc(p1.y + (p2.x - p1.x) * k), m_rcChart.top, m_rcChart.bottom);
    const auto segment = [this](POINT from, POINT to) {
        m_pDC->MoveTo(from);
        m_pDC->LineTo(to);
        for (POINT end : {from, to}) {
            MarkerRequest handle;
            handle.x = end.x, handle.y = end.y, handle.shape = MarkerRequest::kFilledSquare, handle.size = 2;
            DrawMarker(handle);
        }
    };
    const int mode = InstructionMode(instruction);
    // Saved after the row is settled and before p2 is mirrored, since mode 2 needs both ends.
    const POINT given = p2;
    if (mode == 1 || mode == 2) {
        // Mirrors the column about p1 and keeps the row: p1.x 100 and p2.x 130 give 70. Mode 1
        // draws this side only, mode 2 both sides, and other modes just the given side.
        p2.x = 2 * p1.x - p2.x;
        segment(p1, p2);
    }
    if (mode != 1) segment(p1, given);
}

// Draws from the start towards the column of the end point. The row of that point counts only when
// k is 0; otherwise the slope sets it.
void CChartPainter::DrawSlopeToBorder(POINT from, POINT to, double k) {
    POINT end = to;
    // Step left until the line's row is inside the chart; the start column
    // ends the walk even when the start lies outside.
    for (int s = 0; k != 0.0; ++s) {
        end.x = to.x - s;
        // The row is worked out afresh from the start, so rounding does not build up. From (100,
        // 50) with slope 2, end column 200 and bottom 150, the row is 250 at first, and the walk
        // stops at column 150, row 150. Only the border the slope heads for is tested.
        end.y = Trunc(from.y + (end.x - from.x) * k);
        if ((k > 0.0 ? end.y <= m_rcChart.bottom : end.y >= m_rcChart.top) || end.x <= from.x) break;
    }
    m_pDC->MoveTo(from);
    m_pDC->LineTo(end);
}

// Draws a candle whose open, high and low are the first three values of the instruction and whose
// close is the point's own value. Fewer than three values draw nothing.
void CChartPainter::DrawFormulaCandle(POINT p1, const FormulaValue& value, const FormulaValueExt& instruction,
                                      int barWidth) {
    if (!HasInstructionValues(instruction) || InstructionValues(instruction).Count() < 3) return;
    const FormulaSeries& values = InstructionValues(instruction);
    // ValueToPoint is given the column counted from the chart's left border, so the border is
    // taken off first.
    const int offset = p1.x - m_rcChart.left;
    const CPoint high = ValueToPoint(offset, ValueToY(values[1]));
    const CPoint low = ValueToPoint(offset, ValueToY(values[2]));
    // Open and close are placed half a bar to either side, which makes them opposite corners of
    // the body. A rising candle has its close above its open, so the rectangle is normalised.
    const CPoint open = ValueToPoint(offset - barWidth / 2, ValueToY(values[0]));
    const CPoint close = ValueToPoint(offset + barWidth / 2, ValueToY(value.value));
    CRect body(open.x, open.y, close.x, close.y);
    body.NormalizeRect();
    CPen upPen;
    CPen downPen;
    MakeItemPen(upPen, FormulaColourItem(kCandleUpLineItem));
    MakeItemPen(downPen, FormulaColourItem(kCandleDownLineItem));
    CBrush upBrush(FormulaColourItem(kCandleUpFillItem).GetColor());
    CBrush downBrush(FormulaColourItem(kCandleDownFillItem).GetColor());
    KLineBarRequest candle;
    // An open equal to the close counts as up.
    candle.up = values[0] <= value.value ? 1 : 0;
    candle.x = high.x;
    candle.highY = high.y;
    candle.lowY = low.y;
    candle.body = body;
    // The request holds pointers to these local pens and brushes, so it must be used before they
    // go out of scope.
    candle.upPen = &upPen, candle.upBrush = &upBrush, candle.downPen = &downPen, candle.downBrush = &downBrush;
    DrawCandle(candle);
}

void CChartPainter::DrawFormulaBand(POINT p1, POINT p2, POINT c, POINT d, const FormulaValueExt& instruction,
                                    int barWidth) {
    const int mode = InstructionMode(instruction);
    if (mode == 1) {
        if (ChartImages() == nullptr) return;
        const int number = InstructionSecond(instruction);
        if (InstructionFirst(instruction) == 1) {
            // Picture 0 is raised by 20 pixels; the others start at the row of p2.
            const int y = number == 0 ? p2.y - 20 : p2.y;
            // The mode carries two numbers: 1 in the low word asks for centring and stretching,
            // and the high word adds the bar width to the picture's width. A barWidth of 8 gives
            // 524289.
            DrawNumberedBitmap(m_pDC, p2.x, y, number, 3, static_cast<int>((static_cast<unsigned>(barWidth) << 16) | 1));
        } else {
            DrawChartImage(107 + number, p1.x, p1.y, FALSE);
        }
        return;
    }
    std::vector<POINT> corners;
    if (mode == 2) {
        // Mode 2 fills from the segment to a border: the bottom for a first argument of 1, else
        // the top.
        const int edge = InstructionFirst(instruction) == 1 ? m_rcChart.bottom : m_rcChart.top;
        corners = {p1, p2, {p2.x, edge}, {p1.x, edge}};
    } else if (mode == 3 || mode == 4) {
        // The corners run along p1 to p2 and back from d to c. Swapping the last two would make
        // the outline cross itself.
        corners = {p1, p2, d, c};
    } else {
        return;
    }
    // The first value, when there is one, colours the band.
    CBrush brush;
    CPen pen;
    const bool own = HasInstructionValues(instruction) && InstructionValues(instruction).Count() > 0;
    if (own) {
        const auto colour = static_cast<COLORREF>(Trunc(InstructionValues(instruction)[0]));
        brush.CreateSolidBrush(colour);
        pen.CreatePen(PS_SOLID, 1, colour);
    }
    // Without a value, brush and pen were never created, so null is passed in place of the empty
    // objects.
    const ChartPenSelection selection(m_pDC, own ? &pen : nullptr, own ? &brush : nullptr);
    m_pDC->Polygon(corners.data(), static_cast<int>(corners.size()));
}
