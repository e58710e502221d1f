/*
 * Paints docking bars, their captions and buttons, popup menu items and push button faces straight
 * into the caller's DC. The painters are built on a fixed palette and a few small helpers for
 * gradients, solid fills, one-pixel frames and lines. Nothing is remembered between calls: the
 * look follows from the rectangle, the flags and the state bits passed in. Backgrounds go down
 * first and marks or text on top, so the order of calls inside a painter matters. Menu text and
 * menu glyphs are handed on to LookPainter.
 */
#include "platform/gdi/BarLookPainter.h"

#include <algorithm>

#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/gdi/LineApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/TextApi.h"
#include "platform/gdi/TextConstants.h"

namespace plat::detail::barlook {

// The Light and Dark pairs are the two ends of gradients; which end comes first is decided at each
// Shade call. Dock sites run from dark to light, bars and captions from light to dark.
constexpr COLORREF kDockLight = RGB(196, 218, 250);
constexpr COLORREF kDockDark = RGB(158, 190, 245);
constexpr COLORREF kBarLight = RGB(221, 236, 254);
constexpr COLORREF kBarDark = RGB(129, 169, 226);
constexpr COLORREF kGripDot = RGB(39, 65, 118);
constexpr COLORREF kGripShine = RGB(255, 255, 255);
constexpr COLORREF kCaptionLight = RGB(89, 135, 214);
constexpr COLORREF kCaptionDark = RGB(0, 45, 150);
constexpr COLORREF kCaptionIdleLight = RGB(180, 200, 235);
constexpr COLORREF kCaptionIdleDark = RGB(120, 150, 200);
constexpr COLORREF kHotFace = RGB(255, 238, 194);
constexpr COLORREF kPushedFace = RGB(254, 128, 62);
constexpr COLORREF kHotFrame = RGB(0, 0, 128);
constexpr COLORREF kChevronLight = RGB(117, 166, 241);
constexpr COLORREF kChevronDark = RGB(0, 53, 145);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kMenuBody = RGB(246, 246, 246);
constexpr COLORREF kButtonFrame = RGB(127, 157, 185);

// GradientFill takes 16-bit channels, so the 8-bit value goes into the high byte: 196 (0xC4)
// becomes 0xC400.
COLOR16 Channel(BYTE value) { return static_cast<COLOR16>(value << 8); }

// A two-colour gradient from `from` to `to`: left to right when across
// runs horizontally, else top to bottom.
void Shade(HDC hdc, const RECT& rect, COLORREF from, COLORREF to, bool horizontal) {
    TRIVERTEX ends[2];
    ends[0].x = rect.left;
    ends[0].y = rect.top;
    ends[0].Red = Channel(GetRValue(from));
    ends[0].Green = Channel(GetGValue(from));
    ends[0].Blue = Channel(GetBValue(from));
    ends[1].x = rect.right;
    ends[1].y = rect.bottom;
    ends[1].Red = Channel(GetRValue(to));
    ends[1].Green = Channel(GetGValue(to));
    ends[1].Blue = Channel(GetBValue(to));
    // The two numbers are indexes into `ends`: the upper left corner is vertex 0 and the lower
    // right one is vertex 1.
    GRADIENT_RECT mesh{0, 1};
    GradientFill(hdc, ends, 2, &mesh, 1, horizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
}

void Fill(HDC hdc, const RECT& rect, COLORREF color) { FillSolidRect(hdc, &rect, color); }

void Frame(HDC hdc, const RECT& r, COLORREF color) {
    // The right and bottom of a RECT are exclusive, so the last column and row lie at right - 1
    // and bottom - 1 and the frame stays inside `r`. The corners are filled twice in the same
    // colour, which does no harm.
    Fill(hdc, {r.left, r.top, r.right, r.top + 1}, color);
    Fill(hdc, {r.left, r.bottom - 1, r.right, r.bottom}, color);
    Fill(hdc, {r.left, r.top, r.left + 1, r.bottom}, color);
    Fill(hdc, {r.right - 1, r.top, r.right, r.bottom}, color);
}

// LineTo leaves out its end point, so callers pass an x2, y2 one step beyond the last pixel they
// want.
void Line(HDC hdc, int x1, int y1, int x2, int y2, COLORREF color) {
    const HPEN pen = CreatePen(PS_SOLID, 1, color);
    const HGDIOBJ old = SelectObject(hdc, pen);
    MoveToEx(hdc, x1, y1, nullptr);
    LineTo(hdc, x2, y2);
    // The old pen goes back before the delete, since a pen must not be deleted while it is
    // selected into a DC.
    SelectObject(hdc, old);
    DeleteObject(pen);
}

}  // namespace plat::detail::barlook

namespace plat {

void BarLookPainter::DockBackground(HDC hdc, const RECT& rect, bool horz) {
    using namespace detail::barlook;
    // The gradient runs along the dock site: a horizontal one is dark at the left and light at the
    // right.
    Shade(hdc, rect, kDockDark, kDockLight, horz);
}

void BarLookPainter::BarBackground(HDC hdc, const RECT& rect, bool horz) {
    using namespace detail::barlook;
    // The negated flag turns the shading across the bar: a horizontal bar is light at the top and
    // dark at the bottom.
    Shade(hdc, rect, kBarLight, kBarDark, !horz);
}

// Dots 2 pixels square every 4 pixels down the middle of the band, each
// with a white one under it and to its right.
void BarLookPainter::Gripper(HDC hdc, const RECT& rect, bool horz) {
    using namespace detail::barlook;
    // The - 1 centres a dot two pixels wide: a band from 0 to 8 gives 3, so the dot covers columns
    // 3 and 4.
    const int across = horz ? (rect.left + rect.right) / 2 - 1 : (rect.top + rect.bottom) / 2 - 1;
    const int start = (horz ? rect.top : rect.left) + 3;
    const int end = (horz ? rect.bottom : rect.right) - 3;
    // A dot is drawn only when both its pixels fit before `end`. A band 22 high has start 3 and
    // end 19, which gives dots at 3, 7, 11 and 15; one at 19 would need 21.
    for (int along = start; along + 2 <= end; along += 4) {
        const int x = horz ? across : along;
        const int y = horz ? along : across;
        // The shine goes first, because the dot must cover the pixel where the two squares
        // overlap.
        Fill(hdc, {x + 1, y + 1, x + 3, y + 3}, kGripShine);
        Fill(hdc, {x, y, x + 2, y + 2}, kGripDot);
    }
}

void BarLookPainter::Caption(HDC hdc, const RECT& rect, std::string_view title, int buttons, bool active) {
    using namespace detail::barlook;
    Shade(hdc, rect, active ? kCaptionLight : kCaptionIdleLight, active ? kCaptionDark : kCaptionIdleDark, false);
    RECT text = rect;
    text.left += 4;
    // Each button takes its side of 14 and a gap of 1, and 2 more pixels are kept free: two
    // buttons take 32 pixels off the title.
    text.right -= buttons * (kCaptionButtonSize + 1) + 2;
    // Transparent mode lets the gradient show between the letters. The old mode and colour are put
    // back below, so the caller's DC keeps its text settings.
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(hdc, active ? kWhite : RGB(0, 0, 0));
    // The length is passed because a string_view need not end in a null. DT_NOPREFIX shows an
    // ampersand in a title as it is, and a title too long for its room ends in dots.
    DrawText(hdc, title.data(), static_cast<int>(title.size()), &text,
             DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    SetTextColor(hdc, oldColor);
    SetBkMode(hdc, oldMode);
}

// A cross for close, a drop arrow for the options; a face and a frame
// while hot or pushed.
void BarLookPainter::CaptionButton(HDC hdc, const RECT& rect, CaptionButtonKind kind, UINT state) {
    using namespace detail::barlook;
    // Unlit, no face is painted and only the white mark is drawn over what is there. A button that
    // stops being hot therefore needs its caption painted again first. When both bits are set, the
    // pushed face wins.
    const bool lit = (state & (LookPainter::kHot | LookPainter::kPushed)) != 0;
    if (lit) {
        Fill(hdc, rect, (state & LookPainter::kPushed) ? kPushedFace : kHotFace);
        Frame(hdc, rect, kHotFrame);
    }
    const COLORREF ink = lit ? RGB(0, 0, 0) : kWhite;
    const int cx = (rect.left + rect.right) / 2;
    const int cy = (rect.top + rect.bottom) / 2;
    if (kind == CaptionButtonKind::Close) {
        // Each stroke is drawn twice, one pixel apart, to make it two pixels thick. The ends at cx
        // + 4 and cx - 4 are not drawn, so a stroke spans seven columns, cx - 3 to cx + 3 before
        // the shift.
        for (int shift = 0; shift < 2; ++shift) {
            Line(hdc, cx - 3 + shift, cy - 3, cx + 4 + shift, cy + 4, ink);
            Line(hdc, cx + 3 + shift, cy - 3, cx - 4 + shift, cy + 4, ink);
        }
        return;
    }
    // Each row is one pixel shorter at both sides, so the widths are 7, 5 and 3.
    for (int row = 0; row < 3; ++row) Line(hdc, cx - 3 + row, cy - 1 + row, cx + 4 - row, cy - 1 + row, ink);
}

// Two chevrons (">>" along the bar) and a drop mark under them.
void BarLookPainter::Chevron(HDC hdc, const RECT& rect, bool horz, UINT state) {
    using namespace detail::barlook;
    if (state & (LookPainter::kHot | LookPainter::kPushed)) {
        Fill(hdc, rect, (state & LookPainter::kPushed) ? kPushedFace : kHotFace);
    } else {
        Shade(hdc, rect, kChevronLight, kChevronDark, !horz);
    }
    const COLORREF ink = (state & (LookPainter::kHot | LookPainter::kPushed)) ? RGB(0, 0, 0) : kWhite;
    const int cx = (rect.left + rect.right) / 2;
    const int top = rect.top + 4;
    // Each arrow is three columns wide and five rows high: its two arms start at rows 0 and 4 and
    // meet at row 2 in the last column. The second starts 4 pixels further on, so the pair covers
    // cx - 3 to cx + 3.
    for (int arrow = 0; arrow < 2; ++arrow) {
        const int x = cx - 3 + arrow * 4;
        for (int step = 0; step < 3; ++step) {
            Fill(hdc, {x + step, top + step, x + step + 1, top + step + 1}, ink);
            Fill(hdc, {x + step, top + 4 - step, x + step + 1, top + 5 - step}, ink);
        }
    }
    // The mark's rows are 5, 3 and 1 pixels wide, and its tip lies at rect.bottom - 4.
    const int markTop = rect.bottom - 6;
    for (int row = 0; row < 3; ++row) Fill(hdc, {cx - 2 + row, markTop + row, cx + 3 - row, markTop + row + 1}, ink);
}

void BarLookPainter::SplitterEdge(HDC hdc, const RECT& rect) {
    using namespace detail::barlook;
    Fill(hdc, rect, kDockDark);
}

// Alternate pixels dark and light, so the frame shows on any background.
void BarLookPainter::DragFrame(HDC hdc, const RECT& rect) {
    // The colour depends on the coordinates themselves, not on the distance from the rectangle's
    // corner, so edges drawn by separate calls on one DC join without a break in the pattern. Each
    // pixel costs a call, which suits thin edges.
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) SetPixel(hdc, x, y, ((x + y) & 1) ? RGB(0, 0, 0) : RGB(255, 255, 255));
    }
}

// The mark column continues the bars' shading; the selected item wears
// the hot face of the bars' buttons.
void BarLookPainter::MenuItem(HDC hdc, const RECT& rect, std::string_view text, UINT state, bool opens) {
    using namespace detail::barlook;
    const RECT column{rect.left, rect.top, rect.left + kMenuMarkColumn, rect.bottom};
    const RECT arrow{rect.right - kMenuMarkColumn, rect.top, rect.right, rect.bottom};
    const UINT disabled = state & LookPainter::kDisabled;
    // A disabled item keeps the plain look even while selected.
    if ((state & LookPainter::kSelected) && !disabled) {
        Fill(hdc, rect, kHotFace);
        Frame(hdc, rect, kHotFrame);
    } else {
        Shade(hdc, column, kBarLight, kBarDark, true);
        Fill(hdc, {column.right, rect.top, rect.right, rect.bottom}, kMenuBody);
    }
    if (state & LookPainter::kChecked) LookPainter::MenuGlyph(hdc, column, LookPainter::MarkKind::Check, disabled);
    // The margins constant counts both columns, so taking them off leaves the gap: 56 - 48 = 8
    // pixels after the mark column. The arrow's column stays free even when the item opens
    // nothing, so labels have the same room in all items of one width.
    const RECT label{column.right + kMenuTextMargins - 2 * kMenuMarkColumn, rect.top, arrow.left, rect.bottom};
    LookPainter::MenuText(hdc, text, label, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX, disabled);
    if (opens) LookPainter::MenuGlyph(hdc, arrow, LookPainter::MarkKind::Arrow, disabled);
}

void BarLookPainter::ButtonFace(HDC hdc, const RECT& rect, UINT state, bool fill) {
    using namespace detail::barlook;
    if (state & (LookPainter::kHot | LookPainter::kPushed)) {
        Fill(hdc, rect, (state & LookPainter::kPushed) ? kPushedFace : kHotFace);
        Frame(hdc, rect, kHotFrame);
        return;
    }
    if (!fill) return;
    Shade(hdc, rect, kBarLight, kBarDark, false);
    Frame(hdc, rect, kButtonFrame);
}


}  // namespace plat
