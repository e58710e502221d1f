/*
 * Draws the stars of a region as images on two value axes and answers tips and double clicks over
 * them. RecalAxisScalePos turns the region's records into m_ranges and hands these to the painter;
 * drawing and point lookups then read the same m_ranges, so it has to run again once the fields or
 * the extent of the records change. A point goes the other way: PointToValue makes values of it,
 * FindNearStars picks the records within a tolerance and FindNearestStar keeps the closest. OnAxis
 * is applied in scaling, drawing and searching alike, so a cut star is found where it is drawn.
 */
#include "chart/special/CDrawTStarField.h"

#include <algorithm>
#include <cmath>

#include "chart/core/CChartPainter.h"
#include "chart/core/ChartFontSelection.h"
#include "chart/core/ValueImagePoint.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/special/CCutStarField.h"
#include "comm/CStockInfo.h"
#include "foundation/ColorItem.h"
#include "platform/gdi/CDC.h"
#include "frame/FrameServices.h"

IMPLEMENT_DYNCREATE(CDrawTStarField, CDrawTechKLine)

namespace {

// Painter flags: value texts at the left and below, the top label, the
// left, top and bottom margins, plain numbers; no right margin.
constexpr DWORD kStarPainterFlags = CChartPainter::kLeftAxis | CChartPainter::kTopMargin | CChartPainter::kBottomMargin |
                                    CChartPainter::kBottomTexts | CChartPainter::kTopLabel | CChartPainter::kPlainAxis;
constexpr int kStarGridCells = 4;
// Share and lot counts are labelled without decimals.
constexpr int kWholeNumberFields[] = {10051, 10052, 10072, 11151};
// Circulating shares are labelled by their unit.
constexpr int kCirculatingFields[] = {11157, 11155};
constexpr char kCirculatingUnit[] = "流通盘(万股)";
constexpr char kStarCountFormat[] = "星星数： %d 个";
constexpr char kStarFieldName[] = "星空图";

// A record can lack one value and still have the other, so callers test x and y separately.
bool IsStarValue(double value) { return value != StarRecord::kNoValue; }

// The two ends of an axis, in whole units of the decimals shown.
bool SameInUnits(double a, double b, int decimals) {
    // With 2 decimals, 3.001 and 3.004 both round to 300 and count as the same, while 3.004 and
    // 3.006 give 300 and 301 and do not.
    const double scale = std::pow(10.0, decimals);
    return std::llround(a * scale) == std::llround(b * scale);
}

}  // namespace

CDrawTStarField::CDrawTStarField() {
    CChartPainter* painter = GetChartPainter();
    painter->RemoveFlags(CChartPainter::kRightMargin);
    painter->AddFlags(kStarPainterFlags);
}

CDrawTStarField::~CDrawTStarField() = default;

// Null when the parent is missing or of another type, so callers must test it.
CCutStarField* CDrawTStarField::Region() const { return dynamic_cast<CCutStarField*>(GetParent()); }

const std::vector<StarRecord>& CDrawTStarField::Stars() const {
    // Static, because the method returns a reference that has to outlive the call when there is no
    // region.
    static const std::vector<StarRecord> kNoStars;
    CCutStarField* region = Region();
    return region != nullptr ? region->GetStars() : kNoStars;
}

// Only fields and captions change here. The ranges still belong to the old fields until
// RecalAxisScalePos runs.
void CDrawTStarField::SetFields(int xField, int yField) {
    m_nXField = xField;
    m_nYField = yField;
    // Just the X field is checked for the fixed caption; the Y caption is taken from the frame's
    // field titles.
    const bool circulating = std::ranges::find(kCirculatingFields, xField) != std::end(kCirculatingFields);
    m_strXUnit = circulating ? CString(kCirculatingUnit) : GetFrameServices().fieldTitle(static_cast<WORD>(xField));
    m_strYUnit = GetFrameServices().fieldTitle(static_cast<WORD>(yField));
}

// A null name is stored as empty text.
void CDrawTStarField::SetName(LPCTSTR name) { m_strName = name != nullptr ? name : ""; }

