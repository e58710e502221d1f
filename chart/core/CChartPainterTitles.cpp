// The painter's title lines, markers, high and low marks and legends.

#include <cmath>
#include <exception>
#include <memory>
#include <numbers>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxBase.h"
#include "chart/core/CKxView.h"
#include "chart/core/ChartDCState.h"
#include "chart/core/ChartFontSelection.h"
#include "chart/core/ChartPainterOwner.h"
#include "chart/core/MarkerRequest.h"
#include "chart/core/PriceMark.h"
#include "chart/core/TitleItem.h"
#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CValue.h"
#include "formula/FormulaLineResult.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaText.h"
#include "formula/IndicatorRef.h"
#include "formula/PublicFormulaObjects.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/SystemColorApi.h"

namespace {

constexpr int kHighlightItemId = 89;
constexpr int kBackgroundColourId = 4;
// Sizes are measured from the centre, so this triangle is 12 wide.
constexpr int kTitleMarkerSize = 6;
// Output lines shown in the title, and lines kept out of it.
constexpr std::uint32_t kTitleLine = 0x200000;
// Wins over kTitleLine when a line has both.
constexpr std::uint32_t kNoTitleLine = 0x20000;

COLORREF HighlightColour() { return CChartPainter::ItemColor(kHighlightItemId, 0); }

const ColorItem& BackgroundColourItem() {
    // Static because it is returned by reference and must outlive the call.
    static const ColorItem fallback(0, -1, 0);
    const ColorItem* item = CChartPainter::FindColorItem(kBackgroundColourId);
    return item != nullptr ? *item : fallback;
}

// Whether the figure's view has the focus and is the active one.
bool IsViewHighlighted(CKxBase* figure) {
    CKxView* view = figure != nullptr ? figure->GetView() : nullptr;
    return view != nullptr && view->IsFocusState() && view->IsActiveState();
}

// Judges the sign by the text as shown; the length test keeps an empty text from being indexed and
// makes it count as not negative.
bool StartsWithMinus(const CString& text) { return text.GetLength() > 0 && text[0] == '-'; }

// Compares whole values, not bits: 6 doesn't match 2 or 4 and gets the default image 12.
int TitleImageOf(int imageOptions) {
    switch (imageOptions) {
    case 2:
        return 22;
    case 4:
        return 24;
    case 8:
        return 21;
    default:
        return 12;
    }
}

// The label of an output line: "name:", or with a parameter whose name
// ends the line's name, the rest of the name and the parameter's value.
CString LineLabel(const FormulaLineResult& line, const CFormulaMap* parameters) {
    if (line.name.IsEmpty()) return CString();
    if (parameters != nullptr) {
        // The first match in the map's order wins. For a line "MAN" and a numeric parameter "N" of
        // 5, the value is formatted as "5.000000", and the label is "MA", the trimmed number and
        // ":".
        for (CObject* object : parameters->Order()) {
            auto* parameter = dynamic_cast<CValue*>(object);
            const CString name = parameters->KeyOf(object);
            // An empty name must be refused here, since the empty right end of any line name would
            // equal it.
            if (parameter == nullptr || parameter->TestFlags(CValue::kNumericValue) == 0 || name.IsEmpty() ||
                line.name.GetLength() < name.GetLength() || line.name.Right(name.GetLength()) != name) {
                continue;
            }
            CString value;
            value.Format("%f", parameter->GetValue(nullptr));
            return line.name.Left(line.name.GetLength() - name.GetLength()) + TrimNumberText(value) + ":";
        }
    }
    CString label;
    label.Format("%s:", line.name.GetString());
    return label;
}

}  // namespace

