#pragma once
// A row of menu items that menu tracking starts from: a window's menu bar
// in its frame or a menu bar window of the framework. Tracking asks it
// where its items are and tells it which one to show selected.

#include "platform/afx/MenuStructs.h"
#include "platform/base/WinStructs.h"

namespace plat::detail {

class MenuBarSite {
public:
    virtual ~MenuBarSite() = default;

    virtual HMENU BarMenu() const = 0;
    // An item's rectangle on the screen; empty when it is not shown.
    virtual RECT BarItemRect(int item) const = 0;
    // Shows the item hot (or, with `open`, with its menu open), -1 none;
    // `cues` underlines the mnemonics.
    virtual void ShowBarState(int item, bool open, bool cues) = 0;
};

}  // namespace plat::detail
