#pragma once
// A popup menu of the docking toolkit (a bar's options, a tool bar's
// chevron) in the toolkit's look: WearBarLook makes its items and its
// submenus' owner-drawn, keeping their texts, and the menu objects
// measure and draw them through the bar look painter. The bar that
// tracks the menu passes them its owner drawing (CControlBar).

#include <memory>
#include <vector>

#include "platform/afx/CMenu.h"
#include "platform/base/CPoint.h"

namespace plat::detail {

class BarLookMenu : public CMenu {
public:
    BarLookMenu() = default;
    ~BarLookMenu() override;

    void WearBarLook();
    // Wears the look and tracks the menu below `at` (screen), owned by
    // the bar; the command chosen, 0 for none.
    UINT Track(CWnd* pOwner, CPoint at);

    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

private:
    // The objects of the submenus, which go with this menu's handle.
    std::vector<std::unique_ptr<BarLookMenu>> submenus_;
};

}  // namespace plat::detail
