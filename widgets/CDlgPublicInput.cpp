/*
 * Asks for one line of text and checks it before the dialog may close. DoInput stores its
 * arguments in the members and runs the modal loop, OnInitDialog puts them into the controls, and
 * OnOK tests the edit's current text. A refused text returns before the base OnOK, which keeps the
 * dialog open.
 */
#include "widgets/CDlgPublicInput.h"

#include <algorithm>

#include "platform/afx/CDataExchange.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/controls/EditConstants.h"

namespace {

constexpr int kPrompt = 10245;
constexpr int kEdit = 10246;

// True for an empty text too, so OnOK needs its separate test for emptiness.
bool AllDigits(const CString& text) {
    const char* bytes = text;
    return std::all_of(bytes, bytes + text.GetLength(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

CDlgPublicInput::CDlgPublicInput(CWnd* pParent) : CZelBaseDialog(IDD, pParent) {}

INT_PTR CDlgPublicInput::DoInput(LPCTSTR caption, LPCTSTR prompt, LPCTSTR text, const std::vector<CString>* pNames,
                                 DWORD dwStyle) {
    if (caption) m_strCaption = caption;
    if (prompt) m_strPrompt = prompt;
    if (text) m_strText = text;
    // The list is not copied, so it must outlive the modal loop. A null argument keeps the list of
    // an earlier call.
    if (pNames) m_pNames = pNames;
    m_dwStyle = dwStyle;
    return DoModal();
}

void CDlgPublicInput::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, kEdit, m_strText); }

BOOL CDlgPublicInput::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    if (!m_strCaption.IsEmpty()) SetWindowText(m_strCaption);
    if (!m_strPrompt.IsEmpty()) SetDlgItemText(kPrompt, m_strPrompt);
    CWnd* edit = GetDlgItem(kEdit);
    edit->ModifyStyleEx(0, m_dwStyle);
    GotoDlgCtrl(edit);
    edit->SendMessage(EM_SETSEL, 0, -1);
    edit->SendMessage(EM_SCROLLCARET);
    // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the
    // default control.
    return FALSE;
}

void CDlgPublicInput::OnOK() {
    CWnd* edit = GetDlgItem(kEdit);
    CString text;
    edit->GetWindowText(text);
    if ((m_dwStyle & kDigitsOnly) && !AllDigits(text)) {
        ::MessageBox(m_hWnd, "请输入数字", "错误", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (text.IsEmpty()) {
        AfxMessageBox("不允许空字符串");
        return;
    }
    // The comparison is case-sensitive, so "Abc" passes beside "abc". A prefilled text left
    // unchanged is refused if it is in the list.
    if (m_pNames && std::find(m_pNames->begin(), m_pNames->end(), text) != m_pNames->end()) {
        AfxMessageBox("该命名已经存在，请重新输入");
        edit->SendMessage(EM_SETSEL, 0, -1);
        return;
    }
    CZelBaseDialog::OnOK();
}
