// The painter's geometry, ranges, margins, fonts, corner buttons,
// selection and figure lookups. Grid and axis texts are in
// CChartPainterAxes.cpp, titles and markers in CChartPainterTitles.cpp.

#include "chart/core/CChartPainter.h"

#include <algorithm>
#include <cmath>

#include "chart/core/CFigureGroup.h"
#include "chart/core/CKxBase.h"
#include "chart/core/ChartPainterOwner.h"
#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "foundation/FontItem.h"
#include "formula/PublicFormulaObjects.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/ImageListApi.h"

namespace {

// The settings' colour item ids of the seven slots, in slot order.
constexpr std::array<int, CChartPainter::kColorSlotCount> kSlotItemIds = {47, 20, 19, 21, 22, 24, 46};
// Margin records (size, second, third) of a new painter.
constexpr std::array<CChartPainter::MarginRecord, 4> kDefaultMarginRecords = {
    {{66, 45, 70}, {20, 20, 30}, {50, 35, 60}, {23, 20, 30}}};
// GDI heights below zero give the character height, so a more negative number means a taller font;
// this bound is the shortest height LabelHeightFromSize returns.
constexpr int kLabelFontMinHeight = -15;
constexpr int kCornerButtonWidth = 16;

// One LOGFONT serves every painter. PrepareLabelFont of one painter therefore changes what
// GetLabelFont returns for the others, so a caller has to prepare the font right before using it.
LOGFONT& SharedLabelFont() {
    static LOGFONT font{};
    return font;
}

// Filled by the first painter made.
void InitSharedLabelFont() {
    // The initialiser of a function-local static runs once, so a painter made later does not reset
    // a height or weight that PrepareLabelFont has set meanwhile.
    static const bool filled = [] {
        LOGFONT& font = SharedLabelFont();
        font = LOGFONT{};
        const CString face = "宋体";
        // copy_n writes no terminator. The structure was zeroed just before and at most
        // LF_FACESIZE - 1 characters are copied, so the last one stays zero and ends the name.
        std::copy_n(face.GetString(), std::min<int>(face.GetLength(), LF_FACESIZE - 1), font.lfFaceName);
        font.lfWeight = 400;
        font.lfCharSet = 1;
        return true;
    }();
    (void)filled;
}

// An item for slots whose settings item does not exist yet.
ColorItem* FallbackColorItem() {
    // All slots without a settings item share this one object. It keeps the slots non-null, which
    // matters because BeginPaint and the item getters dereference them unchecked.
    static ColorItem item;
    return &item;
}

// Only the low byte of the kind counts, so 0x105 picks the same font as 5. Kinds not listed fall
// to 2014.
int FontIdOfKind(int kind) {
    switch (kind & 0xFF) {
    case 4:
        return 2010;
    case 5:
    case 6:
    case 8:
    case 9:
        return 2011;
    case 10:
        return 2012;
    case 11:
        return 2013;
    default:
        return 2014;
    }
}

// A height taken from the size: at least 15 pixels high.
int LabelHeightFromSize(int size, double factor) {
    // The factor is negative, and min picks the taller font: size 600 with -0.05 gives -30, while
    // size 200 gives -10 and is raised to -15.
    return std::min(static_cast<int>(size * factor), kLabelFontMinHeight);
}

// Limited to m: a height taller than m becomes -m.
int LimitHeight(int height, int m) { return std::abs(height) > m ? -m : height; }

// A null font leaves the one selected in the dc, so the text is still measured, only in that font.
// A font selected here is replaced by the previous one before returning.
CSize MeasureWithFont(CDC* dc, CFont* font, LPCTSTR text) {
    CFont* previous = font != nullptr ? dc->SelectObject(font) : nullptr;
    const CSize extent = dc->GetTextExtent(CString(text));
    if (previous != nullptr) dc->SelectObject(previous);
    return extent;
}

}  // namespace

