#pragma once
// The grid of the quote report page: the stocks of a market, a block or
// another list, one per row, one quote field per column. It takes its
// stock list from the page frame less the codes the user hid for the
// market ("FilterMenu.cfg", section "DelCode"), titles itself by market,
// builds its columns from the report's column scheme or a default list,
// relabels headers for a market or block ("TableColMap.cfg") and sorts by
// the ranking orders of "排名菜单项目" and the "*" and "/" keys.

#include <array>
#include <vector>

#include "grid/CKxGridTable.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CZelMainBase;

class CGridTableReport : public CKxGridTable {
    DECLARE_DYNCREATE(CGridTableReport)
public:
    // Codes hidden from the reports of one market: those beginning with a
    // prefix.
    struct HiddenCodeList {
        int marketType = 0;
        std::vector<CString> prefixes;
    };
    static constexpr int kHiddenCodeLists = 10;
    // What ApplyPageInfo answers when the record changes nothing.
    static constexpr int kUnchanged = 3;

    CGridTableReport();
    ~CGridTableReport() override;

    // The report record: 3 for the market report shown already with its
    // rows, 1 without an active page frame (the record is kept), else the
    // table's answer once the rows are loaded.
    int ApplyPageInfo(const PageInfo& record, int extra) override;
    void OnColumnsChanged(const CString& scheme) override;
    // A moved column's order is the scheme's from then on; a scheme
    // without entries (缺省) stays as it is.
    void OnColumnMoved() override;
    // The 序 header cell shows the settings' mark image instead of a text.
    BOOL IsMarkCell(CDC* dc, int row, int column, const CRect& rect, const GridItem& item,
                    GridItem* columnItem) override;
    void ReloadRows() override;
    void CopyRowStocks(CKxGridTable* other) override;
    void ResetSortState() override;
    void SendRequests(int first, int last, int flag, int extra) override;
    void OnPageChanged() override;
    // Asks for the sorted page; the page's rows are not sorted among
    // themselves.
    void OnHeaderClick(GridCellId cell, int order) override;
    int GetStyleOptionId() const override { return 26188; }
    // Esc leaves a sort through CancelSort.
    WORD ClearSortState(UINT flags) override;
    // The new text drawn over the old one at once, without "+" and "-",
    // right-aligned in the style's font, on the style's colour in its
    // inverse, until the cell is painted again.
    int DrawChangedValue(int row, int column, const CString& text, const GridCellStyle& style) override;
    // The market title, "报价表" for other markets.
    CString GetTitle() const;
    // Sorts by the ranking order whose label carries the command.
    void OnRankingCommand(int commandId) override;
    // The header texts of "TableColMap.cfg" for the record's market or
    // block; none for no record.
    virtual void LoadColumnTitleMap(const PageInfo* record);
    // The ranking field before (0) or after (1) the server sort field, the
    // ends joined; -1 when the field is no ranking order's.
    int NextRankingField(int direction) const;
    const std::array<HiddenCodeList, kHiddenCodeLists>& HiddenCodes() const { return m_hiddenCodes; }
    // Drops the rows with no market or code, and those the market hides.
    void RemoveHiddenRows(WORD marketType);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

    DECLARE_MESSAGE_MAP()

private:
    void LoadHiddenCodes();
    // The growth board's stocks, as the main object lists them, after the
    // rows.
    static void AppendGrowthBoard(CZelMainBase& main, RowStockList& rows);
    // The server sort by the field at the first non-fixed column.
    void SortByRankingField(int fieldId);
    // The ranking field a "*" (0) or "/" (1) key moves to, or -1.
    int RankingKeyField(int direction) const;

    std::array<HiddenCodeList, kHiddenCodeLists> m_hiddenCodes;
    bool m_bSortRequest = false;
};
