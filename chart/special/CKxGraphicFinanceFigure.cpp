/*
 * Shows one item of a series of finance reports as shaded, raised bars, one slot per report, below
 * a title with the item's name and unit. The descriptor and the item must be set before LoadBars,
 * which copies the values, chooses a common divisor and caption and asks the view to repaint. Bar
 * colours belong after LoadBars, because it rebuilds the bars. Draw measures the title height, and
 * SlotRect uses that for both drawing and hit tests.
 */
#include "chart/special/CKxGraphicFinanceFigure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chart/core/CKxView.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"

IMPLEMENT_DYNCREATE(CKxGraphicFinanceFigure, CKxDrawObj)

namespace {

// CreatePointFont takes tenths of a point, so this is a 12 point font.
constexpr int kFinanceFontPoints = 120;
constexpr char kFinanceFontFace[] = "FixedSys";
constexpr int kFinanceTitlePadding = 8;
constexpr COLORREF kFinanceNegativeTop = RGB(255, 255, 255);
constexpr COLORREF kFinanceNegativeBottom = RGB(212, 212, 212);
constexpr COLORREF kFinanceNegativeLabel = RGB(255, 255, 255);
constexpr char kFinanceHundredMillionYuan[] = "亿元";
constexpr char kFinanceMillionYuan[] = "百万元";
constexpr char kFinanceHundredMillionShares[] = "亿股";
constexpr char kFinanceMillionShares[] = "百万股";

// Each channel x 2 / 5.
COLORREF Darker(COLORREF colour) {
    // Multiplying before dividing keeps the integer result close: 255 becomes 510 / 5 = 102.
    return RGB(GetRValue(colour) * 2 / 5, GetGValue(colour) * 2 / 5, GetBValue(colour) * 2 / 5);
}

TRIVERTEX Vertex(LONG x, LONG y, COLORREF colour) {
    TRIVERTEX vertex;
    vertex.x = x;
    vertex.y = y;
    // TRIVERTEX channels have 16 bits, so the 8-bit value moves to the high byte: 255 becomes
    // 65280.
    vertex.Red = static_cast<COLOR16>(GetRValue(colour) << 8);
    vertex.Green = static_cast<COLOR16>(GetGValue(colour) << 8);
    vertex.Blue = static_cast<COLOR16>(GetBValue(colour) << 8);
    return vertex;
}

void FillFace(CDC* dc, const POINT (&corners)[4], COLORREF colour) {
    // The pen has the face's own colour, so the outline does not stand out.
    CPen pen(PS_SOLID, 1, colour);
    CBrush brush(colour);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Polygon(corners, 4);
    // The old objects go back before the local pen and brush are destroyed, since GDI objects must
    // not be deleted while selected.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

}  // namespace

CKxGraphicFinanceFigure::CKxGraphicFinanceFigure() {
    SetTitle("[财务图示]");
    m_pFont = std::make_unique<CFont>();
    m_pFont->CreatePointFont(kFinanceFontPoints, kFinanceFontFace);
}

CKxGraphicFinanceFigure::~CKxGraphicFinanceFigure() = default;

// The caption and divisor do not follow until LoadBars calls UpdateUnit.
void CKxGraphicFinanceFigure::SetItemDescriptor(const FinanceItemDescriptor& descriptor) {
    m_nScale = descriptor.scale;
    // The length is bounded by the array, so a unit that fills it without a terminating zero is
    // still read correctly.
    m_strUnit = CString(descriptor.unit, static_cast<int>(strnlen(descriptor.unit, sizeof descriptor.unit)));
}

void CKxGraphicFinanceFigure::SetItem(int itemIndex, const CString& name) {
    m_nItem = itemIndex;
    m_strName = name;
}

void CKxGraphicFinanceFigure::LoadBars(const std::vector<FinanceReportRecord>& records) {
    m_bars.clear();
    // An index outside the item table leaves the figure without bars, while caption and repaint
    // still follow.
    if (m_nItem >= 0 && m_nItem < kFinanceItemCount) {
        for (const FinanceReportRecord& record : records) {
            FinanceBar bar;
            bar.date = record.date;
            bar.value = record.values[m_nItem];
            m_bars.push_back(bar);
        }
    }
    UpdateUnit();
    if (m_pView != nullptr) m_pView->RepaintObject(this);
}

void CKxGraphicFinanceFigure::UpdateUnit() {
    double smallest = 0.0;
    for (const FinanceBar& bar : m_bars) {
        const double size = std::fabs(bar.value);
        // Zeros are skipped because they are shown as "__" and need no unit; 0.0 in smallest means
        // that none was found yet.
        if (size != 0.0 && (smallest == 0.0 || size < smallest)) smallest = size;
    }
    CString unit;
    m_nDivisor = GetValueDivisor(m_nScale, m_strUnit, smallest, &unit);
    m_strCaption = m_strName;
    // The unit is added only when both parts exist, so the caption never becomes a lone bracket.
    if (!m_strName.IsEmpty() && !unit.IsEmpty()) m_strCaption += "(" + unit + ")";
}

// Index -1 colours every bar, and an index past the end changes nothing. A second or third colour
// of -1 falls back to the first.
void CKxGraphicFinanceFigure::SetBarColors(int index, COLORREF a, COLORREF b, COLORREF c) {
    const COLORREF none = static_cast<COLORREF>(-1);
    for (int i = 0; i < static_cast<int>(m_bars.size()); ++i) {
        if (index != -1 && index != i) continue;
        FinanceBar& bar = m_bars[static_cast<std::size_t>(i)];
        bar.faces[0] = a;
        bar.faces[1] = b == none ? a : b;
        bar.faces[2] = c == none ? a : c;
    }
}

// Choosing by the smallest non-zero size keeps the shown numbers at 1 or more once a larger unit
// is taken, and one unit serves all bars.
int CKxGraphicFinanceFigure::GetValueDivisor(int scale, const CString& unit, double smallest, CString* shownUnit) {
    *shownUnit = unit;
    int divisor = 1;
    if (scale == 1000) {
        // A smallest value of 250000 thousand is divided by 100000 and shown as 2.50. Exactly
        // 100000 fails the strict test and falls to the next unit, as 100.00.
        if (smallest > 100000) {
            divisor = 100000;
            *shownUnit = kFinanceHundredMillionYuan;
        } else if (smallest > 1000) {
            divisor = 1000;
            *shownUnit = kFinanceMillionYuan;
        }
        // Smaller values stay in thousands: dividing them without a new
        // unit would show them a thousand times too small.
    } else if (scale == 10000) {
        // In ten thousands, 10000 of them make a hundred million and 100 make a million, hence the
        // two divisors.
        if (smallest > 10000) {
            divisor = 10000;
            *shownUnit = kFinanceHundredMillionShares;
        } else if (smallest > 100) {
            divisor = 100;
            *shownUnit = kFinanceMillionShares;
        }
    }
    return std::max(divisor, 1);
}

CString CKxGraphicFinanceFigure::ValueText(double value, int divisor) {
    if (value == 0.0) return "__";
    // The sign is taken off here and put back at the end, so the size alone picks the decimals:
    // -2500 by 1000 gives "-2.50", 500 by 1000 gives "0.50000".
    const double shown = std::fabs(value) / std::max(divisor, 1);
    CString text;
    text.Format(shown < 1.0 ? "%.5f" : "%4.2f", shown);
    return value < 0.0 ? "-" + text : text;
}

CString CKxGraphicFinanceFigure::DateText(std::int32_t date, bool annual) {
    CString text;
    // The remainder is month and day: 20231231 gives 1231, above 700, and is shown as 2023, while
    // 20230630 gives 630 and stays whole.
    text.Format("%d", annual && date % 10000 > 700 ? date / 10000 : date);
    return text;
}

CRect CKxGraphicFinanceFigure::SlotRect(int index) const {
    CRect area = m_rect;
    area.NormalizeRect();
    const int count = static_cast<int>(m_bars.size());
    // Returning here also keeps the division below from dividing by zero.
    if (count == 0) return CRect();
    // The width is rounded down, so a few columns at the right may belong to no slot: 100 pixels
    // for 3 bars give slots of 33 and leave one over.
    const int slot = area.Width() / count;
    return CRect(area.left + index * slot, area.top + m_nTitleHeight, area.left + (index + 1) * slot, area.bottom);
}

// Answers -2 outside the figure, -1 inside it but on no slot, as on the title, and otherwise the
// bar's index.
int CKxGraphicFinanceFigure::HitTestBar(CPoint point) const {
    CRect area = m_rect;
    area.NormalizeRect();
    if (!area.PtInRect(point)) return -2;
    for (int i = 0; i < static_cast<int>(m_bars.size()); ++i) {
        if (SlotRect(i).PtInRect(point)) return i;
    }
    return -1;
}

int CKxGraphicFinanceFigure::GetTipText(ChartTip* tip, int value, CPoint point) {
    (void)value;
    tip->title.Empty();
    tip->text.Empty();
    const int slot = HitTestBar(point);
    if (slot == -2) return 0;
    if (slot == -1) {
        tip->text = m_strCaption;
        return 1;
    }
    const FinanceBar& bar = m_bars[static_cast<std::size_t>(slot)];
    // The bracketed unit is cut off because the tip prints the undivided value, which belongs to
    // m_strUnit and not to the caption's unit.
    const int bracket = m_strCaption.Find('(');
    tip->text = bracket >= 0 ? m_strCaption.Left(bracket) : m_strCaption;
    tip->text.AppendFormat("  日期：%8d", bar.date);
    tip->text.AppendFormat("  数据：%f (%4s)", bar.value, static_cast<LPCTSTR>(m_strUnit));
    return 1;
}

// Measures with the font selected in the DC, so the cell font must be selected first.
int CKxGraphicFinanceFigure::TitleHeight(CDC* dc) const { return dc->GetTextExtent("国").cy + kFinanceTitlePadding; }

void CKxGraphicFinanceFigure::Draw(CDC* dc, const RECT& clip) {
    (void)clip;
    CRect area = m_rect;
    area.NormalizeRect();
    // Leaves before anything is selected, so there is nothing to restore.
    if (area.Width() < 1 || area.Height() < 1) return;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CFont* oldFont = dc->SelectObject(m_pFont.get());
    dc->FillSolidRect(&area, kBackground);
    dc->Draw3dRect(&area, m_crFrame, m_crFrame);
    // Must be set before the bars are drawn, as SlotRect starts each slot below it.
    m_nTitleHeight = TitleHeight(dc);
    DrawTitle(dc, m_nTitleHeight);
    const int labelHeight = dc->GetTextExtent("0").cy;
    for (int i = 0; i < static_cast<int>(m_bars.size()); ++i) DrawBar(dc, i, labelHeight);
    dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
}

void CKxGraphicFinanceFigure::DrawTitle(CDC* dc, int height) {
    CRect title = m_rect;
    title.NormalizeRect();
    title.bottom = title.top + height;
    if (kTitleBackground != kBackground) dc->FillSolidRect(&title, kTitleBackground);
    CPen edge(PS_SOLID, 1, m_crFrame);
    CPen* oldPen = dc->SelectObject(&edge);
    dc->MoveTo(title.right - 1, title.top);
    dc->LineTo(title.right - 1, title.bottom);
    dc->SelectObject(oldPen);
    // A caption wider than the title is left out rather than cut. The pen is already restored at
    // this point.
    if (dc->GetTextExtent(m_strCaption).cx > title.Width()) return;
    const COLORREF oldColour = dc->SetTextColor(kTitleText);
    dc->DrawText(m_strCaption, &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SetTextColor(oldColour);
}

void CKxGraphicFinanceFigure::DrawBar(CDC* dc, int index, int labelHeight) {
    const FinanceBar& bar = m_bars[static_cast<std::size_t>(index)];
    const CRect slot = SlotRect(index);
    const int count = static_cast<int>(m_bars.size());
    // The dotted line separates neighbours; the last slot has none.
    if (index < count - 1) {
        CPen dotted(PS_DOT, 1, m_crFrame);
        CPen* oldPen = dc->SelectObject(&dotted);
        dc->MoveTo(slot.right, slot.top);
        dc->LineTo(slot.right, slot.bottom);
        dc->SelectObject(oldPen);
    }
    CRect dateRect(slot.left, slot.bottom - labelHeight - 2, slot.right, slot.bottom - 2);
    // Dates alternate between the label colour and its complement so that neighbours stay apart;
    // the mask keeps the high byte of the COLORREF zero.
    const COLORREF dateColour = index % 2 == 0 ? bar.label : (~bar.label & 0xFFFFFF);
    const COLORREF oldColour = dc->SetTextColor(dateColour);
    dc->DrawText(DateText(bar.date, true), &dateRect, DT_CENTER | DT_SINGLELINE | DT_NOCLIP);
    dc->SetTextColor(oldColour);
    const int bottom = dateRect.top - 2;
    // A bar without a value gets just its "__" label, directly above the date.
    if (bar.value == 0.0) {
        DrawValueLabel(dc, bar, CRect(slot.left, bottom - labelHeight, slot.right, bottom));
        return;
    }
    double largest = 0.0;
    for (const FinanceBar& each : m_bars) largest = std::max(largest, std::fabs(each.value));
    // Two label heights stay free at the top, for the value text and the raised top face.
    const int room = bottom - (slot.top + 2 * labelHeight);
    if (room <= 0 || largest <= 0.0) return;
    // Heights share the scale of the largest size: 50 of 200 with 80 pixels of room gives 20. Tiny
    // values still get one pixel.
    const int height = std::max(1, static_cast<int>(std::fabs(bar.value) * room / largest));
    // Zero means automatic: a slot of 80 gives a width of 26 and a depth of 10, and the pair is
    // centred together.
    const int width = bar.width != 0 ? bar.width : slot.Width() / 3;
    const int depth = bar.depth != 0 ? bar.depth : slot.Width() / 8;
    const int left = slot.CenterPoint().x - (width + depth) / 2;
    const CRect front(left, bottom - height, left + width, bottom);
    // Negative bars also grow upwards, by their size; the pale front, the white label and the
    // minus sign tell them apart.
    const bool negative = bar.value < 0.0;
    const TRIVERTEX shade[2] = {
        Vertex(front.left, front.top, negative ? kFinanceNegativeTop : bar.faces[0]),
        Vertex(front.right, front.bottom, negative ? kFinanceNegativeBottom : Darker(bar.faces[1]))};
    // The two vertices are opposite corners of the front, and the mesh names them by index for a
    // top to bottom shade.
    GRADIENT_RECT mesh{0, 1};
    dc->GradientFill(shade, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
    // The top and side faces share the front's edges and move their far edges right and up by the
    // depth.
    const POINT top[4] = {{front.left, front.top},
                          {front.left + depth, front.top - depth},
                          {front.right + depth, front.top - depth},
                          {front.right, front.top}};
    FillFace(dc, top, bar.faces[0]);
    const POINT side[4] = {{front.right, front.top},
                           {front.right + depth, front.top - depth},
                           {front.right + depth, front.bottom - depth},
                           {front.right, front.bottom}};
    FillFace(dc, side, bar.faces[2]);
    DrawValueLabel(dc, bar, CRect(slot.left, front.top - depth - labelHeight, slot.right, front.top - depth));
}

void CKxGraphicFinanceFigure::DrawValueLabel(CDC* dc, const FinanceBar& bar, CRect rect) {
    const COLORREF oldColour = dc->SetTextColor(bar.value < 0.0 ? kFinanceNegativeLabel : bar.label);
    // DT_NOCLIP lets a number wider than its slot run over the sides instead of being cut.
    dc->DrawText(ValueText(bar.value, m_nDivisor), &rect, DT_CENTER | DT_SINGLELINE | DT_NOCLIP);
    dc->SetTextColor(oldColour);
}