// Draws a marker centred on x and y with the pen and brush the caller has selected. Coordinates
// stay in floating point until at() cuts them to pixels, so rounding doesn't add up. In print,
// size grows by the print scale; the small circle and the image keep their fixed size.
void CChartPainter::DrawMarker(const MarkerRequest& request) {
    const double s = m_bPrinting ? static_cast<double>(request.size) * m_nPrintScale : request.size;
    const double x = request.x;
    const double y = request.y;
    // A third of the height of an equilateral triangle of side 2s. With the base h3 below the
    // centre and the tip 2 * h3 above, its centroid lies on the point: for s 6 and y 100, h3 is
    // about 3.46, the base at row 103 and the tip at row 93.
    const double h3 = std::numbers::sqrt3 * s / 3.0;
    const auto at = [](double px, double py) { return CPoint(Trunc(px), Trunc(py)); };
    // LineTo leaves out the end pixel; in the closed outlines below the next stroke starts there
    // and fills it.
    const auto line = [this](CPoint from, CPoint to) {
        m_pDC->MoveTo(from);
        m_pDC->LineTo(to);
    };
    // Copies the corners into a vector because Polygon needs a contiguous array. Polygon closes
    // the shape itself and fills it with the current brush.
    const auto polygon = [this](std::initializer_list<CPoint> points) {
        const std::vector<POINT> corners(points.begin(), points.end());
        m_pDC->Polygon(corners.data(), static_cast<int>(corners.size()));
    };
    switch (request.shape) {
    case MarkerRequest::kPlus:
        line(at(x - s, y), at(x + s, y));
        line(at(x, y - s), at(x, y + s));
        break;
    case MarkerRequest::kCross: {
        // Shortens the diagonal arms so they reach s from the centre, as the plus does: s 10 gives
        // 7.07 each way.
        const double d = std::numbers::sqrt2 * s / 2.0;
        line(at(x + d, y - d), at(x - d, y + d));
        line(at(x - d, y - d), at(x + d, y + d));
        break;
    }
    case MarkerRequest::kAsterisk: {
        // Three strokes through the centre, 60 degrees apart. The slanted ones go s / 2 across and
        // r up or down, which again makes their arms s long.
        const double r = std::numbers::sqrt3 * s / 2.0;
        line(at(x - s, y), at(x + s, y));
        line(at(x - s / 2, y + r), at(x + s / 2, y - r));
        line(at(x - s / 2, y - r), at(x + s / 2, y + r));
        break;
    }
    case MarkerRequest::kSmallCircle:
        DrawCircle(request.x, request.y, 2);
        break;
    case MarkerRequest::kTriangle:
        line(at(x - s, y + h3), at(x + s, y + h3));
        line(at(x + s, y + h3), at(x, y - 2 * h3));
        line(at(x, y - 2 * h3), at(x - s, y + h3));
        break;
    case MarkerRequest::kDiamond:
        line(at(x - s, y), at(x, y + s));
        line(at(x, y + s), at(x + s, y));
        line(at(x + s, y), at(x, y - s));
        line(at(x, y - s), at(x - s, y));
        break;
    case MarkerRequest::kSquare:
        DrawRectOutline(Trunc(x - s), Trunc(y - s), Trunc(x + s), Trunc(y + s));
        break;
    case MarkerRequest::kFilledCircle:
        // GDI leaves out the right and bottom edges of a filled shape. With x 10 and s 3, this
        // ellipse and the filled square end at column 12, while the square outline above reaches
        // 13.
        m_pDC->Ellipse(Trunc(x - s), Trunc(y - s), Trunc(x + s), Trunc(y + s));
        break;
    case MarkerRequest::kFilledUpTriangle:
        polygon({at(x - s, y + h3), at(x + s, y + h3), at(x, y - 2 * h3)});
        break;
    case MarkerRequest::kFilledDiamond:
        polygon({at(x - s, y), at(x, y + s), at(x + s, y), at(x, y - s)});
        break;
    case MarkerRequest::kFilledSquare:
        m_pDC->Rectangle(Trunc(x - s), Trunc(y - s), Trunc(x + s), Trunc(y + s));
        break;
    case MarkerRequest::kInvertedSquare: {
        // Here s is the whole side, not half of it. Corner and side are cut to pixels separately,
        // so the side stays the same wherever the marker falls. Inverting the same square again
        // restores the pixels.
        const CPoint corner = at(x - s / 2, y - s / 2);
        const CRect square(corner.x, corner.y, corner.x + Trunc(s), corner.y + Trunc(s));
        m_pDC->InvertRect(&square);
        break;
    }
    case MarkerRequest::kFilledDownTriangle:
        // The base is 2 * h3 above the centre and the tip h3 below, so this triangle fills the
        // same rows as the upward one and the two line up in a title.
        polygon({at(x, y + h3), at(x - s, y - 2 * h3), at(x + s, y - 2 * h3)});
        break;
    case MarkerRequest::kImage:
        // Takes just x from the request; the row is the chart's top.
        DrawChartImage(56, request.x - 12, m_rcChart.top, FALSE);
        break;
    case MarkerRequest::kText:
        // Moves the text's anchor half a size up and left of the point; s has no effect on the
        // text's own size.
        DrawTextAt(Trunc(x - s / 2), Trunc(y - s / 2), 0.0, request.text);
        break;
    default:
        break;
    }
}

