/*
 * Collects what must be repainted in each window and hands it out as WM_PAINT in paint order.
 * Redraw walks down the window tree, adds to or takes from the update of each window it reaches
 * under the table's exclusive lock, and wakes the owning threads once the lock is gone. The pump
 * then asks NextToPaint, and Deliver calls the window and settles what it left waiting. A
 * per-thread index mirrors which windows wait, so a change to the region, the frame flag or the
 * internal flag has to be followed by reindexing.
 */
#include "platform/win/detail/UpdateRegions.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "platform/base/CRect.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowTable.h"
#include "platform/win/detail/MessagePump.h"

namespace plat::detail {
namespace {

// The windows waiting for paint, by thread; guarded by WindowTable's lock.
using PaintWaitIndex = std::unordered_map<DWORD, std::set<HWND>>;

PaintWaitIndex& WindowsWaitingForPaint() {
    static auto* waiting = new PaintWaitIndex;
    return *waiting;
}

// Initialised for its side effect: the pump learns its paint source during static initialisation,
// with no call needed from elsewhere.
const bool g_paintSourceInstalled = (MessagePump::SetPaintSource(&UpdateRegions::NextToPaint), true);

// A pending erase alone does not count, which is why TakeErase can clear it without reindexing.
bool WantsPaint(const WindowObject& window) {
    return !window.update.IsEmpty() || window.ncPaint || window.internalPaint;
}

// Call it with the table locked for writing, after the flags and the region have their new values;
// a stale entry would make NextToPaint offer a valid window or miss a waiting one.
void IndexPaintWait(const WindowObject& window) {
    auto& waiting = WindowsWaitingForPaint()[window.threadId];
    if (WantsPaint(window)) {
        waiting.insert(window.hwnd);
    } else {
        waiting.erase(window.hwnd);
    }
}

void MarkPainted(WindowObject& window) {
    window.update = RegionData();
    window.ncPaint = window.erase = window.internalPaint = false;
    // Moves even if nothing was waiting, so that Deliver notices a window that took its update.
    ++window.paintSerial;
    IndexPaintWait(window);
}

CRect ClientBoxOf(const WindowObject& window) {
    return {0, 0, window.client.right - window.client.left, window.client.bottom - window.client.top};
}

CRect WindowBoxOf(const WindowObject& window) {
    return {0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
}

// Whether an area in window coordinates covers some of the frame.
bool TouchesFrame(const WindowObject& window, const RegionData& inWindow) {
    // With a 100 by 80 window whose client is {4, 20, 96, 76}, the area {0, 0, 50, 30} leaves
    // frame pixels over, while {10, 30, 20, 40} leaves none.
    return !inWindow.Intersect(RegionData(WindowBoxOf(window))).Subtract(RegionData(window.client)).IsEmpty();
}

bool IncludesChildren(const WindowObject& window, UINT flags) {
    if (flags & RDW_ALLCHILDREN) return true;
    return !(flags & RDW_NOCHILDREN) && !(window.style & WS_CLIPCHILDREN);
}

struct RedrawPass {
    WindowTable& table;
    UINT flags;
    std::vector<DWORD> threads;
};

void InvalidateIn(WindowObject& window, const RegionData& area, bool frame, UINT flags) {
    if (!area.IsEmpty()) {
        window.update = window.update.Union(area);
        if (flags & RDW_ERASE) window.erase = true;
    }
    // The frame is marked even when the area misses the client, as for a child touched only on its
    // border.
    if (frame) window.ncPaint = true;
    if (flags & RDW_INTERNALPAINT) window.internalPaint = true;
}

void ValidateIn(WindowObject& window, const RegionData& area, bool frame, UINT flags) {
    window.update = window.update.Subtract(area);
    if (frame && (flags & RDW_NOFRAME)) window.ncPaint = false;
    if (flags & RDW_NOINTERNALPAINT) window.internalPaint = false;
    // Once the region is empty there is nothing left to erase, so the flag goes even without
    // RDW_NOERASE.
    if ((flags & RDW_NOERASE) || window.update.IsEmpty()) window.erase = false;
    ++window.paintSerial;
}

// Declared ahead because it and ApplyRedrawToChildren call each other on the way down the tree.
void ApplyRedraw(RedrawPass& pass, WindowObject& window, const RegionData& area, bool frame);

void ApplyRedrawToChildren(RedrawPass& pass, const WindowObject& window, const RegionData& area) {
    for (HWND hwnd : window.children) {
        WindowObject* child = pass.table.Find(hwnd);
        if (!child) continue;
        // The area goes from the parent's client to the child's window and then to the child's
        // client coordinates. For a child at {10, 10, 60, 50} with client {2, 12, 48, 38}, the
        // area {0, 0, 20, 30} becomes {-10, -10, 10, 20}, is cut to {0, 0, 10, 20}, which touches
        // the frame, and ends as {-2, -12, 8, 8}; ApplyRedraw cuts that to {0, 0, 8, 8}.
        RegionData inChild = area;
        inChild.Offset(-child->rect.left, -child->rect.top);
        inChild = inChild.Intersect(RegionData(WindowBoxOf(*child)));
        if (inChild.IsEmpty()) continue;
        const bool frame = TouchesFrame(*child, inChild);
        inChild.Offset(-child->client.left, -child->client.top);
        ApplyRedraw(pass, *child, inChild, frame);
    }
}

void ApplyRedraw(RedrawPass& pass, WindowObject& window, const RegionData& area, bool frame) {
    // A window that is not shown ends the walk here, so its descendants are not visited either.
    if (!pass.table.IsShown(window)) return;
    const RegionData inClient = area.Intersect(RegionData(ClientBoxOf(window)));
    if (pass.flags & RDW_INVALIDATE) {
        InvalidateIn(window, inClient, frame, pass.flags);
    } else if (pass.flags & RDW_VALIDATE) {
        ValidateIn(window, inClient, frame, pass.flags);
    }
    IndexPaintWait(window);
    pass.threads.push_back(window.threadId);
    // Children get the clipped area, so nothing outside an ancestor's client reaches them.
    if (IncludesChildren(window, pass.flags)) ApplyRedrawToChildren(pass, window, inClient);
}

void ApplyRedrawToWindow(RedrawPass& pass, WindowObject& window, const RegionData* area) {
    // Either flag makes the frame take part; InvalidateIn or ValidateIn decides whether it is
    // marked or cleared. When an area is given, the frame takes part only if that area touches it.
    const bool frameFlag = (pass.flags & (RDW_FRAME | RDW_NOFRAME)) != 0;
    if (!area) {
        ApplyRedraw(pass, window, RegionData(ClientBoxOf(window)), frameFlag);
        return;
    }
    RegionData inWindow = *area;
    inWindow.Offset(window.client.left, window.client.top);
    ApplyRedraw(pass, window, *area, frameFlag && TouchesFrame(window, inWindow));
}

void WakeThreads(std::vector<DWORD> threads) {
    // unique drops only neighbouring duplicates, hence the sort; each thread is then woken once
    // however many of its windows changed.
    std::sort(threads.begin(), threads.end());
    threads.erase(std::unique(threads.begin(), threads.end()), threads.end());
    for (DWORD threadId : threads) {
        if (auto queue = ThreadQueue::Find(threadId)) queue->Wake();
    }
}

void ForgetTree(WindowTable& table, WindowObject& window) {
    MarkPainted(window);
    for (HWND hwnd : window.children) {
        if (WindowObject* child = table.Find(hwnd)) ForgetTree(table, *child);
    }
}

// The window's place in paint order: its position counted from the bottom
// of its siblings at every level from the top.
std::vector<std::size_t> PaintPath(const WindowTable& table, const WindowObject& window) {
    // Siblings are listed topmost first, so for {A, B, C} the path of C is {1} and that of A is
    // {3}; the upper of two children of A gets {3, 2}. Compared element by element, a parent's
    // path is a prefix of its child's and sorts before it, and a lower sibling with its whole
    // subtree sorts before a higher one.
    std::vector<std::size_t> path;
    for (const WindowObject* current = &window; current->parent;) {
        const WindowObject* parent = table.Find(current->parent);
        if (!parent) break;
        const auto& siblings = parent->children;
        const auto at = std::find(siblings.begin(), siblings.end(), current->hwnd);
        path.push_back(static_cast<std::size_t>(siblings.end() - at));
        current = parent;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// Whether a redraw of root with these flags reaches the window.
bool RedrawReaches(const WindowTable& table, const WindowObject& root, const WindowObject& window, UINT flags) {
    // Climbs from the window to root and asks each parent on the way whether the redraw would pass
    // through it. The window's own style does not matter, and reaching the desktop means root is
    // not an ancestor.
    for (const WindowObject* current = &window;;) {
        if (current == &root) return true;
        const WindowObject* parent = table.Find(current->parent);
        if (!parent || parent->hwnd == table.Desktop() || !IncludesChildren(*parent, flags)) return false;
        current = parent;
    }
}

template <class Accept>
std::vector<HWND> WaitingInOrder(const WindowTable& table, DWORD threadId, Accept accept) {
    std::vector<std::pair<std::vector<std::size_t>, HWND>> found;
    // Looked up with find, since callers hold the lock only shared and operator[] could insert
    // while other threads read.
    auto it = WindowsWaitingForPaint().find(threadId);
    if (it == WindowsWaitingForPaint().end()) return {};
    for (HWND hwnd : it->second) {
        const WindowObject* window = table.Find(hwnd);
        if (window && accept(*window)) found.emplace_back(PaintPath(table, *window), hwnd);
    }
    std::sort(found.begin(), found.end());
    std::vector<HWND> ordered;
    for (auto& entry : found) ordered.push_back(entry.second);
    return ordered;
}

}  // namespace

bool UpdateRegions::Redraw(HWND hwnd, const RegionData* area, UINT flags) {
    auto& table = WindowTable::Instance();
    RedrawPass pass{table, flags, {}};
    {
        std::unique_lock lock(table.Mutex());
        WindowObject* window = table.Find(hwnd ? hwnd : table.Desktop());
        if (!window) return false;
        if (window->hwnd == table.Desktop()) {
            // The area is not used for the desktop: each top-level window is redrawn whole.
            for (HWND top : window->children) ApplyRedrawToWindow(pass, *table.Find(top), nullptr);
        } else {
            ApplyRedrawToWindow(pass, *window, area);
        }
    }
    // Woken after the lock is released, because a woken thread needs the same lock in NextToPaint.
    WakeThreads(std::move(pass.threads));
    return true;
}

void UpdateRegions::InvalidateWhole(HWND hwnd) {
    Redraw(hwnd, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void UpdateRegions::Uncover(HWND parent, const RECT& area) {
    if (!parent || parent == WindowTable::Instance().Desktop() || CRect(area).IsRectEmpty()) return;
    const RegionData region(area);
    // Without RDW_FRAME the parent's own frame stays as it is; children under the area still get
    // theirs checked in ApplyRedrawToChildren.
    Redraw(parent, &region, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void UpdateRegions::Forget(HWND hwnd) {
    auto& table = WindowTable::Instance();
    std::unique_lock lock(table.Mutex());
    if (WindowObject* window = table.Find(hwnd)) ForgetTree(table, *window);
}

UpdateRegions::Pending UpdateRegions::TakeAll(HWND hwnd) {
    return WindowTable::Instance().Write(hwnd, Pending{}, [](WindowObject& window) {
        // Copied before MarkPainted clears it, within one write, so an invalidation from another
        // thread is either in this result or still waiting afterwards.
        Pending pending{window.update, window.erase, window.ncPaint};
        MarkPainted(window);
        return pending;
    });
}

bool UpdateRegions::TakeFrame(HWND hwnd) {
    return WindowTable::Instance().Write(hwnd, false, [](WindowObject& window) {
        const bool frame = std::exchange(window.ncPaint, false);
        // The frame may have been the only thing waiting, in which case the window leaves the
        // index here.
        IndexPaintWait(window);
        return frame;
    });
}

bool UpdateRegions::TakeErase(HWND hwnd) {
    return WindowTable::Instance().Write(hwnd, false,
                                         [](WindowObject& window) { return std::exchange(window.erase, false); });
}

RegionData UpdateRegions::Area(HWND hwnd) {
    return WindowTable::Instance().Read(hwnd, RegionData(),
                                        [](const WindowObject& window) { return window.update; });
}

bool UpdateRegions::NeedsPaint(HWND hwnd) { return WindowTable::Instance().Read(hwnd, false, WantsPaint); }

void UpdateRegions::Scroll(HWND hwnd, const RegionData& scroll, const RegionData& clip, int dx, int dy) {
    WindowTable::Instance().Write(hwnd, false, [&](WindowObject& window) {
        // Only the part inside the scrolled area moves. With scroll and clip {0, 0, 100, 100} and
        // dy -4, a pending {0, 0, 10, 10} moves to {0, -4, 10, 6} and is kept as {0, 0, 10, 6};
        // pending parts outside the scrolled area stay where they are.
        RegionData moved = window.update.Intersect(scroll);
        moved.Offset(dx, dy);
        window.update = window.update.Subtract(scroll).Union(moved.Intersect(clip));
        IndexPaintWait(window);
        return true;
    });
}

bool UpdateRegions::NextToPaint(DWORD threadId, const MessageFilter& filter, MSG& out) {
    auto& table = WindowTable::Instance();
    std::shared_lock lock(table.Mutex());
    const auto ordered = WaitingInOrder(table, threadId, [&](const WindowObject& window) {
        return filter.Matches(window.hwnd, WM_PAINT);
    });
    if (ordered.empty()) return false;
    // Nothing is taken from the index: the window is offered again until its update is taken or
    // validated. The zero wParam left here is what makes Deliver settle the window afterwards.
    out = MSG{};
    out.hwnd = ordered.front();
    out.message = WM_PAINT;
    return true;
}

std::vector<HWND> UpdateRegions::PaintOrder(HWND root, UINT flags) {
    auto& table = WindowTable::Instance();
    std::shared_lock lock(table.Mutex());
    const WindowObject* top = table.Find(root);
    if (!top) return {};
    // Only windows of root's own thread are listed, even if descendants of other threads wait too.
    return WaitingInOrder(table, top->threadId,
                          [&](const WindowObject& window) { return RedrawReaches(table, *top, window, flags); });
}

LRESULT UpdateRegions::Deliver(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    auto& table = WindowTable::Instance();
    // Read before the call and compared after it. An unchanged serial means the window validated
    // nothing, so its update is dropped; a changed one means that what waits now should bring
    // another WM_PAINT.
    const unsigned serial = table.Read(hwnd, 0u, [](const WindowObject& window) { return window.paintSerial; });
    const LRESULT result = MessagePump::CallWindow(hwnd, WM_PAINT, wParam, lParam);
    if (wParam != 0) return result;
    // A frame the window left waiting is painted, as BeginPaint would have.
    if (TakeFrame(hwnd)) SendMessage(hwnd, WM_NCPAINT, 1, 0);
    table.Write(hwnd, false, [&](WindowObject& window) {
        if (window.paintSerial == serial && WantsPaint(window)) MarkPainted(window);
        return true;
    });
    return result;
}

}  // namespace plat::detail
