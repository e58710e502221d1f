/*
 * Runs the rename edit laid over a control's label. Start creates the edit and routes its messages
 * through EditProc; End, reached from EditProc, OnCommand or the control, reads the text, lets go
 * of the window and calls the stored function. ActiveLabelEditor holds the thread's current
 * editor, which is how the static EditProc finds its object. End clears its state before calling
 * back, so the function may start another edit.
 */
#include "platform/controls/detail/LabelEditor.h"

#include <utility>

#include "platform/controls/EditConstants.h"
#include "platform/controls/detail/EditControl.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/TimerApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"

namespace plat::detail {
namespace {

constexpr int kLabelEditId = 1;

// Returns a reference to the pointer, so callers assign through it.
LabelEditor*& ActiveLabelEditor() {
    thread_local LabelEditor* active = nullptr;
    return active;
}

}  // namespace

LabelEditor::~LabelEditor() { Drop(); }

void LabelEditor::StartLater(HWND control) { SetTimer(control, kStartTimer, GetDoubleClickTime(), nullptr); }

void LabelEditor::CancelStart(HWND control) { KillTimer(control, kStartTimer); }

void LabelEditor::Drop() {
    // Another editor may have become the active one since; its entry must stay.
    if (ActiveLabelEditor() == this) ActiveLabelEditor() = nullptr;
    edit_ = HWND();
    finish_ = nullptr;
}

HWND LabelEditor::Start(HWND control, const CRect& rect, const std::string& text, HFONT font, Finish finish) {
    if (LabelEditor* other = ActiveLabelEditor()) other->End(true);
    const HWND edit = CreateWindowEx(0, WC_EDIT, text.c_str(), WS_CHILD | WS_BORDER | ES_LEFT | ES_AUTOHSCROLL, rect.left,
                                     rect.top, rect.Width(), rect.Height(), control,
                                     HMENU(static_cast<DWORD>(kLabelEditId)), HINSTANCE(), nullptr);
    // By now a label edited before has been committed, but this object's fields are untouched.
    if (!edit) return HWND();
    control_ = control;
    edit_ = edit;
    finish_ = std::move(finish);
    // Set before the subclassing and the focus change, since EditProc and OnCommand match messages
    // against these fields.
    ActiveLabelEditor() = this;
    SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LabelEditor::EditProc));
    SendMessage(edit, WM_SETFONT, static_cast<WPARAM>(font.value), FALSE);
    SendMessage(edit, EM_SETSEL, 0, -1);
    ShowWindow(edit, SW_SHOW);
    SetFocus(edit);
    return edit;
}

// The control takes the focus back before the parent hears of the end;
// the edit is destroyed from the queue, as this may run inside one of its
// own messages.
void LabelEditor::End(bool commit) {
    // Giving the focus back below makes the edit report EN_KILLFOCUS, which reaches End(true)
    // through OnCommand; ending_ stops that from committing a cancelled edit.
    if (!edit_ || ending_) return;
    ending_ = true;
    const HWND edit = edit_;
    // One byte more for the zero GetWindowText writes; the resize then cuts to the bytes copied.
    std::string text(static_cast<std::size_t>(GetWindowTextLength(edit)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowText(edit, text.data(), static_cast<int>(text.size()))));
    if (GetFocus() == edit) SetFocus(control_);
    edit_ = HWND();
    ending_ = false;
    if (ActiveLabelEditor() == this) ActiveLabelEditor() = nullptr;
    ShowWindow(edit, SW_HIDE);
    PostMessage(edit, WM_CLOSE, 0, 0);
    // Moved out before the call, so a new Finish stored by a nested Start is not overwritten.
    const Finish finish = std::exchange(finish_, nullptr);
    if (finish) finish(commit ? text.c_str() : nullptr);
}

bool LabelEditor::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (!edit_ || HWND(static_cast<DWORD>(lParam)) != edit_) return false;
    if (HIWORD(wParam) == EN_KILLFOCUS) End(true);
    // True for the edit's other notifications too, so the control does not take them for its own.
    return true;
}

// Enter and Esc are the edit's own keys, even in a dialog.
LRESULT LabelEditor::EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    LabelEditor* editor = ActiveLabelEditor();
    if (editor && editor->edit_ == edit) {
        if (message == WM_GETDLGCODE) return ControlProc<EditControl>(edit, message, wParam, lParam) | DLGC_WANTALLKEYS;
        if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
            editor->End(wParam == VK_RETURN);
            return 0;
        }
    }
    // Outside the check above, because the character arrives after its WM_KEYDOWN has already
    // ended the edit.
    if (message == WM_CHAR && (wParam == '\r' || wParam == 0x1B)) return 0;
    return ControlProc<EditControl>(edit, message, wParam, lParam);
}

}  // namespace plat::detail
