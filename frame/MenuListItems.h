#pragma once
// The items a dynamic menu list inserted the last time its menu opened.

#include "platform/base/WinTypes.h"

class CMenu;

// Deletes the run of items with ids first..last that holds the update's
// position or ends right before it (the update item of another id follows
// the list it inserted) and returns where the list's new items go. Only the
// run and its edges are looked at: the rest of the menu is not walked.
UINT RemoveListedItems(CMenu& menu, UINT position, UINT first, UINT last);