int CDrawTStarField::SetRect(const RECT& rect, CKxView* view) {
    m_rcUpdate = rect;
    return CDrawTechKLine::SetRect(rect, view);
}

// For the cut field a value of 20 becomes 11.1 and -15 becomes -11.1; other fields pass unchanged.
double CDrawTStarField::OnAxis(double value, int field) const {
    if (field != kChangePercentField) return value;
    return std::clamp(value, -kChangePercentLimit, kChangePercentLimit);
}

// Starts from zero ranges, which stay when there are no stars; PointToValue then answers 0 on both
// axes.
void CDrawTStarField::ComputeRanges() {
    m_ranges = AxisRanges();
    const std::vector<StarRecord>& stars = Stars();
    if (stars.empty()) return;
    bool firstX = true;
    bool firstY = true;
    for (const StarRecord& star : stars) {
        // The first real value sets both ends whatever its sign. Without firstX the initial 0
        // would stay as an end when the values are all above or all below it.
        if (IsStarValue(star.x)) {
            if (firstX || star.x > m_ranges.xMax) m_ranges.xMax = star.x;
            if (firstX || star.x < m_ranges.xMin) m_ranges.xMin = star.x;
            firstX = false;
        }
        if (IsStarValue(star.y)) {
            if (firstY || star.y > m_ranges.yMax) m_ranges.yMax = star.y;
            if (firstY || star.y < m_ranges.yMin) m_ranges.yMin = star.y;
            firstY = false;
        }
    }
    // The ends are cut after the scan, so values from -20 to 20 give an axis from -11.1 to 11.1.
    m_ranges.xMax = OnAxis(m_ranges.xMax, m_nXField);
    m_ranges.xMin = OnAxis(m_ranges.xMin, m_nXField);
    m_ranges.yMax = OnAxis(m_ranges.yMax, m_nYField);
    m_ranges.yMin = OnAxis(m_ranges.yMin, m_nYField);
    // Ends that would be labelled alike are opened to a span of 1, so the later divisions and the
    // scale have an extent. If both ends are cut to 11.1, the axis runs from 11.1 to 12.1.
    if (SameInUnits(m_ranges.xMax, m_ranges.xMin, AxisDecimals(m_nXField))) m_ranges.xMax = m_ranges.xMin + 1;
    if (SameInUnits(m_ranges.yMax, m_ranges.yMin, AxisDecimals(m_nYField))) m_ranges.yMax = m_ranges.yMin + 1;
}

int CDrawTStarField::AxisDecimals(int field) const {
    return std::ranges::find(kWholeNumberFields, field) != std::end(kWholeNumberFields) ? 0 : m_nValueDecimals;
}

// The ranges come first because the painter calls at the end pass them on.
void CDrawTStarField::RecalAxisScalePos() {
    ComputeRanges();
    CChartPainter* painter = GetChartPainter();
    RecalcMargins(GetView());
    painter->SetDrawRect(m_rcDrawArea);
    painter->SetXCells(kStarGridCells);
    painter->SetYCells(kStarGridCells);
    // Y goes to the painter's value range and X to its second range; Draw repeats the same pair.
    painter->SetValueRange(m_ranges.yMin, m_ranges.yMax, -1.0, -1.0, 1, AxisDecimals(m_nYField), -1);
    painter->SetSecondRange(m_ranges.xMin, m_ranges.xMax, -1.0, -1.0, 1, AxisDecimals(m_nXField), -1);
}

CRect CDrawTStarField::GetPlotArea() const { return GetPainter()->GetDrawArea(); }

int CDrawTStarField::GetAxisLineHeight() const { return GetPainter()->GetMargin(3)->size; }

CRect CDrawTStarField::GetStarArea() const {
    CRect area = GetPlotArea();
    area.DeflateRect(kStarInset, kStarInset);
    return area;
}

