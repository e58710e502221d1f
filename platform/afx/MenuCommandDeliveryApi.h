#pragma once
// How the menu bar hands the command chosen from it to its frame: as
// WM_COMMAND with lParam 0, except the system commands 0xF000-0xF1EF,
// which go as WM_SYSCOMMAND with the cursor position in lParam. Sent, the
// result tells whether the target answered non-zero; posted, whether the
// post succeeded, and a program may announce each posted command to the
// target first (with the command's menu text), so the target knows what
// was chosen before the command itself arrives.

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

// Called before a posted command, on the thread that delivers it.
using MenuCommandAnnouncer = void (*)(HWND target, UINT id, LPCSTR text);

// FALSE without a target.
BOOL DeliverMenuCommand(HWND target, UINT id, LPCSTR text, BOOL post);
// Null: posted commands go unannounced.
void SetMenuCommandAnnouncer(MenuCommandAnnouncer announcer);
