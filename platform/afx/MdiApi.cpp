/*
 * Translates window messages into calls on the MdiClient object that belongs to an MDI client
 * window. ClientProc attaches that object at WM_CREATE and detaches it at WM_NCDESTROY; in
 * between, the WM_MDI* messages drive it. DefFrameProc and DefMDIChildProc reach the same object
 * from the frame's and the child's side, so that activation, sizes and titles stay in step. Where
 * no object is found, each of them falls back to DefWindowProc.
 */
#include "platform/afx/MdiApi.h"

#include "platform/afx/MenuStructs.h"
#include "platform/afx/detail/MdiClient.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/SysCommands.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowStructs.h"
#include "platform/win/WindowTreeApi.h"
#include "platform/afx/detail/SystemCommands.h"

namespace plat {
namespace {

using detail::MdiClient;


// Handles are 32-bit numbers here, so the upper half of a wider WPARAM is dropped.
HWND ChildIn(WPARAM wParam) { return HWND(static_cast<DWORD>(wParam)); }

LRESULT ClientMessage(MdiClient& client, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MDICREATE: {
        const auto* create = reinterpret_cast<const MDICREATESTRUCT*>(lParam);
        return create ? static_cast<LRESULT>(client.CreateChild(*create).value) : 0;
    }
    case WM_MDIDESTROY: client.DestroyChild(ChildIn(wParam)); return 0;
    case WM_MDIACTIVATE: client.Activate(ChildIn(wParam)); return 0;
    case WM_MDINEXT: client.Next(ChildIn(wParam), lParam != 0); return 0;
    // The client is not told directly: the child's WM_SIZE reports the new state when it reaches
    // ChildSized through DefMDIChildProc.
    case WM_MDIMAXIMIZE: ShowWindow(ChildIn(wParam), SW_SHOWMAXIMIZED); return 0;
    case WM_MDIRESTORE: ShowWindow(ChildIn(wParam), SW_RESTORE); return 0;
    case WM_MDIGETACTIVE:
        // lParam may be null when the caller wants only the active child.
        if (auto* maximized = reinterpret_cast<BOOL*>(lParam)) *maximized = client.IsMaximized();
        return static_cast<LRESULT>(client.Active().value);
    case WM_MDISETMENU:
        return static_cast<LRESULT>(
            client.SetMenu(HMENU(static_cast<DWORD>(wParam)), HMENU(static_cast<DWORD>(lParam))).value);
    case WM_MDIREFRESHMENU: return static_cast<LRESULT>(client.RefreshMenu().value);
    case WM_MDICASCADE: client.Cascade(); return TRUE;
    // MDITILE_VERTICAL is 0 and has no bit to test, so it is recognised by the horizontal bit
    // being clear.
    case WM_MDITILE: client.Tile((wParam & MDITILE_HORIZONTAL) == 0); return TRUE;
    case WM_MDIICONARRANGE: client.ArrangeIcons(); return 0;
    case WM_SETFOCUS:
        // A minimised active child is not given the focus, which then stays on the client.
        if (client.Active() && !IsIconic(client.Active())) SetFocus(client.Active());
        return 0;
    case WM_SIZE: client.Resized(); return 0;
    case WM_DESTROY: client.Closing(); return 0;
    default: return DefWindowProc(client.Handle(), message, wParam, lParam);
    }
}

LRESULT ClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        const auto* create = cs ? static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams) : nullptr;
        // Without creation data the client still gets its object, from a default
        // CLIENTCREATESTRUCT.
        MdiClient::Attach(hwnd, create ? *create : CLIENTCREATESTRUCT{});
        return 0;
    }
    if (message == WM_NCDESTROY) {
        // WM_NCDESTROY comes after WM_DESTROY, so Closing has already had the object it needs.
        MdiClient::Detach(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    // Messages sent before WM_CREATE, such as WM_NCCREATE, find no object and get the default
    // handling.
    MdiClient* client = MdiClient::Of(hwnd);
    return client ? ClientMessage(*client, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
}

// A command of the window list, or a system command for the maximised child.
bool FrameCommand(MdiClient& client, WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // The window list is asked first, so a child's id wins over a system command with the same
    // number.
    if (const HWND child = client.ChildById(id)) {
        if (IsIconic(child)) {
            ShowWindow(child, SW_RESTORE);
        } else {
            client.Activate(child);
        }
        return true;
    }
    // A nonzero high word marks an accelerator or a control's notification; those never become
    // system commands here.
    if (HIWORD(wParam) == 0 && plat::detail::IsSystemCommand(id) && client.Maximized()) {
        SendMessage(client.Maximized(), WM_SYSCOMMAND, id, lParam);
        return true;
    }
    return false;
}

// The maximised position of an MDI child: its frame just outside the client.
void MaximizedGeometry(HWND child, MINMAXINFO* info) {
    RECT rect;
    GetClientRect(GetParent(child), &rect);
    // Growing the client rectangle by the child's frame pushes left and top below zero, so the
    // child's own client area covers the MDI client. With 4-pixel borders and a 20-pixel caption,
    // an 800x600 client gives position (-4, -24) and size 808x628.
    AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLong(child, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLong(child, GWL_EXSTYLE)));
    info->ptMaxPosition = {rect.left, rect.top};
    info->ptMaxSize = {rect.right - rect.left, rect.bottom - rect.top};
}

// The high bit means the key is down; the low bit is only the toggle state.
bool IsVirtualKeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

LPCSTR MdiClientClass() {
    // The initialiser of a local static runs once, so the class is registered a single time even
    // if several threads make the first call together.
    static const LPCSTR name = [] {
        static constexpr char kName[] = "MDIClient";
        WNDCLASS wc;
        wc.lpfnWndProc = ClientProc;
        // A class background may be a system colour index plus one in place of a real brush.
        wc.hbrBackground = HBRUSH(static_cast<DWORD>(COLOR_APPWORKSPACE + 1));
        wc.lpszClassName = kName;
        RegisterClass(&wc);
        return kName;
    }();
    return name;
}

}  // namespace plat

