/*
 * Carries selection, mapping, clipping, drawing, text and printing calls from a CDC to the GDI
 * functions that take a handle. Output goes to m_hDC, while text measuring, coordinate conversion
 * and getters such as GetTextColor read m_hAttribDC, so setters write to both when the two differ.
 * Attach and Detach keep the handle-to-wrapper map in step with these fields, and FromHandle looks
 * wrappers up there. Selecting an object returns a wrapper for the one it replaced, so that the
 * caller can put it back.
 */
#include "platform/gdi/CDC.h"

#include <cstdlib>

#include "platform/gdi/BlitApi.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPalette.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/ClipApi.h"
#include "platform/gdi/CoordinateApi.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/FrameControlApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/ImageDrawingApi.h"
#include "platform/gdi/LineApi.h"
#include "platform/gdi/PrintApi.h"
#include "platform/gdi/ShapeApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/gdi/detail/WrapperMap.h"

namespace plat::detail {

using DcWrapperMap = detail::WrapperMap<CDC>;

// Turns a null wrapper into a null handle, so that a blit whose raster operation reads no source
// can be called without a source CDC.
HDC HandleOf(const CDC* dc) { return dc != nullptr ? dc->m_hDC : HDC(); }

// Scales v by num/den, rounding halves away from zero. The signs of num and den are dropped, so an
// extent that flips an axis does not turn a size negative, while the sign of v is kept. For v = 5,
// num = 3, den = 2 the product is 15 and (15 + 1) / 2 gives 8; v = -5 gives -8.
long long ScaleAbs(long long v, long long num, long long den) {
    num = std::llabs(num);
    den = std::llabs(den);
    // A zero extent cannot be divided by, so the value comes back unscaled.
    if (den == 0) return v;
    long long product = v * num;
    return product >= 0 ? (product + den / 2) / den : -((-product + den / 2) / den);
}

// A frame `size` thick inside a logical rectangle, as a device region.
void FrameRegion(const CDC& dc, const RECT& logical, SIZE size, CRgn& frame) {
    CRect outer(logical);
    dc.LPtoDP(&outer);
    // A mapping that flips an axis leaves the corners in reverse order, and DeflateRect would then
    // widen the rectangle instead of shrinking it.
    outer.NormalizeRect();
    CRect inner(outer);
    // The thickness is taken off after the conversion, so it counts device pixels whatever the
    // mapping. An outer rectangle of (10, 10, 50, 40) with a size of 2 by 2 has the hole (12, 12,
    // 48, 38).
    inner.DeflateRect(size);
    frame.CreateRectRgnIndirect(&outer);
    // When the two sides of the frame meet there is no hole to cut, and the frame stays the full
    // outer rectangle.
    if (inner.IsRectEmpty()) return;
    CRgn hole;
    hole.CreateRectRgnIndirect(&inner);
    frame.CombineRgn(&frame, &hole, RGN_DIFF);
}

// Inverts the pixels of a device region by clipping to it and filling the clip's bounding box.
// PATINVERT XORs the brush into the destination, so a second call with the same region and brush
// brings the old pixels back; DrawDragRect relies on this to erase its frame.
void InvertWithBrush(CDC& dc, CRgn& region, CBrush* brush) {
    // The saved state covers both the clip region and the selected brush, so the one RestoreDC at
    // the end undoes both.
    int saved = dc.SaveDC();
    // RGN_AND narrows the clip already in force, so the frame does not spill over what the caller
    // had clipped away.
    dc.SelectClipRgn(&region, RGN_AND);
    dc.SelectObject(brush);
    CRect box;
    // The region is in device units but PatBlt takes logical ones; GetClipBox reports the box in
    // logical units and so bridges the two.
    dc.GetClipBox(&box);
    dc.PatBlt(box.left, box.top, box.Width(), box.Height(), PATINVERT);
    dc.RestoreDC(saved);
}

}  // namespace plat::detail

CDC::~CDC() {
    if (m_hDC) DeleteDC();
}

CDC* CDC::FromHandle(HDC hdc) {
    // The first lambda makes a wrapper for the handle, and the second tells whether a handle still
    // names a GDI object, since GetObjectType gives 0 for one that does not.
    return plat::detail::DcWrapperMap::Find(
        hdc.value,
        [hdc] {
            auto* dc = new CDC;
            // The fields are set directly rather than through CDC::Attach, so this lambda does not
            // itself register the wrapper as an attached one.
            dc->m_hDC = dc->m_hAttribDC = hdc;
            return dc;
        },
        [](DWORD handle) { return ::GetObjectType(HDC(handle)) != 0; });
}

