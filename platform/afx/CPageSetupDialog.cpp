/*
 * Prepares m_psd, shows the page setup dialog on it and hands back the margins it holds.
 */
#include "platform/afx/CPageSetupDialog.h"

#include "platform/afx/detail/CommonDialogBox.h"
#include "platform/afx/detail/PageSetupDialogBox.h"
#include "platform/controls/DialogConstants.h"

IMPLEMENT_DYNAMIC(CPageSetupDialog, CDialog)

CPageSetupDialog::CPageSetupDialog(DWORD dwFlags, CWnd* pParentWnd) {
    m_pParentWnd = pParentWnd;
    // PSD_MARGINS declares rtMargin as supplied by the caller, but nothing has filled it yet. The
    // flag is held back while the defaults are set and restored afterwards.
    m_psd.Flags = dwFlags & ~PSD_MARGINS;
    plat::detail::PageSetupDialogBox::SetDefaults(m_psd);
    m_psd.Flags = dwFlags;
}

INT_PTR CPageSetupDialog::DoModal() {
    // An owner set before the call is kept.
    if (!m_psd.hwndOwner) m_psd.hwndOwner = plat::detail::CommonDialogBox::OwnerFor(m_pParentWnd);
    return ::PageSetupDlg(&m_psd) ? IDOK : IDCANCEL;
}

void CPageSetupDialog::GetMargins(LPRECT lpRectMargins, LPRECT lpRectMinMargins) const {
    // Either pointer may be null when that rectangle is not wanted.
    if (lpRectMargins) *lpRectMargins = m_psd.rtMargin;
    if (lpRectMinMargins) *lpRectMinMargins = m_psd.rtMinMargin;
}
