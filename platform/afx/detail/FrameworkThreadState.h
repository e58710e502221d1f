#pragma once
// What the framework keeps per thread: the thread's CWinThread object,
// the window being created (attached by the creation hook), the message
// being handled (for Default), the frame that routes commands, and the
// window and popup menu of CMenu::TrackPopupMenu while it tracks (owner-
// drawn items of that window are measured by that menu's objects).

#include "platform/base/Handle.h"
#include "platform/win/WinMessages.h"

class CFrameWnd;
class CWinThread;
class CWnd;

namespace plat::detail {

struct FrameworkThreadState {
    CWinThread* thread = nullptr;
    CWnd* windowBeingCreated = nullptr;
    HHOOK createHook;
    MSG currentMessage;
    CFrameWnd* routingFrame = nullptr;
    HWND trackingWindow;
    HMENU trackingMenu;

    static FrameworkThreadState& Current();
};

}  // namespace plat::detail
