/*
 * Moves, sizes, shows, hides and restacks windows, and sends the messages that go with it. SetPos
 * is the centre: it asks the window, computes the new rectangles, stores them in one write, and
 * then brings the backend, painting, activation and the window itself up to date. Show turns a
 * command into a state change plus a SetPos call. Both do their work on the thread that owns the
 * window. Handlers run by the messages may change or destroy the window, so values are copied out
 * of the table and the window is checked again along the way.
 */
#include "platform/win/detail/WindowPositioner.h"

#include "platform/gdi/SystemMetricsApi.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/Backend.h"
#include "platform/win/MessageApi.h"
#include "platform/win/NativeChildren.h"
#include "platform/win/SystemParametersApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTable.h"
#include "platform/win/detail/Activation.h"
#include "platform/win/detail/Caret.h"
#include "platform/win/detail/NonClientArea.h"
#include "platform/win/detail/UpdateRegions.h"

namespace plat::detail {
namespace {

// A copy of the window's fields, so that messages can be sent and rectangles compared without
// holding the table's lock. An unknown window leaves the defaults, with found false.
struct Placement {
    HWND parent;
    bool found = false;
    bool foreign = false;
    bool topLevel = false;
    bool visible = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect;
    RECT clientInParent;
    bool restoreToMaximized = false;
};

Placement PlacementOf(HWND hwnd) {
    const DWORD self = GetCurrentThreadId();
    auto& table = WindowTable::Instance();
    return table.Read(hwnd, Placement{}, [&](const WindowObject& window) {
        Placement p;
        p.parent = window.parent;
        // The desktop counts as not found, which makes SetPos and Show refuse it.
        p.found = window.hwnd != table.Desktop();
        p.foreign = window.threadId != self;
        p.topLevel = window.parent == table.Desktop();
        p.visible = (window.style & WS_VISIBLE) != 0;
        p.style = window.style;
        p.exStyle = window.exStyle;
        p.rect = window.rect;
        // The client is stored relative to the window's corner; here it is moved into the parent's
        // coordinates, like rect. A window at left 100 with client left 4 gives 104.
        p.clientInParent = {window.rect.left + window.client.left, window.rect.top + window.client.top,
                            window.rect.left + window.client.right, window.rect.top + window.client.bottom};
        p.restoreToMaximized = window.restoreToMaximized;
        return p;
    });
}

// Each value keeps its low 16 bits, so -5 travels as 0xFFFB and reads as -5 again when taken as a
// signed 16-bit number.
LPARAM PackSize(int a, int b) { return MAKELPARAM(static_cast<WORD>(a), static_cast<WORD>(b)); }

// The requested rectangle, keeping the current position or size as the
// flags ask.
RECT RequestedRect(const WINDOWPOS& pos, const RECT& current) {
    // The move comes first because the size is applied from the new corner. From {10, 10, 110,
    // 60}, a move to (30, 40) with SWP_NOSIZE gives {30, 40, 130, 90}. A negative size becomes 0.
    RECT rect = current;
    if (!(pos.flags & SWP_NOMOVE)) {
        rect = {pos.x, pos.y, pos.x + (current.right - current.left), pos.y + (current.bottom - current.top)};
    }
    if (!(pos.flags & SWP_NOSIZE)) {
        rect.right = rect.left + std::max(pos.cx, 0);
        rect.bottom = rect.top + std::max(pos.cy, 0);
    }
    return rect;
}

// What really changed, as opposed to what the flags asked for. Only zOrder is set by the request
// alone, without comparing the old order.
struct Change {
    bool moved = false;
    bool sized = false;
    bool shown = false;
    bool hidden = false;
    bool zOrder = false;
};

Change StoreNewPlacement(HWND hwnd, const WINDOWPOS& pos, const RECT& rect, const RECT& client) {
    auto& table = WindowTable::Instance();
    return table.Write(hwnd, Change{}, [&](WindowObject& window) {
        Change change;
        // Compared before the fields are overwritten, and in the same write, so the result matches
        // what was replaced.
        change.moved = rect.left != window.rect.left || rect.top != window.rect.top;
        change.sized = rect.right - rect.left != window.rect.right - window.rect.left ||
                       rect.bottom - rect.top != window.rect.bottom - window.rect.top;
        window.rect = rect;
        // The client comes in parent coordinates and is stored relative to the window's corner,
        // the reverse of PlacementOf.
        window.client = {client.left - rect.left, client.top - rect.top, client.right - rect.left,
                         client.bottom - rect.top};
        if ((pos.flags & SWP_SHOWWINDOW) && !(window.style & WS_VISIBLE)) {
            window.style |= WS_VISIBLE;
            change.shown = true;
        }
        if ((pos.flags & SWP_HIDEWINDOW) && (window.style & WS_VISIBLE)) {
            window.style &= ~WS_VISIBLE;
            change.hidden = true;
        }
        if (!(pos.flags & SWP_NOZORDER)) {
            table.Link(window, pos.hwndInsertAfter);
            const bool raised = pos.hwndInsertAfter == HWND_TOP || pos.hwndInsertAfter == HWND_TOPMOST;
            // Owned windows are raised along only when a top-level window is put on top, not when
            // it goes behind some other window.
            if (window.parent == table.Desktop() && raised && !(pos.flags & SWP_NOOWNERZORDER)) {
                table.RaiseOwned(hwnd);
            }
            change.zOrder = true;
        }
        return change;
    });
}

void TellBackend(HWND hwnd, const Change& change) {
    auto backend = Backend::Current();
    if (change.moved || change.sized) {
        // The rectangle is copied out first, so that the backend is called without the table's
        // lock.
        auto& table = WindowTable::Instance();
        RECT screen;
        table.Read(hwnd, false, [&](const WindowObject& window) {
            screen = table.ScreenRect(window);
            return true;
        });
        backend->TopLevelMoved(hwnd, screen);
    }
    if (change.shown || change.hidden) backend->TopLevelShown(hwnd, change.shown);
}

// What a move, size, show, hide or restacking uncovers in the parent and
// covers of the window is painted again.
void RepaintPlacement(HWND hwnd, const Placement& before, const Change& change, UINT flags) {
    if (flags & SWP_NOREDRAW) return;
    const bool frameChanged = (flags & SWP_FRAMECHANGED) != 0;
    if (change.hidden) UpdateRegions::Forget(hwnd);
    // The old rectangle is uncovered, not the new one: that is where the parent shows again. A
    // top-level window has no parent area to repaint.
    if (!before.topLevel && before.visible && (change.moved || change.sized || change.hidden)) {
        UpdateRegions::Uncover(before.parent, before.rect);
    }
    // A child shares the surface of its top-level window, so moving or restacking it changes which
    // pixels belong there. A top-level window that only moves keeps its surface and is not painted
    // again.
    const bool childMoved = !before.topLevel && (change.moved || change.zOrder);
    if (!change.hidden && (change.shown || change.sized || frameChanged || childMoved)) {
        UpdateRegions::InvalidateWhole(hwnd);
    }
}

// A hidden window gives up the focus, the capture and activation.
void LeaveHiddenWindow(HWND hwnd) {
    Activation::ReleaseCaptureIn(hwnd);
    Activation::MoveFocusOutOf(hwnd);
    Activation::ActivateNext(hwnd);
}

// Keep leaves the minimised or maximised state as it is and only shows the window.
enum class ShowTarget { Keep, Normal, Minimized, Maximized };

struct ShowPlan {
    ShowTarget target = ShowTarget::Keep;
    bool activate = false;
};

// Returns false for a command it does not know, and Show then changes nothing.
bool PlanShow(int command, const Placement& p, ShowPlan& plan) {
    switch (command) {
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT: plan = {ShowTarget::Normal, true}; return true;
    case SW_RESTORE:
        // A window that was maximised before it was minimised goes back to maximised, in any other
        // case to normal.
        plan = {(p.style & WS_MINIMIZE) && p.restoreToMaximized ? ShowTarget::Maximized : ShowTarget::Normal,
                true};
        return true;
    case SW_SHOWNOACTIVATE: plan = {ShowTarget::Normal, false}; return true;
    case SW_SHOWMAXIMIZED: plan = {ShowTarget::Maximized, true}; return true;
    case SW_SHOWMINIMIZED: plan = {ShowTarget::Minimized, true}; return true;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE: plan = {ShowTarget::Minimized, false}; return true;
    case SW_SHOW: plan = {ShowTarget::Keep, true}; return true;
    case SW_SHOWNA: plan = {ShowTarget::Keep, false}; return true;
    default: return false;
    }
}

ShowTarget CurrentState(DWORD style) {
    // Tested first, so a window with both bits counts as minimised.
    if (style & WS_MINIMIZE) return ShowTarget::Minimized;
    if (style & WS_MAXIMIZE) return ShowTarget::Maximized;
    return ShowTarget::Normal;
}

RECT MinimizedRect(const WindowObject& window, bool topLevel) {
    POINT at = window.minPosition;
    // (-1, -1) means that no minimised position is known yet. Top-level windows are then put far
    // off the screen and children at their parent's corner; ChangeState stores the position used,
    // so the next time it is taken from there.
    if (at.x == -1 && at.y == -1) at = topLevel ? POINT{-32000, -32000} : POINT{0, 0};
    return {at.x, at.y, at.x + GetSystemMetrics(SM_CXMINIMIZED), at.y + GetSystemMetrics(SM_CYMINIMIZED)};
}

// Switches the window's minimised / maximised state and gives the
// rectangle of the new state; false when the state does not change.
bool ChangeState(HWND hwnd, ShowTarget target, RECT& rect) {
    if (target == ShowTarget::Keep || CurrentState(PlacementOf(hwnd).style) == target) return false;
    MINMAXINFO limits{};
    // Asked before the state changes; a minimised window keeps no size.
    if (target != ShowTarget::Minimized) limits = WindowPositioner::MinMaxInfo(hwnd);
    auto& table = WindowTable::Instance();
    return table.Write(hwnd, false, [&](WindowObject& window) {
        // Saved only when leaving the normal state. A window of 300 by 200 that is maximised, then
        // minimised, then shown normal therefore gets 300 by 200 back and not the maximised
        // rectangle.
        if (CurrentState(window.style) == ShowTarget::Normal) window.normalRect = window.rect;
        // Has to be read before the next statement clears both bits.
        const bool wasMaximized = (window.style & WS_MAXIMIZE) != 0;
        window.style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        if (target == ShowTarget::Normal) {
            rect = window.normalRect;
            window.restoreToMaximized = false;
        } else if (target == ShowTarget::Minimized) {
            window.style |= WS_MINIMIZE;
            window.restoreToMaximized = wasMaximized;
            rect = MinimizedRect(window, window.parent == table.Desktop());
            window.minPosition = {rect.left, rect.top};
        } else {
            window.style |= WS_MAXIMIZE;
            // The limits give a corner and a size, so (-4, -4) with 808 by 608 becomes {-4, -4,
            // 804, 604}. The window's own rect is not touched here; SetPos stores it.
            rect = {limits.ptMaxPosition.x, limits.ptMaxPosition.y,
                    limits.ptMaxPosition.x + limits.ptMaxSize.x, limits.ptMaxPosition.y + limits.ptMaxSize.y};
            window.maxPosition = limits.ptMaxPosition;
        }
        return true;
    });
}

}  // namespace

bool WindowPositioner::SetPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags,
                              bool stateChanged) {
    const Placement before = PlacementOf(hwnd);
    if (!before.found) return false;
    if (before.foreign) {
        // Runs the same call on the window's own thread, where the window is no longer foreign,
        // and passes its result back.
        return RunOnWindowThread(hwnd, [=] {
                   return static_cast<LRESULT>(SetPos(hwnd, insertAfter, x, y, cx, cy, flags, stateChanged));
               }) != 0;
    }
    WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
    // Values the flags tell us to ignore are replaced by the current ones, so WM_WINDOWPOSCHANGING
    // shows the window its real position and size.
    if (flags & SWP_NOMOVE) {
        pos.x = before.rect.left;
        pos.y = before.rect.top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = before.rect.right - before.rect.left;
        pos.cy = before.rect.bottom - before.rect.top;
    }
    // The handler may rewrite pos, its flags included. From here on pos counts and the arguments
    // do not.
    if (!(flags & SWP_NOSENDCHANGING))
        SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    // The handler may also have destroyed the window.
    if (!IsWindow(hwnd)) return false;
    const RECT rect = RequestedRect(pos, before.rect);
    const bool resized = rect.right - rect.left != before.rect.right - before.rect.left ||
                         rect.bottom - rect.top != before.rect.bottom - before.rect.top;
    // The client moves along with the window: with the window going from left 10 to 30, a client
    // at 14 goes to 34. That is enough while size, frame and state stay the same; otherwise the
    // window is asked through WM_NCCALCSIZE.
    RECT client = {before.clientInParent.left + rect.left - before.rect.left,
                   before.clientInParent.top + rect.top - before.rect.top,
                   before.clientInParent.right + rect.left - before.rect.left,
                   before.clientInParent.bottom + rect.top - before.rect.top};
    if (resized || (pos.flags & SWP_FRAMECHANGED) || stateChanged) client = CalcClient(hwnd, rect, &pos);
    // CalcClient reads the old rectangles from the table, so storing has to come after it; what
    // follows relies on the new ones.
    const Change change = StoreNewPlacement(hwnd, pos, rect, client);
    if (before.topLevel) TellBackend(hwnd, change);
    RepaintPlacement(hwnd, before, change, pos.flags);
    NativeChildren::Refresh();
    Caret::WindowPlaced();
    if (change.hidden) LeaveHiddenWindow(hwnd);
    if (!(pos.flags & SWP_NOACTIVATE) && !change.hidden) {
        // Children are told and not activated here. The style is the one from before the call, so
        // a change made by a handler meanwhile is not seen.
        if (before.style & WS_CHILD) {
            SendMessage(hwnd, WM_CHILDACTIVATE, 0, 0);
        } else if (before.topLevel && IsWindowVisible(hwnd) && !(before.style & WS_DISABLED)) {
            // A window must be enabled to be activated: a disabled one
            // (a drag image, a picture) shows over the active window.
            Activation::Activate(hwnd, WA_ACTIVE);
        }
    }
    // WM_WINDOWPOSCHANGED reports what really happened: a move to the same place is marked as no
    // move. A state change still counts as sizing even when the size came out equal.
    if (!change.moved) pos.flags |= SWP_NOMOVE;
    if (!change.sized && !stateChanged) pos.flags |= SWP_NOSIZE;
    // Checked again, since the activation above runs handlers too.
    if (IsWindow(hwnd)) SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return true;
}

