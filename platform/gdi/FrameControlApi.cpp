#include "platform/gdi/FrameControlApi.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/ShapeApi.h"
#include "platform/gdi/SystemColorApi.h"

namespace plat::detail {

struct Pair {
    int topLeft;  // system colour indices
    int bottomRight;
};

Pair OuterColors(UINT edge, UINT flags) {
    if (flags & BF_MONO) return {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME};
    if (flags & BF_FLAT) return {COLOR_3DSHADOW, COLOR_3DSHADOW};
    return (edge & BDR_RAISEDOUTER) ? Pair{COLOR_3DLIGHT, COLOR_3DDKSHADOW}
                                    : Pair{COLOR_3DSHADOW, COLOR_3DHILIGHT};
}

Pair InnerColors(UINT edge, UINT flags) {
    if (flags & BF_MONO) return {COLOR_WINDOW, COLOR_WINDOW};
    if (flags & BF_FLAT) return {COLOR_3DFACE, COLOR_3DFACE};
    return (edge & BDR_RAISEDINNER) ? Pair{COLOR_3DHILIGHT, COLOR_3DSHADOW}
                                    : Pair{COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

void Fill(HDC hdc, RECT r, COLORREF color) { FillSolidRect(hdc, &r, color); }

// One border inside `r`, which then shrinks by the sides drawn.
void Border(HDC hdc, RECT& r, Pair colors, UINT sides) {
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

// A picture as one-pixel-high strips, relative to its box.
struct Glyph {
    std::vector<RECT> strips;
    SIZE size;
};

Glyph FromRows(std::initializer_list<std::string_view> rows) {
    Glyph glyph{{}, {0, static_cast<LONG>(rows.size())}};
    int y = 0;
    for (std::string_view row : rows) {
        glyph.size.cx = std::max<LONG>(glyph.size.cx, static_cast<LONG>(row.size()));
        for (std::size_t x = 0; x < row.size(); ++x) {
            if (row[x] != '#') continue;
            std::size_t end = row.find('.', x);
            if (end == std::string_view::npos) end = row.size();
            glyph.strips.push_back({static_cast<LONG>(x), y, static_cast<LONG>(end), y + 1});
            x = end;
        }
        ++y;
    }
    return glyph;
}

Glyph CheckMark() {
    return FromRows({"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."});
}

Glyph Bullet() { return FromRows({".##.", "####", "####", ".##."}); }

Glyph CaptionGlyph(UINT kind) {
    switch (kind) {
        case DFCS_CAPTIONCLOSE:
            return FromRows(
                {"##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##"});
        case DFCS_CAPTIONMIN:
            return FromRows({".......", ".......", ".......", ".......", ".......", "######."});
        case DFCS_CAPTIONMAX:
            return FromRows(
                {"#########", "#########", "#.......#", "#.......#", "#.......#", "#.......#", "#########"});
        case DFCS_CAPTIONRESTORE:
            return FromRows(
                {"..######", "..######", "..#....#", "######.#", "######.#", "#....###", "#....#", "######"});
        default:
            return FromRows({"..###..", ".##.##.", ".....##", "....##.", "...##..", ".......", "...##.."});
    }
}

// A solid arrow sized for a button of `size` pixels, pointing in a
// DFCS_SCROLL direction.
Glyph Arrow(UINT direction, int size) {
    int rows = std::max(1, (size - 4) / 3), tip = rows - 1;
    bool vertical = direction == DFCS_SCROLLUP || direction == DFCS_SCROLLDOWN;
    bool towardsStart = direction == DFCS_SCROLLUP || direction == DFCS_SCROLLLEFT;
    Glyph glyph{{}, vertical ? SIZE{2 * rows - 1, rows} : SIZE{rows, 2 * rows - 1}};
    for (int i = 0; i < rows; ++i) {
        int half = towardsStart ? i : tip - i;
        glyph.strips.push_back(vertical ? RECT{tip - half, i, tip + half + 1, i + 1}
                                        : RECT{i, tip - half, i + 1, tip + half + 1});
    }
    return glyph;
}

void Stamp(HDC hdc, const Glyph& glyph, POINT at, COLORREF color) {
    for (const RECT& s : glyph.strips)
        Fill(hdc, {at.x + s.left, at.y + s.top, at.x + s.right, at.y + s.bottom}, color);
}

// The glyph centred in `r`, embossed when inactive.
void DrawGlyph(HDC hdc, const Glyph& glyph, const RECT& r, COLORREF color, bool inactive, int shift = 0) {
    POINT at{r.left + (r.right - r.left - glyph.size.cx) / 2 + shift,
             r.top + (r.bottom - r.top - glyph.size.cy) / 2 + shift};
    if (!inactive) {
        Stamp(hdc, glyph, at, color);
        return;
    }
    Stamp(hdc, glyph, {at.x + 1, at.y + 1}, GetSysColor(COLOR_3DHILIGHT));
    Stamp(hdc, glyph, at, GetSysColor(COLOR_3DSHADOW));
}

RECT CentredSquare(const RECT& r) {
    int side = std::min(r.right - r.left, r.bottom - r.top);
    int left = r.left + (r.right - r.left - side) / 2, top = r.top + (r.bottom - r.top - side) / 2;
    return {left, top, left + side, top + side};
}

UINT LookFlags(UINT state) {
    return ((state & DFCS_FLAT) ? BF_FLAT : 0) | ((state & DFCS_MONO) ? BF_MONO : 0);
}

void FilledEllipse(HDC hdc, const RECT& r, COLORREF edge, COLORREF inside) {
    HPEN pen = CreatePen(PS_SOLID, 1, edge);
    HBRUSH brush = CreateSolidBrush(inside);
    HGDIOBJ oldPen = SelectObject(hdc, pen), oldBrush = SelectObject(hdc, brush);
    Ellipse(hdc, r.left, r.top, r.right, r.bottom);
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

COLORREF BoxFill(UINT state) {
    return GetSysColor((state & (DFCS_PUSHED | DFCS_INACTIVE)) ? COLOR_3DFACE : COLOR_WINDOW);
}

COLORREF MarkColor(UINT state) {
    return GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
}

BOOL DrawButton(HDC hdc, RECT r, UINT state) {
    if (state & DFCS_BUTTONPUSH) {
        Fill(hdc, r, GetSysColor(COLOR_3DFACE));
        return DrawEdge(hdc, &r, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED,
                        BF_RECT | LookFlags(state));
    }
    RECT box = CentredSquare(r);
    if ((state & 0x000F) == DFCS_BUTTONRADIO) {
        FilledEllipse(hdc, box, GetSysColor(COLOR_3DSHADOW), BoxFill(state));
        if (state & DFCS_CHECKED) DrawGlyph(hdc, Bullet(), box, MarkColor(state), false);
        return TRUE;
    }
    DrawEdge(hdc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST | LookFlags(state));
    Fill(hdc, box, BoxFill(state));
    if (state & DFCS_CHECKED) DrawGlyph(hdc, CheckMark(), box, MarkColor(state), false);
    return TRUE;
}

BOOL DrawCaptionButton(HDC hdc, RECT r, UINT state) {
    if ((state & 0x000F) > DFCS_CAPTIONHELP) return FALSE;
    bool pushed = (state & DFCS_PUSHED) != 0;
    Fill(hdc, r, GetSysColor(COLOR_3DFACE));
    DrawEdge(hdc, &r, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | LookFlags(state));
    DrawGlyph(hdc, CaptionGlyph(state & 0x000F), r, GetSysColor(COLOR_BTNTEXT), (state & DFCS_INACTIVE) != 0,
              pushed ? 1 : 0);
    return TRUE;
}

BOOL DrawScrollButton(HDC hdc, RECT r, UINT state) {
    UINT kind = state & 0x000F;
    if (kind == DFCS_SCROLLCOMBOBOX) kind = DFCS_SCROLLDOWN;
    if (kind > DFCS_SCROLLRIGHT) return FALSE;
    bool pushed = (state & DFCS_PUSHED) != 0;
    Fill(hdc, r, GetSysColor(COLOR_3DFACE));
    DrawEdge(hdc, &r, pushed ? BDR_SUNKENOUTER : EDGE_RAISED,
             BF_RECT | (pushed ? BF_FLAT : 0) | LookFlags(state));
    int size = std::min(r.right - r.left, r.bottom - r.top);
    DrawGlyph(hdc, Arrow(kind, size), r, GetSysColor(COLOR_BTNTEXT), (state & DFCS_INACTIVE) != 0,
              pushed ? 1 : 0);
    return TRUE;
}

BOOL DrawMenuMark(HDC hdc, RECT r, UINT state) {
    Fill(hdc, r, RGB(255, 255, 255));
    switch (state & 0x000F) {
        case DFCS_MENUARROW: {
            int size = std::min(r.right - r.left, r.bottom - r.top);
            DrawGlyph(hdc, Arrow(DFCS_SCROLLRIGHT, size), r, RGB(0, 0, 0), false);
            return TRUE;
        }
        case DFCS_MENUCHECK: DrawGlyph(hdc, CheckMark(), r, RGB(0, 0, 0), false); return TRUE;
        case DFCS_MENUBULLET: DrawGlyph(hdc, Bullet(), r, RGB(0, 0, 0), false); return TRUE;
        default: return FALSE;
    }
}

}  // namespace plat::detail

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
    using namespace plat::detail;
    if (rect == nullptr) return FALSE;
    RECT r = *rect;
    if (edge & BDR_OUTER) Border(hdc, r, OuterColors(edge, flags), flags);
    if (edge & BDR_INNER) Border(hdc, r, InnerColors(edge, flags), flags);
    if (flags & BF_MIDDLE)
        Fill(hdc, r, GetSysColor((flags & (BF_FLAT | BF_MONO)) ? COLOR_WINDOW : COLOR_3DFACE));
    if (flags & BF_ADJUST) *rect = r;
    return TRUE;
}

BOOL DrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state) {
    using namespace plat::detail;
    if (rect == nullptr) return FALSE;
    switch (type) {
        case DFC_BUTTON: return DrawButton(hdc, *rect, state);
        case DFC_CAPTION: return DrawCaptionButton(hdc, *rect, state);
        case DFC_SCROLL: return DrawScrollButton(hdc, *rect, state);
        case DFC_MENU: return DrawMenuMark(hdc, *rect, state);
        default: return FALSE;
    }
}
