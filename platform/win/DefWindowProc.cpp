/*
 * Gives the default answer to messages a window procedure leaves unhandled. DefWindowProc switches
 * on the message and calls a small helper, which works on the window's entry in WindowTable or
 * hands over to the detail classes for frames, activation, positions and menus. Some messages
 * travel on: help, cursor, wheel and context menu requests go up to a parent, and keyboard cue
 * changes go up and then down again. Helpers leave the table before they send a message, because
 * the procedure that receives it may use the table itself.
 */
#include <cstring>

#include "platform/base/GbkText.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/Backend.h"
#include "platform/win/CursorApi.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/SysCommands.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowStructs.h"
#include "platform/win/WindowTable.h"
#include "platform/win/WindowTreeApi.h"
#include "platform/win/detail/Activation.h"
#include "platform/win/detail/MenuKeys.h"
#include "platform/win/detail/NonClientArea.h"
#include "platform/win/detail/NonClientMouse.h"
#include "platform/win/detail/NonClientPainter.h"
#include "platform/win/detail/SystemCommand.h"
#include "platform/win/detail/UpdateRegions.h"
#include "platform/win/detail/WindowClassTable.h"
#include "platform/win/detail/WindowPositioner.h"

namespace plat {
namespace {

// The lParam of a WM_CONTEXTMENU that has no mouse position: both coordinates read as -1.
constexpr LPARAM kKeyboardContextMenu = -1;

// A copy of the window's fields taken in one read, so helpers can send messages afterwards without
// holding the table. The defaults, with no parent and no styles, are what a handle missing from
// the table gets.
struct DefaultFacts {
    HWND parent;
    HWND owner;
    bool child = false;
    bool topLevel = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    bool menu = false;
};

DefaultFacts DefaultFactsOf(HWND hwnd) {
    auto& table = WindowTable::Instance();
    return table.Read(hwnd, DefaultFacts{}, [&](const WindowObject& window) {
        DefaultFacts facts;
        facts.child = (window.style & WS_CHILD) != 0;
        // A top-level window's parent field is the desktop. Leaving it out here is what makes
        // AskParent and ChangeUiState stop at the top instead of sending to the desktop.
        facts.parent = facts.child ? window.parent : HWND();
        facts.owner = window.owner;
        facts.topLevel = window.parent == table.Desktop();
        facts.style = window.style;
        facts.exStyle = window.exStyle;
        facts.menu = detail::NonClientArea::HasMenuBar(window);
        return facts;
    });
}

// The caption shows the new text at once.
LRESULT SetText(HWND hwnd, LPCSTR text) {
    std::string value = text ? text : "";
    bool caption = false;
    // Write hands back the lambda's result, or the false given here when the window is missing;
    // the backend is then not called.
    const bool topLevel = WindowTable::Instance().Write(hwnd, false, [&](WindowObject& window) {
        window.text = value;
        // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be set. A nonzero test
        // would take a plain bordered window for a captioned one.
        caption = (window.style & WS_CAPTION) == WS_CAPTION;
        return window.parent == WindowTable::Instance().Desktop();
    });
    if (topLevel) Backend::Current()->TopLevelTitleChanged(hwnd, value);
    if (caption) detail::NonClientPainter::Paint(hwnd);
    return TRUE;
}

// A top-level window's big icon (else its small one) is the desktop's.
LRESULT SetIcon(HWND hwnd, WPARAM kind, HICON icon) {
    HICON previous;
    HICON desktopIcon;
    const bool topLevel = WindowTable::Instance().Write(hwnd, false, [&](WindowObject& window) {
        // Any kind other than ICON_BIG fills the small slot. The old icon goes back to the sender
        // and is not destroyed here.
        previous = std::exchange(kind == ICON_BIG ? window.bigIcon : window.smallIcon, icon);
        // Chosen after the exchange, so it sees the new icon. Setting a small icon while a big one
        // exists still reports the big one.
        desktopIcon = window.bigIcon ? window.bigIcon : window.smallIcon;
        return window.parent == WindowTable::Instance().Desktop();
    });
    if (topLevel) Backend::Current()->TopLevelIconChanged(hwnd, desktopIcon);
    detail::NonClientPainter::Paint(hwnd);
    return static_cast<LRESULT>(previous.value);
}

LRESULT GetIcon(HWND hwnd, WPARAM kind) {
    return WindowTable::Instance().Read(hwnd, LRESULT{0}, [&](const WindowObject& window) {
        HICON icon = kind == ICON_BIG ? window.bigIcon : window.smallIcon;
        // Only ICON_SMALL2 falls back to the big icon; ICON_SMALL answers 0 when no small one is
        // set.
        if (kind == ICON_SMALL2 && !icon) icon = window.bigIcon;
        return static_cast<LRESULT>(icon.value);
    });
}

// The caption changes colour at once.
LRESULT ActivateFrame(HWND hwnd, bool active) {
    WindowTable::Instance().Write(hwnd, false, [&](WindowObject& window) {
        // Stored before painting, since the painter is given only the window handle and has to
        // find the state in the table.
        window.frameActive = active;
        return true;
    });
    detail::NonClientPainter::Paint(hwnd);
    return TRUE;
}

// Fills with the class background brush; 0 when the class has none.
LRESULT EraseBackground(HWND hwnd, HDC hdc) {
    const auto cls = WindowTable::Instance().Read(
        hwnd, std::shared_ptr<detail::WindowClass>(), [](const WindowObject& window) { return window.windowClass; });
    const HBRUSH brush =
        detail::WindowClassTable::Instance().Read(cls, HBRUSH(), [](const detail::WindowClass& c) { return c.background; });
    RECT client;
    if (!brush || !GetClientRect(hwnd, &client)) return 0;
    FillRect(hdc, &client, brush);
    return 1;
}

// The colours controls draw with unless their parent chooses others:
// window colours for edits and lists, the face colour for the rest.
LRESULT DefaultControlColors(UINT message, HDC hdc) {
    const bool windowLike = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    const int background = windowLike ? COLOR_WINDOW : COLOR_3DFACE;
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(background));
    // Scroll bars get a brush of their own, although their text background is the face colour like
    // that of buttons and static controls. The brush belongs to the system, so the receiver must
    // not delete it.
    const HBRUSH brush = GetSysColorBrush(message == WM_CTLCOLORSCROLLBAR ? COLOR_SCROLLBAR : background);
    return static_cast<LRESULT>(brush.value);
}

// Keyboard cues: a change asked for anywhere goes up to the top-level
// window, which hands the new state down to every window below it.
LRESULT ChangeUiState(HWND hwnd, WPARAM wParam) {
    const DefaultFacts facts = DefaultFactsOf(hwnd);
    // Climbs one parent per message, so a parent that handles WM_CHANGEUISTATE itself can stop the
    // change.
    if (facts.parent) return SendMessage(facts.parent, WM_CHANGEUISTATE, wParam, 0);
    return SendMessage(hwnd, WM_UPDATEUISTATE, wParam, 0);
}

// UIS_INITIALIZE makes the flags given the whole state.
LRESULT UpdateUiState(HWND hwnd, WPARAM wParam) {
    // The low word is the action, the high word the flags. If both cues are hidden, UIS_CLEAR with
    // UISF_HIDEACCEL leaves only UISF_HIDEFOCUS set.
    const WORD flags = HIWORD(wParam) & (UISF_HIDEFOCUS | UISF_HIDEACCEL);
    WindowTable::Instance().Write(hwnd, false, [&](WindowObject& window) {
        switch (LOWORD(wParam)) {
        case UIS_SET: window.uiState |= flags; break;
        case UIS_CLEAR: window.uiState &= static_cast<WORD>(~flags); break;
        case UIS_INITIALIZE: window.uiState = flags; break;
        default: break;
        }
        return true;
    });
    // Sends to direct children only; their own default handling carries the message further down.
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        SendMessage(child, WM_UPDATEUISTATE, wParam, 0);
    }
    return 0;
}

