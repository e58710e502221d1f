#pragma once
// The "Button" class: push buttons (plain, default, flat, multi-line),
// check boxes and three-state boxes, radio buttons, group boxes and
// owner-drawn buttons. A press with the mouse or the space bar pushes the
// button in and holds the capture; releasing over it clicks it: an
// automatic box or radio button changes its check first, then the parent
// hears BN_CLICKED. Dragging off lets the button out again. An automatic
// radio button that is clicked unchecks the other automatic radio buttons
// of its group (the siblings from the one with WS_GROUP up to the next).

#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ControlWindow.h"

namespace plat::detail {

class ButtonControl : public ControlWindow {
public:
    explicit ButtonControl(HWND hwnd) : ControlWindow(hwnd) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD Kind() const;
    bool IsDefault() const;
    bool IsCheckBox() const;
    bool IsRadio() const;
    bool IsGroupBox() const;
    bool IsOwnerDrawn() const;

    LRESULT OnButtonDown();
    LRESULT OnDoubleClick();
    LRESULT OnMouseMove(LPARAM lParam);
    LRESULT OnMouseLeave();
    // The end of a press: clicks when the button is still pushed and the
    // release is over it (always, for the space bar).
    LRESULT OnRelease(bool over);
    LRESULT OnCaptureChanged();
    LRESULT OnKeyDown(WPARAM key);
    LRESULT OnKeyUp(WPARAM key);
    LRESULT OnFocus(bool focused);
    LRESULT OnGetDlgCode() const;
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam) const;
    LRESULT GetCheck() const;
    LRESULT SetCheck(WPARAM check);
    LRESULT GetState() const;
    LRESULT SetState(bool pushed);
    LRESULT SetStyle(DWORD kind, bool redraw);
    LRESULT Click();
    // What a click does to an automatic box or radio button.
    void ApplyAutoCheck();
    void UncheckGroup() const;

    void Paint(HDC hdc) const;
    void PaintPushButton(HDC hdc) const;
    void PaintCheck(HDC hdc) const;
    void PaintGroupBox(HDC hdc) const;
    UINT ItemState() const;
    UINT TextFormat() const;
    // Where the text goes in `area`, as tall and wide as it is, placed by
    // the alignment styles.
    CRect TextBounds(HDC hdc, const CRect& area, UINT format) const;
    void PaintText(HDC hdc, const CRect& bounds, UINT format) const;

    bool pushed_ = false;
    bool focused_ = false;
    bool hot_ = false;
    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
    UINT check_ = BST_UNCHECKED;
    // A press (mouse or space bar) holds the capture until released.
    bool pressed_ = false;
};

}  // namespace plat::detail