CChartPainter::CChartPainter(ChartPainterOwner* owner) : m_pOwner(owner) {
    for (int slot = 0; slot < kColorSlotCount; ++slot) {
        ColorItem* item = FindColorItem(kSlotItemIds[slot]);
        m_colorSlots[slot] = item != nullptr ? item : FallbackColorItem();
    }
    // The records must be filled before SetMargins reads them. With the default flags only the
    // left and right sizes take effect, 66 and 50; top and bottom start at 0 although their
    // records hold 20 and 23.
    m_marginRecords = kDefaultMarginRecords;
    SetMargins(m_marginRecords[0].size, m_marginRecords[1].size, m_marginRecords[2].size, m_marginRecords[3].size);
    m_rcSelect.SetRectEmpty();
    InitSharedLabelFont();
}

CChartPainter::~CChartPainter() = default;

// The painter keeps bare pointers and owns neither list, so both must outlive it or be replaced
// here first.
void CChartPainter::SetFigureLists(const FigureList* figures, const GroupList* groups) {
    m_pFigures = figures;
    m_pGroups = groups;
}

void CChartPainter::BeginPaint(CDC* dc) {
    // While the context is kept, a second call before EndPaint goes on in the first dc and ignores
    // the one passed. The background mode is not saved again either, so EndPaint can still restore
    // the original one instead of TRANSPARENT.
    if (m_bPrinting || !m_bKeepContext || m_pDC == nullptr) {
        m_pDC = dc;
        m_nSavedBkMode = m_pDC->SetBkMode(TRANSPARENT);
    }
    if (HasFlags(kFillBackground)) FillBackground();
    if (HasFlags(kBorder)) DrawBorder(*GetColorSlot(kFrameLineSlot), 0);
}

void CChartPainter::EndPaint() {
    if (m_pDC != nullptr) m_pDC->SetBkMode(m_nSavedBkMode);
    m_pDC = nullptr;
    // The printing flag lasts for one paint only; SetPrinting has to be called again before the
    // next printed one.
    m_bPrinting = 0;
}

void CChartPainter::SetValueRange(double min, double max, double extra, double reference, int divisor, int decimals,
                                  int spare) {
    m_dMin = min;
    m_dMax = max;
    if (extra != -1.0) m_dExtra = extra;
    if (reference != -1.0 && reference != static_cast<double>(0x7FFFFFFF)) m_dReference = reference;
    if (divisor != -1) m_nDivisor = divisor;
    if (decimals != -1) m_nDecimals = decimals;
    if (spare != -1) m_nRangeSpare = spare;
}

void CChartPainter::SetSecondRange(double min, double max, double spare, double origin, int divisor, int decimals,
                                   int spareInt) {
    // Here the bounds follow the -1 rule as well, whereas SetValueRange stores its bounds whatever
    // they are.
    if (min != -1.0) m_dXMin = min;
    if (max != -1.0) m_dXMax = max;
    if (spare != -1.0) m_dXSpare = spare;
    if (origin != -1.0) m_dXOrigin = origin;
    if (divisor != -1) m_nXDivisor = divisor;
    if (decimals != -1) m_nXDecimals = decimals;
    if (spareInt != -1) m_nXRangeSpare = spareInt;
}

void CChartPainter::AddAxisValue(double value, BOOL clear) {
    if (clear) {
        m_axisValues.clear();
    } else {
        m_axisValues.push_back(value);
    }
}

void CChartPainter::SetXCells(int cells) {
    m_nXCells = cells;
    // The tick count is derived and must change together with the cells: with 5 ticks per cell, 8
    // cells give 40 ticks.
    m_nXTicks = cells * m_nXSub;
}

void CChartPainter::SetYCells(int cells) {
    m_nYCells = cells;
    m_nYTicks = cells * m_nYSub;
}

