/*
 * Gives the Gann tools their common layout, zoom, panning, mouse handling and title bar. Drawing
 * goes through SetLayout, which splits the area, and then Recalc, which uses m_bComputed to decide
 * whether a tool must rebuild its geometry. Zooming clears that flag because sizes change; panning
 * only changes m_ptPan, which is added when drawing, so it needs a repaint but no rebuild.
 */
#include "chart/special/CDrawGannBase.h"

#include <algorithm>

#include "chart/core/CKxView.h"
#include "foundation/CPublicData.h"
#include "foundation/DateTime.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"

IMPLEMENT_DYNAMIC(CDrawGannBase, CKxDrawObj)

namespace {

constexpr int kGannTextColourItem = 5;
constexpr int kGannBackgroundItem = 4;
constexpr int kGannGridItem = 18;
constexpr int kGannTitleFontItem = 2013;
constexpr int kGannCellFontItem = 2010;
constexpr int kGannSmallFontHeight = 12;
constexpr int kGannSmallFontWidth = 4;
constexpr COLORREF kGannSelectionColour = RGB(200, 100, 255);

}  // namespace

CDrawGannBase::CDrawGannBase()
    : m_nDate(GetTodayDate()),
      m_crText(ColourOf(kGannTextColourItem)),
      m_crBackground(ColourOf(kGannBackgroundItem)),
      m_crGrid(ColourOf(kGannGridItem)),
      m_crSelection(kGannSelectionColour) {}

CDrawGannBase::~CDrawGannBase() = default;

// A missing colour item yields 0, which is black.
COLORREF CDrawGannBase::ColourOf(int item) {
    const ColorItem* colour = GetPublicData()->GetColorItem(item);
    return colour != nullptr ? colour->GetColor() : 0;
}

// Without the font item the description stays all zero, and callers still get a usable structure
// to create a font from.
LOGFONT CDrawGannBase::CellFontDescription() {
    LOGFONT font{};
    if (FontItem* item = GetPublicData()->GetFontItem(kGannCellFontItem); item != nullptr && item->GetFont()) {
        item->GetFont()->GetLogFont(&font);
    }
    return font;
}

void CDrawGannBase::ShrinkCellFont(LOGFONT* font) {
    font->lfHeight = kGannSmallFontHeight;
    font->lfWidth = kGannSmallFontWidth;
}

void CDrawGannBase::SetLayout(const RECT& area) {
    m_rect = area;
    m_rcTitle = m_rect;
    m_rcTitle.bottom = m_rcTitle.top + kTitleHeight;
    m_rcUpdate = m_rect;
    // With an area lower than the title bar, top passes bottom here; the rectangle then counts as
    // empty and Recalc does no work.
    m_rcUpdate.top += kTitleHeight;
}

CRect CDrawGannBase::GetScaledArea() const {
    CRect area = m_rcUpdate;
    // The zoom counts in tenths: at 15 a drawing area 400 wide becomes 600 wide. The pan offset is
    // not included, so callers that compare with screen points must add it.
    area.right = static_cast<int>(area.left + (m_rcUpdate.right - m_rcUpdate.left) * m_nZoom * 0.1);
    area.bottom = static_cast<int>(area.top + (m_rcUpdate.bottom - m_rcUpdate.top) * m_nZoom * 0.1);
    return area;
}

int CDrawGannBase::Pan(CPoint delta, BOOL reset, BOOL resetZoom) {
    if (reset) {
        m_ptPan = CPoint();
    } else {
        m_ptPan += delta;
    }
    if (resetZoom && m_nZoom != kZoomDefault) {
        m_nZoom = kZoomDefault;
        // The flag must be cleared before the virtual Recalc, which otherwise returns at once and
        // keeps the geometry of the old zoom.
        m_bComputed = 0;
        Recalc();
    }
    RepaintTool();
    return 1;
}

void CDrawGannBase::Zoom(BOOL in) {
    m_nZoom = in ? std::min(m_nZoom + 1, kZoomMax) : std::max(m_nZoom - 1, kZoomMin);
    m_bComputed = 0;
    Recalc();
    RepaintTool();
}