// The two strokes start at the upper corners and, as LineTo omits its last pixel, stop one short
// below: with half 3 at (10, 10) the first runs from (7, 7) to (12, 12).
void CChartPainter::DrawCross(POINT point, int half) {
    m_pDC->MoveTo(point.x - half, point.y - half);
    m_pDC->LineTo(point.x + half, point.y + half);
    m_pDC->MoveTo(point.x + half, point.y - half);
    m_pDC->LineTo(point.x - half, point.y + half);
}

// Ends where it began, so all four corners are drawn even though each LineTo omits its last pixel.
// The inside is left as it is.
void CChartPainter::DrawRectOutline(int left, int top, int right, int bottom) {
    m_pDC->MoveTo(left, top);
    m_pDC->LineTo(left, bottom);
    m_pDC->LineTo(right, bottom);
    m_pDC->LineTo(right, top);
    m_pDC->LineTo(left, top);
}

// An arc whose start and end points are the same is a full ellipse, and unlike Ellipse it isn't
// filled.
void CChartPainter::DrawCircle(int x, int y, int r) { m_pDC->Arc(x - r, y - r, x + r, y + r, x, y + r, x, y + r); }

void CChartPainter::DrawGradientRect(int left, int top, int right, int bottom, const ColorItem& item) {
    CPublicData::DrawGradientBox(m_pDC, left, top, right, bottom, 1, item.GetColor(), item.GetColor());
}

int CChartPainter::DrawTitleItems(const std::vector<const TitleItem*>& items) { return DrawTitleLine(items, FALSE); }

int CChartPainter::DrawTitleItemArray(const std::vector<const TitleItem*>& items) {
    return DrawTitleLine(items, TRUE);
}

// Writes names and values from left to right and returns the x where the next text could go, or 0
// if an exception stopped it. Drawing ends at the first name that doesn't fit. The array form
// differs in the height of the highlight band and in also stopping before a value that doesn't
// fit.
int CChartPainter::DrawTitleLine(const std::vector<const TitleItem*>& items, BOOL arrayForm) {
    try {
        ChartDCState state(m_pDC);
        ChartFontSelection font(m_pDC, GetFont(kTopTitleFont));
        SetTextAlign(kAlignLeft, kAlignMiddle);
        int x = m_rcChart.left + 1;
        const int limit = m_rcChart.left + m_nChartWidth + 1;
        const int y = (m_rcPlot.top + m_rcChart.top) / 2 + 1;
        for (const TitleItem* item : items) {
            m_pDC->SetTextColor(item->colour);
            const CString name(item->name);
            const CSize nameExtent = m_pDC->GetTextExtent(name);
            const int w = nameExtent.cx + 4;
            // Keeps 16 pixels free after the name. With limit 301 and x 200, a w of 80 ends at 296
            // and fits, while 90 gives 306 and ends the line.
            if (x + w + 16 > limit) break;
            if ((item->flags & TitleItem::kHighlightName) != 0) {
                const int top = arrayForm ? m_rcPlot.top : m_rcPlot.top + 1;
                const int bottom = arrayForm ? m_rcPlot.top + nameExtent.cy : m_rcPlot.top + m_margins.top - 1;
                // Filled before the text, which it would otherwise cover.
                m_pDC->FillSolidRect(CRect(x + m_rcPlot.left, top, x + m_rcPlot.left + w, bottom), HighlightColour());
            }
            DrawTextAt(x, y, 0.0, name);
            x += w;
            // A zero value means the item is a name alone.
            if (item->value == 0.0) continue;
            const CString value = FormatNumber(item->decimals, item->value);
            if ((item->flags & TitleItem::kSignMark) != 0) {
                // The mark is centred 4 pixels on, and the value starts 8 after that, so a sign
                // takes 12 pixels in all.
                x += 4;
                DrawSignMark(x, y, value, item->colour, nullptr);
                x += 8;
            }
            const int w2 = m_pDC->GetTextExtent(value).cx + 4;
            if (arrayForm && x + w2 + 16 > limit) break;
            DrawTextAt(x, y, 0.0, value);
            x += w2;
        }
        return x;
    } catch (const std::exception&) {
        return 0;
    }
}

