#pragma once
// The information side's tree. As an information tree (left information
// bar) its items carry InfoTreeNode records, which it owns, and a press
// opens what an item stands for: an index list, a web address, a
// favourites file or a browser page. As a menu tree (the navigator) its
// items carry command ids and a double click runs them.
//
// Node fields as this tree uses them: target = the item's name (field 1 of
// its definition value; the item text for a favourites file), second = the
// section (the record file's path for a favourites file), third = the
// definition value, fourth = the item text, value = the number a stock
// selection sends.

#include <memory>

#include "comm/PacketReader.h"
#include "platform/afx/CTreeCtrl.h"
#include "platform/base/CString.h"
#include "shell/InfoTreeNode.h"

class CNewsTreeCtrl : public CTreeCtrl {
    DECLARE_DYNCREATE(CNewsTreeCtrl)
public:
    // Modes the owner sets after construction.
    enum : BYTE { kMenuTree = 1, kFocusKeepingTree = 2, kInfoTree = 3, kLastQuietMode = 4 };
    // Node kinds.
    enum : BYTE {
        kBrowserPage = 0xFF,
        kStockIndexList = 3,
        kIndexList = 4,
        kRecordFile = 5,
        kWebAddress = 6,
        kStockSelection = 7
    };
    static constexpr int kItemImage = 42;
    static constexpr int kItemSelectedImage = 65;
    static constexpr int kItemHeight = 20;
    static constexpr UINT kExpandBranchCommand = 57609;
    static constexpr UINT kCollapseBranchCommand = 57610;
    // Control ids of the navigator's menu trees.
    static constexpr UINT kFunctionTreeId = 32801;
    static constexpr UINT kBlockTreeId = 32802;

    CNewsTreeCtrl();
    ~CNewsTreeCtrl() override;

    // A page tree of the navigator: a menu tree.
    static std::unique_ptr<CTreeCtrl> MakeNavigatorTree();

    void OpenItem(HTREEITEM hItem);
    // The new item, last under the folder found by its text (the root when
    // there is none); null when the folder already holds an item of the text.
    HTREEITEM AddMyInfoItem(const CString& folder, const CString& text, BYTE kind, const CString& path, BOOL bSelect);
    // Depth first from the start item (the first root item for none):
    // siblings in order, each followed by its subtree.
    HTREEITEM FindItemByText(const CString& text, HTREEITEM hStart = nullptr) const;
    HTREEITEM HasItemData(DWORD_PTR data, HTREEITEM hStart = nullptr) const;
    // TVE_EXPAND or TVE_COLLAPSE for the item and all below it; with no
    // item, for the whole tree.
    void ExpandBranch(HTREEITEM hItem, UINT nAction);
    // Releases the nodes of the start item (first root item for none), its
    // following siblings and all below them; menu trees own nothing.
    virtual void FreeItemData(HTREEITEM hStart = nullptr);

    // The block file of a stock-selection answer ("SELF" and one line per
    // stock found), named by the node's item text in the block folder; its
    // path, empty when it cannot be made or the answer holds no line.
    CString SaveSelectionAsBlock(const InfoTreeNode& node, const PacketReader& packet);

    // Folds or unfolds an item with children, opens any other.
    void ToggleOrOpen(HTREEITEM hItem);
    void ApplyDisplaySettings();

    BYTE m_nMode = 0;
    CString m_strTreeFile;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnExpandBranch();
    void OnCollapseBranch();
    // "ZEL Info Tree Refresh": Enter on the item of lParam, 0 the selected.
    LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    // A complete stock-selection answer for a node of this tree: its block
    // is written and opened by the active page frame. 0 for any other.
    int OnAnswer(const PacketReader& answer);

    DECLARE_MESSAGE_MAP()

private:
    InfoTreeNode* NodeOf(HTREEITEM hItem) const;
    // The item hit on its label, or null.
    HTREEITEM LabelAt(CPoint point) const;
    template <class Match>
    HTREEITEM FindItem(HTREEITEM hStart, Match match) const;
    void OpenWebAddress(const InfoTreeNode& node);
    void OpenRecordFile(HTREEITEM hItem, const InfoTreeNode& node, const CString& text);
    void OpenIndexList(const InfoTreeNode& node, const CString& text);
    void OpenBrowserPage(const InfoTreeNode& node, const CString& text);
    void RunMenuCommand(HTREEITEM hItem);
};
