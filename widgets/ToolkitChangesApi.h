#pragma once
// The program's changes to the bars and menus of the frame: every command
// the menu bar posts is first announced to its target with
// "ZEL_ALL_MENU_MSG" (wParam the command, lParam the address of the
// shared MenuCommandRecord, which the next posted command overwrites, so
// a receiver reads it while it handles the message), the dock sites
// wear the picture "menu_back.bmp" of face 2 when it exists, and a
// toolkit push button wears the picture of face 2 named after its caption
// (SkinButtonImageName) in place of the caption when it exists.

#include "platform/base/CString.h"

struct MenuCommandRecord {
    int id = 0;
    CString text;
};

// Once, at start-up.
void InstallToolkitChanges();