// Draws a figure's title after that of the visible figure before it: image, name, third text, then
// the output lines. The figures' titles must therefore be laid out in order, as each start depends
// on the previous GetTitleEnd. Returns the x where this title ends, or 0 when there is nothing to
// show or drawing threw.
int CChartPainter::DrawFigureTitle(CKxBase* figure, const IndicatorRef& indicator,
                                   const std::vector<const FormulaLineResult*>* lines, int bar, int decimals,
                                   int options, int frameOptions, int imageOptions, int indent) {
    const bool hasLines = lines != nullptr && !lines->empty();
    if (!hasLines && indicator.formulaName.IsEmpty()) return 0;
    try {
        int start = m_rcChart.left + indent + 1;
        CKxBase* previous = NextVisibleFigure(figure, FALSE);
        auto* previousOwner = dynamic_cast<ChartPainterOwner*>(previous);
        const bool following = previousOwner != nullptr;
        // If the previous title ends at 180 and indent is 4, start is 185 and the text begins at
        // 186.
        if (following) start = previousOwner->GetTitleEnd() + indent + 1;
        int x = start + 1;
        const int limit = m_rcChart.left + m_nChartWidth + 1;
        const int y = (m_rcPlot.top + m_rcChart.top) / 2;
        {
            // The inner block ends the state and font objects before the frame below is drawn.
            ChartDCState state(m_pDC);
            ChartFontSelection font(m_pDC, GetFont(kTopTitleFont));
            SetTextAlign(kAlignLeft, kAlignMiddle);
            m_pDC->SetTextColor(indicator.style.GetColor());
            // Only a figure that follows another gets an image. x is captured by reference, so the
            // 16 pixels added here also move the text that comes next.
            const auto drawImage = [&] {
                if (!following || ChartImages() == nullptr) return;
                auto* owner = dynamic_cast<ChartPainterOwner*>(figure);
                DWORD state = 0;
                // The order matters: state has its value once GetAnalysisState has run. Any of its
                // top three bits greys the image.
                const bool disabled =
                    owner != nullptr && owner->GetAnalysisState(&state) && (state & 0xE0000000) != 0;
                const bool overlay = figure != nullptr && figure->HasStyle(CKxBase::kStyleOverlay);
                DrawChartImage(overlay ? 6 : TitleImageOf(imageOptions), x, m_rcPlot.top, disabled);
                x += 16;
            };
            // The flag works in reverse: 0x100 hides the name, as 0x200 below hides the third
            // text. 0x800 shows secondText in the name's place.
            if (indicator.TestFlags(0x100) == 0) {
                drawImage();
                const CString name = indicator.TestFlags(0x800) != 0 ? indicator.secondText : indicator.formulaName;
                const int w = m_pDC->GetTextExtent(name).cx;
                if (x + w + 10 <= limit) DrawTextAt(x, y, 0.0, name);
                // x moves on even if the name was left out. It then lies within 10 pixels of the
                // limit or past it, so the later texts don't fit either and no stray part appears.
                x += w;
                // The message goes near the middle of the chart, and the early return skips the
                // third text, the lines, the frame and the selection box.
                if (indicator.TestFlags(0x2000) != 0) {
                    CString message;
                    message.Format("%s 指标不能用于当前周期！", name.GetString());
                    SetTextAlign(kAlignLeft, kAlignTop);
                    DrawTextAt(m_nChartWidth / 2, y + m_nChartHeight / 2, 0.0, message);
                    SetTextAlign(kAlignLeft, kAlignMiddle);
                    return x;
                }
            }
            if (indicator.TestFlags(0x200) == 0) {
                drawImage();
                const int w = m_pDC->GetTextExtent(indicator.thirdText).cx;
                if (x + w + 10 <= limit) {
                    // The band marks the third text just when the name is hidden, and then in the
                    // focused, active view alone.
                    if (indicator.TestFlags(0x100) != 0 && IsViewHighlighted(figure)) {
                        m_pDC->FillSolidRect(CRect(x + m_rcPlot.left, m_rcPlot.top + 1, x + m_rcPlot.left + w,
                                                   m_rcPlot.top + m_margins.top - 1),
                                             HighlightColour());
                    }
                    DrawTextAt(x, y, 0.0, indicator.thirdText);
                }
                x += w + 4;
            }
            if (hasLines) x = DrawIndicatorLines(indicator, *lines, x, y, limit, bar, decimals, options);
        }
        if ((frameOptions & 0x800) != 0 && ChartImages() != nullptr) {
            const COLORREF frame = GetColorSlot(kFrameLineSlot)->GetColor();
            // Frames the strip between chart and plot edge on whichever side the K-line axis is.
            const CRect box = (GetPublicData()->ChartFlags()[0] & chartflag::kKLineAxisRight) != 0
                                  ? CRect(m_rcChart.right + 1, m_rcPlot.top, m_rcPlot.right + 2, m_rcChart.bottom)
                                  : CRect(m_rcChart.left - 1, m_rcPlot.top, m_rcPlot.left + 1, m_rcChart.bottom);
            m_pDC->Draw3dRect(&box, frame, frame);
        }
        // An empty selection box means there is nothing selected to follow, so it isn't filled
        // here; otherwise it is fitted to the title just drawn, from start - 1 to x. The main
        // figure leaves it alone.
        if (hasLines && figure != nullptr && figure->GetId() != CKxBase::kMainFigureId && !m_rcSelect.IsRectEmpty()) {
            m_rcSelect.SetRect(start - 1, m_rcPlot.top + 1, x, m_rcPlot.top + m_margins.top - 1);
        }
        return x;
    } catch (const std::exception&) {
        return 0;
    }
}

