/*
 * Gives the lines drawn on a chart their common behaviour: storing, placing, drawing, hit testing
 * and style settings. A tool holds its two points twice, as data positions in m_anchors and as
 * pixels in m_rect, and the owner figure converts between them. Edits turn pixels into anchors,
 * and each Draw turns anchors back into pixels, so the anchors have the last word. A drag begins
 * with a hit test, which notes the pressed point in m_ptLast; moves of the whole line are measured
 * from there. Files keep a position as the date key of its bar where bars are at hand.
 */
#include "chart/figure/CDrawLineTool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/figure/CKxMinuteFigure.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "platform/core/CArchive.h"
#include "platform/core/CArchiveException.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "widgets/CLineColorCombo.h"

IMPLEMENT_DYNAMIC(CDrawLineTool, CKxDrawObj)

namespace {

constexpr DWORD kLineToolStartStyle = 0x1 | 0x2 | CKxDrawObj::kStyleSelected;
// Values are read into a buffer of 128 bytes.
constexpr std::size_t kLineStyleValueLimit = 127;
// The pen style that keeps the tool's own in the XOR preview.
constexpr int kOwnPenStyle = 5;
// The chart background, whose inverse the XOR preview draws in.
constexpr int kLinePreviewColorItem = 4;
// A segment is hit closer than this, in whole pixels.
constexpr int kSegmentHitDistance = 3;
// The font of text inside chart objects.
constexpr int kLineToolFontKind = 0;

// The key's value cut to the reader's buffer; false when missing or empty.
bool ReadLineStyleValue(LPCTSTR key, LPCTSTR name, std::string* value) {
    CString text;
    if (!IniReadString(key, name, text, GetApplicationIniName()) || text.IsEmpty()) return false;
    *value = text.str().substr(0, kLineStyleValueLimit);
    return true;
}

// A missing or empty key leaves the field as it was, so the value it already holds serves as the
// default.
void ReadLineStyleInt(LPCTSTR key, LPCTSTR name, auto* field) {
    std::string value;
    if (ReadLineStyleValue(key, name, &value)) *field = static_cast<std::remove_pointer_t<decltype(field)>>(std::atol(value.c_str()));
}

// Any value other than "1" clears the bit, while a missing or empty one leaves it alone.
void ReadLineStyleFlag(LPCTSTR key, LPCTSTR name, DWORD bit, DWORD* style) {
    std::string value;
    if (!ReadLineStyleValue(key, name, &value)) return;
    *style = value == "1" ? (*style | bit) : (*style & ~bit);
}

// Date key of the bar under a position, as stored: read as unsigned, so a
// position outside the bars gives 4294967295.
double StoredPosition(double position, double threshold, std::span<const KLineRecord> bars, std::int32_t* date) {
    // Up to the threshold the position counts as a bar index and is cut to a whole one, so 12.7
    // means bar 12. A larger value is taken to be a date key already and passes through, as does
    // any position when there are no bars; *date is then left untouched.
    if (bars.empty() || position > threshold) return position;
    const auto key = static_cast<std::uint32_t>(CKxMinuteFigure::GetBarDate(bars, static_cast<int>(position)));
    *date = static_cast<std::int32_t>(key);
    return static_cast<double>(key);
}

// A stored date key back to an int: through 64 and 32 bits, so 4294967295
// gives -1 (no bar: the tool lands one past the last bar).
std::int32_t StoredDate(double key) {
    // A double that does not fit a 32-bit integer may not be converted to one directly, so the
    // 64-bit step has to stay.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(key)));
}

// The base record after the object's fields: pen (style, width, width y,
// colour), last point, x1, period, y1, x2, y2, step, name, kind and the
// value range.
constexpr std::size_t kLineRecordSize =
    10 * sizeof(LONG) + sizeof(DWORD) + 4 * sizeof(double) + CDrawLineTool::kNameSize;

// The fields of a record's bytes, in order, as CArchive stores them.
class LineRecordFields {
public:
    explicit LineRecordFields(const char* bytes) : next_(bytes) {}