BOOL CDC::Attach(HDC hdc) {
    // Refuses a null handle, so a failed create call passed straight in comes out as FALSE. An
    // object that already holds a DC is refused too and must be detached or deleted first.
    if (!hdc || m_hDC) return FALSE;
    m_hDC = m_hAttribDC = hdc;
    plat::detail::DcWrapperMap::Attach(hdc.value, this);
    return TRUE;
}

HDC CDC::Detach() {
    // The handle is copied first because both fields are cleared below. Afterwards the caller is
    // responsible for the DC, and the destructor finds nothing to delete.
    HDC hdc = m_hDC;
    plat::detail::DcWrapperMap::Detach(hdc.value, this);
    m_hDC = m_hAttribDC = nullptr;
    return hdc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(plat::detail::HandleOf(dc))); }

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    // Detach runs before the DC is deleted, so the map entry is gone by the time the handle dies.
    // The wrapper is empty afterwards even if GDI reports failure, and a second call returns
    // FALSE.
    return ::DeleteDC(Detach());
}

int CDC::SaveDC() { return ::SaveDC(m_hDC); }
BOOL CDC::RestoreDC(int savedDC) { return ::RestoreDC(m_hDC, savedDC); }

// The typed overloads share one pattern: unwrap the handle, select it through the HGDIOBJ
// overload, and wrap the handle that came out. A null argument leaves the DC as it was and returns
// null, the same result as a failed selection.
CPen* CDC::SelectObject(CPen* pen) {
    HGDIOBJ old = pen != nullptr ? SelectObject(pen->m_hObject) : HGDIOBJ();
    return old ? CPen::FromHandle(HPEN(old)) : nullptr;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    HGDIOBJ old = brush != nullptr ? SelectObject(brush->m_hObject) : HGDIOBJ();
    return old ? CBrush::FromHandle(HBRUSH(old)) : nullptr;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    HGDIOBJ old = bitmap != nullptr ? SelectObject(bitmap->m_hObject) : HGDIOBJ();
    return old ? CBitmap::FromHandle(HBITMAP(old)) : nullptr;
}

CFont* CDC::SelectObject(CFont* font) {
    HGDIOBJ old = font != nullptr ? SelectObject(font->m_hObject) : HGDIOBJ();
    return old ? CFont::FromHandle(HFONT(old)) : nullptr;
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
    HGDIOBJ old = object != nullptr ? SelectObject(object->m_hObject) : HGDIOBJ();
    return old ? CGdiObject::FromHandle(old) : nullptr;
}

// Here null is not refused as in the other overloads: SelectClipRgn passes on a null handle, which
// removes the clip region.
int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }

HGDIOBJ CDC::SelectObject(HGDIOBJ object) {
    // A separate attribute DC gets the object as well, so that text is measured with the font it
    // is drawn in. The returned handle is the one the output DC held.
    if (m_hAttribDC && m_hAttribDC != m_hDC) ::SelectObject(m_hAttribDC, object);
    return ::SelectObject(m_hDC, object);
}

CGdiObject* CDC::SelectStockObject(int index) {
    // Goes to the handle overload, which is not virtual, so overrides of the pen and brush
    // overloads do not see stock objects.
    HGDIOBJ old = SelectObject(::GetStockObject(index));
    return old ? CGdiObject::FromHandle(old) : nullptr;
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground) {
    if (palette == nullptr) return nullptr;
    // The palette goes to the output DC, the same one RealizePalette works on, so it must be
    // selected before realizing.
    HPALETTE old = ::SelectPalette(m_hDC, *palette, forceBackground);
    return old ? CPalette::FromHandle(old) : nullptr;
}

UINT CDC::RealizePalette() { return ::RealizePalette(m_hDC); }