// Writes each title line's label and its value at bar, and returns the x reached. It returns at
// the first part that doesn't fit, so later lines are not squeezed in out of order. If the formula
// isn't found, labels are the plain line names.
int CChartPainter::DrawIndicatorLines(const IndicatorRef& indicator,
                                      const std::vector<const FormulaLineResult*>& lines, int x, int y, int limit,
                                      int bar, int decimals, int options) {
    const CExpression* expression = GetPublicFormulaObjects().FindFormula(indicator.formulaName, indicator.Kind());
    const CFormulaMap* parameters = expression != nullptr ? expression->ParameterMap() : nullptr;
    bool first = true;
    for (const FormulaLineResult* line : lines) {
        if (line == nullptr || line->TestStyle(kTitleLine) == 0 || line->TestStyle(kNoTitleLine) != 0) continue;
        // The gap goes between lines that are shown; skipped lines add none.
        if (!first) x += 8;
        first = false;
        m_pDC->SetTextColor(line->lineStyle.GetColor());
        const CString label = LineLabel(*line, parameters);
        const int w = m_pDC->GetTextExtent(label).cx;
        if (x + w + 10 > limit) return x;
        DrawTextAt(x, y, 0.0, label);
        x += w;
        // With no valid value at this bar the label stands alone and the next line still gets its
        // turn.
        if (line->values.IsNull() || bar < 0 || bar >= line->values.Count() ||
            !IsFormulaValid(line->values[bar])) {
            continue;
        }
        const CString value = FormatNumber(decimals, line->values[bar]);
        // The sign takes 12 pixels with its centre 4 in, the same spacing as in DrawTitleLine.
        if ((options & 0x2) != 0) {
            if (x + 4 > limit) return x;
            DrawSignMark(x + 4, y, value, line->lineStyle.GetColor(), &line->lineStyle);
            x += 12;
        }
        const int valueWidth = m_pDC->GetTextExtent(value).cx;
        if (x + valueWidth + 16 > limit) return x;
        DrawTextAt(x, y, 0.0, value);
        x += valueWidth;
    }
    return x;
}

// Draws a small triangle centred on x and y, pointing down for a text that starts with a minus and
// up for all others, zero included. The outline follows penItem, or is a thin solid line in colour
// when there is none.
void CChartPainter::DrawSignMark(int x, int y, const CString& value, COLORREF colour, const ColorItem* penItem) {
    CBrush brush(colour);
    CPen pen;
    if (penItem != nullptr) {
        MakeItemPen(pen, *penItem);
    } else {
        pen.CreatePen(PS_SOLID, 1, colour);
    }
    CBrush* previousBrush = m_pDC->SelectObject(&brush);
    CPen* previousPen = m_pDC->SelectObject(&pen);
    MarkerRequest marker;
    marker.x = x, marker.y = y, marker.size = kTitleMarkerSize;
    marker.shape = StartsWithMinus(value) ? MarkerRequest::kFilledDownTriangle : MarkerRequest::kFilledUpTriangle;
    DrawMarker(marker);
    // Both old objects must be back in the DC before pen and brush are destroyed at the end of the
    // method, since GDI can't properly delete an object that is still selected.
    m_pDC->SelectObject(previousPen);
    m_pDC->SelectObject(previousBrush);
}