// A new child hides the cues its parent hides.
void InheritUiState(HWND hwnd) {
    const DefaultFacts facts = DefaultFactsOf(hwnd);
    if (!facts.parent) return;
    // Asked by message, before the table is entered for writing, so the parent's procedure can
    // give its own answer.
    const WORD state = static_cast<WORD>(SendMessage(facts.parent, WM_QUERYUISTATE, 0, 0));
    WindowTable::Instance().Write(hwnd, false, [&](WindowObject& window) {
        window.uiState = state;
        return true;
    });
}

LRESULT QueryUiState(HWND hwnd) {
    return WindowTable::Instance().Read(hwnd, LRESULT{0}, [](const WindowObject& window) { return window.uiState; });
}

// F1 asks for help on the window it went to (the focus window, or the
// active one when no window has the focus).
LRESULT AskForHelp(HWND hwnd) {
    HELPINFO help;
    help.iContextType = HELPINFO_WINDOW;
    help.iCtrlId = DefaultFactsOf(hwnd).child ? GetDlgCtrlID(hwnd) : 0;
    help.hItemHandle = HANDLE(hwnd.value);
    GetCursorPos(&help.MousePos);
    // The structure is on this stack frame. That works because SendMessage returns only after the
    // message is handled, including when PassHelpOn forwards the same pointer.
    SendMessage(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
    return 0;
}

// A help request a window leaves goes on to its parent, or from a
// top-level window to its owner.
LRESULT PassHelpOn(HWND hwnd, LPARAM help) {
    const DefaultFacts facts = DefaultFactsOf(hwnd);
    // From a button in an owned dialog the request goes to the dialog, then to the dialog's owner,
    // and ends at a window with neither parent nor owner.
    const HWND next = facts.child ? facts.parent : facts.owner;
    if (next) SendMessage(next, WM_HELP, 0, help);
    return TRUE;
}

// Redraw off clears the visible style without hiding the window: it stays
// on screen, takes no invalidation and drops the painting it waited for.
// Redraw on sets the style again (a hidden window so becomes visible) and
// leaves repainting to the caller.
LRESULT SetRedraw(HWND hwnd, bool on) {
    WindowTable::Instance().Write(hwnd, false, [on](WindowObject& window) {
        window.style = on ? window.style | WS_VISIBLE : window.style & ~WS_VISIBLE;
        return true;
    });
    // Done after the style is cleared; the other way round, an invalidation arriving in between
    // would stay pending.
    if (!on) detail::UpdateRegions::Forget(hwnd);
    return 0;
}

LRESULT PaintNothing(HWND hwnd) {
    PAINTSTRUCT paint;
    // The pair clears the update region. Without it the window would still need painting and
    // WM_PAINT would keep coming.
    BeginPaint(hwnd, &paint);
    EndPaint(hwnd, &paint);
    return 0;
}

// Copies as much of the text as fits, never half a double-byte character.
LRESULT GetText(HWND hwnd, WPARAM size, LPSTR buffer) {
    if (!buffer || size == 0) return 0;
    const std::string text = WindowTable::Instance().Read(
        hwnd, std::string(), [](const WindowObject& window) { return window.text; });
    std::size_t length = 0;
    // `size` counts the terminator. With size 4 and two double-byte characters, 3 bytes are free:
    // the first character ends at 2 and fits, the second would end at 4, so 2 is returned.
    while (length < text.size()) {
        const std::size_t next = length + GbkCharLength(text, length);
        if (next > size - 1) break;
        length = next;
    }
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<LRESULT>(length);
}

LRESULT TextLength(HWND hwnd) {
    return WindowTable::Instance().Read(hwnd, LRESULT{0}, [](const WindowObject& window) {
        // Counts bytes without the terminator, so a WM_GETTEXT buffer needs one more.
        return static_cast<LRESULT>(window.text.size());
    });
}

LRESULT CalcSize(HWND hwnd, WPARAM calcValidRects, LPARAM lParam) {
    const DefaultFacts facts = DefaultFactsOf(hwnd);
    // Either form passes the proposed window rectangle in and takes the client rectangle back in
    // the same place.
    RECT* rect = calcValidRects ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                : reinterpret_cast<RECT*>(lParam);
    if (rect) *rect = detail::NonClientArea::ClientFor(*rect, facts.style, facts.exStyle, facts.menu);
    return 0;
}

// Windows with a caption or a sizing frame keep to their tracking sizes.
LRESULT ApplyTrackingLimits(HWND hwnd, WINDOWPOS* pos) {
    const DefaultFacts facts = DefaultFactsOf(hwnd);
    const bool sizable = (facts.style & WS_THICKFRAME) || (facts.style & WS_CAPTION) == WS_CAPTION;
    // Minimised and maximised windows, and changes into or out of those states, have sizes of
    // their own that tracking limits must not alter.
    if (!pos || (pos->flags & (SWP_NOSIZE | SWP_STATECHANGE)) || !sizable ||
        (facts.style & (WS_MINIMIZE | WS_MAXIMIZE)))
        return 0;
    const MINMAXINFO limits = detail::WindowPositioner::MinMaxInfo(hwnd);
    // std::clamp needs its lower bound not above its upper one, so the minimum wins a conflict:
    // with minimum 200 and maximum 100, a width of 150 becomes 200.
    pos->cx = std::clamp<int>(pos->cx, limits.ptMinTrackSize.x,
                              std::max(limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x));
    pos->cy = std::clamp<int>(pos->cy, limits.ptMinTrackSize.y,
                              std::max(limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y));
    return 0;
}

LRESULT PositionChanged(HWND hwnd, const WINDOWPOS* pos) {
    if (!pos) return 0;
    if (!(pos->flags & SWP_NOMOVE)) detail::WindowPositioner::SendMove(hwnd);
    // The move message runs the window's own procedure, which may destroy the window, so it is
    // checked again before the size message.
    if (!(pos->flags & SWP_NOSIZE) && IsWindow(hwnd)) detail::WindowPositioner::SendSize(hwnd);
    return 0;
}

// Messages a child hands to its parent first.
LRESULT AskParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const DefaultFacts facts = DefaultFactsOf(hwnd);
    return facts.parent ? SendMessage(facts.parent, message, wParam, lParam) : 0;
}

