/*
 * Carries out a system command within the call, so moving, sizing and scroll-bar tracking return
 * only when their loops end; an unknown command is ignored.
 */
#include "platform/win/detail/SystemCommand.h"

#include "platform/win/MenuHooks.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/SysCommands.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/detail/MoveSizeLoop.h"
#include "platform/win/detail/ScrollBarTracker.h"

namespace plat::detail {

LRESULT SystemCommand::Run(HWND hwnd, WPARAM command, LPARAM lParam) {
    // The coordinates are signed, so points on a monitor left of or above the primary one stay
    // negative.
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The low bits carry detail such as the sizing edge and are masked off only for the choice;
    // the sizing loop and the menus get the full command.
    switch (static_cast<UINT>(command) & SC_COMMAND_MASK) {
    case SC_MOVE:
    case SC_SIZE: MoveSizeLoop(hwnd, static_cast<UINT>(command), pt).Run(); break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
    case SC_VSCROLL: ScrollBarTracker(hwnd, SB_VERT, pt).Run(); break;
    case SC_HSCROLL: ScrollBarTracker(hwnd, SB_HORZ, pt).Run(); break;
    case SC_MOUSEMENU:
    case SC_KEYMENU: MenuHooks::Track(hwnd, static_cast<UINT>(command), lParam); break;
    default: break;
    }
    return 0;
}

}  // namespace plat::detail
