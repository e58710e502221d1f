#pragma once
// A page view's bottom strip: its items and what a click on one does
// ("BCGM_ONCHANGE_ACTIVE_TAB" of the strip or its linked strip). The view
// shows or hides the strip (ShowBottomTabs) and routes the notice here.

#include <vector>

#include "platform/base/CString.h"

class CExpression;
class CValue;
class CViewCutPage;
class CWnd;
class CZelCoolTab;
class CoolTabItem;

class PageBottomTabs {
public:
    explicit PageBottomTabs(CViewCutPage& view) : m_view(view) {}

    // The item kinds (an item's id): a command (its data the command id,
    // or with kMenuTabFlag a menu resource shown at the cursor), a formula
    // (its data the formula), and formula groups shown with (kGroupTab) or
    // without (kHiddenGroupTab) the linked strip.
    static constexpr int kCommandTab = -2;
    static constexpr int kFormulaTab = -3;
    static constexpr int kGroupTab = -4;
    static constexpr int kHiddenGroupTab = -5;
    static constexpr DWORD kStripItemFlags = 0x200B;
    static constexpr DWORD kMenuTabFlag = 0x1000;

    // The view's bottom strip, made on first use; none when it cannot be.
    CZelCoolTab* Strip();
    // The view becomes the frame's focus view; a command item goes to the
    // frame as WM_COMMAND (or opens its menu there), a formula item as
    // "Compile Drag Data" 0x1002; a group item shows or hides the linked
    // strip, selects its last group there and hands the tab's groups to
    // the main region. Hovers, double clicks, side-item presses and index
    // -1 do nothing. 0.
    LRESULT OnItemSelected(WPARAM wParam, LPARAM lParam);
    // Appends an item of the kind to the strip (none: the bottom strip),
    // selected when asked; 0 without a strip, else 1.
    int AddItem(const CString& text, void* data, int kind, BOOL select, DWORD flags, CZelCoolTab* strip = nullptr);
    // The strip marks the formula's tab, or none when the formula has no
    // tab there; a view without a strip stays without one.
    void MarkFormula(const CExpression* formula);
    // A formula item for each named formula of the list, then
    // "其他指标..."; 0 (nothing added) for an empty or missing list, else 1.
    int FillIndicators(const std::vector<CValue*>* formulas, CZelCoolTab* strip);
    // A formula item for each ";"-separated name of a known formula, then
    // "更多..."; the number of items added.
    int FillList(const CString& list, CZelCoolTab* strip);
    // An item for each item of the menu resource with a text: a formula
    // item for id kFormulaTab (the formula the text names), group items
    // for kGroupTab and kHiddenGroupTab, else a command item of the id
    // (a text with "^" opens the menu of that id). "网上F10" only with
    // online stock pages. 1 when the menu has items, else 0.
    int FillFromMenu(UINT menuId, CZelCoolTab* strip = nullptr);

private:
    void RunCommandTab(const CoolTabItem& item, CWnd* frame);
    void SelectFormulaGroups(const CoolTabItem& item, CZelCoolTab* strip);

    CViewCutPage& m_view;
};