// The current objects are read from the output DC, unlike the attribute getters below, which read
// the attribute DC.
CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(HPEN(::GetCurrentObject(m_hDC, OBJ_PEN))); }
CBrush* CDC::GetCurrentBrush() const {
    return CBrush::FromHandle(HBRUSH(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
CBitmap* CDC::GetCurrentBitmap() const {
    return CBitmap::FromHandle(HBITMAP(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}
CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(HFONT(::GetCurrentObject(m_hDC, OBJ_FONT))); }
CPalette* CDC::GetCurrentPalette() const {
    return CPalette::FromHandle(HPALETTE(::GetCurrentObject(m_hDC, OBJ_PAL)));
}

namespace plat::detail {

// Attribute changes go to the output DC and to a separate attribute DC.
template <class Set, class Value>
auto SetBoth(const CDC& dc, Set set, Value value) {
    // The test for two different handles keeps the returned old value right. If one DC were set
    // twice, going from black to red, the second call would report red as the previous colour
    // instead of black.
    if (dc.m_hAttribDC && dc.m_hAttribDC != dc.m_hDC) set(dc.m_hAttribDC, value);
    return set(dc.m_hDC, value);
}

}  // namespace plat::detail

COLORREF CDC::SetTextColor(COLORREF color) { return plat::detail::SetBoth(*this, ::SetTextColor, color); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
COLORREF CDC::SetBkColor(COLORREF color) { return plat::detail::SetBoth(*this, ::SetBkColor, color); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
int CDC::SetBkMode(int mode) { return plat::detail::SetBoth(*this, ::SetBkMode, mode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
int CDC::SetROP2(int mix) { return plat::detail::SetBoth(*this, ::SetROP2, mix); }
int CDC::GetROP2() const { return ::GetROP2(m_hAttribDC); }
UINT CDC::SetTextAlign(UINT align) { return plat::detail::SetBoth(*this, ::SetTextAlign, align); }
UINT CDC::GetTextAlign() const { return ::GetTextAlign(m_hAttribDC); }
int CDC::SetPolyFillMode(int mode) { return plat::detail::SetBoth(*this, ::SetPolyFillMode, mode); }
int CDC::GetPolyFillMode() const { return ::GetPolyFillMode(m_hAttribDC); }
int CDC::SetStretchBltMode(int mode) { return plat::detail::SetBoth(*this, ::SetStretchBltMode, mode); }
int CDC::GetStretchBltMode() const { return ::GetStretchBltMode(m_hAttribDC); }
int CDC::SetMapMode(int mode) { return plat::detail::SetBoth(*this, ::SetMapMode, mode); }
int CDC::GetMapMode() const { return ::GetMapMode(m_hAttribDC); }

CPoint CDC::SetBrushOrg(int x, int y) {
    // Zeroed so that the result is (0, 0) if the call writes nothing back.
    POINT old{};
    ::SetBrushOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::GetBrushOrg() const {
    POINT p{};
    ::GetBrushOrgEx(m_hDC, &p);
    return p;
}

// Answers for the attribute DC, so the capabilities match the device that text and coordinates are
// measured on.
int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hAttribDC, index); }

namespace plat::detail {

// Runs one origin or extent change on both DCs and returns the output DC's previous value. T
// appears only as the result type, so callers must name it.
template <class T, class Change>
T ChangeBoth(const CDC& dc, Change change) {
    T old{};
    // Changing a shared handle once matters most for the offset calls: OffsetWindowOrg(5, 0) run
    // twice on the same DC would move the origin by 10. The old value is not wanted here, hence
    // the null pointer.
    if (dc.m_hAttribDC && dc.m_hAttribDC != dc.m_hDC) change(dc.m_hAttribDC, nullptr);
    change(dc.m_hDC, &old);
    return old;
}

// Reads one value through a GDI getter that fills a pointer. The value starts zeroed, which is
// what callers get if the getter writes nothing.
template <class T, class Get>
T Query(HDC hdc, Get get) {
    T value{};
    get(hdc, &value);
    return value;
}

}  // namespace plat::detail

CPoint CDC::SetWindowOrg(int x, int y) {
    // The lambda binds the coordinates and leaves the handle and the old-value pointer open, the
    // two arguments ChangeBoth supplies. The other origin and extent setters work the same way.
    return plat::detail::ChangeBoth<POINT>(*this,
                                               [&](HDC h, LPPOINT old) { ::SetWindowOrgEx(h, x, y, old); });
}
CPoint CDC::GetWindowOrg() const { return plat::detail::Query<POINT>(m_hAttribDC, ::GetWindowOrgEx); }
CPoint CDC::OffsetWindowOrg(int dx, int dy) {
    return plat::detail::ChangeBoth<POINT>(
        *this, [&](HDC h, LPPOINT old) { ::OffsetWindowOrgEx(h, dx, dy, old); });
}
CPoint CDC::SetViewportOrg(int x, int y) {
    return plat::detail::ChangeBoth<POINT>(*this,
                                               [&](HDC h, LPPOINT old) { ::SetViewportOrgEx(h, x, y, old); });
}
CPoint CDC::GetViewportOrg() const { return plat::detail::Query<POINT>(m_hAttribDC, ::GetViewportOrgEx); }
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    return plat::detail::ChangeBoth<POINT>(
        *this, [&](HDC h, LPPOINT old) { ::OffsetViewportOrgEx(h, dx, dy, old); });
}
CSize CDC::SetWindowExt(int cx, int cy) {
    return plat::detail::ChangeBoth<SIZE>(*this,
                                              [&](HDC h, LPSIZE old) { ::SetWindowExtEx(h, cx, cy, old); });
}
CSize CDC::GetWindowExt() const { return plat::detail::Query<SIZE>(m_hAttribDC, ::GetWindowExtEx); }
CSize CDC::SetViewportExt(int cx, int cy) {
    return plat::detail::ChangeBoth<SIZE>(*this,
                                              [&](HDC h, LPSIZE old) { ::SetViewportExtEx(h, cx, cy, old); });
}
CSize CDC::GetViewportExt() const { return plat::detail::Query<SIZE>(m_hAttribDC, ::GetViewportExtEx); }

// Conversion follows the attribute DC's mapping, which is why the mapping setters above must reach
// both DCs.
void CDC::LPtoDP(LPPOINT points, int count) const { ::LPtoDP(m_hAttribDC, points, count); }
void CDC::DPtoLP(LPPOINT points, int count) const { ::DPtoLP(m_hAttribDC, points, count); }

void CDC::LPtoDP(LPRECT rect) const {
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    // The two corners are converted as separate points and not reordered. If the mapping flips an
    // axis, top may come out greater than bottom, so code that needs ordered edges must normalize,
    // as FrameRegion does.
    LPtoDP(corners, 2);
    *rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void CDC::DPtoLP(LPRECT rect) const {
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    DPtoLP(corners, 2);
    *rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void CDC::LPtoDP(LPSIZE size) const {
    // Only the extents take part, not the origins. With a window extent of 100 and a viewport
    // extent of 200, a cx of 15 becomes 30.
    CSize window = GetWindowExt(), viewport = GetViewportExt();
    size->cx = static_cast<LONG>(plat::detail::ScaleAbs(size->cx, viewport.cx, window.cx));
    size->cy = static_cast<LONG>(plat::detail::ScaleAbs(size->cy, viewport.cy, window.cy));
}

void CDC::DPtoLP(LPSIZE size) const {
    // The same scaling with the extents swapped. Rounding means a round trip need not return the
    // start value: with window 2 and viewport 1, a logical 5 becomes 3 device units, and 3 becomes
    // 6 again in logical units.
    CSize window = GetWindowExt(), viewport = GetViewportExt();
    size->cx = static_cast<LONG>(plat::detail::ScaleAbs(size->cx, window.cx, viewport.cx));
    size->cy = static_cast<LONG>(plat::detail::ScaleAbs(size->cy, window.cy, viewport.cy));
}

int CDC::GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
int CDC::SelectClipRgn(CRgn* region) {
    // A null region passes a null handle, which removes the clip instead of clipping everything
    // out.
    return ::SelectClipRgn(m_hDC, region != nullptr ? HRGN(*region) : HRGN());
}
int CDC::SelectClipRgn(CRgn* region, int mode) {
    // The mode says how the region joins the present clip; InvertWithBrush passes RGN_AND to keep
    // just the overlap.
    return ::ExtSelectClipRgn(m_hDC, region != nullptr ? HRGN(*region) : HRGN(), mode);
}
int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
    return ::IntersectClipRect(m_hDC, left, top, right, bottom);
}
int CDC::ExcludeClipRect(int left, int top, int right, int bottom) {
    return ::ExcludeClipRect(m_hDC, left, top, right, bottom);
}
int CDC::OffsetClipRgn(int dx, int dy) { return ::OffsetClipRgn(m_hDC, dx, dy); }
BOOL CDC::PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
BOOL CDC::RectVisible(LPCRECT rect) const { return ::RectVisible(m_hDC, rect); }

CPoint CDC::MoveTo(int x, int y) {
    POINT old{};
    ::MoveToEx(m_hDC, x, y, &old);
    return old;
}
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
CPoint CDC::GetCurrentPosition() const {
    return plat::detail::Query<POINT>(m_hAttribDC, ::GetCurrentPositionEx);
}
BOOL CDC::Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    return ::Rectangle(m_hDC, left, top, right, bottom);
}
BOOL CDC::RoundRect(int left, int top, int right, int bottom, int width, int height) {
    return ::RoundRect(m_hDC, left, top, right, bottom, width, height);
}
BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
    return ::Ellipse(m_hDC, left, top, right, bottom);
}
BOOL CDC::Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    return ::Arc(m_hDC, left, top, right, bottom, x1, y1, x2, y2);
}
BOOL CDC::Arc(LPCRECT r, POINT start, POINT end) {
    return Arc(r->left, r->top, r->right, r->bottom, start.x, start.y, end.x, end.y);
}
BOOL CDC::Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    return ::Pie(m_hDC, left, top, right, bottom, x1, y1, x2, y2);
}
BOOL CDC::Pie(LPCRECT r, POINT start, POINT end) {
    return Pie(r->left, r->top, r->right, r->bottom, start.x, start.y, end.x, end.y);
}
BOOL CDC::Chord(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    return ::Chord(m_hDC, left, top, right, bottom, x1, y1, x2, y2);
}
BOOL CDC::Chord(LPCRECT r, POINT start, POINT end) {
    return Chord(r->left, r->top, r->right, r->bottom, start.x, start.y, end.x, end.y);
}
BOOL CDC::Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
    // With a null brush nothing is drawn, and as the method returns nothing the caller is not
    // told.
    if (brush != nullptr) ::FillRect(m_hDC, rect, *brush);
}
void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
    if (brush != nullptr) ::FrameRect(m_hDC, rect, *brush);
}
void CDC::InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }
void CDC::DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }
BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
    return ::PatBlt(m_hDC, x, y, width, height, rop);
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    ::SetBkColor(m_hDC, color);
    plat::FillSolidRect(m_hDC, rect, color);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    // Turns a position and size into edges, as x = 10, y = 20, cx = 5, cy = 3 gives (10, 20, 15,
    // 23). The call below goes through the virtual overload, so an override applies to this form
    // too.
    CRect rect(x, y, x + cx, y + cy);
    FillSolidRect(&rect, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
    CRect r(*rect);
    Draw3dRect(r.left, r.top, r.Width(), r.Height(), topLeft, bottomRight);
}

