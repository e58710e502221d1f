#pragma once
// The default handling of WM_SYSCOMMAND: SC_MOVE and SC_SIZE run the move
// and size loop, SC_MINIMIZE, SC_MAXIMIZE and SC_RESTORE change the show
// state, SC_CLOSE sends WM_CLOSE, SC_VSCROLL and SC_HSCROLL track the
// window's scroll bar, SC_MOUSEMENU and SC_KEYMENU run the menus. lParam
// holds the screen point of a mouse-started command.

#include "platform/win/WinMessages.h"

namespace plat::detail {

class SystemCommand {
public:
    static LRESULT Run(HWND hwnd, WPARAM command, LPARAM lParam);
};

}  // namespace plat::detail