LRESULT SetCursorShape(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    if (const LRESULT parentAnswer = AskParent(hwnd, WM_SETCURSOR, wParam, lParam)) return parentAnswer;
    // Hit-test codes are signed. The cast turns 0xFFFE back into -2, HTERROR, which
    // SetDefaultCursor refuses.
    return SetDefaultCursor(hwnd, static_cast<short>(LOWORD(lParam))) ? TRUE : FALSE;
}

// Alt+F4 closes the top-level window.
void CloseOnAltF4(HWND hwnd, WPARAM vk) {
    if (vk != VK_F4 || !(GetKeyState(VK_MENU) & 0x8000)) return;
    HWND top;
    {
        auto& table = WindowTable::Instance();
        // Held only while the parents are walked and released before the message is posted.
        std::shared_lock lock(table.Mutex());
        top = table.TopLevelOf(hwnd);
    }
    // Posted rather than sent, so the key message is finished before the window may be closed.
    PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
}

LRESULT MouseActivate(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    const LRESULT parentAnswer = AskParent(hwnd, WM_MOUSEACTIVATE, wParam, lParam);
    // A nonzero answer from the parent, such as MA_NOACTIVATE, decides for the child too.
    return parentAnswer != 0 ? parentAnswer : MA_ACTIVATE;
}

