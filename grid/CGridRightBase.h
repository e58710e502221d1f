#pragma once
// The grid of a right-hand panel window (order queue, finance figures,
// rights issues): small, in the panel's own font, without a selection
// mark; its rows never open their stock (a double click goes to the panel)
// and keypad plus and minus step the pane's tabs through the panel.

#include <string>

#include "grid/CKxGridTable.h"

struct PanelRequestArgs;

class CGridRightBase : public CKxGridTable {
    DECLARE_DYNCREATE(CGridRightBase)
public:
    static constexpr int kCellFontItem = 2023;
    static constexpr unsigned kGridLines = kStretchColumns | kNoLines;

    // The grid's packets for the pane's request cycle: the main packet
    // returned (empty: none), further ones appended to the record's list.
    virtual std::string BuildPanelRequests(PanelRequestArgs& args);

    CFont* GetCellFont(int row, int column) const override;
    unsigned LoadCellStyle() override { return kGridLines; }
    // The double click (or Enter) goes to the panel window.
    void OpenRowStock(UINT code, int x, int y) override;
    // The chart's stock of the page view the pane belongs to.
    CStockInfo* GetCurrentStock() const override;
    void DrawRows(CDC* dc, int first, int last, BOOL selected, UINT flags) override;
    void OnColumnsChanged(const CString& scheme) override { CKxGridTable::OnColumnsChanged(scheme); }

protected:
    // Keypad plus and minus go to the panel; other keys the panel may take
    // (its "ZEL_PARENT_MSG" answers 1), else the table's own handling.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The value and title columns each fitted to their text.
    int WriteFieldRow(int row, WORD titleField, const CString& title, WORD valueField, const CString& value);
};
