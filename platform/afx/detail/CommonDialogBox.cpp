/*
 * Builds a dialog template in memory and runs it modally. A derived box passes caption and size to
 * the constructor and adds its controls with AddItem, all before Run hands template_ to CDialog.
 * The error code is kept per thread, outside the object, so it can still be read after the dialog
 * is gone.
 */
#include "platform/afx/detail/CommonDialogBox.h"

#include "platform/controls/DialogConstants.h"
#include "platform/afx/CWinThread.h"
#include "platform/controls/DialogConstants.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowTreeApi.h"

namespace plat::detail {

DialogItemTemplate CommonDialogBox::Item(const char* className, int id, const CString& text, DWORD style, RECT rect) {
    DialogItemTemplate item;
    item.className = className;
    item.id = id;
    item.text = static_cast<LPCTSTR>(text);
    item.style = WS_CHILD | WS_VISIBLE | style;
    // The rectangle gives edges while the template wants sizes: {6, 166, 50, 180} becomes 44 by 14
    // at (6, 166).
    item.x = static_cast<short>(rect.left);
    item.y = static_cast<short>(rect.top);
    item.cx = static_cast<short>(rect.right - rect.left);
    item.cy = static_cast<short>(rect.bottom - rect.top);
    return item;
}

CommonDialogBox::CommonDialogBox(const CString& caption, short cx, short cy) {
    template_.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
    template_.caption = static_cast<LPCTSTR>(caption);
    template_.pointSize = 9;
    template_.faceName = "宋体";
    template_.cx = cx;
    template_.cy = cy;
}

void CommonDialogBox::AddItem(const char* className, int id, const CString& text, DWORD style, RECT rect) {
    template_.items.push_back(Item(className, id, text, style, rect));
}

namespace {

DWORD& ThreadDialogError() {
    thread_local DWORD error = 0;
    return error;
}

}  // namespace

DWORD CommonDialogBox::LastError() { return ThreadDialogError(); }

void CommonDialogBox::SetLastError(DWORD error) { ThreadDialogError() = error; }

std::optional<BOOL> CommonDialogBox::AskHook(const ModalRequest& request) {
    const auto answer = ModalHook::Answer(request);
    if (!answer) return std::nullopt;
    return *answer != 0 && *answer != IDCANCEL;
}

HWND CommonDialogBox::OwnerFor(CWnd* parent) {
    if (!parent) parent = AfxGetMainWnd();
    // A child window cannot own a dialog, so its top-level window is taken; without a usable
    // window the result is a null handle.
    return parent && parent->m_hWnd ? ::GetAncestor(parent->m_hWnd, GA_ROOT) : HWND();
}

INT_PTR CommonDialogBox::Run(HWND owner) {
    // Cleared first, so that an earlier dialog's failure is not reported for this one.
    SetLastError(0);
    InitModalIndirect(&template_, owner ? CWnd::FromHandle(owner) : nullptr);
    return RunModalDialog();
}

// Trimmed, so a field holding only blanks counts as empty.
CString CommonDialogBox::ItemText(int id) const {
    CString text;
    GetDlgItemText(id, text);
    text.Trim();
    return text;
}

}  // namespace plat::detail
