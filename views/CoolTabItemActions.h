#pragma once
// The actions of the tab strip's side entries open the market, block,
// menu-group and link menus of the layers that own them: the program names
// their actions in ViewServices::coolTabItemActions.

#include "platform/base/CPoint.h"

class CoolTabItem;

class CoolTabItemActions {
public:
    virtual ~CoolTabItemActions() = default;

    // Runs the entry's action at the screen point; its result.
    virtual int RunItemAction(CoolTabItem& item, CPoint cursor) = 0;
};
