/*
 * Moves, sizes, shows and places windows, and converts between client and screen coordinates.
 * Questions about geometry are answered from the stored rectangles under WindowTable's lock.
 * Changes go to WindowPositioner, either at once or, for a deferred batch, when the batch ends. A
 * batch runs from BeginDeferWindowPos through any number of DeferWindowPos calls to
 * EndDeferWindowPos, and a step naming a dead window discards it. Positioning and showing are
 * started with neither the table's nor the batch lock held by this code.
 */
#include "platform/win/WindowPosApi.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/base/CRect.h"
#include "platform/base/HandleCounter.h"
#include "platform/win/WinErrors.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowAnimation.h"
#include "platform/win/WindowTable.h"
#include "platform/win/detail/NonClientArea.h"
#include "platform/win/detail/WindowPositioner.h"

namespace plat {
namespace {

// Open batches by handle, shared by all threads; the lock guards the map and the vectors in it.
struct DeferredPositions {
    std::mutex lock;
    std::unordered_map<HDWP, std::vector<WINDOWPOS>> batches;
};

DeferredPositions& Deferred() {
    // Allocated once and never deleted, so it stays usable while other static objects are being
    // destroyed at exit.
    static auto* deferred = new DeferredPositions;
    return *deferred;
}

// The screen origin of a window's client area; the screen's for null.
bool ClientOriginOf(HWND hwnd, POINT& origin) {
    if (!hwnd) {
        origin = POINT{};
        return true;
    }
    auto& table = WindowTable::Instance();
    return table.Read(hwnd, false, [&](const WindowObject& window) {
        origin = table.ClientOrigin(window);
        return true;
    });
}

HWND ChildAt(HWND parent, POINT pt, UINT flags) {
    auto& table = WindowTable::Instance();
    return table.Read(parent, HWND(), [&](const WindowObject& window) {
        // The parent's window rectangle in its client coordinates.
        const CRect outer(-window.client.left, -window.client.top,
                          window.rect.right - window.rect.left - window.client.left,
                          window.rect.bottom - window.rect.top - window.client.top);
        // The frame counts as part of the parent. A 200 by 150 window whose client area is
        // (8,30)-(192,142) gives outer (-8,-30)-(192,120), so the point (-5,-10) is inside.
        if (!outer.PtInRect(pt)) return HWND();
        for (HWND hwnd : window.children) {
            const WindowObject* child = table.Find(hwnd);
            // Child rectangles are in the parent's client coordinates, as pt is, so they compare
            // directly. Children come topmost first, and the first one to pass is the answer.
            if (!child || !CRect(child->rect).PtInRect(pt)) continue;
            // A child skipped by a flag does not end the search; the ones beneath it still get
            // their turn.
            if ((flags & CWP_SKIPINVISIBLE) && !(child->style & WS_VISIBLE)) continue;
            if ((flags & CWP_SKIPDISABLED) && (child->style & WS_DISABLED)) continue;
            if ((flags & CWP_SKIPTRANSPARENT) && (child->exStyle & WS_EX_TRANSPARENT)) continue;
            return hwnd;
        }
        // Inside the parent but on no eligible child: the parent itself, as opposed to null for a
        // point outside.
        return parent;
    });
}

}  // namespace
}  // namespace plat

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return plat::detail::WindowPositioner::SetPos(hwnd, insertAfter, x, y, cx, cy, flags) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    // SWP_NOZORDER is what makes the null insertAfter harmless; without it, null means HWND_TOP
    // and each move would raise the window.
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
    return SetWindowPos(hwnd, HWND(), x, y, width, height, flags);
}

HDWP BeginDeferWindowPos(int count) {
    if (count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HDWP();
    }
    HDWP batch(plat::HandleCounter::Next());
    auto& deferred = plat::Deferred();
    std::lock_guard guard(deferred.lock);
    // Indexing creates the entry, so even a batch with no steps can be ended. The count only
    // reserves room; more steps than that may follow.
    deferred.batches[batch].reserve(static_cast<std::size_t>(count));
    return batch;
}

