/*
 * Lets the user type or correct a prefilled path: DDX_Text copies m_path into the field on opening
 * and back on OK.
 */
#include "outside/compman/detail/CFormulaFileDlg.h"

#include "platform/afx/DataExchangeApi.h"
#include "platform/controls/DialogConstants.h"

CFormulaFileDlg::CFormulaFileDlg(const CString& caption, const CString& path, CWnd* parent)
    : CCompManDialog(kTemplate, parent), m_path(path), caption_(caption) {}

BOOL CFormulaFileDlg::OnInitDialog() {
    CCompManDialog::OnInitDialog();
    SetWindowText(caption_);
    return TRUE;
}

void CFormulaFileDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, kPathId, m_path); }

// An empty path keeps the dialog open.
void CFormulaFileDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // A path of blanks alone becomes empty here and is refused as well.
    m_path.Trim();
    if (!m_path.IsEmpty()) EndDialog(IDOK);
}