int CChartPainter::Trunc(double value) {
    // Converting a double that no int can hold is undefined in C++, so the range is tested first.
    // The test is written as a negation so that NaN, which fails both comparisons, also ends up as
    // 0.
    if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;
    return static_cast<int>(value);
}

// The row is the value's share of the range times the chart height, taken on logarithms for the
// two ratio kinds. From 10 to 20 over 200 pixels, 15 gives 100; on a ratio axis from 10 to 1000,
// 100 gives (2 - 1) * 200 / (3 - 1) = 100. The base of the logarithm cancels out in this quotient.
int CChartPainter::ValueToY(double value) const {
    const bool ratio = m_nAxisKind == kEqualRatioAxis || m_nAxisKind == kLogAxis;
    // Logarithms of values that are not positive have no row.
    if (ratio && (value <= 0.0 || m_dMin <= 0.0 || m_dMax <= 0.0)) return 0;
    const auto f = [this](double v) {
        if (m_nAxisKind == kEqualRatioAxis) return std::log10(v);
        if (m_nAxisKind == kLogAxis) return std::log(v);
        return v;
    };
    const double height = m_nChartHeight;
    if (m_dMax - m_dMin != 0.0) return Trunc((f(value) - f(m_dMin)) * height / (f(m_dMax) - f(m_dMin)));
    // Here minimum and maximum are equal, so there is no span to divide by and one unit covers the
    // whole height. With both at 0x7FFFFFFF nothing is subtracted: over 200 pixels, 0.5 on a
    // linear axis gives row 100. With both at 10, the line below gives 100 for 10.5.
    if (m_dMin == static_cast<double>(0x7FFFFFFF)) return Trunc(f(value) * height + 0.5);
    return Trunc((f(value) - f(m_dMin)) * height + 0.5);
}

double CChartPainter::YToValue(int offset) const {
    const bool ratio = m_nAxisKind == kEqualRatioAxis || m_nAxisKind == kLogAxis;
    if (m_nChartHeight <= 0 || m_dMax == m_dMin || (ratio && (m_dMin <= 0.0 || m_dMax <= 0.0))) return m_dMin;
    const double share = static_cast<double>(offset) / m_nChartHeight;
    // Equal pixel steps are equal ratios here: from 10 to 1000 over 200 pixels, offset 100 is a
    // share of 0.5 and gives 10 * 10^(0.5 * 2) = 100. ValueToY truncates, so a value sent there
    // and back can come out slightly smaller.
    if (m_nAxisKind == kEqualRatioAxis) return m_dMin * std::pow(10.0, share * std::log10(m_dMax / m_dMin));
    if (m_nAxisKind == kLogAxis) return m_dMin * std::exp(share * std::log(m_dMax / m_dMin));
    return m_dMin + share * (m_dMax - m_dMin);
}

// This maps the data window (m_dDataXMin and its companions), not the range of SetValueRange that
// ValueToY uses. For a window of 0 to 100 between top 50 and bottom 250 a pixel is 0.5 units, so y
// = 25 lands on row 200, and y = 100 would land on 50 and is moved to 51.
CPoint CChartPainter::ValueToPoint(double x, double y) {
    CPoint point;
    point.x = m_dXUnitsPerPixel != 0.0 ? m_rcChart.left + Trunc((x - m_dDataXMin) / m_dXUnitsPerPixel) : 0;
    // The finished row is truncated, not the offset as for x, so a fraction of a pixel already
    // moves the point up: 0.4 pixels above bottom 250 gives row 249.
    point.y = m_dYUnitsPerPixel != 0.0 ? Trunc(m_rcChart.bottom - (y - m_dDataYMin) / m_dYUnitsPerPixel) : 0;
    if (point.y <= m_rcChart.top) point.y = m_rcChart.top + 1;
    if (point.y >= m_rcChart.bottom) point.y = m_rcChart.bottom - 1;
    m_lastPoint = point;
    return point;
}

