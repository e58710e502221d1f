#pragma once
// The state of one window. Guarded by WindowTable's lock; changed only by
// the window's own thread, read by any thread.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/WindowClass.h"

namespace plat {

enum class WindowState { Creating, Alive, Destroying };

struct WindowObject {
    HWND hwnd;
    DWORD threadId = 0;
    std::shared_ptr<WindowClass> windowClass;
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
};

}  // namespace plat
