#include "platform/win/NativeChildren.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/base/CRect.h"
#include "platform/gdi/RegionData.h"
#include "platform/win/Backend.h"
#include "platform/win/WindowTable.h"
#include "platform/win/detail/VisibleRegion.h"

namespace plat {
namespace {

struct NativePlacement {
    HWND topLevel;
    RECT rect{};
    // The parts that show, in the host's coordinates.
    std::vector<RECT> shown;
    friend bool operator==(const NativePlacement& a, const NativePlacement& b) {
        return a.topLevel == b.topLevel && CRect(a.rect) == CRect(b.rect) &&
               std::ranges::equal(a.shown, b.shown, [](const RECT& x, const RECT& y) { return CRect(x) == CRect(y); });
    }
};

struct NativeHosts {
    std::mutex lock;
    // The last placement reported for each host.
    std::map<HWND, NativePlacement> hosts;
};

NativeHosts& NativeHostTable() {
    static auto* hosts = new NativeHosts;
    return *hosts;
}

NativePlacement CurrentNativePlacement(HWND hwnd) {
    auto& table = WindowTable::Instance();
    return table.Read(hwnd, NativePlacement{}, [&](const WindowObject& window) {
        NativePlacement placement;
        const WindowObject* root = detail::VisibleRegion::Root(table, window);
        if (!root) return placement;
        placement.topLevel = root->hwnd;
        const POINT origin = detail::VisibleRegion::Origin(table, window);
        placement.rect = CRect(origin, SIZE{window.rect.right - window.rect.left, window.rect.bottom - window.rect.top});
        // The widget would otherwise lie over everything: it shows only
        // where its host does, none of it when the host is wholly covered
        // (an MDI child behind a maximised one), and not where a window
        // lies over part of it (a cascaded page in front).
        RegionData visible = detail::VisibleRegion::Of(table, window, false, false);
        visible.Offset(-origin.x, -origin.y);
        placement.shown = visible.Rects();
        return placement;
    });
}

}  // namespace

void NativeChildren::Attach(HWND hwnd) {
    {
        auto& hosts = NativeHostTable();
        std::lock_guard guard(hosts.lock);
        // A placement no window has, so the first Refresh reports.
        hosts.hosts.emplace(hwnd, NativePlacement{HWND(), {-1, -1, -1, -1}, {}});
    }
    Refresh();
}

void NativeChildren::Refresh() {
    std::vector<HWND> watched;
    {
        auto& hosts = NativeHostTable();
        std::lock_guard guard(hosts.lock);
        for (const auto& entry : hosts.hosts) watched.push_back(entry.first);
    }
    for (HWND hwnd : watched) {
        const NativePlacement now = CurrentNativePlacement(hwnd);
        {
            auto& hosts = NativeHostTable();
            std::lock_guard guard(hosts.lock);
            auto it = hosts.hosts.find(hwnd);
            if (it == hosts.hosts.end() || it->second == now || !now.topLevel) continue;
            it->second = now;
        }
        Backend::Current()->NativeChildPlaced(hwnd, now.topLevel, now.rect, now.shown);
    }
}

void NativeChildren::FocusChanged(HWND hwnd) {
    {
        auto& hosts = NativeHostTable();
        std::lock_guard guard(hosts.lock);
        if (!hosts.hosts.count(hwnd)) return;
    }
    Backend::Current()->NativeChildFocused(hwnd);
}

void NativeChildren::Destroyed(HWND hwnd) {
    {
        auto& hosts = NativeHostTable();
        std::lock_guard guard(hosts.lock);
        if (!hosts.hosts.erase(hwnd)) return;
    }
    Backend::Current()->NativeChildDestroyed(hwnd);
}

}  // namespace plat