    // Nothing here checks for the end, so the caller must supply the full record and take the
    // fields in the order StoreRecord writes them.
    template <class T>
    T Take() {
        T value;
        // Copied bytewise because the fields are packed without padding: y1, for one, starts at
        // byte 36, which is not a multiple of 8.
        TakeBytes(&value, sizeof value);
        return value;
    }
    void TakeBytes(void* out, std::size_t count) {
        std::memcpy(out, next_, count);
        next_ += count;
    }

private:
    const char* next_;
};

// Unlike CRect::PtInRect this counts the right and bottom edges as inside, so a rectangle of no
// height can still be hit.
bool InRectInclusive(const CRect& rect, CPoint point) {
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

}  // namespace

CDrawLineTool::CDrawLineTool(const RECT& rect, CKxMinuteFigure* owner) : CKxDrawObj(rect) {
    AddStyle(kLineToolStartStyle);
    // Must be set before the next test, since IsBeingRead and SetAnchorsFromRect both go through
    // the owner.
    m_pOwner = owner;
    // A tool read from the drawings file takes its anchors from its record.
    if (owner != nullptr && !IsBeingRead()) SetAnchorsFromRect(rect, true);
}

// Copies field by field, so a field added to the tool has to be added here as well. The copy
// refers to the same owner and view as the source.
void CDrawLineTool::CopyLine(const CDrawLineTool& source) {
    // The object id stays the copy's own.
    m_rect = source.m_rect;
    m_rcUpdate = source.m_rcUpdate;
    m_dwStyle = source.m_dwStyle;
    m_bVisible = source.m_bVisible;
    m_nDataKind = source.m_nDataKind;
    m_pView = source.m_pView;
    m_anchors = source.m_anchors;
    m_pen = source.m_pen;
    m_ptLast = source.m_ptLast;
    m_nStep = source.m_nStep;
    m_name = source.m_name;
    m_nLineType = source.m_nLineType;
    m_range = source.m_range;
    m_pOwner = source.m_pOwner;
    SetStockInfo(source.GetStockInfo());
}

void CDrawLineTool::SetLineName(LPCTSTR text) {
    m_name.fill('\0');
    if (text == nullptr) return;
    // A longer text is cut, and one that fills the buffer has no closing zero; GetLineName
    // therefore limits its length search to the buffer.
    std::memcpy(m_name.data(), text, std::min<std::size_t>(std::strlen(text), kNameSize));
}

CString CDrawLineTool::GetLineName() const {
    return CString(std::string_view(m_name.data(), strnlen(m_name.data(), m_name.size())));
}

// Storing.

void CDrawLineTool::Serialize(CArchive& ar) {
    CKxDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        StoreRecord(ar);
    } else {
        LoadRecord(ar);
    }
}

void CDrawLineTool::StoreRecord(CArchive& ar) {
    int period = 0;
    const std::span<const KLineRecord> bars =
        m_pOwner != nullptr ? m_pOwner->GetLineBars(&period) : std::span<const KLineRecord>();
    // The date key goes to the file through the local x1, while m_anchors.x1 keeps its bar index,
    // so a tool still on the chart is not moved by saving. The date fields are refreshed on the
    // way.
    const double x1 = StoredPosition(m_anchors.x1, kFirstDateThreshold, bars, &m_anchors.date1);
    // A period the anchors already have is kept; the owner's is taken when it is still 0.
    if (!bars.empty() && m_anchors.period == 0) m_anchors.period = period;
    const double x2 = StoredPosition(m_anchors.x2, kSecondDateThreshold, bars, &m_anchors.date2);
    // The order and widths written from here on must match kLineRecordSize and LoadRecord.
    // Changing one of them alone makes stored drawings unreadable.
    ar << static_cast<LONG>(m_pen.lopnStyle) << static_cast<LONG>(m_pen.lopnWidth.x)
       << static_cast<LONG>(m_pen.lopnWidth.y) << static_cast<DWORD>(m_pen.lopnColor);
    ar << static_cast<LONG>(m_ptLast.x) << static_cast<LONG>(m_ptLast.y);
    ar << x1 << static_cast<LONG>(m_anchors.period) << m_anchors.y1 << x2 << m_anchors.y2;
    ar << static_cast<LONG>(m_nStep);
    ar.Write(m_name.data(), kNameSize);
    ar << static_cast<LONG>(m_nLineType) << static_cast<LONG>(m_range[0]) << static_cast<LONG>(m_range[1]);
}

