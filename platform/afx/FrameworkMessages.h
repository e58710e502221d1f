#pragma once
// The framework's own message numbers and the command-message codes of
// OnCmdMsg, with their MFC values.

#include "platform/base/WinTypes.h"

// Sent at idle time to the main window and its descendants so that bars
// and frames update their command states; wParam TRUE disables items
// without a handler.
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;

// A notification a parent reflects back to the control that sent it
// arrives at the control as WM_REFLECT_BASE + the original message.
inline constexpr UINT WM_REFLECT_BASE = 0xBC00;

// OnCmdMsg codes: a command, or a request to update its user interface.
// Notifications pack the message in the high word and the notification
// code in the low word.
inline constexpr int CN_COMMAND = 0;
inline constexpr int CN_UPDATE_COMMAND_UI = -1;
