/*
 * Builds a find dialog from a template in memory and reports to its owner by a registered message.
 * Create stores the text and flags, and OnInitDialog copies them into the controls. Tell goes the
 * other way: it reads the controls back into the members and then sends the dialog's own pointer,
 * so the owner can ask for the values while it handles the message. The object must come from new,
 * since it deletes itself once its window is gone.
 */
#include "platform/afx/CFindReplaceDialog.h"

#include <memory>

#include "platform/afx/detail/CommonDialogBox.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/controls/EditConstants.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"

IMPLEMENT_DYNAMIC(CFindReplaceDialog, CDialog)

BEGIN_MESSAGE_MAP(CFindReplaceDialog, CDialog)
    ON_CONTROL(EN_CHANGE, CFindReplaceDialog::kFindWhat, &CFindReplaceDialog::OnFindWhatChange)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The dialog's layout, in dialog units of 宋体 9 points.
plat::DialogTemplate FindDialogTemplate() {
    using plat::detail::CommonDialogBox;
    plat::DialogTemplate layout;
    layout.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
    layout.caption = "查找";
    layout.pointSize = 9;
    layout.faceName = "宋体";
    layout.cx = 236;
    layout.cy = 62;
    const DWORD tab = WS_TABSTOP;
    // WS_GROUP on the up button starts the radio group and WS_GROUP on the find button ends it, so
    // the arrow keys move between up and down only.
    layout.items = {
        CommonDialogBox::Item("Static", -1, "查找内容(&N):", 0, {5, 9, 50, 8}),
        CommonDialogBox::Item("Edit", CFindReplaceDialog::kFindWhat, "", WS_BORDER | ES_AUTOHSCROLL | tab, {56, 7, 116, 12}),
        CommonDialogBox::Item("Button", CFindReplaceDialog::kMatchCase, "区分大小写(&C)", BS_AUTOCHECKBOX | tab, {5, 42, 64, 12}),
        CommonDialogBox::Item("Button", -1, "方向", BS_GROUPBOX, {107, 26, 68, 28}),
        CommonDialogBox::Item("Button", CFindReplaceDialog::kUp, "向上(&U)", BS_AUTORADIOBUTTON | WS_GROUP | tab, {111, 38, 30, 12}),
        CommonDialogBox::Item("Button", CFindReplaceDialog::kDown, "向下(&D)", BS_AUTORADIOBUTTON, {141, 38, 32, 12}),
        CommonDialogBox::Item("Button", IDOK, "查找下一个(&F)", BS_DEFPUSHBUTTON | WS_GROUP | tab, {179, 5, 52, 14}),
        CommonDialogBox::Item("Button", IDCANCEL, "取消", tab, {179, 23, 52, 14}),
    };
    return layout;
}

}  // namespace

CFindReplaceDialog::CFindReplaceDialog() = default;

CFindReplaceDialog::~CFindReplaceDialog() = default;

UINT CFindReplaceDialog::GetFindMessage() {
    static const UINT message = RegisterWindowMessage(FINDMSGSTRING);
    return message;
}

CFindReplaceDialog* CFindReplaceDialog::GetNotifier(LPARAM lParam) { return reinterpret_cast<CFindReplaceDialog*>(lParam); }

BOOL CFindReplaceDialog::Create(BOOL, LPCTSTR lpszFindWhat, LPCTSTR, DWORD dwFlags, CWnd* pParentWnd) {
    m_strFindWhat = lpszFindWhat ? lpszFindWhat : "";
    // Only direction and case are taken over, so a caller's FR_FINDNEXT cannot look like a press
    // of the button.
    m_dwFlags = dwFlags & (FR_DOWN | FR_MATCHCASE);
    m_hWndOwner = pParentWnd ? pParentWnd->m_hWnd : HWND();
    static const plat::DialogTemplate layout = FindDialogTemplate();
    // OnInitDialog runs inside this call, so the text and flags must be stored before it.
    if (!CreateIndirect(&layout, pParentWnd)) return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CFindReplaceDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(kFindWhat, m_strFindWhat);
    CheckDlgButton(kMatchCase, MatchCase() ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(kUp, kDown, SearchDown() ? kDown : kUp);
    // Called outright so that the button has its right state from the start, even with an empty
    // text.
    OnFindWhatChange();
    return TRUE;
}

// Nothing to find, nothing to press.
void CFindReplaceDialog::OnFindWhatChange() {
    if (CWnd* findNext = GetDlgItem(IDOK)) findNext->EnableWindow(GetDlgItem(kFindWhat)->GetWindowTextLength() > 0);
}

void CFindReplaceDialog::Tell(DWORD flag) {
    GetDlgItemText(kFindWhat, m_strFindWhat);
    // The flags are replaced as a whole, so no FR_FINDNEXT is left over when the dialog ends. Find
    // next, downwards and with case, gives 8 | 4 | 1 = 13.
    m_dwFlags = flag | (IsDlgButtonChecked(kMatchCase) ? FR_MATCHCASE : 0) | (IsDlgButtonChecked(kDown) ? FR_DOWN : 0);
    if (::IsWindow(m_hWndOwner)) ::SendMessage(m_hWndOwner, GetFindMessage(), 0, reinterpret_cast<LPARAM>(this));
}

// The base version would end the dialog; leaving it out keeps the window open for the next search.
void CFindReplaceDialog::OnOK() { Tell(FR_FINDNEXT); }

// A modeless dialog is destroyed, not ended; OnDestroy and PostNcDestroy follow from this call.
void CFindReplaceDialog::OnCancel() { DestroyWindow(); }

// However the window goes (closed, or with its owner), the owner hears it.
void CFindReplaceDialog::OnDestroy() {
    // Told before the base class goes on, while the controls can still be read.
    Tell(FR_DIALOGTERM);
    CDialog::OnDestroy();
}

void CFindReplaceDialog::PostNcDestroy() { delete this; }