void CDrawLineTool::LoadRecord(CArchive& ar) {
    // Taken in one read: a drawings file holds thousands of these.
    std::array<char, kLineRecordSize> bytes;
    // The record is 76 bytes (ten LONGs, a DWORD and four doubles) plus the name. A short read
    // throws before any of its fields is assigned.
    if (ar.Read(bytes.data(), kLineRecordSize) != kLineRecordSize) AfxThrowArchiveException(CArchiveException::endOfFile);
    LineRecordFields fields(bytes.data());
    const auto style = fields.Take<LONG>();
    const auto width = fields.Take<LONG>();
    const auto widthY = fields.Take<LONG>();
    const auto colour = fields.Take<DWORD>();
    m_pen = LOGPEN{static_cast<UINT>(style), {width, widthY}, colour};
    // A width from the file is brought into range before anything draws with it.
    m_pen = BoundedPen();
    // Taken in a statement of its own because the order in which a call's arguments are evaluated
    // is not fixed; two Takes inside CPoint(...) could swap x and y.
    const auto lastX = fields.Take<LONG>();
    m_ptLast = CPoint(lastX, fields.Take<LONG>());
    m_anchors.x1 = fields.Take<double>();
    m_anchors.period = fields.Take<LONG>();
    m_anchors.y1 = fields.Take<double>();
    m_anchors.x2 = fields.Take<double>();
    m_anchors.y2 = fields.Take<double>();
    m_nStep = fields.Take<LONG>();
    fields.TakeBytes(m_name.data(), kNameSize);
    m_nLineType = fields.Take<LONG>();
    const auto upper = fields.Take<LONG>();
    m_range = {upper, fields.Take<LONG>()};
    // At this point x1 and x2 still hold the keys as stored, and the date fields take the same
    // keys as integers.
    m_anchors.date1 = StoredDate(m_anchors.x1);
    m_anchors.date2 = StoredDate(m_anchors.x2);
}

// Placing.

CRect CDrawLineTool::PlotRect() const {
    CRect plot;
    if (m_pOwner != nullptr) m_pOwner->GetDrawArea(&plot);
    return plot;
}

bool CDrawLineTool::IsBeingRead() const { return m_pOwner != nullptr && m_pOwner->IsReadingLines(); }

BOOL CDrawLineTool::IsCurrent() const { return m_pOwner != nullptr && m_pOwner->IsCurrentLine(this); }

// This and SetAnchorsFromRect use the owner without testing it, so callers make sure there is one
// first.
void CDrawLineTool::PlaceFromAnchors() { m_pOwner->LineToPixels(&m_rect, m_anchors); }

void CDrawLineTool::SetAnchorsFromRect(const RECT& rect, bool recordRange) {
    m_pOwner->PixelsToLine(&m_anchors, rect, recordRange ? m_range.data() : nullptr);
}

void CDrawLineTool::RepaintOwner(CKxView* view) const {
    if (view != nullptr) view->RepaintObject(m_pOwner);
}

