/*
 * Lays out and paints concentric number hexagons with month spokes and date rays. Recalc turns
 * price, coefficient, date and zoom into a centre, a radius, a date angle and the parameters of
 * the rings; Draw runs it first and then paints from these results. The geometry is kept without
 * the pan offset, which GetOrigin and the paint record supply while drawing. A changed parameter
 * clears m_bComputed, so the next Draw rebuilds.
 */
#include "chart/special/CDrawGannHexagon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/core/CKxView.h"
#include "chart/special/GannGeometryApi.h"
#include "foundation/CPublicData.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"

IMPLEMENT_DYNCREATE(CDrawGannHexagon, CDrawGannBase)

namespace {

constexpr int kGannHexNameTextItem = 6;
constexpr int kGannHexRiseItem = 9;
constexpr int kGannHexFallItem = 10;
constexpr int kGannHexFontWeight = 400;
// One sixteenth of the radius per ring, so the sixteenth ring reaches the full radius.
constexpr double kGannHexRingStep = 0.0625;
constexpr int kGannHexSpokes = 12;
constexpr COLORREF kGannCrossPenColour = RGB(30, 116, 162);
constexpr COLORREF kGannTrianglePenColour = RGB(255, 255, 0);
constexpr int kGannRayPenWidth = 2;

double Cos30() { return std::cos(30 * kGannDegreeFactor); }

// The two ray lengths of the date cross: A toward a side's middle and B
// toward a vertex of the outer ring, for the date angle.
struct GannRayLengths {
    int a = 0;
    int b = 0;
    // Whether the first ray takes B.
    bool swapped = false;
};

GannRayLengths RayLengthsOf(int dateAngle, int radius) {
    // The remainder keeps the sign of the angle, and early dates have negative angles: 1 January
    // is -80, so g is -20 and turned becomes 10.
    const int g = dateAngle % 60;
    const int turned = g < 0 ? std::abs(g + 30) : g > 30 ? g - 30 : g > 0 ? 30 - g : 0;
    const double apothem = radius * Cos30();
    GannRayLengths lengths;
    // Since turned stays between 0 and 29, neither cosine falls below that of 30 degrees. Both
    // lengths therefore lie between the apothem and the radius, apart from the truncation to whole
    // pixels.
    lengths.a = static_cast<int>(apothem / std::cos((30 - turned) * kGannDegreeFactor));
    lengths.b = static_cast<int>(apothem / std::cos(turned * kGannDegreeFactor));
    lengths.swapped = std::abs(g) >= 15 && std::abs(g) <= 45;
    return lengths;
}

void DrawRay(CDC* dc, CPoint origin, int degrees, int length) {
    dc->MoveTo(origin);
    dc->LineTo(GannPointAt(origin, degrees, length));
}

}  // namespace

CDrawGannHexagon::CDrawGannHexagon() {
    SetFixedId(kObjectId, kDragBoth);
    SetTitle("[江恩六角]");
}

CDrawGannHexagon::~CDrawGannHexagon() = default;

// Each month counts as 30 degrees whatever its length, so 31 January and 1 February both give -50.
// The year has no influence, and 31 December gives 280.
int CDrawGannHexagon::DateAngleOf(int date) { return 30 * (date % 10000 / 100) + date % 100 - 111; }

int CDrawGannHexagon::EditParams() {
    if (m_pView == nullptr) return 0;
    GannHexagonParams params{m_fStartPrice, m_fStep, m_nDate};
    if (m_pView->OpenGannDialog(kDialogCode, &params) == 0) return 0;
    const float start = static_cast<float>(params.startPrice);
    const float coefficient = static_cast<float>(params.coefficient);
    // The dialog's doubles are narrowed to float before this test. The double 0.1 differs from the
    // float 0.1, so comparing unconverted values would report a change where nothing was edited.
    if (start == m_fStartPrice && coefficient == m_fStep && params.date == m_nDate) return 0;
    m_fStartPrice = start;
    m_fStep = coefficient;
    m_nDate = params.date;
    m_bComputed = 0;
    RepaintTool();
    return 1;
}

int CDrawGannHexagon::SelectAt(int flag, CPoint point) {
    (void)flag;
    for (GannHexRing& ring : m_rings) {
        // The search ends at the first ring that accepts the point, so one double click changes
        // the mark in one ring at most.
        if (!ring.ToggleMark(point)) continue;
        RepaintTool();
        return 1;
    }
    return 0;
}

int CDrawGannHexagon::GetTipText(ChartTip* tip, int value, CPoint point) {
    (void)tip, (void)value, (void)point;
    return 0;
}

CString CDrawGannHexagon::GetTitleText() const {
    CString format;
    // The text is formatted twice: this pass inserts the price format and turns the doubled
    // percent signs into single ones. With 2 decimals the second pass sees "%d", "%.2f" and
    // "%.3f".
    format.Format("江恩六角  起始时间:%%d   起始价格:%s   变换系数:%%.3f", static_cast<LPCTSTR>(PriceFormat()));
    CString title;
    title.Format(format, m_nDate, static_cast<double>(m_fStartPrice), static_cast<double>(m_fStep));
    return title;
}

int CDrawGannHexagon::GetContextMenuId(int x, int y) {
    (void)x, (void)y;
    return kContextMenu;
}