HDWP DeferWindowPos(HDWP batch, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    auto& deferred = plat::Deferred();
    std::lock_guard guard(deferred.lock);
    auto it = deferred.batches.find(batch);
    // An unknown handle, such as that of a batch already ended or abandoned, fails without setting
    // an error here.
    if (it == deferred.batches.end()) return HDWP();
    if (!IsWindow(hwnd)) {
        // A failed step abandons the whole batch.
        deferred.batches.erase(it);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return HDWP();
    }
    // Stored as given; position and flags are not looked at until the batch ends.
    it->second.push_back(WINDOWPOS{hwnd, insertAfter, x, y, cx, cy, flags});
    return batch;
}

BOOL EndDeferWindowPos(HDWP batch) {
    std::vector<WINDOWPOS> positions;
    {
        auto& deferred = plat::Deferred();
        std::lock_guard guard(deferred.lock);
        auto it = deferred.batches.find(batch);
        if (it == deferred.batches.end()) return FALSE;
        // The steps are taken out and the entry erased before any window moves. Positioning sends
        // messages, and a handler that used a batch of its own would deadlock if the lock were
        // still held. A second end of the same handle finds nothing and returns FALSE.
        positions = std::move(it->second);
        deferred.batches.erase(it);
    }
    // Applied one by one in the order they were added. A window destroyed since then fails its own
    // step without stopping the others, and the result is still TRUE.
    for (const WINDOWPOS& pos : positions) {
        SetWindowPos(pos.hwnd, pos.hwndInsertAfter, pos.x, pos.y, pos.cx, pos.cy, pos.flags);
    }
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    if (!rect) return FALSE;
    auto& table = plat::WindowTable::Instance();
    return table.Read(hwnd, false,
                      [&](const plat::WindowObject& window) {
                          *rect = table.ScreenRect(window);
                          return true;
                      })
               ? TRUE
               : FALSE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    if (!rect) return FALSE;
    auto& table = plat::WindowTable::Instance();
    return table.Read(hwnd, false,
                      [&](const plat::WindowObject& window) {
                          // The desktop reports its screen rectangle, which need not start at 0,0.
                          // Any other window gets its client size at the origin: (8,30)-(192,142)
                          // becomes (0,0)-(184,112).
                          if (hwnd == table.Desktop()) {
                              *rect = table.ScreenRect(window);
                          } else {
                              *rect = {0, 0, window.client.right - window.client.left,
                                       window.client.bottom - window.client.top};
                          }
                          return true;
                      })
               ? TRUE
               : FALSE;
}

BOOL ClientToScreen(HWND hwnd, POINT* pt) {
    POINT origin;
    // Null is refused here because ClientOriginOf would take it for the screen and report success.
    if (!pt || !hwnd || !plat::ClientOriginOf(hwnd, origin)) return FALSE;
    pt->x += origin.x;
    pt->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* pt) {
    POINT origin;
    if (!pt || !hwnd || !plat::ClientOriginOf(hwnd, origin)) return FALSE;
    pt->x -= origin.x;
    pt->y -= origin.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    POINT fromOrigin;
    POINT toOrigin;
    // Unlike in ClientToScreen, a null window is allowed on either side and means screen
    // coordinates.
    if (!plat::ClientOriginOf(from, fromOrigin) || !plat::ClientOriginOf(to, toOrigin)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // With from at (100,50) and to at (30,20) the offset is (70,30), so the point (5,5) becomes
    // (75,35).
    const int dx = fromOrigin.x - toOrigin.x;
    const int dy = fromOrigin.y - toOrigin.y;
    // Null points are accepted; the call then only works out the offset.
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // Each offset is cut to 16 bits, so -10 travels as 0xFFF6 and has to be read back as a signed
    // short. Equal origins also give 0, the same as failure.
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect) return FALSE;
    // Insets are widths per side, so they are taken from left and top and added to right and
    // bottom: insets of 8, 30, 8 and 8 turn (0,0)-(100,50) into (-8,-30)-(108,58).
    const RECT insets = plat::detail::NonClientArea::Insets(style, exStyle, menu != FALSE, false);
    rect->left -= insets.left;
    rect->top -= insets.top;
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

HWND WindowFromPoint(POINT pt) {
    auto& table = plat::WindowTable::Instance();
    // One shared lock spans both lookups, so the tree cannot change between finding the top-level
    // window and searching inside it.
    std::shared_lock lock(table.Mutex());
    const HWND top = table.TopLevelAt(pt);
    return top ? table.DeepestAt(top, pt) : HWND();
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) { return plat::ChildAt(parent, pt, CWP_ALL); }

HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags) { return plat::ChildAt(parent, pt, flags); }

