#pragma once
// The framework's own message numbers and the command-message codes of
// OnCmdMsg, with their MFC values.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

// Sent at idle time to the main window and its descendants so that bars
// and frames update their command states; wParam TRUE disables items
// without a handler.
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;

// Asks a bar among a frame's children for its place: lParam points to an
// AFX_SIZEPARENTPARAMS whose rect is the room left; the bar takes its
// strip off rect (moving itself through hDWP when set) and adds its size
// to sizeTotal.
inline constexpr UINT WM_SIZEPARENT = 0x0361;
// Asks a frame to show a prompt in its status bar: wParam a command whose
// prompt it is, or lParam the text (wParam 0).
inline constexpr UINT WM_SETMESSAGESTRING = 0x0362;
// Sent to a frame's views once their document is loaded (OnInitialUpdate).
inline constexpr UINT WM_INITIALUPDATE = 0x0364;

struct AFX_SIZEPARENTPARAMS {
    HDWP hDWP;
    RECT rect;
    SIZE sizeTotal;
    BOOL bStretch = FALSE;
};

// A notification a parent reflects back to the control that sent it
// arrives at the control as WM_REFLECT_BASE + the original message.
inline constexpr UINT WM_REFLECT_BASE = 0xBC00;

// OnCmdMsg codes: a command, or a request to update its user interface.
// Notifications pack the message in the high word and the notification
// code in the low word.
inline constexpr int CN_COMMAND = 0;
inline constexpr int CN_UPDATE_COMMAND_UI = -1;
