#pragma once
// The default handling of left-button presses in the non-client area: a
// press on the caption moves the window, on a sizing border sizes it, on
// a scroll bar scrolls, on the system menu or menu bar opens the menus
// (all through WM_SYSCOMMAND, so windows can intercept them); a caption
// button is pushed while the pointer stays on it and acts on release
// over it. A double click on the caption maximises or restores, on the
// system menu closes.

#include "platform/win/WinMessages.h"

namespace plat::detail {

class NonClientMouse {
public:
    static LRESULT ButtonDown(HWND hwnd, int hitTest, LPARAM screenPoint);
    static LRESULT DoubleClick(HWND hwnd, int hitTest, LPARAM screenPoint);

private:
    // Whether the press on a caption button ended over it.
    static bool TrackCaptionButton(HWND hwnd, int hitTest);
    static UINT CommandOfButton(HWND hwnd, int hitTest);
};

}  // namespace plat::detail