// The fractions are only stored; the plot area changes with the next SetDrawRect.
void CChartPainter::SetPlotFractions(double left, double top, double right, double bottom) {
    m_dPlotLeft = left;
    m_dPlotTop = top;
    m_dPlotRight = right;
    m_dPlotBottom = bottom;
}

// Everything is derived in order: the plot area from the fractions, the chart rectangle from the
// margins in force, then sizes and scales from that. A rectangle from 0 to 800 with full fractions
// and margins 66 and 50 gives a chart from 66 to 750. Margins changed later move nothing until
// this runs again.
void CChartPainter::SetDrawRect(const RECT& rect) {
    m_rcDraw = rect;
    const double width = rect.right - rect.left;
    const double height = rect.bottom - rect.top;
    m_rcPlot.left = Trunc(rect.left + width * m_dPlotLeft);
    m_rcPlot.top = Trunc(rect.top + height * m_dPlotTop);
    // The right and bottom fractions are also counted from the left and top edges: 0.75 of a width
    // of 800 takes 200 off the right edge.
    m_rcPlot.right = Trunc(rect.right - width * (1.0 - m_dPlotRight));
    m_rcPlot.bottom = Trunc(rect.bottom - height * (1.0 - m_dPlotBottom));

    m_rcChart.SetRect(m_rcPlot.left + m_margins.left, m_rcPlot.top + m_margins.top, m_rcPlot.right - m_margins.right,
                      m_rcPlot.bottom - m_margins.bottom);
    m_nChartWidth = m_rcChart.Width();
    m_nChartHeight = m_rcChart.Height();
    // The scale uses the data window held at this moment. A chart without width or height gets 0,
    // which ValueToPoint tests for instead of dividing by it.
    m_dXUnitsPerPixel = m_nChartWidth != 0 ? (m_dDataXMax - m_dDataXMin) / m_nChartWidth : 0.0;
    m_dYUnitsPerPixel = m_nChartHeight != 0 ? (m_dDataYMax - m_dDataYMin) / m_nChartHeight : 0.0;
    m_nSize = std::min(m_nChartHeight, m_nChartWidth);
    // Only the rows of the selection follow the new layout; its left and right stay as
    // SetSelectRect stored them.
    m_rcSelect.top = m_rcPlot.top + 1;
    m_rcSelect.bottom = m_rcPlot.top + m_marginRecords[1].size - 1;
}

// A side whose flag is off gets 0 while its record keeps the measured size. The flags must
// therefore be set first, and a later flag change needs this call or CalcMargins to take effect.
void CChartPainter::SetMargins(int left, int top, int right, int bottom) {
    m_margins.left = HasFlags(kLeftMargin) ? left : 0;
    m_margins.top = HasFlags(kTopMargin) ? top : 0;
    m_margins.right = HasFlags(kRightMargin) ? right : 0;
    m_margins.bottom = HasFlags(kBottomMargin) ? bottom : 0;
}

CChartPainter::MarginRecord* CChartPainter::GetMargin(int side) {
    const int index = side & 0xFF;
    // The pointer leads into the painter's own record. Writing through it leaves the margins in
    // force alone until they are set or calculated again.
    return index < 4 ? &m_marginRecords[static_cast<std::size_t>(index)] : nullptr;
}

