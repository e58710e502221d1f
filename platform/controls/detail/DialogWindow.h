#pragma once
// What a dialog window keeps beside its window data: its font and base
// units, the default button's id, the control that had the focus when
// the dialog was last active, and how its modal run ends. The state lives
// in the dialog's extra bytes from WM_NCCREATE to WM_NCDESTROY; the
// default dialog procedure (DefDlgProc) hands it the messages the dialog
// procedure leaves.

#include "platform/base/WinStructs.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowStructs.h"

namespace plat::detail {

// How a dialog box's modal run ends; it outlives the window.
struct DialogRun {
    bool ended = false;
    INT_PTR result = -1;
    // The owner the dialog box disabled: enabled again at the end, before
    // the dialog hides, so that it takes the activation back.
    HWND disabledOwner;
};

class DialogWindow {
public:
    explicit DialogWindow(HWND hwnd) : hwnd_(hwnd) {}
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;
    ~DialogWindow();

    // The state of a dialog window; null for other windows.
    static DialogWindow* Of(HWND hwnd);
    static void Attach(HWND hwnd, DialogWindow* state);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // The font is the dialog's own and deleted with it.
    void SetFont(HFONT font, SIZE baseUnits);
    SIZE BaseUnits() const { return baseUnits_; }
    void SetRun(DialogRun* run) { run_ = run; }
    // Records the end; wakes the dialog box's loop.
    void End(INT_PTR result);
    bool Ended() const { return ended_; }

    // The default button's id; 0 for none.
    int DefaultId() const;
    // Moves the focus to control and shows the default button to suit.
    void FocusControl(HWND control);
    // The default look goes to focus when it is a push button, else to the
    // default button.
    void ShowDefaultButton(HWND focus) const;

private:
    void SaveFocus();
    void RestoreFocus();
    LRESULT OnEraseBackground(HDC hdc) const;
    LRESULT OnClose() const;
    LRESULT OnNextControl(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetDefaultId(int id);

    const HWND hwnd_;
    HFONT font_;
    SIZE baseUnits_{8, 16};
    // -1 until DM_SETDEFID or the first DEFPUSHBUTTON found.
    mutable int defaultId_ = -1;
    HWND savedFocus_;
    DialogRun* run_ = nullptr;
    bool ended_ = false;
};

// Whether the control is a push button (default or not), and its dialog code.
bool IsPushButton(HWND control);
LRESULT DialogCode(HWND control, const MSG* msg = nullptr);

}  // namespace plat::detail
