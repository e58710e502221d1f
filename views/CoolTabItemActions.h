#pragma once
// The actions of the tab strip's side entries open the market, block,
// menu-group and link menus of the layers that own them; such a layer
// installs its actions here while the program loads.

#include "platform/base/CPoint.h"

class CoolTabItem;

class CoolTabItemActions {
public:
    virtual ~CoolTabItemActions() = default;

    // Runs the entry's action at the screen point; its result.
    virtual int RunItemAction(CoolTabItem& item, CPoint cursor) = 0;
};

// The installed actions, null for none.
CoolTabItemActions* GetCoolTabItemActions();
// Installs the actions (null removes them); the ones installed before.
CoolTabItemActions* SetCoolTabItemActions(CoolTabItemActions* actions);