CRect CChartPainter::CalcMargins(MarginRecord* record, int options, CDC* dc) {
    // Without a dc the record sizes are used as they stand. MeasureMargins also applies margins,
    // so it has to run before the adjustments below, which would otherwise be overwritten.
    if (dc != nullptr) MeasureMargins(dc);
    const bool compact = (options & 1) != 0;
    const MarginRecord& left = m_marginRecords[0];
    m_margins.left = HasFlags(kLeftMargin) ? left.size : 0;
    if (record != nullptr) record->second = left.second + (compact ? 1 : 3);
    // With kTopMargin the height set by SetMargins stays. Without it, only a top label still needs
    // room: in a compact layout half a text line plus 5, so a line height of 18 gives 14.
    if (!HasFlags(kTopMargin)) {
        m_margins.top = HasFlags(kTopLabel) ? (compact ? left.second / 2 + 5 : m_marginRecords[1].size) : 0;
    }
    // The axis labels in a large font may need more than the usual width.
    const int right = compact ? m_marginRecords[2].size : std::max(kRightMarginWidth, m_marginRecords[2].size);
    m_margins.right = HasFlags(kRightMargin) ? right : 0;
    m_margins.bottom = HasFlags(kBottomMargin) ? m_marginRecords[3].size + (compact ? 3 : 1) : 0;
    return m_margins;
}

// Each margin is sized by the longest text expected in it, in the font that text uses. The sizes
// go to the records first and are then applied according to the flags; the chart rectangle itself
// waits for SetDrawRect.
void CChartPainter::MeasureMargins(CDC* dc) {
    CFont* vertical = GetFont(kVertAxisFont);
    const CSize number = MeasureWithFont(dc, vertical, "999999.99");
    FontItem* floating = GetPublicData()->GetFontItem(2015);
    const CSize date = MeasureWithFont(dc, floating != nullptr ? floating->GetFont() : nullptr, "+19990909 ");
    m_marginRecords[0].size = std::max(number.cx, date.cx) + 4;
    // A line of axis text takes a third more than its glyph height: 15 becomes 20.
    m_marginRecords[0].second = number.cy + number.cy / 3;
    // A percent label is drawn a label margin inside the right edge and
    // must end a label margin past the axis line, a fall's minus included.
    const int percent = std::max(MeasureWithFont(dc, vertical, "999.99%").cx, MeasureWithFont(dc, vertical, "-99.99%").cx);
    // RightLabelRoom subtracts the same two label margins again, so a label as wide as the widest
    // percent still fits exactly when this size is in force.
    m_marginRecords[2].size = percent + 2 * kRightLabelMargin;
    // A single Chinese character stands for the height of a title line, and 4 pixels are added
    // around it. The bottom record is sized the same way in the time axis font.
    m_marginRecords[1].size = MeasureWithFont(dc, GetFont(kTopTitleFont), "测").cy + 4;
    m_marginRecords[3].size = MeasureWithFont(dc, GetFont(kHorzAxisFont), "测").cy + 4;
    SetMargins(m_marginRecords[0].size, m_marginRecords[1].size, m_marginRecords[2].size, m_marginRecords[3].size);
}

CRect CChartPainter::RecalcMargins(CDC* dc) {
    MeasureMargins(dc);
    MarginRecord record;
    // No dc is passed because the texts were measured just above. The layout is the one that is
    // not compact, and the filled record is dropped.
    return CalcMargins(&record, 0, nullptr);
}

CRect CChartPainter::GetMarginRect(DWORD flag) const {
    // The strip starts as the whole plot area and only one edge moves to the chart rectangle, so
    // the left and right strips run the full plot height, corners included.
    CRect strip = m_rcPlot;
    if ((flag & kLeftMargin) != 0) {
        strip.right = m_rcChart.left;
    } else if ((flag & kTopMargin) != 0) {
        strip.bottom = m_rcChart.top;
    } else if ((flag & kRightMargin) != 0) {
        strip.left = m_rcChart.right;
    } else if ((flag & kBottomMargin) != 0) {
        strip.top = m_rcChart.bottom;
    } else {
        strip.SetRectEmpty();
    }
    return strip;
}

CRect CChartPainter::GetTitleRect() const {
    // Without a top margin the bottom comes out above the top, which makes the rectangle empty.
    return CRect(m_rcChart.left + 1, m_rcPlot.top + 1, m_rcChart.left + m_nChartWidth + 1,
                 m_rcPlot.top + m_margins.top - 1);
}

