#pragma once
// The "ComboBoxEx32" class: a combo box whose items carry an image (and
// another one while selected), an indent and item data. It holds an
// owner-drawn "ComboBox" child of its own kind that keeps the texts, so
// typing, finding and dropping the list are the combo box's; the
// ComboBoxEx draws the items, keeps what else they carry and passes the
// combo box's notifications on as its own. The field of a drop-down list
// shows the selected item's image; an editable one shows only its edit.
// The edit tells the parent where editing starts (CBEN_BEGINEDIT, when it
// takes the focus) and ends (CBEN_ENDEDIT: Enter, Esc, and the focus
// leaving or the list dropping after the text was changed).

#include <string>
#include <vector>

#include "platform/controls/ComboBoxExConstants.h"
#include "platform/controls/ComboBoxExStructs.h"
#include "platform/controls/ControlWindow.h"

namespace plat::detail {

class ComboBoxExControl : public ControlWindow {
public:
    explicit ComboBoxExControl(HWND hwnd) : ControlWindow(hwnd) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The procedure put on the combo box's edit: Enter and Esc end editing.
    static LRESULT EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Item {
        int image = -1;
        int selectedImage = -1;
        int indent = 0;
        LPARAM data = 0;
    };

    bool DropsDown() const { return (Style() & CBS_DROPDOWNLIST) != CBS_SIMPLE; }
    bool Valid(int index) const { return index >= 0 && index < static_cast<int>(items_.size()); }
    LRESULT ToCombo(UINT message, WPARAM wParam, LPARAM lParam) const;
    int CurSel() const;
    // An item's text ("" for none), and the field's.
    std::string ListText(int index) const;
    std::string FieldText() const;

    LRESULT OnCreate(const CREATESTRUCT* create);
    LRESULT OnPosChanging(WINDOWPOS* pos);
    LRESULT OnSize();
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnEditKey(WPARAM key);

    LRESULT InsertItem(const COMBOBOXEXITEM* item);
    LRESULT SetItem(const COMBOBOXEXITEM* item);
    LRESULT GetItem(COMBOBOXEXITEM* item) const;
    LRESULT DeleteItem(int index);
    LRESULT ResetContent();
    LRESULT SetImageList(HIMAGELIST images);
    LRESULT SetExtendedStyle(DWORD mask, DWORD style);
    void Take(Item& item, const COMBOBOXEXITEM& from) const;
    COMBOBOXEXITEM Record(int index) const;
    void NotifyItem(UINT code, int index) const;
    void EndEdit(int why);

    // Items are as high as their text or their image, whichever is more;
    // the window as high as the combo box's field.
    int ItemHeight() const;
    void UpdateItemHeights();
    void FitToField();
    int FieldHeight() const;

    void DrawItem(const DRAWITEMSTRUCT& draw) const;

    HWND combo_;
    HWND edit_;
    WNDPROC editProc_ = nullptr;
    HIMAGELIST images_;
    DWORD extended_ = 0;
    std::vector<Item> items_;
    // The height it was given, which the dropped list takes.
    int droppedHeight_ = 0;
    bool editChanged_ = false;
    // What Esc puts back: the field's text when editing began or last ended.
    std::string revertText_;
};

}  // namespace plat::detail
