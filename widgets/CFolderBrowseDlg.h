#pragma once
// The folder picker "浏览文件夹" (dialog 26114): the folder tree from the
// shell's starting folders down, the selected folder's path in an edit
// the user may change, and OK handing that path to the caller.

#include "platform/afx/CDialog.h"
#include "platform/base/CString.h"
#include "widgets/CShellFolderTree.h"

class CFolderBrowseDlg : public CDialog {
    DECLARE_DYNAMIC(CFolderBrowseDlg)
public:
    static constexpr UINT IDD = 26114;
    static constexpr int kTreeId = 26115;
    static constexpr int kPathId = 26116;
    static constexpr int kNewFolderId = 26117;

    // pResult (may be null) receives the path on OK; Cancel leaves it.
    CFolderBrowseDlg(CWnd* pParent, CString* pResult);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnTreeExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeDeleteItem(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    // "新建文件夹(&N)" makes nothing.
    void OnNewFolder() {}

    DECLARE_MESSAGE_MAP()

private:
    CString m_strPath;
    CShellFolderTree m_tree;
    CString* m_pResult;
};
