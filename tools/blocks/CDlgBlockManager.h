#pragma once
// "加入到板块" (dialog 1098): the block manager. It lists the categories,
// the blocks of the chosen category and the stocks of the chosen block;
// creates, renames, clears and deletes user blocks, adds stocks (typed
// codes, the stock picker, stocks dropped on it) and removes them, moves
// blocks between categories by dragging them onto a category, binds a
// column group to a block's report tab and starts the block wizard. In
// the caller's mode it doubles as a block picker: OK hands the chosen
// block to the owner ("Compile Data" 2, lParam the name), and in mode 2
// adds the page's stocks to it itself when the owner does not answer 1.
// Every file change goes through the block edits and is kept at once;
// "自选板块" always exists and is never renamed or deleted.

#include <vector>

#include "frame/NamedDialogApi.h"
#include "platform/afx/CComboBox.h"
#include "platform/base/CString.h"
#include "widgets/CZelBaseDialog.h"
#include "widgets/CZelListCtrlBase.h"

class CStockInfo;
struct NMHDR;

class CDlgBlockManager : public CZelBaseDialog, public NamedDialogMode {
    DECLARE_DYNCREATE(CDlgBlockManager)

public:
    static constexpr UINT IDD = 1098;
    // The callers' modes; other values open "板块设置".
    static constexpr int kAddToBlock = 2;
    static constexpr int kViewSystemBlocks = 4;
    static constexpr int kUserBlocks = 8;
    static constexpr int kSaveToBlock = 16;
    static constexpr int kChooseBlock = 32;
    static constexpr int kScreenToBlock = 64;
    static constexpr int kBlockReport = 0xF300F3;
    // "Compile Data" wParam of the chosen block.
    static constexpr WPARAM kBlockChosen = 2;

    // Opened by name from a command: the mode comes next, and the parent
    // is the owner unless it is a page frame (whose "Compile Data" 2 is
    // another request).
    CDlgBlockManager();
    CDlgBlockManager(int mode, CWnd* owner);

    void SetDialogMode(int mode) override { m_mode = mode; }
    int GetMode() const { return m_mode; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnCancel() override;

    void OnNewBlock();
    void OnRenameBlock();
    void OnClearBlocks();
    void OnDeleteBlocks();
    void OnAddStocks();
    void OnDeleteStocks();
    void OnBlockWizard();
    // The hidden commands: the field chooser ("指定抬头->"), the move menu
    // ("移动到..."), new and delete category (the latter also by the
    // Delete key on the category list).
    void OnChooseTitles();
    void OnMoveTo();
    void OnNewCategory();
    void OnDeleteCategory();
    void OnColumnGroupChange();
    void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void FillColumnGroups();
    void PrepareLists();
    void FillCategories();
    void LoadBlocks(const CString& category);
    void LoadStocks(const CString& block);
    void ShowNameLine(const CString& block, int count);
    void SelectColumnGroupOf(const CString& block);
    void UpdateButtons();
    void LayoutLists();
    void EnsureSelfBlockFile();

    CString SelectedBlock() const;
    bool IsUserCategory() const;
    // "全部自定板块" or "全部系统板块".
    bool IsAllCategory() const;
    // The selected blocks out of the current category and into the target
    // (none: only out); their rows leave the list.
    void MoveSelectedBlocks(const CString& target);
    bool IsSystemCategory(const CString& name) const;
    bool HasBlockRow(const CString& name, int except = -1) const;
    // The refusals of a new or renamed block's name; true when it may be used.
    bool AcceptsNewName(const CString& name, const char* duplicateText, int except);
    // Appends the stocks to the selected block and its rows.
    void AddStocksToSelectedBlock(const std::vector<CStockInfo*>& stocks);
    void AppendStockRow(CStockInfo* stock);
    // "自选板块" shows a warning and stops a delete.
    void DeleteBlockRows(const std::vector<int>& rows);
    void DragOverCategory(const CPoint& screen);
    void DropOnCategory(const CPoint& screen);
    int CategoryRowAt(const CPoint& screen);

    int m_mode = 0;
    CWnd* m_owner = nullptr;
    bool m_ownerFromParent = false;
    CZelListCtrlBase m_categories;
    CZelListCtrlBase m_blocks;
    CZelListCtrlBase m_codes;
    CComboBox m_columnGroups;
    CString m_currentCategory;
    std::vector<CString> m_systemCategories;
    CString m_oldName;
};
