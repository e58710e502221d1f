#pragma once
// The table window of the analysis report page ("报表分析"): one computed
// report at a time, its grid chosen by the page type (134 indicator sort,
// 135 strength, 136 interval, 144 hot blocks; 137 names the screening
// results' tab without a grid). Its one tab carries the report's name;
// opening a report warns once per report that complete history is
// needed, and the title strip's buttons go on to the grid.

#include "grid/CTableBaseWnd.h"

class CTableBaseWndReportAnalysis : public CTableBaseWnd {
    DECLARE_DYNCREATE(CTableBaseWndReportAnalysis)
public:
    static constexpr DWORD kMarketTabFlags = 0x61;
    static constexpr UINT kHistoryWarningStyle = 0x02000030;
    static constexpr char kHistoryWarning[] =
        "为保证计算结果的正确，请确保历史数据的完整。\n如无完整历史数据，则先用数据下载功能下载历史数据!";
    static constexpr char kCloseError[] = "关闭报表错误";

    CTableBaseWndReportAnalysis();

    // The tab name of a page: by its type, the interval report's by its
    // command word; empty for other types.
    static CString ReportTabName(const ViewParamBlock& params);

    CKxGridTable* CreateGrid(const CString& text, const ViewParamBlock& params, ReportTabItem* item, UINT id,
                             const CString& columnText) override;
    void GetTabDisplayName(CString& name, const ViewParamBlock& params, CString& marketName, int flag) override;
    ReportTabItem* FindOrAddTabByName(const CString& name, const ViewParamBlock& params, int* index) override;
    void OnTabActivated(const ViewParamBlock& params, int flag) override;
    // The market tabs of the grid's page first.
    void SetGridOptions(int option, int value) override;

protected:
    LRESULT OnBarCommand(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void ShowReportTitles(const CString& text);
    void WarnOfHistory(int pageType);
};