// Labels the highest and lowest price, using the inverse of the background colour so that pen and
// text stand out. Either mark may be null. Overlay figures get none.
void CChartPainter::DrawHighLowMarks(int x, int yLow, int yHigh, const PriceMark* high, const PriceMark* low) {
    if (m_pOwner == nullptr || m_pOwner->GetPainterFigure().HasStyle(CKxBase::kStyleOverlay)) return;
    const ColorItem& background = BackgroundColourItem();
    // Declared before state, so it is destroyed after it; nothing here puts the old pen back by
    // hand. A negative style means a solid line.
    CPen pen(background.penStyle < 0 ? PS_SOLID : background.penStyle, background.penWidth,
             background.GetInverseColor());
    ChartDCState state(m_pDC);
    ChartFontSelection font(m_pDC, GetFont(0));
    SetTextAlign(kAlignLeft, kAlignMiddle);
    const bool highlight = (GetPublicData()->ChartFlags()[0] & chartflag::kHighlightExtremes) != 0;
    m_pDC->SetTextColor(highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : background.GetInverseColor());
    m_pDC->SelectObject(&pen);
    // Shared by both marks. If the high text was pushed to the left, the low one starts from that
    // column too, even when it is narrow enough not to be pushed itself.
    int start = x;
    if (high != nullptr) DrawHighLowMark(x, yHigh, *high, &start);
    if (low != nullptr) DrawHighLowMark(x, yLow, *low, &start);
}

// Draws a line from the mark to its text, then a small plus on the mark. Text that would pass the
// right edge is put to the left of the line's end: with the edge at 500, w 40 and x 480, start
// becomes 455, the line ends at 460, start drops to 415 and the text fills 420 to 460. At x 300
// the line ends at 305 and the text begins there.
void CChartPainter::DrawHighLowMark(int x, int markY, const PriceMark& mark, int* start) {
    const CString text = FormatNumber(m_nDecimals, m_nDivisor != 0 ? mark.value / m_nDivisor : mark.value);
    const CSize extent = m_pDC->GetTextExtent(text);
    const int w = extent.cx;
    const int h = extent.cy;
    int row = markY;
    // The text is centred on row, so near an edge row moves inwards by half its height: with the
    // top at 50, h 12 and a mark at 55, row is 56. The mark itself stays at its price, which is
    // why the line may slant.
    if (markY - m_rcChart.top < h) row = m_rcChart.top + h / 2;
    if (markY > m_rcChart.bottom - h) row = m_rcChart.bottom - h / 2;
    const int pushedBack = m_rcChart.right - w - 5;
    if (x > m_rcChart.right - w) *start = pushedBack;
    m_pDC->MoveTo(x, markY);
    m_pDC->LineTo(*start + 5, row);
    MarkerRequest plus;
    plus.x = x, plus.y = markY, plus.shape = MarkerRequest::kPlus, plus.size = 2;
    DrawMarker(plus);
    if (*start == pushedBack) *start -= w;
    if ((GetPublicData()->ChartFlags()[0] & chartflag::kHighlightExtremes) != 0) {
        m_pDC->FillSolidRect(*start + 5, row - h / 2, w, h, HighlightColour());
    }
    DrawTextAt(*start + 5, row, 0.0, text);
}

// Draws a sample line and its text in the margin right of the chart. The colour applies to the
// text; the line uses the pen already selected.
void CChartPainter::DrawLegendItem(COLORREF colour, int row, LPCTSTR text) {
    // Must come first, as GetLabelFont is read below for both the font and the row height.
    PrepareLabelFont(3);
    auto font = std::make_unique<CFont>();
    if (!font->CreateFontIndirect(&GetLabelFont())) return;
    CFont* previous = m_pDC->SelectObject(font.get());
    // A twentieth of the margin plus one, so it isn't zero in a narrow margin. A margin of 60
    // gives 4: the line runs from 8 to 24 and the text starts at 28.
    const int e = Trunc((m_rcPlot.right - m_rcChart.right) / 20.0) + 1;
    // Rows are one and a half font heights apart. A negative lfHeight makes them go down: row 2
    // with -12 lands 36 below the chart's top.
    const int y = m_rcChart.top - row * GetLabelFont().lfHeight * 3 / 2;
    m_pDC->MoveTo(m_rcChart.right + 2 * e, y);
    m_pDC->LineTo(m_rcChart.right + 6 * e, y);
    m_pDC->SetTextColor(colour);
    SetTextAlign(kAlignLeft, kAlignMiddle);
    DrawTextAt(m_rcChart.right + 7 * e, y, 0.0, text);
    // The font is deleted when its pointer goes out of scope, so it must leave the DC first.
    m_pDC->SelectObject(previous);
}
