/*
 * Runs a modal dialog that shows a title and a text kept in the object between runs, and reduces
 * the outcome to accepted or not.
 */
#include "shell/CDlgAgreement.h"

#include "platform/controls/DialogConstants.h"
#include "platform/controls/RichEditConstants.h"
#include "platform/win/WinStyles.h"

namespace {

constexpr int kAgreementText = 1309;

}  // namespace

CDlgAgreement::CDlgAgreement(CWnd* pParent) : CZelBaseDialog(IDD, pParent) {}

int CDlgAgreement::ShowAgreement(LPCTSTR title, LPCTSTR body) {
    if (title) m_strTitle = title;
    if (body) m_strBody = body;
    return DoModal() == IDOK ? IDOK : IDCANCEL;
}

void CDlgAgreement::DoDataExchange(CDataExchange* pDX) {
    DDX_ControlEx(pDX, kAgreementText, m_text);
    if (m_text.m_hWnd) m_text.SendMessage(EM_SETWORDWRAPMODE, WBF_WORDBREAK, 0);
}

BOOL CDlgAgreement::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches m_text, so the control can be used only
    // after it.
    CZelBaseDialog::OnInitDialog();
    if (!m_strTitle.IsEmpty()) SetWindowText(m_strTitle);
    m_text.SetFocus();
    m_text.SetWindowText(m_strBody);
    if (m_bReadOnly) {
        GetDlgItem(IDOK)->ShowWindow(SW_HIDE);
        GetDlgItem(IDCANCEL)->SetWindowText("关闭");
    }
    return TRUE;
}