// Edges are drawn in their own colours on every context, a printer's too.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    const auto edge = [this](int left, int top, int width, int height, COLORREF color) {
        const CRect rect(left, top, left + width, top + height);
        // The qualified name calls this class's version directly, bypassing any override that
        // would change the colour.
        CDC::FillSolidRect(&rect, color);
    };
    // The first two edges stop one pixel short, so the top right and bottom left corners take the
    // second colour. For a 10 by 5 box at (0, 0), the top covers x 0 to 8 and the left y 0 to 3,
    // while the right column is x = 9 and the bottom row y = 4, both at full length.
    edge(x, y, cx - 1, 1, topLeft);
    edge(x, y, 1, cy - 1, topLeft);
    edge(x + cx - 1, y, 1, cy, bottomRight);
    edge(x, y + cy - 1, cx, 1, bottomRight);
}

void CDC::DrawDragRect(LPCRECT rect, SIZE size, LPCRECT last, SIZE lastSize, CBrush* brush,
                       CBrush* lastBrush) {
    // Nothing at all happens without a new rectangle, so a frame drawn earlier at `last` stays on
    // screen.
    if (rect == nullptr) return;
    // This default must come before the next one: when neither brush is given, both become the
    // halftone brush and the single-pass branch below is taken.
    if (brush == nullptr) brush = GetHalftoneBrush();
    if (lastBrush == nullptr) lastBrush = brush;
    CRgn frame, previous;
    plat::detail::FrameRegion(*this, *rect, size, frame);
    if (last != nullptr) {
        plat::detail::FrameRegion(*this, *last, lastSize, previous);
    } else {
        // An empty region stands in for the missing earlier frame, so both branches below have a
        // valid region to work with.
        previous.CreateRectRgn(0, 0, 0, 0);
    }
    // With the same brush, erasing the old frame and drawing the new one cancel out where they
    // overlap, so only the XOR of the two needs inverting. If the old edge covers columns 10 and
    // 11 and the new one 11 and 12, just 10 and 12 are touched, which avoids flicker.
    if (lastBrush->m_hObject == brush->m_hObject) {
        frame.CombineRgn(&frame, &previous, RGN_XOR);
    } else {
        // Different brushes do not cancel, so the old frame is inverted in full. `lastBrush` must
        // be the brush it was drawn with, or its pixels will not return to what they were.
        plat::detail::InvertWithBrush(*this, previous, lastBrush);
    }
    plat::detail::InvertWithBrush(*this, frame, brush);
}

