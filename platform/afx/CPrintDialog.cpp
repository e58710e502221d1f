/*
 * Fills one PRINTDLG and runs PrintDlg on it; afterwards the range, copies and DC are read back
 * from the same record.
 */
#include "platform/afx/CPrintDialog.h"

#include "platform/afx/detail/CommonDialogBox.h"
#include "platform/controls/DialogConstants.h"
#include "platform/gdi/PrintApi.h"

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) {
    m_pParentWnd = pParentWnd;
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : 0);
    m_pd.nFromPage = m_pd.nToPage = m_pd.nMinPage = 1;
    // The highest page number a WORD holds.
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nCopies = 1;
}

INT_PTR CPrintDialog::DoModal() {
    if (!m_pd.hwndOwner) m_pd.hwndOwner = plat::detail::CommonDialogBox::OwnerFor(m_pParentWnd);
    return ::PrintDlg(&m_pd) ? IDOK : IDCANCEL;
}

// The flag is cleared afterwards, or a later DoModal would return defaults without a dialog.
BOOL CPrintDialog::GetDefaults() {
    m_pd.Flags |= PD_RETURNDEFAULT;
    const BOOL done = ::PrintDlg(&m_pd);
    m_pd.Flags &= ~PD_RETURNDEFAULT;
    return done;
}

HDC CPrintDialog::CreatePrinterDC() { return m_pd.hDC = plat::CreatePrinterDC(); }