int CDrawLineTool::SetRect(const RECT& rect, CKxView* view) {
    if (CRect(rect) == m_rect || view == nullptr || m_pOwner == nullptr) return 0;
    RepaintOwner(view);
    // The anchors have to follow the new rectangle, because Draw recomputes m_rect from them; a
    // change to m_rect alone would be lost at the next paint.
    SetAnchorsFromRect(rect, true);
    m_rect = rect;
    RepaintOwner(view);
    return 1;
}

// Moves the tool as SetRect does but leaves m_range as it was. With snap, the pixels are converted
// to anchors and back, so m_rect at once takes the place that Draw would give it.
int CDrawLineTool::PlaceWithoutRange(const RECT& rect, CKxView* view, bool snap) {
    if (CRect(rect) == m_rect || view == nullptr || m_pOwner == nullptr) return 0;
    view->RepaintObject(nullptr);
    SetAnchorsFromRect(rect, false);
    m_rect = rect;
    if (snap) PlaceFromAnchors();
    view->RepaintObject(nullptr);
    return 1;
}

// Handle 1 is the left and top of the rectangle and handle 2 the right and bottom, whichever way
// the line runs, so the result may have left greater than right. A negative handle, as the segment
// hit test returns it, shifts both points; 0 and handles above 2 are refused.
bool CDrawLineTool::TwoPointMove(int handle, int x, int y, CRect* rect) {
    *rect = m_rect;
    if (handle == 1) {
        rect->left = x, rect->top = y;
    } else if (handle == 2) {
        rect->right = x, rect->bottom = y;
    } else if (handle < 0) {
        // The shift is counted from the last mouse point, which then advances: from (100, 50) to
        // (103, 48) moves the line by (3, -2). Without the update below, the next move would add
        // the same distance again.
        rect->OffsetRect(x - m_ptLast.x, y - m_ptLast.y);
        m_ptLast = CPoint(x, y);
    } else {
        return false;
    }
    return true;
}

int CDrawLineTool::MoveTwoPoints(int handle, int x, int y, CKxView* view) {
    CRect rect;
    return TwoPointMove(handle, x, y, &rect) ? SetRect(rect, view) : 0;
}

int CDrawLineTool::MoveWholeBox(int handle, int x, int y, CKxView* view) {
    // With (-1, -1) in m_ptLast there is no start to measure from, so nothing moves. Handles 1 to
    // 8 and negative hits all shift the box as a whole.
    if (m_ptLast == CPoint(-1, -1) || handle == 0 || handle > 8) return 0;
    CRect rect = m_rect;
    rect.OffsetRect(x - m_ptLast.x, y - m_ptLast.y);
    m_ptLast = CPoint(x, y);
    return SetRect(rect, view);
}

void CDrawLineTool::MoveHandle(int handle, int x, int y, CKxView* view, UINT) { MoveTwoPoints(handle, x, y, view); }

// Returns 1 when the key was used. Arrows move the line by m_nStep pixels, or point 2 alone while
// Ctrl is down: with a step of 5, Left gives dx = -5. Plus and minus change the step and count as
// used even at its limits.
int CDrawLineTool::OnCursorKey(UINT key, int, int, CKxView* view) {
    CRect rect = m_rect;
    const bool pointTwoOnly = ::GetKeyState(VK_CONTROL) < 0;
    int dx = 0;
    int dy = 0;
    switch (key) {
    case VK_LEFT: dx = -m_nStep; break;
    case VK_UP: dy = -m_nStep; break;
    case VK_RIGHT: dx = m_nStep; break;
    case VK_DOWN: dy = m_nStep; break;
    case VK_ADD:
    case VK_OEM_PLUS:
        if (m_nStep < kMaxStep) ++m_nStep;
        return 1;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
        if (m_nStep > kMinStep) --m_nStep;
        return 1;
    default: return 0;
    }
    if (pointTwoOnly) {
        rect.right += dx;
        rect.bottom += dy;
    } else {
        rect.OffsetRect(dx, dy);
    }
    // Tested this late because a change of step needs no owner.
    if (m_pOwner == nullptr) return 0;
    RepaintOwner(view);
    // SetRect is not used here because it gives up without a view; in this path a null view merely
    // skips the repaints.
    SetAnchorsFromRect(rect, true);
    m_rect = rect;
    RepaintOwner(view);
    return 1;
}