CBrush* CDC::GetHalftoneBrush() {
    // The initializer runs on the first call only, and later calls return the same pointer.
    // Callers share this brush and must not delete it or detach its handle.
    static CBrush* brush = [] {
        // Rows of 8 pixels, each padded to two bytes.
        static constexpr BYTE rows[16] = {0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0};
        CBitmap pattern;
        // One plane at one bit per pixel; CreateBitmap expects rows aligned to two bytes, so 8
        // rows need the 16 bytes of the table.
        pattern.CreateBitmap(8, 8, 1, 1, rows);
        // Made after the object table exists, so it is destroyed before it.
        static CBrush halftone(&pattern);
        // The brush is static, so its address remains valid after the lambda returns, while
        // `pattern` is destroyed there.
        return &halftone;
    }();
    return brush;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
BOOL CDC::SetPixelV(int x, int y, COLORREF color) { return ::SetPixelV(m_hDC, x, y, color); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
BOOL CDC::FloodFill(int x, int y, COLORREF border) { return ::FloodFill(m_hDC, x, y, border); }
BOOL CDC::ExtFloodFill(int x, int y, COLORREF color, UINT type) {
    return ::ExtFloodFill(m_hDC, x, y, color, type);
}
BOOL CDC::FillRgn(CRgn* region, CBrush* brush) {
    // The null tests come first, so a missing region or brush gives FALSE before either pointer is
    // followed.
    return region != nullptr && brush != nullptr && ::FillRgn(m_hDC, *region, *brush);
}
BOOL CDC::FrameRgn(CRgn* region, CBrush* brush, int width, int height) {
    return region != nullptr && brush != nullptr && ::FrameRgn(m_hDC, *region, *brush, width, height);
}
BOOL CDC::InvertRgn(CRgn* region) { return region != nullptr && ::InvertRgn(m_hDC, *region); }
BOOL CDC::PaintRgn(CRgn* region) { return region != nullptr && ::PaintRgn(m_hDC, *region); }
BOOL CDC::GradientFill(const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh, ULONG meshCount,
                       ULONG mode) {
    return ::GradientFill(m_hDC, vertices, vertexCount, mesh, meshCount, mode);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, width, height, plat::detail::HandleOf(source), xSource, ySource, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                     int sourceWidth, int sourceHeight, DWORD rop) {
    // When the sizes differ, the mode set by SetStretchBltMode on this DC decides how dropped rows
    // and columns are treated.
    return ::StretchBlt(m_hDC, x, y, width, height, plat::detail::HandleOf(source), xSource, ySource,
                        sourceWidth, sourceHeight, rop);
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                         int sourceWidth, int sourceHeight, UINT transparent) {
    return ::TransparentBlt(m_hDC, x, y, width, height, plat::detail::HandleOf(source), xSource, ySource,
                            sourceWidth, sourceHeight, transparent);
}

BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count) { return ::TextOut(m_hDC, x, y, text, count); }
// The count comes from the string itself, so the text is not searched for a terminator.
BOOL CDC::TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, INT* dx) {
    return ::ExtTextOut(m_hDC, x, y, options, rect, text, count, dx);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, INT* dx) {
    return ExtTextOut(x, y, options, rect, text, static_cast<UINT>(text.GetLength()), dx);
}

