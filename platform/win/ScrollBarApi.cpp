/*
 * Keeps the state of a window's own scroll bars in the window table and forwards calls for
 * scroll-bar controls as messages. SetScrollInfo is the centre: the position and range setters
 * fill a SCROLLINFO and go through it, and it decides whether the bar must appear, vanish or just
 * be redrawn. State changes inside a table write, while showing, hiding and painting follow after
 * it, since they enter the window code again. Reading goes through GetScrollInfo in the same way.
 */
#include "platform/win/ScrollBarApi.h"

#include <utility>

#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTable.h"
#include "platform/win/detail/NonClientPainter.h"
#include "platform/win/detail/ScrollBarTracker.h"

namespace plat {
namespace {

// The value indexes the window's scrollBars, so SB_CTL and SB_BOTH must be turned away before any
// lookup.
bool IsWindowBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }

DWORD StyleBitsOf(int bar) {
    if (bar == SB_BOTH) return WS_HSCROLL | WS_VSCROLL;
    return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

enum class BarVisibility { Keep, Show, Hide };

// Applies the fields the mask names; says whether the bar is to show or hide.
BarVisibility ApplyScrollInfo(WindowObject& window, int bar, const SCROLLINFO& info) {
    detail::ScrollBarState& state = window.scrollBars[bar];
    state.Apply(info);
    // A mask of SIF_POS alone ends here: moving the thumb never shows, hides or enables a bar.
    if (!(info.fMask & (SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL))) return BarVisibility::Keep;
    const bool shown = (window.style & StyleBitsOf(bar)) != 0;
    if (!state.HasSomethingToScroll()) {
        // With nothing to scroll, a visible bar is hidden, unless SIF_DISABLENOSCROLL asks for it
        // to stay with both arrows disabled.
        if (!(info.fMask & SIF_DISABLENOSCROLL)) return shown ? BarVisibility::Hide : BarVisibility::Keep;
        state.disabledArrows = ESB_DISABLE_BOTH;
        return BarVisibility::Keep;
    }
    // A change of the page alone neither shows nor enables the bar.
    if ((info.fMask & ~SIF_DISABLENOSCROLL) == SIF_PAGE) return BarVisibility::Keep;
    state.disabledArrows = ESB_ENABLE_BOTH;
    return shown ? BarVisibility::Keep : BarVisibility::Show;
}

bool SetArrows(HWND hwnd, int bar, UINT arrows) {
    const bool changed = WindowTable::Instance().Write(hwnd, false, [&](WindowObject& window) {
        // The exchange yields the old arrows, so the write reports true only for a real change and
        // the bar is not redrawn needlessly.
        return std::exchange(window.scrollBars[bar].disabledArrows, arrows) != arrows;
    });
    if (changed) RedrawScrollBar(hwnd, bar);
    return changed;
}

}  // namespace

void RedrawScrollBar(HWND hwnd, int bar) {
    if (bar == SB_CTL) {
        InvalidateRect(hwnd, nullptr, TRUE);
        // Invalidating only marks the control; this makes it paint before the call returns.
        UpdateWindow(hwnd);
    } else {
        detail::NonClientPainter::PaintScrollBar(hwnd, bar);
    }
}

// The result is not limited to the range: a page up of 20 from position 5 gives -15. The start is
// taken as 0, so a view with another origin must shift its position first.
std::optional<int> ScrolledPosition(HWND hwnd, int bar, UINT code, int position, const ScrollSteps& steps) {
    switch (code) {
    case SB_LINEUP: return position - steps.line;
    case SB_LINEDOWN: return position + steps.line;
    case SB_PAGEUP: return position - steps.page;
    case SB_PAGEDOWN: return position + steps.page;
    case SB_TOP: return 0;
    case SB_BOTTOM: return steps.end;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info;
        // The bar is asked because the scroll message itself has only 16 bits for the thumb
        // position. If the query fails, the result is the field's initial 0.
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(hwnd, bar, &info);
        return info.nTrackPos;
    }
    default: return std::nullopt;
    }
}

}  // namespace plat

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
    if (!info) return 0;
    if (bar == SB_CTL) {
        return static_cast<int>(SendMessage(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
    }
    if (!plat::IsWindowBar(bar)) return 0;
    auto visibility = plat::BarVisibility::Keep;
    int pos = 0;
    bool changed = false;
    const bool found = plat::WindowTable::Instance().Write(hwnd, false, [&](plat::WindowObject& window) {
        // This must be a copy, as ApplyScrollInfo changes the state in place and the two are
        // compared below.
        const plat::detail::ScrollBarState before = window.scrollBars[bar];
        visibility = plat::ApplyScrollInfo(window, bar, *info);
        const plat::detail::ScrollBarState& after = window.scrollBars[bar];
        pos = after.pos;
        changed = before.min != after.min || before.max != after.max || before.page != after.page ||
                  before.pos != after.pos || before.disabledArrows != after.disabledArrows;
        return true;
    });
    if (!found) return 0;
    // Showing or hiding recalculates the frame whatever the redraw argument says; that argument
    // only governs the plain repaint.
    if (visibility != plat::BarVisibility::Keep) {
        ShowScrollBar(hwnd, bar, visibility == plat::BarVisibility::Show);
    } else if (redraw && changed) {
        // A bar whose settings stayed would be drawn as it stands.
        plat::RedrawScrollBar(hwnd, bar);
    }
    // This is the stored position, which may differ from the one asked for once it has been kept
    // within the range.
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
    if (!info) return FALSE;
    if (bar == SB_CTL) return SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
    if (!plat::IsWindowBar(bar)) return FALSE;
    // A live track position exists only while this bar is being dragged; otherwise a null pointer
    // is passed.
    const auto* tracking = plat::detail::ScrollBarTracker::ActiveFor(hwnd, bar);
    const bool found = plat::WindowTable::Instance().Read(hwnd, false, [&](const plat::WindowObject& window) {
        window.scrollBars[bar].CopyTo(*info, tracking ? &tracking->trackPos : nullptr);
        return true;
    });
    return found ? TRUE : FALSE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    // Read before the change, since SetScrollInfo returns the new position.
    const int previous = GetScrollPos(hwnd, bar);
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = pos;
    SetScrollInfo(hwnd, bar, &info, redraw);
    return previous;
}

int GetScrollPos(HWND hwnd, int bar) {
    SCROLLINFO info;
    info.fMask = SIF_POS;
    return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    info.nMin = min;
    info.nMax = max;
    SetScrollInfo(hwnd, bar, &info, redraw);
    // The position SetScrollInfo returns may be 0 on success too, so it cannot serve as the
    // result.
    return IsWindow(hwnd);
}

BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    const BOOL found = GetScrollInfo(hwnd, bar, &info);
    // On failure both outputs become 0, so callers never read leftover values.
    if (min) *min = found ? info.nMin : 0;
    if (max) *max = found ? info.nMax : 0;
    return found;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    if (bar == SB_CTL) {
        ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
        return IsWindow(hwnd);
    }
    const DWORD bits = plat::StyleBitsOf(bar);
    bool changed = false;
    const bool found = plat::WindowTable::Instance().Write(hwnd, false, [&](plat::WindowObject& window) {
        const DWORD old = window.style;
        // For SB_BOTH the two style bits change together, and one frame update serves both bars.
        window.style = show ? (old | bits) : (old & ~bits);
        changed = window.style != old;
        return true;
    });
    if (changed) {
        // The bar takes its space from the client area, so the frame must be measured again.
        // Position, size and order stay, which is why the zeros have no effect.
        SetWindowPos(hwnd, HWND(), 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return found ? TRUE : FALSE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
    if (bar == SB_CTL) return SendMessage(hwnd, SBM_ENABLE_ARROWS, arrows, 0) ? TRUE : FALSE;
    if (bar == SB_BOTH) {
        // Both calls run before their results are joined; joined directly, a change to the
        // horizontal bar would skip the vertical one.
        const bool horizontal = plat::SetArrows(hwnd, SB_HORZ, arrows);
        const bool vertical = plat::SetArrows(hwnd, SB_VERT, arrows);
        return horizontal || vertical ? TRUE : FALSE;
    }
    return plat::IsWindowBar(static_cast<int>(bar)) && plat::SetArrows(hwnd, static_cast<int>(bar), arrows) ? TRUE
                                                                                                            : FALSE;
}