BOOL ShowWindow(HWND hwnd, int command) { return plat::detail::WindowPositioner::Show(hwnd, command) ? TRUE : FALSE; }

BOOL AnimateWindow(HWND hwnd, DWORD time, DWORD flags) {
    const bool hide = (flags & AW_HIDE) != 0;
    // Only a real change goes ahead: hiding needs a visible window and showing a hidden one.
    if (!IsWindow(hwnd) || (IsWindowVisible(hwnd) != FALSE) != hide) return FALSE;
    ShowWindow(hwnd, hide ? SW_HIDE : (flags & AW_ACTIVATE) ? SW_SHOW : SW_SHOWNA);
    // The growing effect runs only for AW_CENTER when showing, after the window is already up; in
    // other cases time is unused.
    if (!hide && (flags & AW_CENTER)) plat::WindowAnimation::Grow(hwnd, time);
    return TRUE;
}

// A dead window reads as style 0 and so gives FALSE, with the last error set by the read.
BOOL IsIconic(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & WS_MINIMIZE) ? TRUE : FALSE; }

BOOL IsZoomed(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & WS_MAXIMIZE) ? TRUE : FALSE; }

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
    if (!placement) return FALSE;
    return plat::WindowTable::Instance().Read(
               hwnd, false,
               [&](const plat::WindowObject& window) {
                   const bool minimized = (window.style & WS_MINIMIZE) != 0;
                   const bool maximized = (window.style & WS_MAXIMIZE) != 0;
                   placement->length = sizeof(WINDOWPLACEMENT);
                   placement->flags = window.restoreToMaximized ? WPF_RESTORETOMAXIMIZED : 0;
                   // Minimised is tested first, so it wins if both style bits are set.
                   placement->showCmd = minimized   ? SW_SHOWMINIMIZED
                                        : maximized ? SW_SHOWMAXIMIZED
                                                    : SW_SHOWNORMAL;
                   placement->ptMinPosition = window.minPosition;
                   placement->ptMaxPosition = window.maxPosition;
                   // A minimised or maximised window reports the rectangle it will restore to;
                   // otherwise the current one is the normal one.
                   placement->rcNormalPosition = minimized || maximized ? window.normalRect : window.rect;
                   return true;
               })
               ? TRUE
               : FALSE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
    // The caller must fill in length beforehand; it is compared exactly.
    if (!placement || placement->length != sizeof(WINDOWPLACEMENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const RECT normal = placement->rcNormalPosition;
    const bool isNormal = plat::WindowTable::Instance().Write(hwnd, false, [&](plat::WindowObject& window) {
        window.normalRect = normal;
        // The minimised position is taken only when its flag asks for it, while the maximised
        // position is always replaced.
        if (placement->flags & WPF_SETMINPOSITION) window.minPosition = placement->ptMinPosition;
        window.maxPosition = placement->ptMaxPosition;
        window.restoreToMaximized = (placement->flags & WPF_RESTORETOMAXIMIZED) != 0;
        // The result says whether the window is in its normal state now. It is also false for a
        // dead window, hence the IsWindow test that follows.
        return !(window.style & (WS_MINIMIZE | WS_MAXIMIZE));
    });
    if (!IsWindow(hwnd)) return FALSE;
    // A minimised or maximised window is not moved here; the stored normalRect serves when it is
    // restored.
    if (isNormal) {
        SetWindowPos(hwnd, HWND(), normal.left, normal.top, normal.right - normal.left,
                     normal.bottom - normal.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Comes last, so that a command to minimise, maximise or restore finds the new placement
    // already stored.
    ShowWindow(hwnd, static_cast<int>(placement->showCmd));
    return TRUE;
}
