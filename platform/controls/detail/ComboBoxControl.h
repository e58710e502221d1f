#pragma once
// The "ComboBox" class: a selection field over a list of items. A simple
// combo box (CBS_SIMPLE) shows an edit with the list always below it; a
// drop-down one (CBS_DROPDOWN) an edit and a button that drops the list
// down; a drop-down list (CBS_DROPDOWNLIST) shows the selected item in
// place of the edit and drops the list at a click anywhere on it.
//
// The items live in a list box of its own (LBS_COMBOBOX): a child below
// the edit, or a popup under (or above, at the screen's bottom) the combo
// box that never takes the focus and holds the capture while it is down.
// Choosing an item closes it with CBN_SELENDOK, CBN_CLOSEUP and
// CBN_SELCHANGE; a press outside, Esc or the focus leaving close it with
// CBN_SELENDCANCEL and CBN_CLOSEUP and keep the selection it had. F4 and
// Alt+Up/Down drop and close it; the arrows choose items, dropped or not.
// Typing in the edit tells CBN_EDITUPDATE and CBN_EDITCHANGE, and the
// list follows the first item the text begins with; choosing an item
// puts its text into the edit without them. The window's height is the
// field's; the height it is given makes the dropped list's.
//
// An owner-drawn combo box's items and field are drawn, measured,
// compared and let go of by its parent as ODT_COMBOBOX items of the
// combo box. WM_SETREDRAW switches the field's and the list's painting.

#include <string>

#include "platform/controls/ControlWindow.h"
#include "platform/controls/ComboBoxConstants.h"

namespace plat::detail {

class ComboBoxControl : public ControlWindow {
public:
    explicit ComboBoxControl(HWND hwnd) : ControlWindow(hwnd) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The procedure of the edit inside: the keys that work the list come
    // to the combo box first.
    static LRESULT EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD Kind() const;
    bool DropsDown() const;
    bool OwnerDrawn() const;

    LRESULT OnCreate(const CREATESTRUCT* create);
    LRESULT OnDestroy();
    LRESULT OnPosChanging(WINDOWPOS* pos);
    LRESULT OnSize();
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetRedraw(WPARAM on);
    LRESULT OnButtonDown(LPARAM lParam);
    // The focus came into the combo box (itself or its edit) or left it.
    void FocusChanged(bool focused);
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnListNotification(WORD code);
    LRESULT OnEditNotification(WORD code);
    LRESULT ForwardOwnerDraw(UINT message, LPARAM lParam);
    LRESULT OnGetText(WPARAM size, LPSTR buffer) const;
    LRESULT OnSetText(LPCSTR text);
    LRESULT OnEnable(bool enabled);
    LRESULT OnGetDlgCode() const;
    // F4, Alt+Up/Down, Enter and Esc while dropped, and the arrows; true
    // when the key was the combo box's.
    bool OnKey(WPARAM key, bool alt);

    LRESULT SetCurSel(WPARAM index);
    LRESULT SelectString(WPARAM start, LPARAM text);
    LRESULT ResetContent();
    LRESULT DeleteString(WPARAM index);
    LRESULT SetItemHeight(int index, int height);
    LRESULT GetItemHeight(int index) const;
    LRESULT GetDroppedRect(RECT* rect) const;

    LRESULT ToList(UINT message, WPARAM wParam, LPARAM lParam) const;
    int CurSel() const;
    std::string ItemText(int index) const;
    // The selection changed: the field shows it, the parent hears it.
    void SelectionChanged();
    void ShowSelection();
    void SetEditText(const std::string& text);
    // The list follows the text typed: its first item that begins with
    // it is the caret's, and the selection's while the list shows.
    void FollowEdit();

    void DropDown();
    // Closes the list (ok: chosen, else cancelled); tells CBN_SELENDOK or
    // CBN_SELENDCANCEL even when it was not down. True when it also told
    // CBN_SELCHANGE for a selection made while it was down.
    bool CloseUp(bool ok);
    bool ListShown() const;

    // Layout.
    int FontFieldItemHeight() const;
    int FieldHeight() const;
    CRect ButtonRect() const;
    CRect TextRect() const;
    CRect DroppedRect() const;
    void Layout();

    void Paint(HDC hdc) const;
    void PaintField(HDC hdc, const CRect& rect) const;

    HWND edit_;
    HWND list_;
    // CB_GETITEMHEIGHT(-1): the height of the field's item.
    int fieldItemHeight_ = 18;
    // The height given to a drop-down combo box: field and dropped list.
    int droppedHeight_ = 0;
    int droppedWidth_ = 0;
    bool dropped_ = false;
    bool focused_ = false;
    bool extendedUi_ = false;
    // The selection the parent last heard of.
    int reported_ = -1;
    // Keys are passing to the list: its changes do not close it.
    bool keyboard_ = false;
    // The edit's text is being set by the combo box: no CBN_EDIT... then.
    bool settingEdit_ = false;
};

}  // namespace plat::detail
