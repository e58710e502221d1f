#pragma once
// The dialog "定义常用TAB页" in which the user composes a report's tabs:
// markets and blocks chosen from a tree on the left become rows "name"
// with a definition ("82;page tag;market;name;popup mask") on the right.
// In file mode it edits the section of a category (m_strCategory, a
// category name) of "ReportTabUsr.ini", starting from "ReportTab.ini"
// when the user has no such section; in container mode the definition
// lines ("name=definition") a report container hands in, which OK
// rewrites. Nothing is stored before OK.

#include <memory>
#include <vector>

#include "platform/afx/CComboBox.h"
#include "platform/afx/CListBox.h"
#include "platform/afx/CTreeCtrl.h"
#include "platform/base/CString.h"
#include "platform/gdi/CImageList.h"
#include "widgets/CZelBaseDialog.h"

struct NMHDR;

class CQorTabManageSet : public CZelBaseDialog {
    DECLARE_DYNAMIC(CQorTabManageSet)
public:
    static constexpr UINT IDD = 30863;
    static constexpr int kFileMode = 0;
    static constexpr int kContainerMode = 1;
    static constexpr int kTree = 10305;
    static constexpr int kTabList = 10366;
    static constexpr int kCategoryList = 10367;
    static constexpr int kAddButton = 10009;
    static constexpr int kAddAllButton = 10139;
    static constexpr int kDeleteButton = 1218;
    static constexpr int kDeleteAllButton = 1219;
    static constexpr int kUpButton = 10010;
    static constexpr int kDownButton = 10011;
    static constexpr int kPropertyButton = 10005;
    static constexpr int kRestoreButton = 10417;
    static constexpr int kNewButton = 10418;

    // What a row stands for: the market type (-1 for blocks and own
    // stocks) and the definition.
    struct TabRecord {
        LONG marketType = -1;
        CString definition;
    };

    CQorTabManageSet();

    int m_nMode = kFileMode;
    CString m_strCategory;
    std::vector<CString> m_definitionLines;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnAdd();
    void OnDelete();
    void OnDeleteAll();
    void OnMoveUp() { MoveRow(-1); }
    void OnMoveDown() { MoveRow(1); }
    // Swaps the selected row with the one the step away.
    void MoveRow(int step);
    void OnTabProperty();
    void OnCategoryChange();
    void OnRestore();
    void OnNewCategory();
    void OnTreeDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeFocus(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListFocus();

    DECLARE_MESSAGE_MAP()

private:
    void FillCategoryList();
    // The entries of the sections, the hidden one left out; the index of
    // the first beginning with the category text, -1 for none.
    int ListCategories(const std::vector<CString>& sections);
    void FillTabList();
    // Rows from the category's section of the file (the user file: the
    // shipped one when the user's section has no keys).
    void AddSectionRows(const CString& file, bool userFirst);
    void AddRow(const CString& name, const CString& definition);
    void FillTree();
    void AddBlockNames(HTREEITEM parent, int listKind);
    void AddSubMarkets(HTREEITEM parent, WORD marketClass);
    void AddSystemBlocks(HTREEITEM parent);
    HTREEITEM AddTreeItem(const CString& text, LONG data, HTREEITEM parent, int image = 0);
    // The definition an added tree item gets.
    CString DefinitionFor(const CString& text, LONG data) const;
    TabRecord* RowRecord(int row) const;
    void StoreInFile();

    CListBox m_tabs;
    CComboBox m_categories;
    std::vector<std::unique_ptr<TabRecord>> m_records;
    CTreeCtrl m_tree;
    CImageList m_treeImages;
};