int CDrawGannBase::Recalc() {
    // An empty drawing area leaves m_bComputed at 0, so the rebuild still happens once the area
    // has a size.
    if (m_bComputed || m_rcUpdate.IsRectEmpty()) return 1;
    m_bComputed = 1;
    return 0;
}

void CDrawGannBase::Draw(CDC* dc, const RECT& clip) {
    (void)dc;
    SetLayout(clip);
    Recalc();
}

int CDrawGannBase::OnLButtonDown(UINT flags, int x, int y) {
    (void)flags;
    const CPoint point(x, y);
    if (!m_rcUpdate.PtInRect(point) && m_pView == nullptr) return 0;
    m_ptLast = point;
    m_bDragging = 1;
    return 1;
}

int CDrawGannBase::OnMouseMove(UINT flags, int x, int y) {
    (void)flags;
    if (!m_bDragging) return 1;
    if (m_pView == nullptr) return 0;
    const CPoint point(x, y);
    m_ptPan += point - m_ptLast;
    RepaintTool();
    // The reference point follows the mouse, so each move adds only its own distance: a press at x
    // 100 followed by moves to 110 and 115 pans by 10 and then 5.
    m_ptLast = point;
    return 1;
}

int CDrawGannBase::OnLButtonUp(UINT flags, int x, int y) {
    (void)flags, (void)x, (void)y;
    m_bDragging = 0;
    return 1;
}

int CDrawGannBase::OnLButtonDblClk(UINT flags, int x, int y) {
    (void)flags;
    const CPoint point(x, y);
    if (m_rcTitle.PtInRect(point)) {
        EditParams();
    } else {
        SelectAt(1, point);
    }
    return 0;
}

int CDrawGannBase::SelectAt(int flag, CPoint point) {
    (void)flag, (void)point;
    return 0;
}

int CDrawGannBase::GetTipText(ChartTip* tip, int value, CPoint point) {
    (void)value, (void)point;
    tip->title.Empty();
    tip->text = "江恩分析公具";
    return 1;
}

CString CDrawGannBase::GetTitleText() const { return "江恩分析工具"; }

CString CDrawGannBase::PriceFormat() const {
    CString format;
    // The doubled percent sign survives as one, so 2 decimals give "%.2f". The clamp keeps the
    // precision to a single digit from 0 to 9.
    format.Format("%%.%df", std::clamp(static_cast<int>(m_nPriceDecimals), 0, 9));
    return format;
}

void CDrawGannBase::RepaintTool() {
    if (m_pView != nullptr) m_pView->RepaintObject(this);
}

void CDrawGannBase::FillBackground(CDC* dc) { dc->FillSolidRect(&m_rect, m_crBackground); }

void CDrawGannBase::DrawTitleBar(CDC* dc) {
    dc->FillSolidRect(&m_rcTitle, m_crBackground);
    CFont* oldFont = nullptr;
    if (FontItem* font = GetPublicData()->GetFontItem(kGannTitleFontItem); font != nullptr && font->GetFont()) {
        oldFont = dc->SelectObject(font->GetFont());
    }
    const ColorItem* background = GetPublicData()->GetColorItem(kGannBackgroundItem);
    const COLORREF oldColour = dc->SetTextColor(background != nullptr ? background->GetInverseColor() : 0xFFFFFF);
    CRect text = m_rcTitle;
    text.OffsetRect(1, 0);
    dc->DrawText(GetTitleText(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    CPen dotted(PS_DOT, 1, ColourOf(kGannGridItem));
    CPen* oldPen = dc->SelectObject(&dotted);
    dc->MoveTo(m_rcTitle.left, m_rcTitle.bottom - 1);
    dc->LineTo(m_rcTitle.right, m_rcTitle.bottom - 1);
    // The dotted pen is a local object and has to leave the device context before it is destroyed
    // at the end of the method.
    dc->SelectObject(oldPen);
    dc->SetTextColor(oldColour);
    if (oldFont != nullptr) dc->SelectObject(oldFont);
}
