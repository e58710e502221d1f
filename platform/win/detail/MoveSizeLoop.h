#pragma once
// The loop that moves or sizes a window while the left button is held
// (WM_SYSCOMMAND SC_MOVE, or SC_SIZE with a WMSZ_ edge): WM_ENTERSIZEMOVE,
// then for every pointer move WM_MOVING or WM_SIZING with the proposed
// rectangle (screen coordinates for top-level windows, the parent's client
// coordinates for children), which the handler may change, and the window
// goes there; sizing keeps to WM_GETMINMAXINFO's tracking sizes. The
// release ends it, Escape puts the window back; WM_EXITSIZEMOVE follows.
// Nothing happens when the button is no longer down or the window is
// maximised.

#include "platform/win/WinMessages.h"
#include "platform/win/WindowStructs.h"
#include "platform/win/detail/CaptureLoop.h"

namespace plat::detail {

class MoveSizeLoop {
public:
    MoveSizeLoop(HWND hwnd, UINT command, POINT pressedAt);
    void Run();

private:
    CaptureStep Step(const MSG& msg);
    void Follow(POINT pt);
    RECT Moved(POINT pt) const;
    RECT Sized(POINT pt) const;
    void Place(const RECT& rect);

    HWND hwnd_;
    bool sizing_;
    UINT edge_;
    POINT start_;
    RECT original_{};
    MINMAXINFO limits_{};
    bool cancelled_ = false;
};

}  // namespace plat::detail
