/*
 * Lends out device contexts that draw on the surface a top-level window shares with its children,
 * and presents the damage when they are closed. Opening finds the window's root under the window
 * table's lock, works out origin and visible region, and records root and surface under the new
 * HDC; closing takes that record out and hands the touched areas to the backend. Moving and
 * copying pixels use the surface without such a record. DCs are created and damage is presented
 * only after the window table's lock is released.
 */
#include "platform/win/detail/WindowSurfaces.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/base/CRect.h"
#include "platform/gdi/BlitApi.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/win/Backend.h"
#include "platform/win/WinStyles.h"
#include "platform/win/detail/VisibleRegion.h"

namespace plat::detail {
namespace {

struct SurfaceDcEntry {
    // Null for DCs whose drawing is never presented.
    HWND topLevel;
    // Weak, so this entry alone keeps no surface alive; if the last owner is gone by the time of
    // Close, nothing is presented.
    std::weak_ptr<Surface> surface;
};

struct SurfaceDcTable {
    std::mutex lock;
    std::unordered_map<HDC, SurfaceDcEntry> dcs;
};

SurfaceDcTable& SurfaceDcs() {
    static auto* opened = new SurfaceDcTable;
    return *opened;
}

// Where a window without pixels draws: one pixel that nothing shows.
std::shared_ptr<Surface> NowhereSurface() {
    static auto* nowhere = new std::shared_ptr<Surface>(Surface::Create(1, 1));
    return *nowhere;
}

// A zero-sized or oversized window gets no surface.
void EnsureSurface(WindowObject& top) {
    const int width = top.rect.right - top.rect.left;
    const int height = top.rect.bottom - top.rect.top;
    if (top.surface && top.surface->Width() == width && top.surface->Height() == height) return;
    auto fresh = Surface::Create(width, height);
    if (fresh && top.surface) fresh->CopyOverlap(*top.surface);
    top.surface = std::move(fresh);
}

struct SurfaceTarget {
    HWND topLevel;
    std::shared_ptr<Surface> surface;
    // The area's top-left corner on the surface.
    POINT origin;
    // Visible pixels in area coordinates.
    RegionData visible;
};

// Expects the table lock.
SurfaceTarget SurfaceTargetOf(const WindowTable& table, const WindowObject& window, const WindowObject& root,
                WindowSurfaces::Area area) {
    const bool client = area == WindowSurfaces::Area::Client;
    SurfaceTarget target{root.hwnd, root.surface, {}, {}};
    if (!target.surface) return target;
    target.origin = client ? CRect(VisibleRegion::ClientOnSurface(table, window)).TopLeft()
                           : VisibleRegion::Origin(table, window);
    target.visible = VisibleRegion::Of(table, window, client, (window.style & WS_CLIPCHILDREN) != 0)
                         .Intersect(RegionData(target.surface->Bounds()));
    // Up to here the region is in surface coordinates. With the client area at (8, 30), surface
    // pixel (10, 35) becomes area pixel (2, 5).
    target.visible.Offset(-target.origin.x, -target.origin.y);
    return target;
}

HDC RegisterSurfaceDc(HDC hdc, HWND topLevel, const std::shared_ptr<Surface>& surface) {
    if (!hdc) return hdc;
    auto& opened = SurfaceDcs();
    std::lock_guard guard(opened.lock);
    opened.dcs[hdc] = {topLevel, surface};
    return hdc;
}

HDC OpenSurfaceDc(const SurfaceTarget& target) {
    // Registered with no window or surface, so Close still knows the DC and deletes it, while
    // PresentDamage stops at the null handle.
    if (!target.surface) return RegisterSurfaceDc(CreateSurfaceDC(NowhereSurface(), {}, RegionData()), HWND(), nullptr);
    return RegisterSurfaceDc(CreateSurfaceDC(target.surface, target.origin, target.visible), target.topLevel,
                    target.surface);
}

void PresentDamage(HWND topLevel, const std::shared_ptr<Surface>& surface, const RECT& damage) {
    if (!topLevel || !surface || CRect(damage).IsRectEmpty()) return;
    // A resize between open and close may have given the window another surface; damage from the
    // old one is dropped rather than presented over the new.
    const bool showing = WindowTable::Instance().Read(topLevel, false, [&](const WindowObject& window) {
        return window.surface == surface && (window.style & WS_VISIBLE) != 0;
    });
    if (showing) Backend::Current()->Present(topLevel, *surface, damage);
}

// Copies the pixels that land on `destination` (surface coordinates) from
// (dx, dy) away, through a copy so that overlapping moves work.
// Each span of the destination takes the pixels dx, dy before it. Rows go
// away from the source, and spans of one row away from theirs, so that no
// pixel is read after it was written.
void MovePixelsWithin(Surface& surface, const RegionData& destination, int dx, int dy) {
    // Nothing is checked against the surface's edges here: MovePixels has already cut both ends to
    // visible pixels, which lie within the surface bounds.
    const auto& bands = destination.Bands();
    auto moveRow = [&](int y, const std::vector<RegionData::Span>& spans) {
        auto moveSpan = [&](const RegionData::Span& span) {
            std::memmove(surface.Row(y) + span.left, surface.Row(y - dy) + span.left - dx,
                         static_cast<std::size_t>(span.right - span.left) * sizeof(Pixel));
        };
        // With dx = 6, span 16 to 20 reads columns 10 to 14, so it must be copied before span 10
        // to 14 is written; hence right to left. memmove covers overlap only inside one span.
        if (dx > 0) {
            std::for_each(spans.rbegin(), spans.rend(), moveSpan);
        } else {
            std::for_each(spans.begin(), spans.end(), moveSpan);
        }
    };
    if (dy > 0) {
        for (auto band = bands.rbegin(); band != bands.rend(); ++band) {
            for (int y = band->bottom - 1; y >= band->top; --y) moveRow(y, band->spans);
        }
    } else {
        for (const auto& band : bands) {
            for (int y = band.top; y < band.bottom; ++y) moveRow(y, band.spans);
        }
    }
}

}  // namespace

HDC WindowSurfaces::Open(HWND hwnd, Area area, const RegionData* limit) {
    auto& table = WindowTable::Instance();
    if (hwnd == table.Desktop()) return OpenScreen();
    SurfaceTarget target;
    {
        // Exclusive, since EnsureSurface may replace the root's surface; MovePixels and CopyTo
        // only read the table and share the lock.
        std::unique_lock lock(table.Mutex());
        const WindowObject* window = table.Find(hwnd);
        if (!window) return HDC();
        const WindowObject* root = VisibleRegion::Root(table, *window);
        if (root) {
            // A DC of a window not shown draws nothing, so it needs no
            // pixels (a hidden frame measuring text or converting points
            // would make them at a size it is not shown at).
            if (table.IsShown(*window)) EnsureSurface(*table.Find(root->hwnd));
            // Runs after EnsureSurface so that it picks up the new surface. Without a root the
            // target stays empty and OpenSurfaceDc falls back to the one-pixel surface.
            target = SurfaceTargetOf(table, *window, *root, area);
        }
    }
    if (limit) target.visible = target.visible.Intersect(*limit);
    return OpenSurfaceDc(target);
}

HDC WindowSurfaces::OpenScreen() {
    static std::mutex lock;
    static auto* screen = new std::shared_ptr<Surface>;
    std::lock_guard guard(lock);
    const SIZE size = ScreenSize();
    // A changed screen size starts a new surface without copying the old contents; otherwise the
    // screen DCs all draw on the same one.
    if (!*screen || (*screen)->Width() != size.cx || (*screen)->Height() != size.cy) {
        *screen = Surface::Create(size.cx, size.cy);
    }
    SurfaceTarget target{HWND(), *screen, {}, *screen ? RegionData((*screen)->Bounds()) : RegionData()};
    return OpenSurfaceDc(target);
}

bool WindowSurfaces::Close(HDC hdc) {
    SurfaceDcEntry dc;
    {
        auto& opened = SurfaceDcs();
        std::lock_guard guard(opened.lock);
        auto it = opened.dcs.find(hdc);
        if (it == opened.dcs.end()) return false;
        dc = it->second;
        // Erased before DeleteDC frees the handle: another thread could be given the same value at
        // once, and its fresh entry would be the one removed. A repeated Close finds no entry and
        // returns false.
        opened.dcs.erase(it);
    }
    // Has to come before DeleteDC, as the damage is asked for through the DC.
    const std::vector<RECT> damage = TakeDamageAreas(hdc);
    DeleteDC(hdc);
    const std::shared_ptr<Surface> surface = dc.surface.lock();
    for (const RECT& area : damage) PresentDamage(dc.topLevel, surface, area);
    return true;
}

RegionData WindowSurfaces::MovePixels(HWND hwnd, const RegionData& source, const RegionData& clip, int dx,
                                      int dy) {
    auto& table = WindowTable::Instance();
    SurfaceTarget target;
    {
        std::shared_lock lock(table.Mutex());
        const WindowObject* window = table.Find(hwnd);
        const WindowObject* root = window ? VisibleRegion::Root(table, *window) : nullptr;
        if (!root) return RegionData();
        target = SurfaceTargetOf(table, *window, *root, Area::Client);
    }
    if (!target.surface) return RegionData();
    // For source columns 0 to 100, visible columns 0 to 80 and dx = 30, the source is cut to 0 to
    // 80, moves to 30 to 110 and is cut again to 30 to 80.
    RegionData moved = source.Intersect(target.visible);
    moved.Offset(dx, dy);
    moved = moved.Intersect(target.visible).Intersect(clip);
    if (moved.IsEmpty()) return moved;
    RegionData onSurface = moved;
    onSurface.Offset(target.origin.x, target.origin.y);
    MovePixelsWithin(*target.surface, onSurface, dx, dy);
    // Presents the bounding box, which may hold pixels that did not move; the caller gets the
    // exact region, in client coordinates.
    PresentDamage(target.topLevel, target.surface, onSurface.Bounds());
    return moved;
}

bool WindowSurfaces::CopyTo(HWND hwnd, Area area, HDC target) {
    auto& table = WindowTable::Instance();
    std::shared_ptr<Surface> surface;
    POINT origin{};
    SIZE size{};
    {
        std::shared_lock lock(table.Mutex());
        const WindowObject* window = table.Find(hwnd);
        const WindowObject* root = window ? VisibleRegion::Root(table, *window) : nullptr;
        if (!root || !root->surface) return false;
        // Holding a share keeps the pixels alive after the lock is released, even if a resize
        // replaces the surface meanwhile.
        surface = root->surface;
        const bool client = area == Area::Client;
        const CRect rect = client ? CRect(VisibleRegion::ClientOnSurface(table, *window))
                                  : CRect(VisibleRegion::Origin(table, *window),
                                          SIZE{window->rect.right - window->rect.left,
                                               window->rect.bottom - window->rect.top});
        origin = rect.TopLeft();
        size = {rect.Width(), rect.Height()};
    }
    // The whole surface is readable, not just the window's visible part, so whatever else was
    // drawn inside the area is copied too.
    RegionData readable(surface->Bounds());
    readable.Offset(-origin.x, -origin.y);
    const HDC source = CreateSurfaceDC(surface, origin, readable);
    const BOOL copied = BitBlt(target, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
    DeleteDC(source);
    return copied != FALSE;
}

}  // namespace plat::detail