// Drawing.

CRect CDrawLineTool::GetExtendedRect() const {
    // The rectangle is not normalised, so the open end is chosen by direction. In a plot from 0 to
    // 400 with point 1 at 300 and point 2 at 100, an open left end becomes 400 and an open right
    // end 0.
    if (m_pOwner == nullptr) return m_rect;
    const CRect plot = PlotRect();
    CRect rect = m_rect;
    if (HasStyle(kStyleLeftOpen)) {
        rect.left = rect.left > rect.right ? plot.right : plot.left;
        rect.top = rect.top > rect.bottom ? plot.bottom : plot.top;
    }
    if (HasStyle(kStyleRightOpen)) {
        rect.right = rect.left > rect.right ? plot.left : plot.right;
        rect.bottom = rect.top > rect.bottom ? plot.top : plot.bottom;
    }
    return rect;
}

BOOL CDrawLineTool::IntersectsRect(const RECT& rect) const {
    if (HasStyle(kStyleNeverHit)) return FALSE;
    CRect own = GetExtendedRect();
    own.NormalizeRect();
    // A level or upright line has no height or width, and IntersectRect reports no overlap for an
    // empty rectangle. Growing by one pixel turns a row 20 to 20 into 19 to 21.
    own.InflateRect(1, 1);
    if (own.IsRectEmpty()) return TRUE;
    CRect other = rect;
    other.NormalizeRect();
    return CRect().IntersectRect(&own, &other);
}

void CDrawLineTool::Draw(CDC* dc, const RECT& clip) {
    if (m_pOwner == nullptr) return;
    // Comes before the clip test, which would otherwise judge the place of an earlier drawing.
    PlaceFromAnchors();
    if (!IntersectsRect(clip)) return;
    CFont* font = CChartPainter::GetFont(kLineToolFontKind);
    CFont* oldFont = font != nullptr ? dc->SelectObject(font) : nullptr;
    DrawWithPen(dc, clip);
    if (oldFont != nullptr) dc->SelectObject(oldFont);
}

bool CDrawLineTool::IsPenSelected(CDC* dc, const LOGPEN& pen) {
    const HGDIOBJ current = ::GetCurrentObject(dc->m_hDC, OBJ_PEN);
    LOGPEN selected;
    // If GDI does not return a full LOGPEN, the pen counts as different and the caller makes its
    // own.
    return current && ::GetObject(current, sizeof(LOGPEN), &selected) == sizeof(LOGPEN) && IsSamePen(selected, pen);
}

bool CDrawLineTool::IsSamePen(const LOGPEN& a, const LOGPEN& b) {
    return a.lopnStyle == b.lopnStyle && a.lopnWidth.x == b.lopnWidth.x && a.lopnWidth.y == b.lopnWidth.y &&
           a.lopnColor == b.lopnColor;
}

// Leaves m_pen itself unchanged. The lower bound 0 is valid in GDI and draws a line one pixel
// wide.
LOGPEN CDrawLineTool::BoundedPen() const {
    LOGPEN pen = m_pen;
    pen.lopnWidth.x = std::clamp<LONG>(pen.lopnWidth.x, 0, CLineColorCombo::kWidestLine);
    return pen;
}

void CDrawLineTool::DrawWithPen(CDC* dc, const RECT& clip) {
    const LOGPEN drawn = BoundedPen();
    // When the DC already holds an equal pen, as after a tool drawn in the same style, no new one
    // is made.
    if (IsPenSelected(dc, drawn)) {
        DrawShape(dc);
    } else {
        CPen pen;
        pen.CreatePenIndirect(&drawn);
        CPen* oldPen = dc->SelectObject(&pen);
        DrawShape(dc);
        // The old pen goes back before the local one is destroyed, since a GDI object must not be
        // deleted while it is selected.
        dc->SelectObject(oldPen);
    }
    if (IsCurrent()) DrawHandles(dc, 1, clip);
}