void ShowContextMenuFromMouse(HWND hwnd, LPARAM clientPoint) {
    POINT pt{GET_X_LPARAM(clientPoint), GET_Y_LPARAM(clientPoint)};
    const POINT origin = WindowTable::Instance().Read(hwnd, POINT{}, [](const WindowObject& window) {
        return WindowTable::Instance().ClientOrigin(window);
    });
    // WM_RBUTTONUP carries client coordinates and WM_CONTEXTMENU screen ones: (10, 20) in a client
    // area at (100, 200) becomes (110, 220). The WORD casts keep negative values intact for
    // GET_X_LPARAM, as on a screen left of the primary one.
    SendMessage(hwnd, WM_CONTEXTMENU, hwnd.value,
                MAKELPARAM(static_cast<WORD>(pt.x + origin.x), static_cast<WORD>(pt.y + origin.y)));
}

bool IsContextMenuKey(UINT message, WPARAM vk) {
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    // The Apps key acts on release, Shift+F10 on press. F10 arrives as a system key even without
    // Alt.
    return (message == WM_KEYUP && vk == VK_APPS) || (message == WM_SYSKEYDOWN && vk == VK_F10 && shift);
}

}  // namespace
}  // namespace plat

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // The name may be a resource number instead of a pointer, and reading that as a string
        // would crash.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) plat::SetText(hwnd, cs->lpszName);
        plat::InheritUiState(hwnd);
        return TRUE;
    }
    case WM_NCCALCSIZE: return plat::CalcSize(hwnd, wParam, lParam);
    case WM_NCHITTEST:
        return plat::detail::NonClientArea::HitTest(hwnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_SETTEXT: return plat::SetText(hwnd, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT: return plat::GetText(hwnd, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH: return plat::TextLength(hwnd);
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_WINDOWPOSCHANGING: return plat::ApplyTrackingLimits(hwnd, reinterpret_cast<WINDOWPOS*>(lParam));
    case WM_WINDOWPOSCHANGED: return plat::PositionChanged(hwnd, reinterpret_cast<const WINDOWPOS*>(lParam));
    case WM_ACTIVATE:
        // A nonzero high word means the window is minimised, and then it gets no focus.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) plat::detail::Activation::SetFocus(hwnd);
        return 0;
    case WM_NCACTIVATE: return plat::ActivateFrame(hwnd, wParam != 0);
    case WM_NCPAINT: plat::detail::NonClientPainter::Paint(hwnd); return 0;
    case WM_ERASEBKGND: return plat::EraseBackground(hwnd, HDC(static_cast<DWORD>(wParam)));
    case WM_PAINT: return plat::PaintNothing(hwnd);
    case WM_SETREDRAW: return plat::SetRedraw(hwnd, wParam != 0);
    case WM_KEYF1: return plat::AskForHelp(hwnd);
    case WM_HELP: return plat::PassHelpOn(hwnd, lParam);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return plat::DefaultControlColors(message, HDC(static_cast<DWORD>(wParam)));
    // A window asked to paint into a DC does so through its WM_PAINT.
    case WM_PRINTCLIENT: return SendMessage(hwnd, WM_PAINT, wParam, 0);
    case WM_SETICON: return plat::SetIcon(hwnd, wParam, HICON(static_cast<DWORD>(lParam)));
    case WM_GETICON: return plat::GetIcon(hwnd, wParam);
    case WM_SYSCOMMAND: return plat::detail::SystemCommand::Run(hwnd, wParam, lParam);
    case WM_NCLBUTTONDOWN: return plat::detail::NonClientMouse::ButtonDown(hwnd, static_cast<int>(wParam), lParam);
    case WM_NCLBUTTONDBLCLK: return plat::detail::NonClientMouse::DoubleClick(hwnd, static_cast<int>(wParam), lParam);
    case WM_QUERYOPEN:
    case WM_QUERYENDSESSION: return TRUE;
    case WM_MOUSEACTIVATE: return plat::MouseActivate(hwnd, wParam, lParam);
    case WM_SETCURSOR: return plat::SetCursorShape(hwnd, wParam, lParam);
    case WM_MOUSEWHEEL: return plat::AskParent(hwnd, message, wParam, lParam);
    // wParam is passed on unchanged, so an ancestor that shows the menu still learns which window
    // was clicked.
    case WM_CONTEXTMENU: plat::AskParent(hwnd, message, wParam, lParam); return 0;
    case WM_RBUTTONUP: plat::ShowContextMenuFromMouse(hwnd, lParam); return 0;
    // Nonclient mouse messages already carry screen coordinates, so the point goes on as it is.
    case WM_NCRBUTTONUP: SendMessage(hwnd, WM_CONTEXTMENU, hwnd.value, lParam); return 0;
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        // Runs before the menu handling below, which gets the same key as well.
        if (message == WM_SYSKEYDOWN) plat::CloseOnAltF4(hwnd, wParam);
        if (plat::IsContextMenuKey(message, wParam)) {
            SendMessage(hwnd, WM_CONTEXTMENU, hwnd.value, plat::kKeyboardContextMenu);
        } else {
            plat::detail::MenuKeys::Handle(hwnd, message, wParam, lParam);
        }
        return 0;
    case WM_CHANGEUISTATE: return plat::ChangeUiState(hwnd, wParam);
    case WM_UPDATEUISTATE: return plat::UpdateUiState(hwnd, wParam);
    case WM_QUERYUISTATE: return plat::QueryUiState(hwnd);
    case WM_CANCELMODE:
        // Checked first so that cancelling this window does not take the capture from another.
        if (plat::detail::Activation::Capture() == hwnd) plat::detail::Activation::ReleaseCapture();
        return 0;
    default: return 0;
    }
}
