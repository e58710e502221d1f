#pragma once
// The window of one open popup menu (class POPUPMENU_CLASS). Menu
// tracking makes it with the menu and the window that owns the menu,
// sizes and places it from its layout, and moves its selection; the
// window paints the items: text items through plat::LookPainter, owner-
// drawn ones through WM_DRAWITEM to the owner (ODA_SELECT when only
// their selection changed). It is never activated, and a pointer resting
// on an item that opens a submenu (its hover timer) asks the tracking to
// open it.

#include <vector>

#include "platform/afx/detail/PopupMenuLayout.h"
#include "platform/controls/ControlWindow.h"

namespace plat::detail {

class PopupMenuWindow : public ControlWindow {
public:
    // The lpParam of CreateWindowEx.
    struct CreateParams {
        HMENU menu;
        HWND owner;
    };
    static constexpr UINT_PTR kHoverTimer = 1;

    explicit PopupMenuWindow(HWND hwnd) : ControlWindow(hwnd) {}
    // The state of a window of this class.
    static PopupMenuWindow* From(HWND hwnd);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    HMENU Menu() const { return menu_; }
    const PopupMenuLayout& Layout() const { return layout_; }
    const PopupMenuLayout::Entry& Entry(int index) const { return layout_.Entries()[static_cast<std::size_t>(index)]; }
    int Selected() const { return selected_; }
    // -1 selects nothing.
    void Select(int index);
    // Whether mnemonics are underlined.
    void ShowAccelerators(bool show);
    // An item's rectangle on the screen.
    RECT ScreenRect(int index) const;

    // Owner drawing of a menu item (WM_DRAWITEM to the menu's owner), for
    // popups and menu bars: the ODS_ state of an item shown with `shown`
    // (ODS_SELECTED, ODS_HOTLIGHT).
    struct OwnerDrawing {
        HDC hdc;
        RECT rect;
        UINT action;
        UINT state;
    };
    static UINT OwnerDrawState(const MenuTable::Item& item, UINT shown, bool accelerators);
    static void SendDrawItem(HWND owner, HMENU menu, const MenuTable::Item& item, const OwnerDrawing& drawing);

private:
    LRESULT OnCreate(const CREATESTRUCT* create);
    LRESULT OnTimer(WPARAM id);
    void Paint(HDC hdc);
    void PaintEntry(HDC hdc, int index, UINT action) const;
    void PaintText(HDC hdc, const PopupMenuLayout::Entry& entry, UINT state) const;
    void DrawOwnerDrawn(HDC hdc, int index, UINT action) const;
    void RedrawEntry(int index);

    HMENU menu_;
    PopupMenuLayout layout_;
    int selected_ = -1;
    bool accelerators_ = false;
    // Entries whose selection changed since the last paint, once painted.
    std::vector<int> reselected_;
    bool painted_ = false;
};

}  // namespace plat::detail
