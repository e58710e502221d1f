/*
 * Lets the user choose pages, copies and collation, and carries the choice in the caller's
 * PRINTDLG. The constructor lays out the controls, OnInitDialog fills them from the structure, and
 * OnOK checks them and writes them back before closing. The structure is held by reference, so it
 * must outlive the dialog. Input that fails a check leaves it unchanged and the dialog open.
 */
#include "platform/afx/detail/PrintDialogBox.h"

#include <string>

#include "platform/afx/MessageBoxApi.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/StaticConstants.h"
#include "platform/win/WinStyles.h"

BEGIN_MESSAGE_MAP(plat::detail::PrintDialogBox, CommonDialogBox)
    ON_CONTROL(EN_CHANGE, kFrom, &PrintDialogBox::OnPageTyped)
    ON_CONTROL(EN_CHANGE, kTo, &PrintDialogBox::OnPageTyped)
END_MESSAGE_MAP()

namespace plat::detail {

PrintDialogBox::PrintDialogBox(PRINTDLG& pd) : CommonDialogBox("打印", 260, 150), pd_(pd) {
    // PD_NOPAGENUMS disables the page radio button together with both number fields and their
    // labels; PD_NOSELECTION disables only its own button.
    const DWORD pages = (pd.Flags & PD_NOPAGENUMS) ? WS_DISABLED : 0;
    const DWORD selection = (pd.Flags & PD_NOSELECTION) ? WS_DISABLED : 0;
    AddItem(WC_STATIC, -1, "名称(&N):", SS_LEFT, {13, 18, 50, 28});
    AddItem(WC_COMBOBOX, kPrinter, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, {52, 16, 247, 60});
    AddItem(WC_BUTTON, -1, "打印机", BS_GROUPBOX, {7, 5, 253, 36});
    AddItem(WC_BUTTON, kAll, "全部(&A)", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, {13, 54, 120, 64});
    AddItem(WC_BUTTON, kPages, "页码范围(&G)", BS_AUTORADIOBUTTON | pages, {13, 68, 120, 78});
    AddItem(WC_BUTTON, kSelection, "选定范围(&S)", BS_AUTORADIOBUTTON | selection, {13, 100, 120, 110});
    // WS_GROUP on this label ends the group of radio buttons begun at kAll, so the arrow keys stay
    // among those three.
    AddItem(WC_STATIC, -1, "从(&F):", SS_RIGHT | WS_GROUP | pages, {13, 84, 38, 94});
    AddItem(WC_EDIT, kFrom, "", ES_NUMBER | WS_BORDER | WS_TABSTOP | pages, {40, 82, 66, 94});
    AddItem(WC_STATIC, -1, "到(&T):", SS_RIGHT | pages, {68, 84, 96, 94});
    AddItem(WC_EDIT, kTo, "", ES_NUMBER | WS_BORDER | WS_TABSTOP | pages, {98, 82, 124, 94});
    AddItem(WC_BUTTON, -1, "打印范围", BS_GROUPBOX, {7, 42, 130, 120});
    AddItem(WC_STATIC, -1, "份数(&C):", SS_LEFT, {142, 56, 180, 66});
    AddItem(WC_EDIT, kCopies, "", ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_GROUP, {182, 54, 215, 66});
    AddItem(WC_BUTTON, kCollate, "逐份打印(&O)", BS_AUTOCHECKBOX | WS_TABSTOP, {142, 74, 247, 84});
    AddItem(WC_BUTTON, -1, "副本", BS_GROUPBOX, {136, 42, 253, 120});
    AddItem(WC_BUTTON, IDOK, "确定", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, {148, 128, 196, 142});
    AddItem(WC_BUTTON, IDCANCEL, "取消", BS_PUSHBUTTON | WS_TABSTOP, {202, 128, 250, 142});
}

BOOL PrintDialogBox::OnInitDialog() {
    CommonDialogBox::OnInitDialog();
    SendDlgItemMessage(kPrinter, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kPdfPrinterName));
    SendDlgItemMessage(kPrinter, CB_SETCURSEL, 0, 0);
    int range = kAll;
    // A range counts only if it isn't also disabled. Selection is tested last, so it wins when
    // both flags are set.
    if ((pd_.Flags & PD_PAGENUMS) && !(pd_.Flags & PD_NOPAGENUMS)) range = kPages;
    if ((pd_.Flags & PD_SELECTION) && !(pd_.Flags & PD_NOSELECTION)) range = kSelection;
    if (!(pd_.Flags & PD_NOPAGENUMS)) {
        // A page of 0 counts as not given and falls back to the limit: nFromPage 0 with nMinPage 1
        // shows 1.
        SetDlgItemInt(kFrom, pd_.nFromPage ? pd_.nFromPage : pd_.nMinPage, FALSE);
        SetDlgItemInt(kTo, pd_.nToPage ? pd_.nToPage : pd_.nMaxPage, FALSE);
    }
    // The range is given by control ids, not by position: kAll to kPages is 0x420 to 0x422, which
    // takes in kSelection at 0x421.
    CheckRadioButton(kAll, kPages, range);
    SetDlgItemInt(kCopies, pd_.nCopies ? pd_.nCopies : 1, FALSE);
    CheckDlgButton(kCollate, (pd_.Flags & PD_COLLATE) ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void PrintDialogBox::OnPageTyped() {
    // EN_CHANGE also comes when OnInitDialog fills the fields. The focus test keeps that from
    // switching the range to pages; only a change in the focused field does.
    if (GetFocus() && (GetFocus()->m_hWnd == GetDlgItem(kFrom)->m_hWnd || GetFocus()->m_hWnd == GetDlgItem(kTo)->m_hWnd)) {
        CheckRadioButton(kAll, kPages, kPages);
    }
}

int PrintDialogBox::Number(int id) const {
    BOOL read = FALSE;
    const UINT value = GetDlgItemInt(id, &read, FALSE);
    // The results go into WORD members, so 65536 and above count as unreadable, like an empty
    // field, instead of being cut off.
    return read && value <= 0xFFFF ? static_cast<int>(value) : -1;
}

void PrintDialogBox::Refuse(const char* text, int field) {
    ::MessageBox(m_hWnd, text, "打印", MB_OK | MB_ICONEXCLAMATION);
    // Puts the focus back on the field at fault, once the message is closed.
    GotoDlgCtrl(GetDlgItem(field));
}

void PrintDialogBox::OnOK() {
    const int copies = Number(kCopies);
    // Both checks come before the first write to pd_, so a refusal can't leave it half updated.
    if (copies < 1 || copies > 9999) return Refuse("份数必须在 1 到 9999 之间。", kCopies);
    DWORD range = PD_ALLPAGES;
    if (IsDlgButtonChecked(kPages) == BST_CHECKED) {
        const int from = Number(kFrom), to = Number(kTo);
        // An empty field reads as -1 and fails here: with limits 1 to 10, an empty start is below
        // 1, and a start of 3 with an empty end has from > to.
        if (from < pd_.nMinPage || to > pd_.nMaxPage || from > to || from < 0) {
            const std::string text = "页码超出范围。\n请输入 " + std::to_string(pd_.nMinPage) + " 到 " +
                                     std::to_string(pd_.nMaxPage) + " 之间的页码。";
            return Refuse(text.c_str(), kFrom);
        }
        pd_.nFromPage = static_cast<WORD>(from);
        pd_.nToPage = static_cast<WORD>(to);
        range = PD_PAGENUMS;
    } else if (IsDlgButtonChecked(kSelection) == BST_CHECKED) {
        range = PD_SELECTION;
    }
    // The old range and collate bits are cleared first, otherwise a choice from an earlier run
    // would survive. PD_ALLPAGES is 0, so "all" is simply neither range bit.
    pd_.Flags = (pd_.Flags & ~(PD_PAGENUMS | PD_SELECTION | PD_COLLATE)) | range |
                (IsDlgButtonChecked(kCollate) == BST_CHECKED ? PD_COLLATE : 0);
    pd_.nCopies = static_cast<WORD>(copies);
    EndDialog(IDOK);
}

}  // namespace plat::detail
