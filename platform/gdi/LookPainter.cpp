/*
 * Paints the parts of controls, menus and window frames as solid rectangles, largely in system
 * colours that are looked up at each draw and not cached. A painting method turns its state flags
 * into colours and edge flags, then goes through Edge and Border for frames or through DrawGlyph
 * and Stamp for small pictures, both of which end in Fill. Text and ellipses go to GDI directly,
 * with the context's previous settings put back afterwards. Some methods return the inner
 * rectangle or the text colour the caller should go on with.
 */
#include "platform/gdi/LookPainter.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/base/CRect.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/FrameControlApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/ShapeApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextApi.h"

namespace plat::detail::look {

using State = LookPainter::State;

// The colours of one border: topLeft for the top and left sides, bottomRight for the other two.
struct Pair {
    int topLeft;  // system colour indices
    int bottomRight;
};

// Colours of the outer one-pixel border. Mono is tested before flat, so it wins when both flags
// are set; without either, an edge lacking BDR_RAISEDOUTER is drawn sunken.
Pair OuterColors(UINT edge, UINT flags) {
    if (flags & BF_MONO) return {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME};
    if (flags & BF_FLAT) return {COLOR_3DSHADOW, COLOR_3DSHADOW};
    return (edge & BDR_RAISEDOUTER) ? Pair{COLOR_3DLIGHT, COLOR_3DDKSHADOW} : Pair{COLOR_3DSHADOW, COLOR_3DHILIGHT};
}

// Colours of the inner border, chosen in the same order as the outer ones. EDGE_ETCHED, which is
// sunken outside and raised inside, gets shadow and then highlight on its top and left, which
// reads as a groove.
Pair InnerColors(UINT edge, UINT flags) {
    if (flags & BF_MONO) return {COLOR_WINDOW, COLOR_WINDOW};
    if (flags & BF_FLAT) return {COLOR_3DFACE, COLOR_3DFACE};
    return (edge & BDR_RAISEDINNER) ? Pair{COLOR_3DHILIGHT, COLOR_3DSHADOW} : Pair{COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

void Fill(HDC hdc, RECT r, COLORREF color) { FillSolidRect(hdc, &r, color); }
void FillSys(HDC hdc, const RECT& r, int color) { Fill(hdc, r, GetSysColor(color)); }

// One border inside `r`, which then shrinks by the sides drawn.
void Border(HDC hdc, RECT& r, Pair colors, UINT sides) {
    // The top and left strips stop short of a right or bottom side that is also drawn, so the
    // shared corners take the dark colour. For {0,0,10,10} with four sides, the top covers x 0 to
    // 8, the right side covers column 9 in full, and r ends as {1,1,9,9}. A side not drawn leaves
    // its coordinate unchanged, so a second border meets the open edge too.
    COLORREF light = GetSysColor(colors.topLeft), dark = GetSysColor(colors.bottomRight);
    int cutRight = (sides & BF_RIGHT) ? 1 : 0, cutBottom = (sides & BF_BOTTOM) ? 1 : 0;
    if (sides & BF_TOP) Fill(hdc, {r.left, r.top, r.right - cutRight, r.top + 1}, light);
    if (sides & BF_LEFT) Fill(hdc, {r.left, r.top, r.left + 1, r.bottom - cutBottom}, light);
    if (sides & BF_RIGHT) Fill(hdc, {r.right - 1, r.top, r.right, r.bottom}, dark);
    if (sides & BF_BOTTOM) Fill(hdc, {r.left, r.bottom - 1, r.right, r.bottom}, dark);
    r.left += (sides & BF_LEFT) ? 1 : 0;
    r.top += (sides & BF_TOP) ? 1 : 0;
    r.right -= cutRight;
    r.bottom -= cutBottom;
}

// A band of the given thickness just inside the rectangle.
void FillRing(HDC hdc, const RECT& r, int thickness, int color) {
    // WindowBorder may pass zero or less once its edge has used up the thickness; nothing is drawn
    // then.
    if (thickness <= 0) return;
    FillSys(hdc, {r.left, r.top, r.right, r.top + thickness}, color);
    FillSys(hdc, {r.left, r.bottom - thickness, r.right, r.bottom}, color);
    FillSys(hdc, {r.left, r.top, r.left + thickness, r.bottom}, color);
    FillSys(hdc, {r.right - thickness, r.top, r.right, r.bottom}, color);
}

// A picture as one-pixel-high strips, relative to its box.
struct Glyph {
    std::vector<RECT> strips;
    SIZE size;
};

// Turns rows of text into strips, where '#' is ink and '.' is empty. A run of ink becomes one
// strip: "##....##" gives x 0 to 2 and 6 to 8, right ends excluded. Rows may differ in length; the
// longest sets the width.
Glyph FromRows(std::initializer_list<std::string_view> rows) {
    Glyph glyph{{}, {0, static_cast<LONG>(rows.size())}};
    int y = 0;
    for (std::string_view row : rows) {
        glyph.size.cx = std::max<LONG>(glyph.size.cx, static_cast<LONG>(row.size()));
        for (std::size_t x = 0; x < row.size(); ++x) {
            if (row[x] != '#') continue;
            // Only '.' ends a run, so the rows must use no characters besides these two.
            std::size_t end = row.find('.', x);
            if (end == std::string_view::npos) end = row.size();
            glyph.strips.push_back({static_cast<LONG>(x), y, static_cast<LONG>(end), y + 1});
            // Continues from the gap that ended the run; the loop's own increment then steps over
            // it.
            x = end;
        }
        ++y;
    }
    return glyph;
}

Glyph CheckMark() { return FromRows({"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."}); }

Glyph Bullet() { return FromRows({".##.", "####", "####", ".##."}); }

// The pictures differ in size, which is harmless because DrawGlyph centres by the glyph's own
// size. Kinds without a case of their own get the question mark.
Glyph CaptionGlyph(LookPainter::CaptionKind kind) {
    switch (kind) {
    case LookPainter::CaptionKind::Close:
        return FromRows({"##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##"});
    case LookPainter::CaptionKind::Minimize:
        return FromRows({".......", ".......", ".......", ".......", ".......", "######."});
    case LookPainter::CaptionKind::Maximize:
        return FromRows({"#########", "#########", "#.......#", "#.......#", "#.......#", "#.......#", "#########"});
    case LookPainter::CaptionKind::Restore:
        return FromRows({"..######", "..######", "..#....#", "######.#", "######.#", "#....###", "#....#", "######"});
    default: return FromRows({"..###..", ".##.##.", ".....##", "....##.", "...##..", ".......", "...##.."});
    }
}

// A solid arrow sized for a box of `size` pixels.
Glyph ArrowGlyph(LookPainter::Direction direction, int size) {
    using Direction = LookPainter::Direction;
    // The arrow is `rows` deep and 2 * rows - 1 wide at its base. A box of 16 gives (16 - 4) / 3 =
    // 4 rows and a base of 7 pixels; a box under 10 pixels gives a single pixel.
    int rows = std::max(1, (size - 4) / 3), tip = rows - 1;
    bool vertical = direction == Direction::Up || direction == Direction::Down;
    bool towardsStart = direction == Direction::Up || direction == Direction::Left;
    Glyph glyph{{}, vertical ? SIZE{2 * rows - 1, rows} : SIZE{rows, 2 * rows - 1}};
    for (int i = 0; i < rows; ++i) {
        // Half the width of this row without its middle pixel. It grows from the point for Up and
        // Left and shrinks towards it for Down and Right, so 4 rows pointing down are 7, 5, 3 and
        // 1 wide.
        int half = towardsStart ? i : tip - i;
        glyph.strips.push_back(vertical ? RECT{tip - half, i, tip + half + 1, i + 1}
                                        : RECT{i, tip - half, i + 1, tip + half + 1});
    }
    return glyph;
}

int SideOf(const RECT& r) { return std::min(r.right - r.left, r.bottom - r.top); }

// `at` is where the top left corner of the glyph's box lands.
void Stamp(HDC hdc, const Glyph& glyph, POINT at, COLORREF color) {
    for (const RECT& s : glyph.strips) Fill(hdc, {at.x + s.left, at.y + s.top, at.x + s.right, at.y + s.bottom}, color);
}

// The glyph centred in `r`, embossed when disabled, moved when pushed.
void DrawGlyph(HDC hdc, const Glyph& glyph, const RECT& r, COLORREF color, UINT state) {
    // One pixel right and down, so the picture seems to sink with its button.
    const int shift = (state & State::kPushed) ? 1 : 0;
    POINT at{r.left + (r.right - r.left - glyph.size.cx) / 2 + shift,
             r.top + (r.bottom - r.top - glyph.size.cy) / 2 + shift};
    if (!(state & State::kDisabled)) {
        Stamp(hdc, glyph, at, color);
        return;
    }
    // The highlight copy goes first and the shadow copy over it, so only a rim at the lower right
    // stays light. A disabled glyph ignores `color`.
    Stamp(hdc, glyph, {at.x + 1, at.y + 1}, GetSysColor(COLOR_3DHILIGHT));
    Stamp(hdc, glyph, at, GetSysColor(COLOR_3DSHADOW));
}

// The largest square that fits, centred: {0,0,20,13} gives a side of 13 and {3,0,16,13}.
RECT CentredSquare(const RECT& r) {
    int side = SideOf(r);
    int left = r.left + (r.right - r.left - side) / 2, top = r.top + (r.bottom - r.top - side) / 2;
    return {left, top, left + side, top + side};
}

// Translates the look bits of a control's state into the border flags that Edge understands.
UINT EdgeLook(UINT state) {
    return ((state & State::kFlat) ? BF_FLAT : 0) | ((state & State::kMono) ? BF_MONO : 0);
}

void FilledEllipse(HDC hdc, const RECT& r, COLORREF edge, COLORREF inside) {
    HPEN pen = CreatePen(PS_SOLID, 1, edge);
    HBRUSH brush = CreateSolidBrush(inside);
    HGDIOBJ oldPen = SelectObject(hdc, pen), oldBrush = SelectObject(hdc, brush);
    Ellipse(hdc, r.left, r.top, r.right, r.bottom);
    // The old objects go back in before the deletes, because GDI does not delete a pen or brush
    // that is still selected.
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

// The inside of a check box or radio button: face colour while pushed or disabled, otherwise
// window colour.
COLORREF BoxFill(UINT state) {
    return GetSysColor((state & (State::kPushed | State::kDisabled)) ? COLOR_3DFACE : COLOR_WINDOW);
}

// A mixed mark is grey like a disabled one, which is how it differs from a plain check.
COLORREF MarkColor(UINT state) {
    return GetSysColor((state & (State::kDisabled | State::kMixed)) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
}

// Text drawn once at `r` in the colour, keeping the DC's colour.
void TextIn(HDC hdc, std::string_view text, RECT r, UINT format, COLORREF color) {
    // `r` is a copy because DrawText takes a writable rectangle; the caller's one stays as it was.
    const COLORREF old = SetTextColor(hdc, color);
    DrawText(hdc, text.data(), static_cast<int>(text.size()), &r, format);
    SetTextColor(hdc, old);
}

// The ink of a menu item's text and marks.
COLORREF MenuInk(UINT state) {
    // Disabled is tested first, so a disabled item stays grey even when selected.
    if (state & State::kDisabled) return GetSysColor(COLOR_GRAYTEXT);
    return GetSysColor((state & State::kSelected) ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
}

// One row of a slider thumb's tapering end, `inset` pixels in from both
// sides and `back` rows back from the point, as a rectangle of the thumb
// `r` pointing `direction`.
RECT TaperRow(const RECT& r, LookPainter::Direction direction, int back, int inset) {
    using Direction = LookPainter::Direction;
    // `back` 0 is the row at the point itself. For a thumb {0,0,11,21} pointing down, back 5 with
    // inset 0 gives {0,15,11,16}, and back 0 with inset 5 gives the single pixel {5,20,6,21}.
    switch (direction) {
    case Direction::Down: return {r.left + inset, r.bottom - back - 1, r.right - inset, r.bottom - back};
    case Direction::Up: return {r.left + inset, r.top + back, r.right - inset, r.top + back + 1};
    case Direction::Right: return {r.right - back - 1, r.top + inset, r.right - back, r.bottom - inset};
    default: return {r.left + back, r.top + inset, r.left + back + 1, r.bottom - inset};
    }
}

}  // namespace plat::detail::look

namespace plat {

// Draws up to two one-pixel borders, the outer first. Border shrinks the working copy, so the
// inner one and the BF_MIDDLE fill land inside what is already drawn. The caller's rectangle
// changes only with BF_ADJUST, so a caller that goes on to fill or draw inside the edge must pass
// it.
void LookPainter::Edge(HDC hdc, RECT& rect, UINT edge, UINT flags) {
    using namespace detail::look;
    RECT r = rect;
    if (edge & BDR_OUTER) Border(hdc, r, OuterColors(edge, flags), flags);
    if (edge & BDR_INNER) Border(hdc, r, InnerColors(edge, flags), flags);
    if (flags & BF_MIDDLE) FillSys(hdc, r, (flags & (BF_FLAT | BF_MONO)) ? COLOR_WINDOW : COLOR_3DFACE);
    if (flags & BF_ADJUST) rect = r;
}

// Returns the area left for the button's content. A normal {0,0,75,23} gives {2,2,73,21}; the
// default button's extra frame makes that {3,3,72,20}; a pushed, non-default one gives
// {3,3,74,22}, the same size moved by one pixel.
RECT LookPainter::PushButton(HDC hdc, const RECT& rect, UINT state) {
    using namespace detail::look;
    CRect r(rect);
    FillSys(hdc, r, COLOR_3DFACE);
    if (state & kDefault) Border(hdc, r, {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME}, BF_RECT);
    Edge(hdc, r, (state & kPushed) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST | EdgeLook(state));
    if (state & kPushed) r.OffsetRect(1, 1);
    return r;
}

void LookPainter::CheckBox(HDC hdc, const RECT& rect, UINT state) {
    using namespace detail::look;
    RECT box = CentredSquare(rect);
    Edge(hdc, box, EDGE_SUNKEN, BF_RECT | BF_ADJUST | EdgeLook(state));
    Fill(hdc, box, BoxFill(state));
    // The mark is drawn as kNormal even in a disabled box: MarkColor already greys it, and passing
    // the state on would emboss it or shift it.
    if (state & (kChecked | kMixed)) DrawGlyph(hdc, CheckMark(), box, MarkColor(state), kNormal);
}

void LookPainter::RadioButton(HDC hdc, const RECT& rect, UINT state) {
    using namespace detail::look;
    RECT box = CentredSquare(rect);
    // Unlike the check box, the ring is one plain shadow-coloured line, and it ignores the flat
    // and mono bits.
    FilledEllipse(hdc, box, GetSysColor(COLOR_3DSHADOW), BoxFill(state));
    if (state & kChecked) DrawGlyph(hdc, Bullet(), box, MarkColor(state), kNormal);
}

void LookPainter::FocusRect(HDC hdc, const RECT& rect) { DrawFocusRect(hdc, &rect); }

void LookPainter::Arrow(HDC hdc, const RECT& rect, Direction direction, UINT state) {
    using namespace detail::look;
    DrawGlyph(hdc, ArrowGlyph(direction, SideOf(rect)), rect, GetSysColor(COLOR_BTNTEXT), state);
}

void LookPainter::ArrowButton(HDC hdc, const RECT& rect, Direction direction, UINT state) {
    using namespace detail::look;
    RECT r = rect;
    FillSys(hdc, r, COLOR_3DFACE);
    const bool pushed = (state & kPushed) != 0;
    // A pushed button gets a single flat shadow line instead of the two-pixel raised edge. Without
    // BF_ADJUST `r` keeps its size, and the arrow is centred in the full rectangle either way.
    Edge(hdc, r, pushed ? BDR_SUNKENOUTER : EDGE_RAISED, BF_RECT | (pushed ? BF_FLAT : 0) | EdgeLook(state));
    Arrow(hdc, rect, direction, state);
}

void LookPainter::ScrollShaft(HDC hdc, const RECT& rect, UINT state) {
    detail::look::FillSys(hdc, rect, (state & kPushed) ? COLOR_3DDKSHADOW : COLOR_SCROLLBAR);
}

void LookPainter::ScrollThumb(HDC hdc, const RECT& rect) {
    RECT r = rect;
    Edge(hdc, r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

void LookPainter::CaptionButton(HDC hdc, const RECT& rect, CaptionKind kind, UINT state) {
    using namespace detail::look;
    RECT r = rect;
    FillSys(hdc, r, COLOR_3DFACE);
    Edge(hdc, r, (state & kPushed) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | EdgeLook(state));
    // The state is passed on, so a pushed button moves its glyph and a disabled one embosses it.
    DrawGlyph(hdc, CaptionGlyph(kind), rect, GetSysColor(COLOR_BTNTEXT), state);
}

void LookPainter::MenuMark(HDC hdc, const RECT& rect, MarkKind kind) {
    using namespace detail::look;
    // The mark is black on white whatever the system colours are, unlike MenuGlyph, which follows
    // the menu's colours.
    constexpr COLORREF kInk = RGB(0, 0, 0);
    Fill(hdc, rect, RGB(255, 255, 255));
    switch (kind) {
    case MarkKind::Arrow: DrawGlyph(hdc, ArrowGlyph(Direction::Right, SideOf(rect)), rect, kInk, kNormal); break;
    case MarkKind::Check: DrawGlyph(hdc, CheckMark(), rect, kInk, kNormal); break;
    case MarkKind::Bullet: DrawGlyph(hdc, Bullet(), rect, kInk, kNormal); break;
    }
}

void LookPainter::Tab(HDC hdc, const RECT& rect, UINT state) {
    RECT r = rect;
    // An unselected tab starts two pixels lower, so the selected one stands above its neighbours.
    if (!(state & kChecked)) r.top += 2;
    // The bottom side is left out, so no line parts the tab from what lies below it.
    Edge(hdc, r, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | BF_MIDDLE);
}

void LookPainter::TabPane(HDC hdc, const RECT& rect) {
    RECT r = rect;
    Edge(hdc, r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

void LookPainter::InsertMark(HDC hdc, const RECT& rect) { detail::look::FillSys(hdc, rect, COLOR_WINDOWTEXT); }

// Returns the text colour that suits the fill; the context's own text colour is not touched.
COLORREF LookPainter::SelectedItem(HDC hdc, const RECT& rect, bool focused) {
    detail::look::FillSys(hdc, rect, focused ? COLOR_HIGHLIGHT : COLOR_3DFACE);
    return GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
}

COLORREF LookPainter::HotItemTextColor() { return GetSysColor(COLOR_HOTLIGHT); }

void LookPainter::GridLine(HDC hdc, const RECT& rect) { detail::look::FillSys(hdc, rect, COLOR_3DFACE); }

// Draws a 9 by 9 box centred in the rectangle, with a minus when expanded and a plus when
// collapsed. The strokes keep 2 pixels from the box's outer edge, which makes them 5 pixels long,
// crossing at offset 4.
void LookPainter::TreeButton(HDC hdc, const RECT& rect, bool expanded) {
    using namespace detail::look;
    constexpr int kSide = 9;
    const int left = rect.left + (rect.right - rect.left - kSide) / 2;
    const int top = rect.top + (rect.bottom - rect.top - kSide) / 2;
    RECT box{left, top, left + kSide, top + kSide};
    Border(hdc, box, {COLOR_3DSHADOW, COLOR_3DSHADOW}, BF_RECT);
    // Border has shrunk `box` by now, so the fill covers the 7 by 7 inside and leaves the frame
    // standing.
    FillSys(hdc, box, COLOR_WINDOW);
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    const int middle = top + kSide / 2, centre = left + kSide / 2;
    Fill(hdc, {left + 2, middle, left + kSide - 2, middle + 1}, ink);
    if (!expanded) Fill(hdc, {centre, top + 2, centre + 1, top + kSide - 2}, ink);
}

// Draws a dotted line from `from` up to but not including `to`. The points must share a row, a
// column or an exact diagonal, because the loop ends only when it lands on `to`.
void LookPainter::TreeLine(HDC hdc, POINT from, POINT to) {
    const COLORREF color = GetSysColor(COLOR_3DSHADOW);
    const int dx = to.x > from.x ? 1 : (to.x < from.x ? -1 : 0);
    const int dy = to.y > from.y ? 1 : (to.y < from.y ? -1 : 0);
    for (POINT p = from; p.x != to.x || p.y != to.y; p.x += dx, p.y += dy) {
        // Dots depend on the position and not on the distance from the start, so lines drawn
        // separately join without a break in the pattern. From (4,10) to (4,14) the pixels at y 10
        // and 12 are set.
        if ((p.x + p.y) % 2 == 0) SetPixelV(hdc, p.x, p.y, color);
    }
}

// Draws an empty and a ticked box side by side on one bitmap, which the image list cuts into image
// 0 (unchecked) and image 1 (checked). The caller receives the list and has to destroy it.
HIMAGELIST LookPainter::CheckStateImages(int side) {
    constexpr COLORREF kMask = RGB(255, 0, 255);
    const HDC hdc = CreateCompatibleDC(HDC());
    const HBITMAP bitmap = CreateBitmap(2 * side, side, 1, 32, nullptr);
    const HGDIOBJ old = SelectObject(hdc, bitmap);
    // Whatever the boxes do not cover keeps this colour and becomes transparent in the list, so no
    // box colour may equal it.
    detail::look::Fill(hdc, {0, 0, 2 * side, side}, kMask);
    const int inset = std::max(0, (side - kMarkBoxSize) / 2);
    CheckBox(hdc, {inset, inset, inset + kMarkBoxSize, inset + kMarkBoxSize}, kNormal);
    CheckBox(hdc, {side + inset, inset, side + inset + kMarkBoxSize, inset + kMarkBoxSize}, kChecked);
    // The bitmap is taken out of the context before the list reads it, since a bitmap should not
    // be in use by a context at that point.
    SelectObject(hdc, old);
    DeleteDC(hdc);
    const HIMAGELIST list = ImageList_Create(side, side, ILC_MASK, 2, 0);
    ImageList_AddMasked(list, bitmap, kMask);
    DeleteObject(bitmap);
    return list;
}

COLORREF LookPainter::ToolTip(HDC hdc, const RECT& rect) {
    using namespace detail::look;
    RECT r = rect;
    // Border shrinks `r`, so the background fill leaves the frame visible.
    Border(hdc, r, {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME}, BF_RECT);
    FillSys(hdc, r, COLOR_INFOBK);
    return GetSysColor(COLOR_INFOTEXT);
}

void LookPainter::HeaderItem(HDC hdc, const RECT& rect, UINT state) {
    RECT r = rect;
    if (state & kPushed) {
        // BF_ADJUST matters here: the face fill that follows would otherwise paint over the line
        // just drawn.
        Edge(hdc, r, BDR_SUNKENOUTER, BF_RECT | BF_FLAT | BF_ADJUST);
        detail::look::FillSys(hdc, r, COLOR_3DFACE);
        return;
    }
    Edge(hdc, r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

// The area the bar may fill: two pixels in from the outside, one for the sunken border ProgressBar
// draws and one as a gap.
RECT LookPainter::ProgressTrough(const RECT& rect) {
    CRect trough(rect);
    trough.DeflateRect(2, 2);
    return trough;
}

void LookPainter::ProgressBar(HDC hdc, const RECT& rect, const Progress& progress) {
    using namespace detail::look;
    RECT frame = rect;
    Edge(hdc, frame, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    Fill(hdc, frame, progress.background == CLR_DEFAULT ? GetSysColor(COLOR_3DFACE) : progress.background);
    const CRect trough = ProgressTrough(rect);
    const COLORREF bar = progress.bar == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : progress.bar;
    const int length = progress.vertical ? trough.Height() : trough.Width();
    // std::clamp needs its upper bound to be no less than its lower, and a control under 4 pixels
    // long has a negative trough length, hence the inner max.
    const int filled = std::clamp(progress.filled, 0, std::max(length, 0));
    // Blocks two thirds as long as the bar is thick, two pixels apart.
    const int thickness = progress.vertical ? trough.Width() : trough.Height();
    // A trough 12 pixels thick gives blocks of 8 with a pitch of 10, so 25 filled pixels show as 0
    // to 8, 10 to 18 and a cut block from 20 to 25. A smooth bar is one block of the whole filled
    // length.
    const int block = progress.smooth ? filled : std::max(1, thickness * 2 / 3);
    // The pitch is kept at 1 or more so that the loop always has a step to advance by.
    const int pitch = progress.smooth ? std::max(filled, 1) : block + 2;
    for (int start = 0; start < filled; start += pitch) {
        const int end = std::min(start + block, filled);
        Fill(hdc,
             progress.vertical ? RECT{trough.left, trough.bottom - end, trough.right, trough.bottom - start}
                               : RECT{trough.left + start, trough.top, trough.left + end, trough.bottom},
             bar);
    }
}

void LookPainter::SliderChannel(HDC hdc, const RECT& rect, const RECT& selection) {
    using namespace detail::look;
    RECT inside = rect;
    Edge(hdc, inside, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillSys(hdc, inside, COLOR_3DHILIGHT);
    CRect selected;
    // The selection is clipped to the inside of the edge; when the two do not overlap,
    // IntersectRect returns false and nothing is highlighted.
    if (selected.IntersectRect(&inside, &selection)) FillSys(hdc, selected, COLOR_HIGHLIGHT);
}

void LookPainter::SliderThumb(HDC hdc, const RECT& rect, bool pointed, Direction direction, UINT state) {
    using namespace detail::look;
    const bool vertical = direction == Direction::Left || direction == Direction::Right;
    const int width = vertical ? rect.bottom - rect.top : rect.right - rect.left;
    // Half the width plus one, so that narrowing by a pixel on both sides per row reaches a point.
    // A thumb 11 pixels wide gets 6 rows with widths 11, 9, 7, 5, 3 and 1.
    const int taper = pointed ? width / 2 + 1 : 0;
    // The body: the thumb but its tapering end, open on that side.
    RECT body = rect;
    UINT sides = BF_RECT;
    switch (direction) {
    // The side facing the taper is left undrawn, so body and point look like one piece. Without a
    // taper the edge closes on four sides.
    case Direction::Down: body.bottom -= taper; sides = taper ? BF_LEFT | BF_TOP | BF_RIGHT : BF_RECT; break;
    case Direction::Up: body.top += taper; sides = taper ? BF_LEFT | BF_BOTTOM | BF_RIGHT : BF_RECT; break;
    case Direction::Right: body.right -= taper; sides = taper ? BF_LEFT | BF_TOP | BF_BOTTOM : BF_RECT; break;
    case Direction::Left: body.left += taper; sides = taper ? BF_TOP | BF_RIGHT | BF_BOTTOM : BF_RECT; break;
    }
    const int face = (state & kPushed) ? COLOR_3DLIGHT : COLOR_3DFACE;
    FillSys(hdc, body, face);
    Edge(hdc, body, EDGE_RAISED, sides);
    // The tapering end, row by row, lit on one side and shadowed on the other.
    for (int row = 0; row < taper; ++row) {
        const RECT line = TaperRow(rect, direction, taper - 1 - row, row);
        // With an even width the last row has nothing left: 10 pixels give 6 rows, but row 5 is
        // inset by 5 on both sides and is empty.
        if (line.right <= line.left || line.bottom <= line.top) break;
        FillSys(hdc, line, face);
        RECT lit = line, dark = line;
        if (vertical) {
            lit.bottom = lit.top + 1;
            dark.top = dark.bottom - 1;
        } else {
            lit.right = lit.left + 1;
            dark.left = dark.right - 1;
        }
        FillSys(hdc, lit, COLOR_3DHILIGHT);
        // Drawn after the lit pixel, so a one-pixel tip ends up dark.
        FillSys(hdc, dark, COLOR_3DDKSHADOW);
    }
}

void LookPainter::SliderTick(HDC hdc, const RECT& rect) { detail::look::FillSys(hdc, rect, COLOR_BTNTEXT); }

void LookPainter::WindowBorder(HDC hdc, const RECT& window, int thickness, bool thin) {
    using namespace detail::look;
    if (thickness <= 0) return;
    if (thin) {
        FillRing(hdc, window, thickness, COLOR_WINDOWFRAME);
        return;
    }
    // The raised edge uses 2 pixels of the thickness and the ring fills the rest: a border of 4
    // gets a 2 pixel ring, and one of 2 gets none.
    RECT r = window;
    Edge(hdc, r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    FillRing(hdc, r, thickness - 2, COLOR_3DFACE);
}

void LookPainter::CaptionBar(HDC hdc, const RECT& rect, bool active) {
    using namespace detail::look;
    FillSys(hdc, rect, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    // This row lies just below `rect`, so the caller has to leave one pixel free under the
    // caption.
    FillSys(hdc, {rect.left, rect.bottom, rect.right, rect.bottom + 1}, COLOR_3DFACE);
}

COLORREF LookPainter::CaptionTextColor(bool active) {
    return GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
}

void LookPainter::MenuBar(HDC hdc, const RECT& rect) { detail::look::FillSys(hdc, rect, COLOR_MENU); }

void LookPainter::MenuBarItem(HDC hdc, const RECT& rect, UINT state) {
    RECT r = rect;
    detail::look::FillSys(hdc, r, COLOR_MENU);
    // Pushed is tested before hot, so an item that is both looks pressed.
    if (state & kPushed) {
        Edge(hdc, r, BDR_SUNKENOUTER, BF_RECT);
    } else if (state & kHot) {
        Edge(hdc, r, BDR_RAISEDINNER, BF_RECT);
    }
}

void LookPainter::ToolButton(HDC hdc, const RECT& rect, UINT state) {
    RECT r = rect;
    const bool in = (state & (kPushed | kChecked)) != 0;
    if (!(state & kFlat)) {
        // Only the pressed look is passed on, so a checked button that is not flat looks the same
        // as a pushed one.
        PushButton(hdc, r, in ? kPushed : kNormal);
        return;
    }
    // A checked flat button has a lighter ground until the pointer state kHot is set; then it
    // falls back to the face colour and only the sunken edge shows the check.
    detail::look::FillSys(hdc, r, (state & kChecked) && !(state & kHot) ? COLOR_3DHILIGHT : COLOR_3DFACE);
    if (in) {
        Edge(hdc, r, BDR_SUNKENOUTER, BF_RECT);
    } else if (state & kHot) {
        Edge(hdc, r, BDR_RAISEDINNER, BF_RECT);
    }
}

void LookPainter::ToolSeparator(HDC hdc, const RECT& rect, UINT state) {
    if (!(state & kFlat)) return;
    // The line is two pixels wide around the middle: for x 0 to 8 it covers columns 3 and 4. With
    // BF_LEFT alone, the outer border draws the shadow column and the inner one the highlight
    // beside it.
    const int middle = (rect.left + rect.right) / 2 - 1;
    RECT line{middle, rect.top, middle + 2, rect.bottom};
    Edge(hdc, line, EDGE_ETCHED, BF_LEFT);
}

RECT LookPainter::MenuPopup(HDC hdc, const RECT& rect) {
    RECT r = rect;
    Edge(hdc, r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    detail::look::FillSys(hdc, r, COLOR_MENU);
    // The edge takes 2 pixels and one more is kept free, so {0,0,100,80} leaves {3,3,97,77} for
    // the items.
    return {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
}

void LookPainter::MenuItemBand(HDC hdc, const RECT& rect, UINT state) {
    detail::look::FillSys(hdc, rect, (state & kSelected) ? COLOR_HIGHLIGHT : COLOR_MENU);
}

void LookPainter::MenuSeparator(HDC hdc, const RECT& rect) {
    // Two rows around the middle, a shadow with a highlight below it; for y 0 to 10 they are rows
    // 4 and 5.
    RECT line{rect.left, (rect.top + rect.bottom) / 2 - 1, rect.right, (rect.top + rect.bottom) / 2 + 1};
    Edge(hdc, line, EDGE_ETCHED, BF_TOP);
}

void LookPainter::MenuColumnLine(HDC hdc, const RECT& rect) {
    RECT line{(rect.left + rect.right) / 2 - 1, rect.top, (rect.left + rect.right) / 2 + 1, rect.bottom};
    Edge(hdc, line, EDGE_ETCHED, BF_LEFT);
}

void LookPainter::MenuText(HDC hdc, std::string_view text, const RECT& rect, UINT format, UINT state) {
    using namespace detail::look;
    // Only an unselected disabled item is embossed. On the highlight band it is drawn once in
    // plain grey, without the light copy.
    if ((state & kDisabled) && !(state & kSelected)) {
        Text(hdc, text, rect, format, kDisabled);
        return;
    }
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    TextIn(hdc, text, rect, format, MenuInk(state));
    SetBkMode(hdc, oldMode);
}

void LookPainter::MenuGlyph(HDC hdc, const RECT& rect, MarkKind kind, UINT state) {
    using namespace detail::look;
    const Glyph glyph = kind == MarkKind::Check    ? CheckMark()
                        : kind == MarkKind::Bullet ? Bullet()
                                                   : ArrowGlyph(Direction::Right, SideOf(rect));
    // Same rule as in MenuText, so that an item's mark and its text match. The pushed bit is
    // dropped, so the glyph does not shift.
    const bool embossed = (state & kDisabled) && !(state & kSelected);
    DrawGlyph(hdc, glyph, rect, MenuInk(state), embossed ? kDisabled : kNormal);
}

void LookPainter::SizeBox(HDC hdc, const RECT& rect) { detail::look::FillSys(hdc, rect, COLOR_3DFACE); }

void LookPainter::StatusPane(HDC hdc, const RECT& rect, UINT state) {
    if (state & kFlat) return;
    RECT r = rect;
    // Here kPushed gives a raised pane and its absence a sunken one, the reverse of the buttons
    // above.
    Edge(hdc, r, (state & kPushed) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
}

// Each ridge is a highlight line and two shadow lines from the bottom
// edge to the right edge, 4 pixels apart.
void LookPainter::SizeGrip(HDC hdc, const RECT& rect) {
    const COLORREF light = GetSysColor(COLOR_3DHILIGHT);
    const COLORREF dark = GetSysColor(COLOR_3DSHADOW);
    const int right = rect.right - 1;
    const int bottom = rect.bottom - 1;
    for (int ridge = 0; ridge < 3; ++ridge) {
        // The ridges start 2, 6 and 10 pixels from the corner and are three lines wide, covering
        // distances 2 to 4, 6 to 8 and 10 to 12. The pixel lines between them keep the background.
        const int start = 4 * ridge + 2;
        for (int line = 0; line < 3; ++line) {
            const int reach = start + line;
            // Lines that would run outside the grip's square are dropped.
            if (reach >= kSizeGripSize) continue;
            for (int step = 0; step <= reach; ++step) {
                // Walks up and to the right: for reach 2 the pixels run from two left of the
                // corner, on the bottom row, to two above it in the right column.
                SetPixel(hdc, right - reach + step, bottom - step, line == 0 ? light : dark);
            }
        }
    }
}

void LookPainter::SplitterBar(HDC hdc, const RECT& rect) {
    // A raised edge takes two pixels on each side.
    constexpr int kEdges = 4;
    RECT r = rect;
    // At 4 pixels or less the two edges would meet or overlap and leave no face between them, so
    // the bar is drawn plain.
    if (detail::look::SideOf(r) <= kEdges) {
        detail::look::FillSys(hdc, r, COLOR_3DFACE);
        return;
    }
    Edge(hdc, r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

void LookPainter::SplitterCrossing(HDC hdc, const RECT& rect) { detail::look::FillSys(hdc, rect, COLOR_3DFACE); }

void LookPainter::SplitterBorder(HDC hdc, const RECT& rect) {
    RECT r = rect;
    Edge(hdc, r, EDGE_SUNKEN, BF_RECT);
}

void LookPainter::Text(HDC hdc, std::string_view text, const RECT& rect, UINT format, UINT state) {
    using namespace detail::look;
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    // The light copy one pixel off goes first so that the grey text lies on top of it. Enabled
    // text instead keeps whatever text colour the context already has.
    if (state & kDisabled) {
        CRect shadow(rect);
        shadow.OffsetRect(1, 1);
        TextIn(hdc, text, shadow, format, GetSysColor(COLOR_3DHILIGHT));
        TextIn(hdc, text, rect, format, GetSysColor(COLOR_GRAYTEXT));
    } else {
        RECT r = rect;
        DrawText(hdc, text.data(), static_cast<int>(text.size()), &r, format);
    }
    SetBkMode(hdc, oldMode);
}

COLORREF LookPainter::DisabledTextColor() { return GetSysColor(COLOR_GRAYTEXT); }

void LookPainter::Selection(HDC hdc, const RECT& rect) { detail::look::FillSys(hdc, rect, COLOR_HIGHLIGHT); }

COLORREF LookPainter::SelectionTextColor() { return GetSysColor(COLOR_HIGHLIGHTTEXT); }

void LookPainter::Composition(HDC hdc, std::string_view text, const RECT& rect) {
    using namespace detail::look;
    FillSys(hdc, rect, COLOR_WINDOW);
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF oldColor = SetTextColor(hdc, ink);
    TextOut(hdc, rect.left, rect.top, text.data(), static_cast<int>(text.size()));
    SetTextColor(hdc, oldColor);
    SetBkMode(hdc, oldMode);
    // The underline takes the last row of `rect` and is drawn last, so neither the background nor
    // the text covers it.
    Fill(hdc, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, ink);
}

}  // namespace plat
