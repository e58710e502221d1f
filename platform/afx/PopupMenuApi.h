#pragma once
// Popup menus shown at a screen point for an owner window, tracked in a
// nested loop until the user chooses an item or closes them (see
// detail/MenuTracker.h for the messages the owner gets and how the mouse
// and the keys work). A test answers through the modal hook instead: the
// owner gets WM_INITMENUPOPUP for the menu and for every popup on the way
// to the chosen command (unless TPM_NONOTIFY), so command updates run as
// they would for a user; a command that is missing, a popup, a separator
// or disabled after those updates chooses nothing. A declined request is
// tracked as for a user.

#include "platform/afx/MenuStructs.h"
#include "platform/base/WinStructs.h"

// With TPM_RETURNCMD the chosen command, 0 for none. Otherwise the choice
// is posted to the owner as WM_COMMAND and the result is TRUE. FALSE for a
// dead menu or owner, and while another menu of the thread is tracked
// unless TPM_RECURSE is given. The popup is aligned at the point by the
// TPM_ alignment flags, flips to the other side where it would leave the
// work area and keeps off params->rcExclude (above or below it first with
// TPM_VERTICAL).
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
// Closes the menus the thread tracks.
BOOL EndMenu();
// The screen rectangle of an item (by position) of a popup menu that is
// open, or of the menu bar of hwnd (in its frame or in its menu bar
// window); FALSE when the item is not shown.
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, LPRECT rect);
