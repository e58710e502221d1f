/*
 * Keeps a page's title, change flag and field transfer, while the sheet decides when each hook
 * runs. Leaving a page saves its fields through UpdateData and a return loads them again, so a
 * page shows values changed while it was hidden.
 */
#include "platform/afx/CPropertyPage.h"

#include "platform/afx/CPropertySheet.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/DialogResources.h"
#include "platform/core/StringTable.h"

IMPLEMENT_DYNCREATE(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage() { m_psp.dwSize = sizeof(PROPSHEETPAGE); }

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption, DWORD nSize)
    : CPropertyPage(MAKEINTRESOURCE(static_cast<WORD>(nIDTemplate)), nIDCaption, nSize) {}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption, DWORD nSize)
    : CDialog(lpszTemplateName, nullptr) {
    m_psp.dwSize = nSize;
    m_psp.pszTemplate = lpszTemplateName;
    if (nIDCaption && plat::StringTable::Load(nIDCaption, m_strCaption)) {
        m_psp.dwFlags |= PSP_USETITLE;
        // Points into m_strCaption, so the string must not change without setting this again.
        m_psp.pszTitle = m_strCaption;
    }
}

CString CPropertyPage::GetTitle() const {
    if ((m_psp.dwFlags & PSP_USETITLE) && m_psp.pszTitle) return m_psp.pszTitle;
    const plat::DialogTemplate* dialog = m_lpszTemplateName ? plat::DialogResources::Find(m_lpszTemplateName) : nullptr;
    return dialog ? CString(dialog->caption.c_str()) : CString();
}

void CPropertyPage::SetModified(BOOL bChanged) {
    m_bModified = bChanged;
    // Apply depends on all the pages: clearing this one leaves it enabled while another is
    // modified.
    if (m_pSheet) m_pSheet->UpdateApplyButton();
}

BOOL CPropertyPage::OnSetActive() {
    if (m_bFirstSetActive) {
        m_bFirstSetActive = FALSE;
    } else {
        UpdateData(FALSE);
    }
    return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg) {
    // A child page leaves the message to the sheet; otherwise its own dialog handling would run as
    // well.
    if (GetStyle() & WS_CHILD) return FALSE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}
