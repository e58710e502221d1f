#pragma once
// The "ToolbarWindow32" class: a row (or rows) of buttons showing images
// from the control's image list and texts from its string pool. A click
// on an enabled button sends WM_COMMAND with its command to the owner;
// check buttons toggle, group buttons check one of their group; a press on
// a drop-down button reports TBN_DROPDOWN. Flat tool bars track the
// button under the pointer (TBN_HOTITEMCHANGE). With TBSTYLE_TOOLTIPS
// each button is a tool of a tip window, which asks the parent for texts.

#include <string>
#include <vector>

#include "platform/controls/ControlWindow.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/controls/ToolBarStructs.h"

namespace plat::detail {

class ToolBarControl : public ControlWindow {
public:
    explicit ToolBarControl(HWND hwnd) : ControlWindow(hwnd) {}
    ~ToolBarControl();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Button {
        TBBUTTON data;
        // The text given by pointer (TBBUTTONINFO or TBBUTTON.iString);
        // else iString indexes strings_.
        std::string ownText;
        bool hasOwnText = false;
        // A width set through TBIF_SIZE (0: computed).
        int width = 0;
        CRect rect;
    };

    int Count() const { return static_cast<int>(buttons_.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    int IndexOf(int command) const;
    // The button a message names by command (or by index when byIndex).
    Button* Find(WPARAM which, bool byIndex = false);
    static bool IsSeparator(const Button& button) { return (button.data.fsStyle & BTNS_SEP) != 0; }
    std::string ButtonText(const Button& button) const;
    // Whether a button shows its text under the current styles.
    bool ShowsText(const Button& button) const;
    bool HasDropArrow(const Button& button) const;

    LRESULT AddBitmap(int count, const TBADDBITMAP* bitmap);
    LRESULT AddString(HINSTANCE instance, LPARAM strings);
    LRESULT InsertButtons(int index, int count, const TBBUTTON* buttons);
    LRESULT DeleteButton(int index);
    // The button at `from` ends at index `to`.
    LRESULT MoveButton(int from, int to);
    // TB_CUSTOMIZE: the customise dialog between TBN_BEGINADJUST and
    // TBN_ENDADJUST.
    void Customize();
    LRESULT GetButton(int index, TBBUTTON* button) const;
    LRESULT GetButtonInfo(WPARAM which, TBBUTTONINFO* info);
    LRESULT SetButtonInfo(WPARAM which, const TBBUTTONINFO* info);
    LRESULT GetItemRect(int index, RECT* rect);
    // Sets or clears a state bit of the button with that command.
    LRESULT ChangeState(int command, BYTE bit, bool on);
    LRESULT SetState(int command, BYTE state);
    LRESULT StateOf(int command, BYTE bits) const;
    // A checked group button unchecks the rest of its group.
    void UncheckGroupOf(int index);
    LRESULT AutoSize();
    // TB_SAVERESTORE: the command of each button (-1 for a separator) as
    // a 32-bit word, after whatever the parent puts in front (TBN_SAVE),
    // in a binary registry value; restoring rebuilds the buttons from
    // those found among the bar's and the parent's (TBN_GETBUTTONINFO).
    LRESULT SaveRestore(bool save, const TBSAVEPARAMS* params);
    bool Save(const TBSAVEPARAMS& params);
    bool Restore(const TBSAVEPARAMS& params);
    // The button of that command, from the bar or offered by the parent.
    bool ButtonFor(int command, Button& button);
    // TBN_GETBUTTONINFO: the parent's button at index; false past its last.
    bool OfferedButton(int index, Button& button) const;
    LRESULT SetHotItem(int index, DWORD flags);

    // TBSTYLE_TOOLTIPS: a tip window whose tools are the buttons, by
    // command, their texts asked of the parent (TTN_NEEDTEXT).
    void CreateTips();
    void UpdateTips();
    void RelayToTips(UINT message, WPARAM wParam, LPARAM lParam) const;
    LRESULT OnNotify(NMHDR* header) const;

    // Places every button; buttons_[i].rect hold the result.
    void Layout();
    void Relayout();
    SIZE ButtonSize(const Button& button) const;
    int SeparatorWidth(const Button& button) const;
    int TextHeight() const;
    int TextWidth(const Button& button) const;
    SIZE Extent() const;

    int HitTest(POINT point) const;
    // An enabled button that is not a separator.
    bool Usable(int index) const;
    bool OnDropArrow(int index, POINT point) const;
    LRESULT OnButtonDown(POINT point);
    // On an adjustable bar a double click off the buttons customises it.
    LRESULT OnDoubleClick(POINT point);
    // TBN_BEGINDRAG or TBN_ENDDRAG for a button.
    void NotifyDrag(UINT code, int index) const;
    // Shift+drag on an adjustable bar moves a button, or deletes it when
    // dropped off the bar.
    LRESULT BeginAdjustDrag(int index);
    void EndAdjustDrag(POINT point);
    LRESULT OnMouseMove(POINT point);
    LRESULT OnButtonUp(POINT point);
    LRESULT OnMouseLeave();
    LRESULT OnCancel();
    // TBN_DROPDOWN while the button shows pushed; true when the parent
    // asks to treat the press as an ordinary one.
    bool DropDown(int index);
    void Click(int index);

    void Paint(HDC hdc) const;
    void PaintButton(HDC hdc, int index) const;
    void PaintContent(HDC hdc, const Button& button, const CRect& face, UINT look) const;
    UINT LookState(int index) const;

    std::vector<Button> buttons_;
    std::vector<std::string> strings_;
    HIMAGELIST images_;
    // The image list is ours when made for TB_ADDBITMAP.
    bool ownsImages_ = false;
    SIZE bitmapSize_{16, 15};
    // TB_SETBUTTONSIZE; 0 means computed from the content.
    SIZE buttonSize_{0, 0};
    int maxTextRows_ = 1;
    DWORD extendedStyle_ = 0;
    HWND tips_;
    // The tip window the bar made (TB_SETTOOLTIPS may hand it another).
    HWND ownTips_;
    // The commands the tip window knows as tools.
    std::vector<int> tipTools_;
    int hot_ = -1;
    int pressed_ = -1;
    bool pressedInside_ = false;
    // The drop-down button whose menu is open.
    int dropping_ = -1;
    // The button being moved by Shift+drag.
    int adjusting_ = -1;
};

}  // namespace plat::detail
