/*
 * Fills a CHOOSECOLOR at construction and runs ChooseColor on it; the chosen colour is read back
 * from the same structure.
 */
#include "platform/afx/CColorDialog.h"

#include "platform/afx/detail/CommonDialogBox.h"
#include "platform/controls/DialogConstants.h"

IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) {
    m_pParentWnd = pParentWnd;
    for (COLORREF& color : m_customColors) color = RGB(255, 255, 255);
    m_cc.rgbResult = clrInit;
    m_cc.Flags = dwFlags | CC_RGBINIT;
    m_cc.lpCustColors = m_customColors;
}

INT_PTR CColorDialog::DoModal() {
    // An owner the caller has already put in m_cc wins over the parent window.
    if (!m_cc.hwndOwner) m_cc.hwndOwner = plat::detail::CommonDialogBox::OwnerFor(m_pParentWnd);
    return ::ChooseColor(&m_cc) ? IDOK : IDCANCEL;
}
