#pragma once
// The state of one window. Guarded by WindowTable's lock; changed only by
// the window's own thread, read by any thread, except the painting state,
// which any thread may change (invalidation works from every thread).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/RegionData.h"
#include "platform/gdi/Surface.h"
#include "platform/win/detail/ScrollBarState.h"
#include "platform/win/detail/WindowClass.h"

namespace plat {

enum class WindowState { Creating, Alive, Destroying };

struct WindowObject {
    HWND hwnd;
    DWORD threadId = 0;
    std::shared_ptr<detail::WindowClass> windowClass;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    // GWL_ID: a child's control id; the menu of a top-level window.
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    HINSTANCE instance;
    // The desktop for top-level windows, null for message-only windows.
    HWND parent;
    HWND owner;
    // Children in z-order, topmost first.
    std::vector<HWND> children;
    // The window rectangle in the parent's client coordinates, and the
    // client rectangle relative to the window's top-left corner.
    RECT rect;
    RECT client;
    // Placement: the rectangle a minimised or maximised window restores to.
    RECT normalRect;
    POINT minPosition{-1, -1};
    POINT maxPosition{-1, -1};
    bool restoreToMaximized = false;
    std::string text;
    std::vector<BYTE> extraBytes;
    // Properties, keys case-folded, in order of first setting.
    std::vector<std::pair<std::string, HANDLE>> props;
    WindowState state = WindowState::Creating;
    // WM_SIZE and WM_MOVE went out since creation began.
    bool sizeMoveSent = false;
    bool messageOnly = false;

    // Painting (UpdateRegions): the client area still to paint (client
    // coordinates), and whether the next paint must also draw the frame,
    // erase the background, or come without any area (internal paint).
    RegionData update;
    bool ncPaint = false;
    bool erase = false;
    bool internalPaint = false;
    // Moves on whenever the update is taken or validated.
    unsigned paintSerial = 0;
    // The caption is drawn in the active colours, with the icons of
    // WM_SETICON when set.
    bool frameActive = false;
    HICON smallIcon;
    HICON bigIcon;
    // Top-level windows: the pixels of the window and its children.
    std::shared_ptr<Surface> surface;
    // The keyboard cues hidden in the window (UISF_ flags).
    WORD uiState = 0;
    // Window scroll bars, by SB_HORZ and SB_VERT.
    detail::ScrollBarState scrollBars[2];
};

}  // namespace plat
