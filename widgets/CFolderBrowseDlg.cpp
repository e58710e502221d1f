/*
 * Runs a folder tree inside a dialog: the tree's notifications arrive here and are handed to
 * m_tree, and a new selection puts its path in the edit, which OK reads back.
 */
#include "widgets/CFolderBrowseDlg.h"

#include "platform/afx/MessageMap.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/TreeViewConstants.h"

IMPLEMENT_DYNAMIC(CFolderBrowseDlg, CDialog)

BEGIN_MESSAGE_MAP(CFolderBrowseDlg, CDialog)
    ON_NOTIFY(TVN_ITEMEXPANDING, kTreeId, &CFolderBrowseDlg::OnTreeExpanding)
    ON_NOTIFY(NM_RCLICK, kTreeId, &CFolderBrowseDlg::OnTreeRightClick)
    ON_NOTIFY(TVN_DELETEITEM, kTreeId, &CFolderBrowseDlg::OnTreeDeleteItem)
    ON_NOTIFY(TVN_SELCHANGED, kTreeId, &CFolderBrowseDlg::OnTreeSelChanged)
    ON_COMMAND(kNewFolderId, &CFolderBrowseDlg::OnNewFolder)
END_MESSAGE_MAP()

CFolderBrowseDlg::CFolderBrowseDlg(CWnd* pParent, CString* pResult) : CDialog(IDD, pParent), m_pResult(pResult) {}

BOOL CFolderBrowseDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The tree object must be attached to the dialog's control before it can be filled.
    m_tree.SubclassDlgItem(kTreeId, this);
    m_tree.FillFromDesktop();
    return TRUE;
}

void CFolderBrowseDlg::OnTreeExpanding(NMHDR* pNMHDR, LRESULT* pResult) {
    m_tree.OnItemExpanding(pNMHDR, pResult);
    *pResult = 0;
}

void CFolderBrowseDlg::OnTreeRightClick(NMHDR* pNMHDR, LRESULT* pResult) {
    m_tree.OnRightClick(pNMHDR, pResult);
    *pResult = 0;
}

void CFolderBrowseDlg::OnTreeDeleteItem(NMHDR* pNMHDR, LRESULT* pResult) {
    m_tree.OnDeleteItem(pNMHDR);
    *pResult = 0;
}

void CFolderBrowseDlg::OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    // The edit keeps its text when OnSelChanged returns false.
    if (m_tree.OnSelChanged(pNMHDR, &m_strPath)) SetDlgItemText(kPathId, m_strPath);
    *pResult = 0;
}

// The result comes from the edit, not from m_strPath, so a path typed by the user counts. If
// UpdateData fails, the dialog stays open and the result is untouched.
void CFolderBrowseDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (m_pResult) GetDlgItemText(kPathId, *m_pResult);
    EndDialog(IDOK);
}
