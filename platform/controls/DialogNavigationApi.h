#pragma once
// The dialog manager's keyboard: IsDialogMessage takes a message meant
// for a dialog or one of its controls and handles the dialog keys unless
// the control claims them (WM_GETDLGCODE):
// - Tab and Shift+Tab move the focus over the controls with WS_TABSTOP
//   (an edit's text is then selected);
// - the arrow keys move within a group (WS_GROUP starts one); a radio
//   button reached so is clicked;
// - Enter presses the focused push button, else the default button
//   (DM_GETDEFID, else IDOK); Esc sends IDCANCEL;
// - a character (or Alt with it) presses the control whose text has it
//   as mnemonic ("&x"): buttons are clicked, a label gives the focus to
//   the next control that takes it.
// A push button with the focus shows as the default button meanwhile.

#include "platform/win/WinMessages.h"
#include "platform/win/WindowStructs.h"

// TRUE when the message was meant for the dialog (then it is handled or
// dispatched).
BOOL IsDialogMessage(HWND dialog, MSG* msg);
// The next (previous) control with WS_TABSTOP after control, wrapping
// around; the first one for a null control.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (previous) control of control's group, wrapping within it.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