void CDrawTStarField::PointToValue(CPoint point, double* x, double* y) const {
    const CRect area = GetStarArea();
    // The upper bound is never below the lower one, as std::clamp requires; a plot narrower than
    // twice kStarInset would otherwise break that. Holding px and py as double keeps the fraction
    // in the divisions below.
    const double px = std::clamp(point.x, area.left, std::max(area.left, area.right));
    const double py = std::clamp(point.y, area.top, std::max(area.top, area.bottom));
    // With the area starting at 108, a width of 200 and an axis from 0 to 10, a point at 158 gives
    // 50 / 200 * 10 = 2.5. Y is measured up from the bottom edge, since screen rows grow
    // downwards.
    const double xSpan = m_ranges.xMax - m_ranges.xMin;
    const double ySpan = m_ranges.yMax - m_ranges.yMin;
    *x = area.Width() > 0 && xSpan != 0 ? m_ranges.xMin + (px - area.left) / area.Width() * xSpan : 0;
    *y = area.Height() > 0 && ySpan != 0 ? m_ranges.yMin + (area.bottom - py) / area.Height() * ySpan : 0;
}

std::vector<int> CDrawTStarField::FindNearStars(double x, double y) const {
    std::vector<int> near;
    const CRect area = GetStarArea();
    if (area.Width() <= 0 || area.Height() <= 0) return near;
    const std::vector<StarRecord>& stars = Stars();
    // The tolerance is what kStarInset pixels are worth on the axis: a span of 10 over 200 pixels
    // gives 10 * 8 / 200 = 0.4.
    const double dx = (m_ranges.xMax - m_ranges.xMin) * kStarInset / area.Width();
    const double dy = (m_ranges.yMax - m_ranges.yMin) * kStarInset / area.Height();
    // A star beyond a cut axis lies on its edge, and is near within twice
    // the tolerance there.
    const bool xCut = m_nXField == kChangePercentField;
    const bool yCut = m_nYField == kChangePercentField;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        const StarRecord& star = stars[i];
        // Every record is looked at: pushes move stars without sorting them again.
        if (!IsStarValue(star.x) || !IsStarValue(star.y)) continue;
        const double sx = OnAxis(star.x, m_nXField);
        const double sy = OnAxis(star.y, m_nYField);
        // A changed value means that OnAxis has cut the star, and only then is the tolerance
        // doubled.
        const double toleranceX = xCut && sx != star.x ? 2 * dx : dx;
        const double toleranceY = yCut && sy != star.y ? 2 * dy : dy;
        // The test is a box, not a circle: both axes must be within their own tolerance.
        if (std::fabs(sx - x) < toleranceX && std::fabs(sy - y) < toleranceY) near.push_back(static_cast<int>(i));
    }
    return near;
}

int CDrawTStarField::FindNearestStar(CPoint point) const {
    double x = 0;
    double y = 0;
    PointToValue(point, &x, &y);
    int nearest = -1;
    double best = 0;
    const std::vector<StarRecord>& stars = Stars();
    for (const int i : FindNearStars(x, y)) {
        const StarRecord& star = stars[static_cast<std::size_t>(i)];
        // Measured in value units and on the cut positions, so the axis with the wider span weighs
        // more than it does in pixels.
        const double distance = std::hypot(OnAxis(star.y, m_nYField) - y, OnAxis(star.x, m_nXField) - x);
        // The strict comparison keeps the earlier record when two stars are equally near.
        if (nearest < 0 || distance < best) {
            nearest = i;
            best = distance;
        }
    }
    return nearest;
}

int CDrawTStarField::OnLButtonDblClk(UINT flags, int x, int y) {
    (void)flags;
    const int nearest = FindNearestStar(CPoint(x, y));
    CCutStarField* region = Region();
    // Without a region the star list is empty and nearest is already -1; the null test guards the
    // call below on its own account.
    if (nearest < 0 || region == nullptr) return 0;
    region->SelectStar(nearest);
    return 1;
}

CString CDrawTStarField::ValueText(double value) const {
    CString format;
    // The format is built first: with 2 decimals this gives "%.2f", which the second Format then
    // uses.
    format.Format("%%.%df", m_nValueDecimals);
    CString text;
    text.Format(format, value);
    return text;
}

void CDrawTStarField::PointValueTexts(CPoint point, CString* x, CString* y) const {
    double vx = 0;
    double vy = 0;
    PointToValue(point, &vx, &vy);
    *x = ValueText(vx);
    *y = ValueText(vy);
}

