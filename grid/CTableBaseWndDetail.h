#pragma once
// The table window of the detail page ("明细表"): one detail table of one
// stock at a time, chosen by the detail kind (97 to 104) in the page's
// page type. Its only tab, hidden, carries the table's caption, which
// with the stock's code also titles the page.

#include "grid/CTableBaseWnd.h"

class CTableBaseWndDetail : public CTableBaseWnd {
    DECLARE_DYNCREATE(CTableBaseWndDetail)
public:
    // The caption of a detail kind; empty for kinds without a table.
    static CString KindCaption(int kind);
    // The kind the page opens with: corrected for its stock, and the bar
    // detail of the markets that have only ticks shown as ticks.
    static int OpenedKind(const ViewParamBlock& params);

    BOOL CreateTable(const PageInfo& page, const RECT& rect, CWnd* parent, UINT id) override;
    CKxGridTable* CreateGrid(const CString& text, const ViewParamBlock& params, ReportTabItem* item, UINT id,
                             const CString& columnText) override;
    void GetTabDisplayName(CString& name, const ViewParamBlock& params, CString& marketName, int flag) override;
    ReportTabItem* FindOrAddTabByName(const CString& name, const ViewParamBlock& params, int* index) override;
    BOOL SwitchToTab(const ViewParamBlock* params, int arg, BOOL reloadAllowed) override;
    CString GetTitleText() override;

private:
    CString m_title;
};
