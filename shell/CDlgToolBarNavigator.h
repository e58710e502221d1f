#pragma once
// The navigator: the left-docked "diz" bar of the main frame. Under a
// narrow title strip with its own close button an outlook bar holds one
// folder per page: the function tree (from the function menu), the
// formula tree window of the formula subsystem and the block tree
// (market classifications, system blocks, the user's blocks); optional
// pages are the favourites and an information tree built from a small
// INI file, rebuilt whenever that file changes on disk.

#include <memory>
#include <vector>

#include "platform/afx/CTreeCtrl.h"
#include "platform/base/CString.h"
#include "shell/CDlgToolBarBase.h"
#include "shell/InfoTreeNode.h"

class CMenu;
class CTlkCoolOutBarCtrl;
class CToolTipCtrl;

class CDlgToolBarNavigator : public CDlgToolBarBase {
public:
    // Page kinds: the outlook bar's folder data words.
    enum : int { kFunctionPage = 1, kFormulaPage = 2, kBlockPage = 3, kFavouritesPage = 4, kInfoPage = 5 };
    enum : UINT { kOutBarId = 32800, kFunctionTreeId = 32801, kBlockTreeId = 32802, kInfoTreeId = 32803 };
    // How the child-frame side creates the bar.
    static constexpr UINT kTemplateId = 30848;
    static constexpr UINT kBarStyle = 0x1408;
    static constexpr UINT kBarId = 4112;
    static constexpr UINT kFunctionMenu = 26026;
    static constexpr int kTradeCommand = 28912;
    // Branch kinds of the block tree and the first command of each.
    static constexpr int kUserBlocks = 241;
    static constexpr int kUserBlockGroups = 242;
    static constexpr int kFirstUserBlockCommand = 26237;
    static constexpr int kFirstGroupBlockCommand = 26265;
    // The timer that watches the information file.
    static constexpr UINT_PTR kInfoWatchTimer = 4112;
    static constexpr UINT kInfoWatchElapse = 3000;
    // Tree images of the shared image list.
    static constexpr int kRootImage = 29;
    static constexpr int kFolderImage = 30;
    static constexpr int kLeafImage = 42;
    static constexpr int kLeafSelectedImage = 65;

    CDlgToolBarNavigator();
    ~CDlgToolBarNavigator() override;

    // The folder index; -1 without an outlook bar.
    int AddPage(CWnd* pChild, int nKind);
    // Asking for the information page's title starts the file watch.
    CString GetPageTitle(int nKind);
    // The child of the first folder of the kind (the outlook bar for a
    // folder without one); null without such a folder.
    CWnd* FindPage(int nKind);
    void FillFunctionTree(CTreeCtrl* pTree);
    void CopyMenuToTree(CMenu* pMenu, CTreeCtrl* pTree, HTREEITEM hParent);
    // 0 without a block tree or when its items cannot be deleted.
    int FillBlockTree();
    // Rebuilds the children of a branch: the user's blocks (241) or the
    // groups of "UsrDefblock.def" (242).
    void FillUserBlockBranch(CTreeCtrl* pTree, int nKind, HTREEITEM hParent);
    void FillInfoTree(CTreeCtrl* pTree);
    // The information file in the settings folder, made empty when missing.
    CString GetInfoFilePath();
    virtual BOOL RefreshSettings();

    CTlkCoolOutBarCtrl* GetOutBar() const { return m_pOutBar.get(); }
    CTreeCtrl* GetFunctionTree() const { return m_pFunctionTree.get(); }
    CTreeCtrl* GetBlockTree() const { return m_pBlockTree.get(); }
    CTreeCtrl* GetInfoTree() const { return m_pInfoTree.get(); }
    // Where the close button of the title strip lies.
    CRect GetCloseRect() const;

    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    LRESULT OnSettingsChanged(WPARAM wParam, LPARAM lParam) override;
    void OnDestroyContent() override {}
    void DrawBarBackground(CDC*, int, int, int, int) override {}
    void LayoutContent() override;
    SIZE* GetDefaultSize(SIZE* out) override;
    BOOL HasCloseButton() override { return FALSE; }
    void OnMarketChanged(int) override {}
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    LRESULT OnOutBarNotify(WPARAM wParam, LPARAM lParam);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnWindowPosChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CTreeCtrl> MakeTree(UINT nID);
    // The branches the menu builders of the report and page-view layers
    // fill; empty without them.
    void FillMarketClassBranch(CTreeCtrl* pTree, HTREEITEM hParent);
    void FillSystemBlockBranch(CTreeCtrl* pTree, HTREEITEM hParent);
    void ApplyTreeLook(CWnd* pWnd);
    // The information tree's entries, alive as long as its items.
    void FillInfoSection(CTreeCtrl* pTree, HTREEITEM hSection, const CString& section, const CString& file);

    std::unique_ptr<CTreeCtrl> m_pFunctionTree;
    std::unique_ptr<CTreeCtrl> m_pBlockTree;
    std::unique_ptr<CTreeCtrl> m_pInfoTree;
    std::unique_ptr<CTlkCoolOutBarCtrl> m_pOutBar;
    std::unique_ptr<CToolTipCtrl> m_pToolTip;
    std::vector<std::unique_ptr<InfoTreeNode>> m_infoNodes;
};