CRect CChartPainter::GetCornerRect(int mode) const {
    const int top = m_rcPlot.top;
    const int bottom = m_rcPlot.top + m_margins.top;
    // The right margin is tested first, so a chart with both margins has its buttons there,
    // whatever the mode. The box has no width because drawing and hit testing only take its left
    // edge and add the button widths themselves.
    if (HasFlags(kRightMargin)) return CRect(m_rcChart.right, top, m_rcChart.right, bottom);
    if (!HasFlags(kLeftMargin)) return CRect();
    CRect box(m_rcPlot.left, top, m_rcChart.left, bottom);
    if (mode == 1) box.left = box.right - m_rcChart.left;
    if (mode == 2) box.left = box.right = m_rcPlot.left + 1;
    return box;
}

namespace {

// The buttons present, in their order along the strip.
std::vector<int> CornerButtonsPresent(int buttons) {
    // 0x100 hides 0x200 and 0x80 hides 0x40, so at most three buttons appear: 0x3A0 gives 0x20,
    // 0x100, 0x80. Drawing and hit testing both walk this list, which keeps their order the same.
    std::vector<int> present;
    if ((buttons & 0x20) != 0) present.push_back(0x20);
    if ((buttons & 0x100) != 0) {
        present.push_back(0x100);
    } else if ((buttons & 0x200) != 0) {
        present.push_back(0x200);
    }
    if ((buttons & 0x80) != 0) {
        present.push_back(0x80);
    } else if ((buttons & 0x40) != 0) {
        present.push_back(0x40);
    }
    return present;
}

int CornerButtonImage(int button) {
    switch (button) {
    case 0x20:
        return 12;
    case 0x100:
        return 9;
    case 0x200:
        return 70;
    case 0x80:
        // This button has two images and shows the current state of the right info bar, read from
        // the settings at each drawing.
        return (GetPublicData()->ChartFlags()[0] & chartflag::kRightInfoBar) != 0 ? 66 : 67;
    default:
        return 49;
    }
}

}  // namespace

int CChartPainter::HitCornerButton(int x, int y, int buttons) const {
    const CRect box = GetCornerRect(2);
    if (box.IsRectNull()) return -1;
    int left = box.left;
    for (int button : CornerButtonsPresent(buttons)) {
        // PtInRect leaves out the right and bottom edges, so a point on the border between two
        // buttons belongs to the right one.
        if (CRect(left, box.top, left + kCornerButtonWidth, box.bottom).PtInRect(CPoint(x, y))) return button;
        left += kCornerButtonWidth;
    }
    return -1;
}

void CChartPainter::DrawCornerButtons(int buttons) {
    if (ChartImages() == nullptr) return;
    const CRect box = GetCornerRect(1);
    if (box.IsRectNull()) return;
    // Bit 0x800 is no button but asks for a frame around the strip, in the inverse of colour item
    // 4, or black when the settings lack that item.
    if ((buttons & 0x800) != 0) {
        const ColorItem* back = FindColorItem(4);
        const COLORREF inverse = back != nullptr ? back->GetInverseColor() : 0;
        m_pDC->Draw3dRect(&box, inverse, inverse);
    }
    int left = box.left;
    for (int button : CornerButtonsPresent(buttons)) {
        DrawChartImage(CornerButtonImage(button), left, box.top - 1, FALSE);
        left += kCornerButtonWidth;
    }
}

