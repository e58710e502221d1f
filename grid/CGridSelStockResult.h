#pragma once
// The screening result grid: the stocks a screening run (条件选股, 定制选股,
// 指标选股, 智能选股, 插件选股) selected, with live quotes and the hit rate
// on the title strip. The page frame makes it inside the formula manager's
// screening window (code 37) and starts each run on the record the grid
// answers for the window's request; the job's messages go on to the
// window. A block name given for a run saves the hits once.

#include "formula/CSelectCondition.h"
#include "grid/CGridReportAnalysisBase.h"

class SelectionScheme;

class CGridSelStockResult : public CGridReportAnalysisBase {
public:
    static constexpr int kFirstCommand = 29864;
    static constexpr int kLastCommand = 29868;
    static constexpr DWORD kGridStyle = 0x50810000;

    CGridSelStockResult();
    ~CGridSelStockResult() override;

    // The grid made over the host's client area; null when it cannot be.
    static CWnd* MakeInHost(CWnd* host);
    // The summary of a run: "条件选股,共选中 3 个，选中率 37%。 ".
    static CString SummaryText(int command, int selected, int listed);

    void SetBlockName(const CString& name) { m_blockName = name; }
    const CString& GetBlockName() const { return m_blockName; }

    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam) override;
    void ClearIndicatorText() override;
    void ClearRunning() override;
    void Restart() override;
    void OnHeaderClick(GridCellId cell, int order) override;
    void ReloadRows() override;
    void OnColumnsChanged(const CString& scheme) override;
    // The rows are the results; their cells show quotes.
    void FillResultCells(const CStockInfo* stock, int row) override { (void)stock, (void)row; }
    // The hits stay in the order they were found.
    void SortByLastColumn() override {}
    int UsesSchemeTabs() override { return 1; }

private:
    CString m_blockName;
    CSelectCondition m_condition;
    SelectionScheme* m_conditions = nullptr;
};
