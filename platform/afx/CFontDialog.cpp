/*
 * Runs the system's font dialog on a structure that points into the object itself, so the choice
 * is written straight into m_lf.
 */
#include "platform/afx/CFontDialog.h"

#include "platform/afx/detail/CommonDialogBox.h"
#include "platform/controls/DialogConstants.h"

IMPLEMENT_DYNAMIC(CFontDialog, CDialog)

CFontDialog::CFontDialog(LPLOGFONT lplfInitial, DWORD dwFlags, CDC*, CWnd* pParentWnd) {
    m_pParentWnd = pParentWnd;
    m_cf.lpLogFont = &m_lf;
    m_cf.Flags = dwFlags;
    if (lplfInitial) {
        m_lf = *lplfInitial;
        // Without this flag the dialog would not start from the font just copied.
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
}

INT_PTR CFontDialog::DoModal() {
    if (!m_cf.hwndOwner) m_cf.hwndOwner = plat::detail::CommonDialogBox::OwnerFor(m_pParentWnd);
    return ::ChooseFont(&m_cf) ? IDOK : IDCANCEL;
}