void CDrawLineTool::DrawSegment(CDC* dc, const PixelSegment& segment) const {
    if (segment.IsEmpty()) return;
    dc->MoveTo(segment.first);
    dc->LineTo(segment.second);
}

void CDrawLineTool::DrawHandles(CDC* dc, int mode, const RECT& clip) {
    if (!IntersectsRect(clip) || !HasStyle(kStyleSelected) || mode < 1 || mode > 3) return;
    const CRect plot = PlotRect();
    for (int handle = 1; handle <= GetHandleCount(); ++handle) {
        const CPoint point = GetHandlePoint(handle);
        // A handle at (50, 30) covers columns 48 to 52 and rows 28 to 32. The pixels are inverted,
        // so drawing the same handle twice removes it.
        if (plot.PtInRect(point)) dc->PatBlt(point.x - 2, point.y - 2, 5, 5, DSTINVERT);
    }
}

void CDrawLineTool::DrawXorPreview(CDC* dc, int penStyle, BOOL withHandles) {
    (void)withHandles;
    const ColorItem* background = GetPublicData()->GetColorItem(kLinePreviewColorItem);
    LOGPEN preview = BoundedPen();
    if (penStyle != kOwnPenStyle) preview.lopnStyle = static_cast<UINT>(penStyle);
    preview.lopnColor = background != nullptr ? background->GetInverseColor() : RGB(255, 255, 255);
    CPen pen;
    pen.CreatePenIndirect(&preview);
    CPen* oldPen = dc->SelectObject(&pen);
    // In XOR mode a second drawing of the same shape with the same pen restores the pixels below.
    // The preview must therefore be drawn again before the points change, or its old trace stays.
    const int oldMix = dc->SetROP2(R2_XORPEN);
    DrawShape(dc);
    dc->SetROP2(oldMix);
    dc->SelectObject(oldPen);
}

// Clips the line through two data points to the plot. In a plot 400 wide, a level line from x 100
// to 500 crosses the border at 0 and 400, so point 2 is pulled back to 400; with kStyleLeftOpen
// point 1 also moves out to 0. A line with fewer than two border crossings gives an empty segment,
// which callers skip.
PixelSegment CDrawLineTool::MakePixelSegment(double x1, double y1, double x2, double y2, DWORD flags) const {
    CPoint q1 = m_pOwner->DataToPixel(x1, y1);
    CPoint q2 = m_pOwner->DataToPixel(x2, y2);
    const CRect plot = PlotRect();
    const PixelLine line = PixelLine::Through(q1, q2);
    CPoint c1;
    CPoint c2;
    if (line.CrossRect(plot, &c1, &c2) < 2) return {};
    // The first crossing on the side of point 1.
    if ((q1.x < q2.x && c1.x > c2.x) || (q1.x > q2.x && c1.x < c2.x)) std::swap(c1.x, c2.x);
    // Along a line x and y change together, so both tests agree; on a level or upright line the
    // equal coordinates leave one test without effect.
    if ((q1.y < q2.y && c1.y > c2.y) || (q1.y > q2.y && c1.y < c2.y)) std::swap(c1.y, c2.y);
    if ((flags & kStyleLeftOpen) != 0) q1 = c1;
    if ((flags & kStyleRightOpen) != 0) q2 = c2;
    // PtInRect leaves out the right and bottom edges, yet border crossings can lie exactly there,
    // so the test rectangle is one pixel larger.
    const CRect inside(plot.left, plot.top, plot.right + 1, plot.bottom + 1);
    if (!inside.PtInRect(q1) && !inside.PtInRect(q2)) return {};
    if (!inside.PtInRect(q1) && (flags & kStyleLeftOpen) == 0) {
        q1 = c1;
    } else if (!inside.PtInRect(q2) && (flags & kStyleRightOpen) == 0) {
        q2 = c2;
    }
    if (!inside.PtInRect(q1) || !inside.PtInRect(q2)) return {};
    return {line, q1, q2};
}

