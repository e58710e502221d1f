#pragma once
// The keys that open a window's menus by default (as DefWindowProc
// handles them): releasing Alt pressed alone, or F10 without Shift,
// selects the menu bar; Alt with a character opens the menu it is the
// mnemonic of (Alt+Space the system menu). Each becomes WM_SYSCOMMAND
// SC_KEYMENU to the top-level window, lParam the character or 0.

#include "platform/win/WinMessages.h"

namespace plat::detail {

class MenuKeys {
public:
    // Whether the message opened the menus.
    static bool Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace plat::detail
