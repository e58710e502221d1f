#pragma once
// The left information bar (bar 4101 of the main frame): a tab strip over
// its pages, the formula manager library's formula tree ("公式", tab id
// 0, when the library is there) and the information tree ("资讯", tab id
// 1) built from "InfoTree.ini", rebuilt when the server delivers an
// information file. Resting the pointer on an item the user's rights
// list shows that item's prompt window after 1500 ms. The bar takes
// pushed data while it lives.
//
// The shell and the page frames open it through InfoTreeBar.h and the
// maker of the frames' docking bars (InfoDockingBarApi.h).

#include <memory>
#include <vector>

#include "info/CExtControlBarZel.h"
#include "platform/base/CString.h"
#include "platform/controls/TreeViewStructs.h"
#include "shell/InfoTreeBar.h"

class CDlgPrompt;
class CFrameWnd;
class CNewsTreeCtrl;
class CZelCoolTab;
class PacketReader;
struct NMHDR;

class CDlgToolBarInfoTree : public CExtControlBarZel, public InfoTreeBar {
    DECLARE_DYNAMIC(CDlgToolBarInfoTree)
public:
    // Bar style: visible child with gripper, left aligned, right border,
    // tooltips, fly-by, hide in place, dynamic size; docked left or right.
    static constexpr DWORD kBarStyle = 0x5040143C;
    static constexpr DWORD kDockingSides = 0x5000;
    static constexpr UINT kTreeId = 1001;
    static constexpr DWORD kTreeStyle = 0x50000823;
    static constexpr int kFormulaPage = 0;
    static constexpr UINT_PTR kPromptTimer = 11111;
    static constexpr UINT kPromptDelayMs = 1500;
    static constexpr char kTreeFile[] = "InfoTree.ini";
    static constexpr char kMyInfoFolder[] = "我的资讯";
    static constexpr int kFolderImage = 9;
    static constexpr int kItemImage = 2;
    static constexpr int kGripperHeight = 20;

    CDlgToolBarInfoTree();
    ~CDlgToolBarInfoTree() override;

    // The bar made on the frame with the bar style and docked; null when
    // its window cannot be made.
    static CDlgToolBarInfoTree* CreateOnFrame(CFrameWnd* frame);

    // InfoTreeBar: the information tree also opens its first root item.
    void ShowPage(int pageId) override;
    void ApplyDisplaySettings() override;

    // Fills the tree from the settings folder's file: every root item but
    // "我的资讯" goes; each section whose name the rights allow becomes a
    // folder path split at "-", each key with a value of at least two
    // ";"-fields an item. Nothing without a tree.
    static void LoadTrees(CNewsTreeCtrl* pTree, const CString& fileName);
    // The main frame's bar, when there is one, fills its information tree
    // from "InfoTree.ini" again (a login's rights may have changed).
    static void ReloadProgramTrees();

    CNewsTreeCtrl* GetInfoTree() const { return m_pInfoTree.get(); }
    CWnd* GetFormulaPage() const { return m_pFormulaPage; }
    CWnd* GetCurrentPage() const { return m_pCurrentPage; }
    CZelCoolTab* GetTabStrip() const { return m_pTabStrip.get(); }
    CDlgPrompt* GetPromptWindow() const { return m_pPrompt; }
    const CString& GetPromptText() const { return m_strPromptText; }
    bool IsPromptPending() const { return m_nPromptTimer != -1; }

protected:
    int OnCreateHook(LPCREATESTRUCT lpCreateStruct) override;
    void OnLayoutHook() override;
    void DrawCaption(CDC* pDC, const CRect& rect) override;

    void OnDestroy();
    void OnTimer(UINT_PTR nIDEvent);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // "ZEL Info Tree Refresh", handed to the shown page.
    LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    // A file transfer reloads the trees.
    int OnAnswer(const PacketReader& answer);
    LRESULT OnTabChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnTabRightButtonUp(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void AddPage(CWnd* pPage, const CString& title, int tabId);
    void CreateFormulaPage();
    void CreateInfoPage();
    // Hides (when asked) and disables every page but the chosen one, which
    // is shown (when asked), enabled and made current; then lays out.
    void ShowPageWindow(CWnd* pPage, bool show);
    void ApplyPageLook(CWnd* pPage);
    // The tab strip's notice of the code for the tab or item in wParam.
    LRESULT RunTabNotice(WPARAM wParam, int code);
    // The hover text of the item: its prompt text, or empty when the
    // user's rights list nothing for it.
    CString PromptTextOf(const CString& itemText) const;
    void OnInfoTip(HTREEITEM hItem);
    void ShowPendingPrompt();
    void StopPromptTimer();

    std::unique_ptr<CNewsTreeCtrl> m_pInfoTree;
    CWnd* m_pFormulaPage = nullptr;
    std::unique_ptr<CZelCoolTab> m_pTabStrip;
    CWnd* m_pCurrentPage = nullptr;
    std::vector<CWnd*> m_pages;
    CDlgPrompt* m_pPrompt = nullptr;
    CString m_strPromptText;
    CString m_strPromptItemName;
    int m_nPromptTimer = -1;
    HTREEITEM m_hPromptItem;
};

// The information tree of the main frame's bar: the item added by the
// tree's AddMyInfoItem, or null without a bar or tree. A folder the tree
// lacks is made as a group of "我的资讯" first.
HTREEITEM AddToMyInfoTree(const CString& folder, const CString& text, BYTE kind, const CString& path, BOOL bSelect);
// Deletes the item of the name under the folder of the name ("我的资讯"
// when empty), its data released first. FALSE when there is none.
BOOL RemoveFromMyInfoTree(const CString& folder, const CString& name);
