#pragma once
// Popup menus shown at a screen point for an owner window. The choice
// comes from the modal hook (a test answering with a command id): before
// it is made the owner gets WM_INITMENUPOPUP for the menu and for every
// popup on the way to the chosen item (unless TPM_NONOTIFY), so command
// updates run as they would while the user opens the menus; a command
// that is missing, a popup, a separator or disabled after those updates
// chooses nothing. Without an answer the menu closes with no choice.

#include "platform/afx/MenuStructs.h"
#include "platform/base/WinStructs.h"

// With TPM_RETURNCMD the chosen command, 0 for none. Otherwise the choice
// is posted to the owner as WM_COMMAND and the result is TRUE; FALSE for
// a dead menu or owner.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
