#pragma once
// The system menus of windows: the standard one (restore, move, size,
// minimise, maximise, close), and each window's own copy, made the first
// time GetSystemMenu asks for it and kept until the window is gone or
// the copy is reverted. Before it shows, its items are enabled for the
// window's state and styles; Close stays as the program set it.

#include "platform/afx/MenuStructs.h"

namespace plat::detail {

class SystemMenus {
public:
    // A new standard system menu; closeKey is the key shown for Close.
    static HMENU Make(LPCSTR closeKey);
    // The window's copy, made on first use; null for a dead window.
    static HMENU Of(HWND hwnd);
    static void Revert(HWND hwnd);
    static void Update(HMENU menu, HWND hwnd);
};

}  // namespace plat::detail