// The odd indexes follow the edges of the box in turn from (x1, y1) and back to it. Other indexes
// give an empty segment, so a loop over all handle numbers passes them by.
PixelSegment CDrawLineTool::EdgeSegment(int index) const {
    const LineAnchors& a = m_anchors;
    switch (index) {
    case 1: return MakePixelSegment(a.x1, a.y1, a.x2, a.y1, m_dwStyle);
    case 3: return MakePixelSegment(a.x2, a.y1, a.x2, a.y2, m_dwStyle);
    case 5: return MakePixelSegment(a.x2, a.y2, a.x1, a.y2, m_dwStyle);
    case 7: return MakePixelSegment(a.x1, a.y2, a.x1, a.y1, m_dwStyle);
    default: return {};
    }
}

// Hit testing.

int CDrawLineTool::HitTestHandles(CPoint point, CKxView* view) const {
    // Where handles overlap, the one with the lowest number wins. Hits are positive numbers, and 0
    // means none.
    for (int handle = 1; handle <= GetHandleCount(); ++handle) {
        if (GetHandlePoint(handle) == CPoint(kNoHandlePoint)) continue;
        if (InRectInclusive(GetHandleRect(handle, view), point)) return handle;
    }
    return 0;
}

int CDrawLineTool::HitTestSegments(CPoint point) const {
    for (int index = 1; index <= GetHandleCount(); ++index) {
        const PixelSegment segment = GetSegment(index);
        if (segment.IsEmpty()) continue;
        // Near the segment itself, not its extension: along a level line a
        // click anywhere on its row would otherwise take the line.
        CRect reach(segment.first, segment.second);
        reach.NormalizeRect();
        // The reach grows by 2 pixels: a level segment from (10, 50) to (60, 50) can be hit at x 8
        // to 62 and y 48 to 52. The distance test below cuts off fractions, so 2.9 still hits and
        // 3.0 does not.
        reach.InflateRect(kSegmentHitDistance - 1, kSegmentHitDistance - 1);
        if (InRectInclusive(reach, point) &&
            std::abs(static_cast<int>(segment.line.Distance(point))) < kSegmentHitDistance) {
            // The sign sets a segment apart from a handle and makes TwoPointMove shift the whole
            // line.
            return -index;
        }
    }
    return 0;
}

int CDrawLineTool::HitTestHandle(int x, int y, CKxView* view, int, UINT) {
    const CPoint point(x, y);
    if (const int handle = HitTestHandles(point, view)) return handle;
    // A drag by a handle uses the mouse position itself; a drag of the whole line needs this
    // starting point, so it is noted once no handle has been hit.
    m_ptLast = point;
    return HitTestSegments(point);
}

int CDrawLineTool::HitTestBox(CPoint point) {
    if (!m_rect.PtInRect(point)) return 0;
    m_ptLast = point;
    // Any negative result means a move of the whole, as TwoPointMove and MoveWholeBox read it.
    return -1;
}

// A null instance selects the system's stock cursors, which are shared and must not be destroyed.
HCURSOR CDrawLineTool::StandardCursor(LPCSTR id) { return ::LoadCursor(HINSTANCE(), id); }

HCURSOR CDrawLineTool::TwoPointCursor(int handle) {
    if (handle == 1 || handle == 2) return StandardCursor(IDC_SIZENWSE);
    return handle < 0 ? StandardCursor(IDC_SIZEALL) : HCURSOR();
}

// Styles and properties.