// Mode 0 selects and ends the selection of the other figures, 3 stores the rectangle without
// marking it active, 2 does nothing, and other modes only move a rectangle that is not empty.
void CChartPainter::SetSelectRect(int left, int top, int right, int bottom, CKxBase* exceptFigure, int mode) {
    const CRect rect(left, top, right, bottom);
    switch (mode) {
    case 3:
        m_rcSelect = rect;
        return;
    case 2:
        return;
    case 0:
        m_rcSelect = rect;
        // An empty rectangle is stored but does not set the flag. The other figures are still
        // cleared below when exceptFigure is given.
        if (!rect.IsRectEmpty()) AddFlags(kSelectionActive);
        if (m_pFigures == nullptr || exceptFigure == nullptr) return;
        for (const auto& figure : *m_pFigures) {
            if (figure.get() == exceptFigure) continue;
            // The list holds figures of different classes; those that have no painter fail the
            // cast and are skipped.
            auto* owner = dynamic_cast<ChartPainterOwner*>(figure.get());
            CChartPainter* painter = owner != nullptr ? owner->GetChartPainter() : nullptr;
            if (painter != nullptr && painter->HasFlags(kSelectionActive)) painter->ClearSelectRect();
        }
        return;
    default:
        if (!m_rcSelect.IsRectEmpty()) m_rcSelect = rect;
    }
}

void CChartPainter::ClearSelectRect() {
    // A rectangle stored by mode 3 without the flag is left alone here.
    if (!HasFlags(kSelectionActive)) return;
    RemoveFlags(kSelectionActive);
    m_rcSelect.SetRectEmpty();
}

CRect CChartPainter::GetSelectMarkRect() const {
    if (!HasFlags(kSelectionActive)) return CRect();
    return CRect(m_rcSelect.left, m_rcSelect.top, m_rcSelect.left, m_rcSelect.bottom);
}

CFigureGroup* CChartPainter::FindFigureGroup(CKxBase* figure) const {
    // A null figure stands for the painter's own one, which is how the default argument works.
    if (figure == nullptr && m_pOwner != nullptr) figure = &m_pOwner->GetPainterFigure();
    if (figure == nullptr || m_pGroups == nullptr) return nullptr;
    for (const auto& group : *m_pGroups) {
        if (group->Contains(figure->GetId())) return group.get();
    }
    return nullptr;
}

BOOL CChartPainter::IsInFirstGroup() const {
    if (m_pGroups == nullptr || m_pGroups->empty() || m_pOwner == nullptr) return FALSE;
    return m_pGroups->front()->Contains(m_pOwner->GetPainterFigure().GetId());
}

CKxBase* CChartPainter::NextVisibleFigure(CKxBase* figure, BOOL forward) const {
    if (figure == nullptr || m_pGroups == nullptr) return nullptr;
    for (const auto& group : *m_pGroups) {
        short position = 0;
        // The search runs from the figure's place to the end of its group and does not wrap
        // around: forward from position 2 of 4 it tries 3 alone. If nothing visible is found,
        // later groups holding the same id are tried.
        if (!group->IndexOf(figure->GetId(), &position)) continue;
        const int count = static_cast<int>(group->GetMemberIds().size());
        const int step = forward ? 1 : -1;
        for (int i = position + step; i >= 0 && i < count; i += step) {
            CKxBase* member = group->GetMember(static_cast<short>(i));
            if (member != nullptr && member->IsVisible()) return member;
        }
    }
    return nullptr;
}

void* CChartPainter::GetOwnerRecord(int second) const {
    return m_pOwner != nullptr ? m_pOwner->GetAnalysisRecord(second) : nullptr;
}

int CChartPainter::AskOwnerBar(int bar) const { return m_pOwner != nullptr ? m_pOwner->IsUpBar(bar) : 0; }

CFont* CChartPainter::GetFont(int kind) {
    FontItem* item = GetPublicData()->GetFontItem(FontIdOfKind(kind));
    return item != nullptr ? item->GetFont() : nullptr;
}

