#pragma once
// "选择股票" (dialog 1099): picks one or several stocks from the market
// categories, the system blocks (a tree of "block.def") or the user
// blocks, or, in chooser mode, only a category or a block. The caller sets
// the options, its record, the market filter and its result list, then
// runs it modally; what a pick does follows the options (kOverlay first,
// then kSendDragData, kSeveralStocks and kPickIntoRecord). A key typed in
// the dialog opens the keyboard spirit, whose stock is picked at once.

#include <vector>

#include "platform/afx/CTreeCtrl.h"
#include "platform/base/CString.h"
#include "platform/gdi/CImageList.h"
#include "widgets/CZelBaseDialog.h"
#include "widgets/CZelListCtrlBase.h"
#include "widgets/CZelTabCtrl.h"

class CStockInfo;
struct ViewParamBlock;

class CDlgSelectStock : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 1099;
    // The options.
    static constexpr WORD kOverlay = 0x0100;
    static constexpr WORD kSendDragData = 0x0200;
    static constexpr WORD kPickIntoRecord = 0x0800;
    static constexpr WORD kChooser = 0x1000;
    static constexpr WORD kSeveralStocks = 0x2000;
    // The type word a chosen block name is written with.
    static constexpr WORD kChosenBlockType = 0x1401;

    explicit CDlgSelectStock(CWnd* pParent);

    WORD m_wOptions = 0;
    // The caller's record: its stock code takes a picked stock, its type
    // word and text a chosen category or block; its second word chooses
    // the tabs of chooser mode. May be null.
    ViewParamBlock* m_pCallerRecord = nullptr;
    // Only markets of this type's class are offered; 0 offers all.
    WORD m_wMarketFilter = 0;
    // With kSeveralStocks: replaced by the stocks picked.
    std::vector<CStockInfo*>* m_pResultList = nullptr;

    // Does what the options say with the stock.
    void Pick(CStockInfo* stock);

protected:
    // What the tabs show.
    enum class TabKind {
        Categories,
        SystemBlocks,  // the tree
        UserBlocks,
        Overlay,
        // Chooser mode: names only.
        SystemNames,
        UserNames,
        UserAndSystemNames,
        Everything
    };

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateOk(WPARAM wParam, LPARAM lParam);
    void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    bool IsChooser() const { return (m_wOptions & kChooser) != 0; }
    bool OffersStocks() const;
    void SetCaption();
    void BuildBlockTree();
    void AddTabs();
    void AddTab(LPCTSTR caption, TabKind kind);
    void ShowSelectedTab();
    void Layout();
    void UpdateOk();

    void FillCategories();
    void AddNameRows(int blockListKind);
    void ListStocks(const std::vector<CStockInfo*>& stocks);
    // The row of the stock at the end of the stock list.
    int AddStockRow(CStockInfo* stock);
    void ListKindStocks(WORD kind);
    void ListBlockStocks(const CString& name);
    // The stocks of the tree's block item (not of a category root).
    void ListTreeBlock(HTREEITEM item);
    void ListOverlayIndexes();

    void OnCategorySelected(WORD kind, const CString& name);
    void OnBlockSelected(const CString& name);
    void ChooseCategory(WORD kind);
    void ChooseBlock(const CString& name);
    void PickSelectedRows();
    void OpenKeyboardSpirit(UINT nChar);

    CZelListCtrlBase m_stockList;
    CZelListCtrlBase m_categoryList;
    CZelTabCtrl m_tabs;
    CTreeCtrl m_blockTree;
    CImageList m_treeImages;
    std::vector<WORD> m_excludedKinds;
    std::vector<CString> m_systemCategories;
    std::vector<TabKind> m_tabKinds;
    TabKind m_shownTab = TabKind::Categories;
};