void CDrawLineTool::LoadStyle(LPCTSTR key) {
    // While drawings are being read, the style comes from the tool's own record and the saved
    // defaults must not replace it.
    if (IsBeingRead()) return;
    ReadLineStyleInt(key, "PenStyle", &m_pen.lopnStyle);
    ReadLineStyleInt(key, "PenWidth", &m_pen.lopnWidth.x);
    // GDI does not use the y width of a pen, but IsSamePen compares it, so a leftover value would
    // make equal pens look different.
    m_pen.lopnWidth.y = 0;
    m_pen = BoundedPen();
    ReadLineStyleInt(key, "PenColor", &m_pen.lopnColor);
    ReadLineStyleFlag(key, "LeftOpen", kStyleLeftOpen, &m_dwStyle);
    ReadLineStyleFlag(key, "RightOpen", kStyleRightOpen, &m_dwStyle);
}

void CDrawLineTool::SaveStyle(LPCTSTR key) const {
    const CString file = GetApplicationIniName();
    CString text;
    text.Format("%d", static_cast<int>(m_pen.lopnStyle));
    IniWriteString(key, "PenStyle", text, file);
    text.Format("%d", static_cast<int>(m_pen.lopnWidth.x));
    IniWriteString(key, "PenWidth", text, file);
    // The colour is written as a decimal number, so pure red is stored as 255, the form that
    // LoadStyle reads back.
    text.Format("%ld", static_cast<long>(m_pen.lopnColor));
    IniWriteString(key, "PenColor", text, file);
    IniWriteString(key, "LeftOpen", HasStyle(kStyleLeftOpen) ? "1" : "0", file);
    IniWriteString(key, "RightOpen", HasStyle(kStyleRightOpen) ? "1" : "0", file);
}

void CDrawLineTool::LoadPercents(LPCTSTR key, double* values, int count) const {
    std::string text;
    if (IsBeingRead() || !ReadLineStyleValue(key, "Percent", &text)) return;
    // From here on the saved list replaces the caller's values. With room for five, "0.5;;0.618;"
    // gives 0.5, 0.618 and three zeros, as empty parts take up no level. Without a saved list the
    // code has already returned and the values stay.
    std::fill(values, values + count, 0.0);
    int level = 0;
    std::size_t start = 0;
    while (level < count && start < text.size()) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        if (end > start) values[level++] = std::atof(text.substr(start, end - start).c_str());
        start = end + 1;
    }
}

void CDrawLineTool::SavePercents(LPCTSTR key, const double* values, int count) {
    CString text;
    for (int i = 0; i < count; ++i) {
        // Levels at or below zero are left out, so gaps close: 0.5, 0 and 0.618 are saved as
        // "0.500000;0.618000;" and the third level comes back as the second.
        if (values[i] > 0) text.AppendFormat("%lf;", values[i]);
    }
    IniWriteString(key, "Percent", text, GetApplicationIniName());
}

// Hands the view a null-terminated list of pointers to records. The pen record points at m_pen
// itself, so a change made through it reaches the tool directly.
void CDrawLineTool::RequestProperties(CKxView* view, LPCTSTR key, std::initializer_list<LinePropertyRecord> more) {
    if (m_pOwner == nullptr || view == nullptr) return;
    CString keyText(key);
    std::vector<LinePropertyRecord> records = {
        {kLinePropertyTool, this, 0},
        {kLinePropertyObject, m_pOwner, 0},
        {kLinePropertyPen, &m_pen, static_cast<int>(sizeof(LOGPEN))},
        {kLinePropertyKey, &keyText, 0},
    };
    records.insert(records.end(), more);
    // Pointers are collected after the last insert, because a growing vector may move its records
    // and leave earlier pointers dangling.
    std::vector<LinePropertyRecord*> list;
    for (LinePropertyRecord& record : records) list.push_back(&record);
    list.push_back(nullptr);
    // The records and the key text are locals, so the view must be done with them when this call
    // returns.
    view->ShowLineProperties(list.data());
}