int CDC::DrawText(LPCTSTR text, int count, LPRECT rect, UINT format) {
    // The rectangle is not const because DT_CALCRECT makes DrawText write the measured size into
    // it instead of drawing.
    return ::DrawText(m_hDC, text, count, rect, format);
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
    return DrawText(text, text.GetLength(), rect, format);
}

namespace plat::detail {

// Shared by the two kinds of extent, which differ just in the DC they measure on. The size is zero
// if GDI writes none.
CSize Extent(HDC hdc, LPCTSTR text, int count) {
    SIZE size{};
    ::GetTextExtentPoint32(hdc, text, count, &size);
    return size;
}

}  // namespace plat::detail

CSize CDC::GetTextExtent(LPCTSTR text, int count) const {
    return plat::detail::Extent(m_hAttribDC, text, count);
}
CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
CSize CDC::GetOutputTextExtent(LPCTSTR text, int count) const {
    return plat::detail::Extent(m_hDC, text, count);
}
CSize CDC::GetOutputTextExtent(const CString& text) const {
    return GetOutputTextExtent(text, text.GetLength());
}
BOOL CDC::GetTextMetrics(LPTEXTMETRIC metrics) const { return ::GetTextMetrics(m_hAttribDC, metrics); }
BOOL CDC::GetOutputTextMetrics(LPTEXTMETRIC metrics) const { return ::GetTextMetrics(m_hDC, metrics); }
BOOL CDC::GetCharWidth(UINT first, UINT last, INT* widths) const {
    // `widths` needs room for last - first + 1 entries, as both ends are included: 'A' to 'Z'
    // fills 26.
    return ::GetCharWidth32(m_hAttribDC, first, last, widths);
}