int CDrawTStarField::GetTipText(ChartTip* tip, int value, CPoint point) {
    (void)value;
    tip->title.Empty();
    tip->text.Empty();
    // Outside the plot the answer is still 1, with both texts left empty.
    if (!GetPlotArea().PtInRect(point)) return 1;
    double x = 0;
    double y = 0;
    PointToValue(point, &x, &y);
    CString format;
    format.Format(" X    :%%.%df\r\n Y    :%%.%df\r\n", m_nValueDecimals, m_nValueDecimals);
    const std::vector<StarRecord>& stars = Stars();
    for (const int i : FindNearStars(x, y)) {
        const StarRecord& star = stars[static_cast<std::size_t>(i)];
        // A record without a stock has no code or name to show and is left out of the tip.
        if (star.stock == nullptr) continue;
        tip->text.AppendFormat("代码:%s\r\n名称:%s\r\n", star.stock->code.GetCode().GetString(),
                               star.stock->GetName().GetString());
        // The tip shows the record's own values, not the cut ones, so a star on the edge at 11.1
        // may read 20.00.
        tip->text.AppendFormat(format, star.x, star.y);
    }
    return 1;
}

void CDrawTStarField::DrawStars() {
    const std::vector<StarRecord>& stars = Stars();
    if (stars.empty()) return;
    std::vector<ValueImagePoint> points;
    points.reserve(stars.size());
    for (const StarRecord& star : stars) {
        // Cut values are passed on, so a star beyond the limit stands on the edge instead of
        // outside the plot.
        points.push_back({OnAxis(star.x, m_nXField), OnAxis(star.y, m_nYField), star.GetImageIndex()});
    }
    CChartPainter* painter = GetChartPainter();
    painter->DrawValueImages(points.data(), 0, static_cast<int>(points.size()), painter->GetFrameLineItem());
}

void CDrawTStarField::DrawLabels(CDC* dc) {
    CChartPainter* painter = GetChartPainter();
    const CRect chart = painter->GetDrawArea();
    const COLORREF previous = dc->SetTextColor(painter->GetAxisTextItem().colour);
    // The Y field's caption in the value margin, the X field's in the plot's
    // lower right corner, the count of stars in the line above the plot.
    painter->DrawUnitText(m_strYUnit, FALSE);
    {
        // The inner block limits the life of the font selection to the two texts drawn in it.
        ChartFontSelection font(dc, CChartPainter::GetFont(CChartPainter::kHorzAxisFont));
        painter->SetTextAlign(CChartPainter::kAlignRight, CChartPainter::kAlignBottom);
        painter->DrawTextAt(chart.right - kStarInset, chart.bottom - 2, 0.0, m_strXUnit);
        CString status;
        status.Format(kStarCountFormat, static_cast<int>(Stars().size()));
        painter->SetTextAlign(CChartPainter::kAlignLeft, CChartPainter::kAlignMiddle);
        // Half the top margin above the plot is the middle of that margin: a top of 60 and a
        // margin of 20 put the text at 50.
        painter->DrawTextAt(chart.left + kStarInset, chart.top - painter->GetMargins().top / 2, 0.0,
                            status + "  " + GetName() + "  " + kStarFieldName);
    }
    dc->SetTextColor(previous);
}

void CDrawTStarField::Draw(CDC* dc, const RECT& clip) {
    (void)clip;
    CChartPainter* painter = GetChartPainter();
    painter->BeginPaint(dc);
    // The painter gets the stored ranges again, but they are not computed anew here.
    painter->SetValueRange(m_ranges.yMin, m_ranges.yMax, -1.0, -1.0, 1, AxisDecimals(m_nYField), -1);
    painter->SetSecondRange(m_ranges.xMin, m_ranges.xMax, -1.0, -1.0, 1, AxisDecimals(m_nXField), -1);
    painter->DrawGrid();
    painter->DrawAxes(FALSE);
    DrawLabels(dc);
    DrawStars();
    painter->EndPaint();
}