LRESULT DefFrameProc(HWND hwnd, HWND hwndMDIClient, UINT message, WPARAM wParam, LPARAM lParam) {
    plat::detail::MdiClient* client = plat::detail::MdiClient::Of(hwndMDIClient);
    if (!client) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_COMMAND:
        if (plat::FrameCommand(*client, wParam, lParam)) return 0;
        break;
    case WM_NCACTIVATE:
        // The active child's caption follows the frame's, then the break lets the frame draw its
        // own.
        if (client->Active()) SendMessage(client->Active(), WM_NCACTIVATE, wParam, lParam);
        break;
    // The text goes to the client and not to DefWindowProc, because the caption shown may also
    // include the maximised child's title.
    case WM_SETTEXT: client->FrameRetitled(reinterpret_cast<LPCSTR>(lParam)); return TRUE;
    // The focus travels in two steps: the client's own WM_SETFOCUS passes it on to the active
    // child.
    case WM_SETFOCUS: SetFocus(hwndMDIClient); return 0;
    case WM_SIZE: MoveWindow(hwndMDIClient, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE); return 0;
    case WM_SYSCOMMAND: {
        // The low bits of a WM_SYSCOMMAND wParam are not part of the command and must be masked
        // off before comparing.
        const UINT command = static_cast<UINT>(wParam) & SC_COMMAND_MASK;
        if (command == SC_NEXTWINDOW || command == SC_PREVWINDOW) {
            client->Next(HWND(), command == SC_PREVWINDOW);
            return 0;
        }
        break;
    }
    default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The order around DefWindowProc matters. Size, position and title changes take the default
// handling first, so the client is told once the child already has its new state. WM_DESTROY tells
// the client first, while the window still exists.
LRESULT DefMDIChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    plat::detail::MdiClient* client = plat::detail::MdiClient::OfChild(hwnd);
    if (!client) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_CLOSE: client->DestroyChild(hwnd); return 0;
    case WM_CHILDACTIVATE:
    case WM_SETFOCUS: client->Activate(hwnd); return 0;
    case WM_MOUSEACTIVATE: {
        const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        // The default answer decides: a result such as MA_NOACTIVATE leaves the active child as it
        // was.
        if (result == MA_ACTIVATE || result == MA_ACTIVATEANDEAT) client->Activate(hwnd);
        return result;
    }
    case WM_SYSCOMMAND: {
        const UINT command = static_cast<UINT>(wParam) & SC_COMMAND_MASK;
        if (command == SC_NEXTWINDOW || command == SC_PREVWINDOW) {
            client->Next(hwnd, command == SC_PREVWINDOW);
            return 0;
        }
        break;
    }
    case WM_GETMINMAXINFO:
        DefWindowProc(hwnd, message, wParam, lParam);
        // Only the maximised position and size are replaced; the other limits stay as the default
        // handling left them.
        plat::MaximizedGeometry(hwnd, reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_SIZE:
        DefWindowProc(hwnd, message, wParam, lParam);
        client->ChildSized(hwnd, static_cast<UINT>(wParam));
        return 0;
    case WM_WINDOWPOSCHANGED: {
        const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        // Plain moves and resizes carry neither flag, so only showing or hiding the child is
        // reported.
        if (pos && (pos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))) client->ChildShown();
        return result;
    }
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        client->ChildRetitled(hwnd);
        return result;
    }
    case WM_DESTROY: client->Leave(hwnd); break;
    case WM_MENUCHAR:
        // A child has no menu bar: the frame's menus take the letter.
        PostMessage(client->Frame(), WM_SYSCOMMAND, SC_KEYMENU, LOWORD(wParam));
        // MNC_CLOSE closes the menu being tracked; the posted SC_KEYMENU runs after this returns
        // and opens the frame's menu by the letter.
        return MAKELRESULT(0, MNC_CLOSE);
    default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

BOOL TranslateMDISysAccel(HWND hwndClient, MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    plat::detail::MdiClient* client = plat::detail::MdiClient::Of(hwndClient);
    const HWND active = client ? client->Active() : HWND();
    // Ctrl must be down and Alt up, so Ctrl+Alt combinations pass through, and a disabled child
    // gets no commands.
    if (!active || !IsWindowEnabled(active) || !plat::IsVirtualKeyDown(VK_CONTROL) || plat::IsVirtualKeyDown(VK_MENU)) return FALSE;
    UINT command = 0;
    switch (msg->wParam) {
    case VK_F4: command = SC_CLOSE; break;
    case VK_F6:
    case VK_TAB: command = plat::IsVirtualKeyDown(VK_SHIFT) ? SC_PREVWINDOW : SC_NEXTWINDOW; break;
    default: return FALSE;
    }
    // The command goes through the child's own procedure, which can act on it before
    // DefMDIChildProc does. The key counts as taken whatever the child answers.
    SendMessage(active, WM_SYSCOMMAND, command, static_cast<LPARAM>(msg->wParam));
    return TRUE;
}