// The shared font keeps what a kind does not set: kind 10 changes the height only and inherits the
// last weight, and an unknown kind returns the height left by the previous call.
int CChartPainter::PrepareLabelFont(int kind) {
    LOGFONT& font = SharedLabelFont();
    switch (kind) {
    case 0:
        font.lfHeight = LabelHeightFromSize(m_nSize, -1.0 / 15.0);
        font.lfWeight = 700;
        break;
    case 1:
    case 2:
        font.lfHeight = LabelHeightFromSize(m_nSize, -0.05);
        font.lfWeight = 700;
        break;
    case 3:
        font.lfHeight = LabelHeightFromSize(m_nSize, -0.04);
        font.lfWeight = 500;
        break;
    case 4:
        // The limit comes after the minimum and can go below it. With a bottom margin of 23 and a
        // gap of 4, 18 pixels remain, so size 600 gives -24 and ends as -18.
        font.lfHeight =
            LimitHeight(LabelHeightFromSize(m_nSize, -0.04), m_margins.bottom - m_nGapBottom - 1);
        font.lfWeight = 500;
        break;
    case 5:
        font.lfHeight = kLabelFontMinHeight;
        font.lfWeight = 500;
        break;
    case 10:
        font.lfHeight = -12;
        break;
    case 11:
    case 12:
        font.lfHeight = LimitHeight(LabelHeightFromSize(m_nSize, -0.1), m_margins.top - m_nGapTop - 2);
        font.lfWeight = kind == 11 ? 0 : 700;
        break;
    default:
        break;
    }
    return font.lfHeight;
}

const LOGFONT& CChartPainter::GetLabelFont() { return SharedLabelFont(); }

COLORREF CChartPainter::ItemColor(int id, COLORREF missing) {
    const ColorItem* item = FindColorItem(id);
    return item != nullptr ? item->GetColor() : missing;
}

ColorItem* CChartPainter::FindColorItem(int id) {
    CPublicData& settings = *GetPublicData();
    // Listed items take precedence over the member items with the same id. The pointer refers to
    // the settings' own item, so a change made through it reaches every painter using that item.
    if (ColorItem* listed = settings.GetColorItem(id)) return listed;
    for (int n = 0; n < CPublicData::kColorMemberCount; ++n) {
        if (settings.ColorMember(n).id == id) return &settings.ColorMember(n);
    }
    return nullptr;
}

void CChartPainter::SetColorSlot(ColorSlot slot, ColorItem* item) {
    // Ignoring null keeps the rule that a slot always has an item, set up by the constructor.
    if (item != nullptr) m_colorSlots[slot] = item;
}

// These getters return copies, so a caller can alter the item for one drawing without touching the
// shared settings.
ColorItem CChartPainter::GetGridVLineItem() const { return *GetColorSlot(kGridVLineSlot); }
ColorItem CChartPainter::GetFrameLineItem() const { return *GetColorSlot(kFrameLineSlot); }
ColorItem CChartPainter::GetTickLineItem() const { return *GetColorSlot(kTickLineSlot); }
ColorItem CChartPainter::GetAxisTextItem() const { return *GetColorSlot(kAxisTextSlot); }

BOOL CChartPainter::IsCompactOwner() const {
    return m_pOwner == nullptr || (m_pOwner->GetLayoutOptions() & ChartPainterOwner::kCompactLayout) != 0;
}

CImageList* CChartPainter::ChartImages() {
    CImageList* images = GetPublicFormulaObjects().GetImageList();
    return images != nullptr && images->GetImageCount() > 0 ? images : nullptr;
}

void CChartPainter::DrawChartImage(int image, int x, int y, BOOL disabled) {
    CImageList* images = ChartImages();
    if (images != nullptr) images->Draw(m_pDC, image, CPoint(x, y), disabled ? 3 : ILD_NORMAL);
}

BOOL CChartPainter::MakeItemPen(CPen& pen, const ColorItem& item) const {
    // Printing multiplies the width by m_nPrintScale, 8 by default, so a pen of 2 becomes 16. A
    // width of 0 stays 0, which GDI draws one pixel wide.
    const int width = m_bPrinting ? item.penWidth * m_nPrintScale : item.penWidth;
    return pen.CreatePen(item.penStyle < 0 ? PS_SOLID : item.penStyle, width, item.colour);
}