// The rectangle can change: with BF_ADJUST in the flags it is shrunk to the area inside the edge.
BOOL CDC::DrawEdge(LPRECT rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }
BOOL CDC::DrawFrameControl(LPRECT rect, UINT type, UINT state) {
    return ::DrawFrameControl(m_hDC, rect, type, state);
}
BOOL CDC::DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }

BOOL CDC::DrawState(CPoint p, CSize size, HBITMAP bitmap, UINT flags, HBRUSH brush) {
    // The handle travels as a plain number in the LPARAM, and DST_BITMAP tells GDI to read it as a
    // bitmap. The type is ORed in, so callers should pass state flags and no other DST_ type. No
    // callback is given, since a bitmap needs none.
    return ::DrawState(m_hDC, brush, nullptr, static_cast<LPARAM>(bitmap.value), 0, p.x, p.y, size.cx,
                       size.cy, flags | DST_BITMAP);
}
BOOL CDC::DrawState(CPoint p, CSize size, CBitmap* bitmap, UINT flags, CBrush* brush) {
    if (bitmap == nullptr) return FALSE;
    // A missing brush is allowed and becomes a null handle, whereas a missing bitmap has already
    // returned FALSE.
    return DrawState(p, size, HBITMAP(*bitmap), flags, brush != nullptr ? HBRUSH(*brush) : HBRUSH());
}
BOOL CDC::DrawState(CPoint p, CSize size, HICON icon, UINT flags, HBRUSH brush) {
    // Takes the same route as the bitmap form, with DST_ICON marking the number as an icon handle.
    return ::DrawState(m_hDC, brush, nullptr, static_cast<LPARAM>(icon.value), 0, p.x, p.y, size.cx, size.cy,
                       flags | DST_ICON);
}
BOOL CDC::DrawState(CPoint p, CSize size, HICON icon, UINT flags, CBrush* brush) {
    return DrawState(p, size, icon, flags, brush != nullptr ? HBRUSH(*brush) : HBRUSH());
}

int CDC::StartDoc(LPCTSTR docName) {
    DOCINFO info;
    // Fills in just the document name and starts the job through the DOCINFO overload.
    info.lpszDocName = docName;
    return StartDoc(&info);
}
int CDC::StartDoc(const DOCINFO* info) { return ::StartDoc(m_hDC, info); }
// A job runs in order: StartDoc, then StartPage and EndPage around each page, then EndDoc, or
// AbortDoc to give it up.
int CDC::StartPage() { return ::StartPage(m_hDC); }
int CDC::EndPage() { return ::EndPage(m_hDC); }
int CDC::EndDoc() { return ::EndDoc(m_hDC); }
int CDC::AbortDoc() { return ::AbortDoc(m_hDC); }
// The abort procedure has to be set before StartDoc to take effect for that job.
int CDC::SetAbortProc(ABORTPROC lpfn) { return ::SetAbortProc(m_hDC, lpfn); }
