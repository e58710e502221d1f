#pragma once
// The workspace dialog "设置/打开工作区..." (dialog 406). A workspace is a
// named list of pages: a section of "WindowTab.ini" in the settings
// folder whose keys and values are both page names, in the order added.
// A new workspace holds the key of its own name, which the page list
// skips because no valid page comes before it. The dialog creates,
// renames and deletes workspaces, adds pages of the page registry to one,
// removes them and renames pages (in the registry too).

#include "platform/afx/CListCtrl.h"
#include "platform/base/CString.h"
#include "platform/gdi/CImageList.h"
#include "widgets/CZelBaseDialog.h"

struct NMHDR;

class CWorkMan : public CZelBaseDialog {
    DECLARE_DYNAMIC(CWorkMan)
public:
    static constexpr UINT IDD = 406;
    // Controls of the dialog.
    static constexpr int kWorkspaceList = 1184;
    static constexpr int kPageList = 1145;
    static constexpr int kAddWorkspace = 10071;
    static constexpr int kDeleteWorkspace = 10065;
    static constexpr int kRenameWorkspace = 10066;
    static constexpr int kDeletePage = 10064;
    static constexpr int kRenamePage = 10067;
    static constexpr int kAddPage = 10070;

    explicit CWorkMan(CWnd* pParent);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnAddWorkspace();
    void OnDeleteWorkspace();
    void OnRenameWorkspace();
    void OnDeletePage();
    void OnRenamePage();
    void OnAddPage();
    void OnWorkspaceChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndWorkspaceEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndPageEdit(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    void PrepareList(CListCtrl& list);
    void FillPages(const CString& workspace);
    // The selected item's text; empty without a selection.
    static CString SelectedText(const CListCtrl& list);
    static void SelectItem(CListCtrl& list, int item);
    // The chosen page of the popup of the registry's pages; empty for none.
    CString ChoosePage();

    CListCtrl m_workspaces;
    CListCtrl m_pages;
    CImageList m_images;
};
