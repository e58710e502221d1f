/*
 * Builds the system icons and cursors on first request and hands out the same handle from then on.
 * An icon is drawn with the ordinary GDI calls onto temporary 32 by 32 bitmaps, once in colour and
 * once as a monochrome mask, and the copied surfaces go into a GdiIcon. Cursors get blank surfaces
 * instead. Both kinds pass through Kept, which guards the maps and registers the result as a stock
 * object.
 */
#include "platform/gdi/SystemIconApi.h"

#include <map>
#include <mutex>

#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiIcon.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/ShapeApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/gdi/detail/GdiBitmap.h"

namespace plat::detail {

constexpr int kSize = 32;

enum class Outline { Window, Circle, Triangle };

struct Look {
    Outline outline;
    COLORREF fill;
    COLORREF ink;
    const char* sign;
};

// Returns false for an id without a look and then leaves `look` unset, so callers must test the
// result first.
bool LookOf(int id, Look& look) {
    switch (id) {
        case 32512:
        case 32517: look = {Outline::Window, RGB(255, 255, 255), RGB(0, 0, 128), ""}; return true;
        case 32513: look = {Outline::Circle, RGB(224, 0, 0), RGB(255, 255, 255), "X"}; return true;
        case 32514: look = {Outline::Circle, RGB(0, 64, 192), RGB(255, 255, 255), "?"}; return true;
        case 32515: look = {Outline::Triangle, RGB(255, 224, 0), RGB(0, 0, 0), "!"}; return true;
        case 32516: look = {Outline::Circle, RGB(0, 64, 192), RGB(255, 255, 255), "i"}; return true;
        default: return false;
    }
}

// Some ids are valid for both icons and cursors, such as 32512, while 32517 has an icon only.
bool IsCursor(int id) { return (id >= 32512 && id <= 32516) || (id >= 32642 && id <= 32651 && id != 32647); }

// Draws the outline filled with `fill` and edged with `edge`.
void DrawOutline(HDC dc, Outline outline, COLORREF fill, COLORREF edge) {
    HPEN pen = CreatePen(PS_SOLID, 1, edge);
    HBRUSH brush = CreateSolidBrush(fill);
    HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
    static constexpr POINT kTriangle[3] = {{16, 1}, {31, 30}, {1, 30}};
    switch (outline) {
        case Outline::Window: Rectangle(dc, 2, 4, 30, 28); break;
        case Outline::Circle: Ellipse(dc, 1, 1, 31, 31); break;
        case Outline::Triangle: Polygon(dc, kTriangle, 3); break;
    }
    if (outline == Outline::Window) {
        // The frame above covers columns 2 to 29 and starts at row 4, so this strip fills the
        // inside from column 3 to 28 in rows 5 to 9, directly under the top edge.
        RECT title{3, 5, 29, 10};
        FillSolidRect(dc, &title, edge);
    }
    // The old objects go back first, because a pen or brush must not be deleted while it is
    // selected into a DC.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

void DrawSign(HDC dc, const Look& look) {
    // A negative height asks for the size of the characters themselves, without the font's
    // internal leading.
    HFONT font = CreateFont(-22, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    // Keeps the text background from painting over the shape's fill.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, look.ink);
    // For the triangle the box starts at row 6, which moves the middle from 16 down to 19, where
    // the shape is wider.
    RECT box{0, look.outline == Outline::Triangle ? 6 : 0, kSize, kSize};
    DrawText(dc, look.sign, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteObject(font);
}

// The surface of a bitmap drawn by `draw` on a memory DC.
template <class Draw>
std::shared_ptr<Surface> Picture(bool monochrome, Draw&& draw) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(kSize, kSize, 1, monochrome ? 1 : 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, kSize, kSize};
    // White is what stays around the shape: in a mask it marks the pixels that are not part of the
    // icon.
    FillSolidRect(dc, &all, RGB(255, 255, 255));
    draw(dc);
    // The bitmap is taken out of the DC before the DC is deleted and its pixels are read.
    SelectObject(dc, old);
    DeleteDC(dc);
    auto pixels = GdiObjectTable::Instance().FindAs<detail::GdiBitmap>(bitmap.value);
    // This copies the pixels, so the surface stays valid after the bitmap is deleted.
    auto surface = std::make_shared<Surface>(pixels->Pixels());
    DeleteObject(bitmap);
    return surface;
}

std::shared_ptr<GdiIcon> MakeIcon(int id, const Look& look) {
    auto image = Picture(false, [&](HDC dc) {
        // The window is edged in its ink colour so that its frame and title strip stand out from
        // the white fill; the other shapes have an edge of the fill colour, which hides it.
        DrawOutline(dc, look.outline, look.fill, look.outline == Outline::Window ? look.ink : look.fill);
        DrawSign(dc, look);
    });
    // The same outline in black gives a mask that matches the picture's shape pixel for pixel. The
    // sign is left out because it adds nothing to the shape.
    auto mask = Picture(true, [&](HDC dc) { DrawOutline(dc, look.outline, 0, 0); });
    return std::make_shared<GdiIcon>(std::move(image), std::move(mask), true, POINT{kSize / 2, kSize / 2},
                                     id);
}

// A black image under a white mask leaves the screen unchanged by the usual icon drawing rule, so
// the cursor shows nothing.
std::shared_ptr<GdiIcon> MakeCursor(int id) {
    auto image = Surface::Create(kSize, kSize);
    auto mask = Surface::Create(kSize, kSize, true);
    mask->Fill(kWhitePixel);
    return std::make_shared<GdiIcon>(std::move(image), std::move(mask), false, POINT{0, 0}, id);
}

// Made once per value and kept; `make` gives null for unknown values.
template <class Make>
HICON Kept(std::map<int, HICON>& made, int id, Make&& make) {
    // Each caller passes its own lambda type, so icons and cursors get separate copies of this
    // function, with one lock for each map. The lock is held while `make` runs, so `make` must not
    // ask for another handle of the same kind.
    static std::mutex lock;
    std::lock_guard guard(lock);
    if (auto it = made.find(id); it != made.end()) return it->second;
    auto icon = make();
    HICON handle(icon ? GdiObjectTable::Instance().AddStock(std::move(icon)) : 0);
    // A null handle is stored too, so an unknown id is tried only once.
    made.emplace(id, handle);
    return handle;
}

}  // namespace plat::detail

namespace plat {

HICON SystemIcon(int id) {
    // Kept apart from the cursors' map because the two sets of ids overlap.
    static std::map<int, HICON> icons;
    return detail::Kept(icons, id, [id]() -> std::shared_ptr<GdiIcon> {
        detail::Look look;
        return detail::LookOf(id, look) ? detail::MakeIcon(id, look) : nullptr;
    });
}

HCURSOR SystemCursor(int id) {
    static std::map<int, HICON> cursors;
    return detail::Kept(cursors, id, [id]() -> std::shared_ptr<GdiIcon> {
        return detail::IsCursor(id) ? detail::MakeCursor(id) : nullptr;
    });
}

}  // namespace plat
