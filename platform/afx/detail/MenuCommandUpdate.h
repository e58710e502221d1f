#pragma once
// The command-update walk over a popup menu before it shows: every item
// is offered to the command target as a CCmdUI (a popup item stands for
// its first command and is never disabled through it). Handlers may
// insert or delete items and move m_nIndex / m_nIndexMax; the walk goes
// on after the item the index then names, and when items vanished without
// the handler saying so, it steps back over them (never before the first
// item, where it then goes on). A walk that keeps
// finding work (a handler inserting before its own item each time) stops
// after kMaxUpdates updates.

#include "platform/base/WinTypes.h"

class CCmdTarget;
class CMenu;

namespace plat::detail {

class MenuCommandUpdate {
public:
    static constexpr int kMaxUpdates = 4096;

    // With autoMenuEnable, items (below the system command ids) whose
    // command no target takes and no handler enabled are disabled.
    static void Run(CCmdTarget* target, CMenu* popup, BOOL autoMenuEnable);
};

}  // namespace plat::detail