void CDrawGannHexagon::MakeCellFont() {
    LOGFONT font = CellFontDescription();
    // Up to 100 % zoom the cells get the small font with plain attributes; above that the font
    // item is used as configured.
    if (m_nZoom * 0.1 <= 1.0) {
        ShrinkCellFont(&font);
        font.lfWeight = kGannHexFontWeight;
        font.lfCharSet = 0;
        font.lfOutPrecision = 0;
        font.lfQuality = 0;
        font.lfPitchAndFamily = 0;
    }
    m_pCellFont = std::make_unique<CFont>();
    m_pCellFont->CreateFontIndirect(&font);
}

int CDrawGannHexagon::Recalc() {
    if (CDrawGannBase::Recalc() != 0) return 1;
    // Adding 0.5 before the cut rounds a positive product to the nearest whole number: 1234.5 x
    // 0.1 gives 123.
    const int highlight = static_cast<int>(static_cast<double>(m_fStartPrice) * m_fStep + 0.5);
    MakeCellFont();
    const CRect area = GetScaledArea();
    if (area.IsRectEmpty()) return 0;
    m_ptCentre = CPoint(area.left + (area.right - area.left) / 2, area.top + (area.bottom - area.top) / 2);
    m_nRadius = std::min(area.right - area.left, area.bottom - area.top) / 2;
    for (int i = 0; i < kRings; ++i) {
        const int k = i + 1;
        // The fourth argument is the ring's first number: 1, 7, 19 and so on. That leaves 6 x k
        // numbers for ring k, so the second ring runs from 7 to 18.
        m_rings[static_cast<std::size_t>(i)].SetParam(m_ptCentre, k * m_nRadius * kGannHexRingStep, k,
                                                      1 + 3 * i * (i + 1), highlight);
    }
    // A date of -1 means no date and leaves the angle at 0.
    m_nDateAngle = m_nDate != -1 ? DateAngleOf(m_nDate) : 0;
    return 0;
}

void CDrawGannHexagon::Draw(CDC* dc, const RECT& clip) {
    SetLayout(clip);
    // Recalc may replace m_pCellFont, so it has to run before that font is selected below.
    Recalc();
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CPen grid(PS_SOLID, 1, m_crGrid);
    CPen* oldPen = dc->SelectObject(&grid);
    CFont* oldFont = m_pCellFont != nullptr ? dc->SelectObject(m_pCellFont.get()) : nullptr;
    FillBackground(dc);
    DrawSpokes(dc);
    DrawDateRays(dc);
    if (!CRect(clip).IsRectEmpty()) {
        const GannHexPaint paint{m_ptPan, GetOrigin(), CRect(clip), m_crText, ColourOf(kGannHexRiseItem),
                                 ColourOf(kGannHexFallItem)};
        for (GannHexRing& ring : m_rings) ring.Draw(dc, paint);
    }
    // The title bar comes last because its fill covers spokes and rays that panning has moved into
    // the top strip.
    DrawTitleBar(dc);
    if (oldFont != nullptr) dc->SelectObject(oldFont);
    dc->SelectObject(oldPen);
    dc->SetBkMode(oldMode);
}

void CDrawGannHexagon::DrawSpokes(CDC* dc) {
    const COLORREF oldColour = dc->SetTextColor(ColourOf(kGannHexNameTextItem));
    const CPoint origin = GetOrigin();
    for (int i = 0; i < kGannHexSpokes; ++i) {
        // Even spokes point at the corners and have the full radius; odd ones end at the middle of
        // a side, where a hexagon is only cos 30 times as wide.
        const int length = i % 2 == 0 ? m_nRadius : static_cast<int>(m_nRadius * Cos30());
        const CPoint end = GannPointAt(origin, 30 * i, length);
        dc->MoveTo(origin);
        dc->LineTo(end);
        // The months start at 3 for the first spoke. The tenth, at 270 degrees, gives (9 + 3) % 12
        // = 0, which is written as 12.
        const int month = (i + 3) % 12;
        CString label;
        label.Format("21/%d", month == 0 ? 12 : month);
        CRect rect = PlaceTextAwayFrom(origin, end, dc->GetTextExtent(label));
        dc->DrawText(label, &rect, DT_SINGLELINE | DT_BOTTOM);
    }
    dc->SetTextColor(oldColour);
}

void CDrawGannHexagon::DrawDateRays(CDC* dc) {
    const CPoint origin = GetOrigin();
    const GannRayLengths lengths = RayLengthsOf(m_nDateAngle, m_nRadius);
    CPen cross(PS_SOLID, kGannRayPenWidth, kGannCrossPenColour);
    CPen* oldPen = dc->SelectObject(&cross);
    for (int j = 0; j < 4; ++j) {
        const bool first = j % 2 == 0;
        // Opposite rays get equal lengths. When swapped is set, rays 0 and 2 take b and rays 1 and
        // 3 take a; otherwise it is the other way round.
        DrawRay(dc, origin, 90 * j + m_nDateAngle, first == lengths.swapped ? lengths.b : lengths.a);
    }
    CPen triangle(PS_SOLID, kGannRayPenWidth, kGannTrianglePenColour);
    dc->SelectObject(&triangle);
    for (int k = 1; k <= 2; ++k) {
        const int t = 120 * k + m_nDateAngle;
        // A valid date's angle is at least -80, so t is at least 40 and the remainder cannot be
        // negative, unlike in RayLengthsOf.
        const int r = t % 60;
        DrawRay(dc, origin, t, r >= 15 && r <= 45 ? lengths.b : lengths.a);
    }
    // Both pens are local, so the original pen goes back before they are destroyed.
    dc->SelectObject(oldPen);
}
