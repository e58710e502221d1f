/*
 * Works out positions and visible pixels by climbing the parent chain of a window. A window's rect
 * is relative to its parent's client area and its client rect to its own corner, so Origin adds
 * both at each level until it reaches the top-level window, whose corner is the surface's zero
 * point. Of starts with the window's rectangle there and cuts it down level by level.
 */
#include "platform/win/detail/VisibleRegion.h"

#include "platform/base/CRect.h"
#include "platform/win/WinStyles.h"

namespace plat::detail {

const WindowObject* VisibleRegion::Root(const WindowTable& table, const WindowObject& window) {
    const WindowObject* current = &window;
    while (current && current->parent != table.Desktop()) {
        // A chain that ends without meeting the desktop has no surface; the desktop itself, having
        // no parent, ends here too.
        if (!current->parent) return nullptr;
        current = table.Find(current->parent);
    }
    return current;
}

POINT VisibleRegion::Origin(const WindowTable& table, const WindowObject& window) {
    if (window.parent == table.Desktop()) return POINT{};
    const WindowObject* parent = table.Find(window.parent);
    if (!parent) return POINT{};
    const POINT base = Origin(table, *parent);
    // A child at (10, 20) in a top-level window whose client starts at (4, 30) lies at (14, 50).
    return {base.x + parent->client.left + window.rect.left, base.y + parent->client.top + window.rect.top};
}

RECT VisibleRegion::ClientOnSurface(const WindowTable& table, const WindowObject& window) {
    return CRect(window.client) + Origin(table, window);
}

RegionData VisibleRegion::SiblingsAbove(const WindowTable& table, const WindowObject& window) {
    RegionData covered;
    const WindowObject* parent = table.Find(window.parent);
    if (!parent) return covered;
    const POINT parentClient = CRect(ClientOnSurface(table, *parent)).TopLeft();
    for (HWND hwnd : parent->children) {
        // Children are listed topmost first, so those before the window are the ones above it.
        if (hwnd == window.hwnd) break;
        const WindowObject* sibling = table.Find(hwnd);
        if (sibling && (sibling->style & WS_VISIBLE)) {
            covered = covered.Union(RegionData(CRect(sibling->rect) + parentClient));
        }
    }
    return covered;
}

RegionData VisibleRegion::Of(const WindowTable& table, const WindowObject& window, bool clientOnly,
                             bool clipChildren) {
    // Root has followed the whole parent chain, so the loop below can use each parent it finds
    // without checking for null.
    if (!table.IsShown(window) || !Root(table, window)) return RegionData();
    const POINT origin = Origin(table, window);
    const CRect whole(0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top);
    RegionData visible(clientOnly ? CRect(window.client) + origin : whole + origin);
    // For a top-level window the loop does not run: other top-level windows take nothing from its
    // surface.
    for (const WindowObject* current = &window; current->parent != table.Desktop();) {
        const WindowObject* parent = table.Find(current->parent);
        visible = visible.Intersect(RegionData(ClientOnSurface(table, *parent)));
        if (current->style & WS_CLIPSIBLINGS) visible = visible.Subtract(SiblingsAbove(table, *current));
        current = parent;
    }
    if (!clipChildren) return visible;
    const POINT clientOrigin{origin.x + window.client.left, origin.y + window.client.top};
    // A child shows only inside the client area, so only that part of it
    // is taken from the window (a child over the frame leaves the frame).
    const CRect client = CRect(window.client) + origin;
    for (HWND hwnd : window.children) {
        const WindowObject* child = table.Find(hwnd);
        if (child && (child->style & WS_VISIBLE)) {
            CRect shown;
            shown.IntersectRect(CRect(child->rect) + clientOrigin, client);
            visible = visible.Subtract(RegionData(shown));
        }
    }
    return visible;
}

}  // namespace plat::detail