// The result says whether the window was visible before, not whether the call worked.
bool WindowPositioner::Show(HWND hwnd, int command) {
    const Placement before = PlacementOf(hwnd);
    if (!before.found) return false;
    if (before.foreign) {
        return RunOnWindowThread(hwnd, [=] { return static_cast<LRESULT>(Show(hwnd, command)); }) != 0;
    }
    if (command == SW_HIDE) {
        if (!before.visible) return false;
        SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
        SetPos(hwnd, HWND(), 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return true;
    }
    ShowPlan plan;
    if (!PlanShow(command, before, plan)) return before.visible;
    if (!before.visible) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
    RECT rect{};
    // The WM_SHOWWINDOW handler may have destroyed the window. If the state does not change, rect
    // stays zero, and the flags below make SetPos ignore it.
    const bool stateChanged = IsWindow(hwnd) && ChangeState(hwnd, plan.target, rect);
    UINT flags = SWP_SHOWWINDOW;
    // MDI children are activated like top-level windows; other children never.
    const bool mdiChild = (before.exStyle & WS_EX_MDICHILD) != 0;
    // Without activation the window also keeps its place in the order, although HWND_TOP is
    // passed.
    if (!plan.activate || (!before.topLevel && !mdiChild)) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    flags |= stateChanged ? (SWP_FRAMECHANGED | SWP_STATECHANGE) : (SWP_NOMOVE | SWP_NOSIZE);
    SetPos(hwnd, HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, flags,
           stateChanged);
    // SetPos was told not to touch activation, so a window minimised this way hands it on here.
    if (plan.target == ShowTarget::Minimized && !plan.activate) Activation::ActivateNext(hwnd);
    return before.visible;
}

void WindowPositioner::SendSize(HWND hwnd) {
    UINT kind = SIZE_RESTORED;
    SIZE size{};
    // State and size are read in one write so that they belong together; the message goes out
    // after it, because handlers may use the table.
    WindowTable::Instance().Write(hwnd, false, [&](WindowObject& window) {
        window.sizeMoveSent = true;
        kind = (window.style & WS_MINIMIZE)   ? SIZE_MINIMIZED
               : (window.style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                              : SIZE_RESTORED;
        size = {window.client.right - window.client.left, window.client.bottom - window.client.top};
        return true;
    });
    SendMessage(hwnd, WM_SIZE, kind, PackSize(size.cx, size.cy));
}

void WindowPositioner::SendMove(HWND hwnd) {
    POINT origin{};
    WindowTable::Instance().Write(hwnd, false, [&](WindowObject& window) {
        window.sizeMoveSent = true;
        // WM_MOVE carries the client's corner in the parent's coordinates, not the window's
        // corner.
        origin = {window.rect.left + window.client.left, window.rect.top + window.client.top};
        return true;
    });
    SendMessage(hwnd, WM_MOVE, 0, PackSize(origin.x, origin.y));
}

MINMAXINFO WindowPositioner::MinMaxInfo(HWND hwnd) {
    MINMAXINFO info{};
    auto& table = WindowTable::Instance();
    const bool inWorkArea = MaximizedInWorkArea();
    const RECT workArea = WorkArea();
    table.Read(hwnd, false, [&](const WindowObject& window) {
        // Only a top-level window can be fitted to the work area, which it then fills exactly.
        // Otherwise the border is pushed outside the parent's area: with 800 by 600 at (0, 0) and
        // a border of 4, the position is (-4, -4) and the size 808 by 608.
        const bool fitted = inWorkArea && window.parent == table.Desktop();
        const RECT area = fitted ? workArea : table.ParentClientRect(window);
        const RECT border = fitted ? RECT{} : NonClientArea::BorderInsets(window.style, window.exStyle);
        info.ptMaxPosition = {area.left - border.left, area.top - border.top};
        info.ptMaxSize = {area.right - area.left + border.left + border.right,
                          area.bottom - area.top + border.top + border.bottom};
        return true;
    });
    info.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    info.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    // The values so far are defaults; the window may replace them in its handler, and the caller
    // gets what it left.
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

RECT WindowPositioner::CalcClient(HWND hwnd, const RECT& windowRect, WINDOWPOS* pos) {
    // Without pos the short form of the message is sent: one rectangle goes in as the window and
    // comes back as its client area.
    if (!pos) {
        RECT rect = windowRect;
        SendMessage(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
    const Placement before = PlacementOf(hwnd);
    NCCALCSIZE_PARAMS params;
    // The long form passes the new window rectangle, the old one and the old client area, all in
    // parent coordinates. The handler turns the first into the new client area, which is returned.
    params.rgrc[0] = windowRect;
    params.rgrc[1] = before.rect;
    params.rgrc[2] = before.clientInParent;
    params.lppos = pos;
    SendMessage(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    return params.rgrc[0];
}

}  // namespace plat::detail
