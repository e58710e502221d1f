#pragma once
// "联动分析": one row per company listed in several markets, with the
// columns the user chose of its A, B and H shares. A click on a header
// sorts by that column (descending first, again: the other way), a right
// click offers the columns to put in place of the one under the cursor
// (or to delete it), and a double click opens the company's shares on the
// page. One for the program; closing hides it and keeps the columns.

#include <vector>

#include "tools/analysis/UniteAnalysisTable.h"
#include "widgets/CListCtrlEx.h"
#include "widgets/CZelBaseDialog.h"

class PacketReader;

class CDlgUniteAnalysis : public CZelBaseDialog {
    DECLARE_DYNCREATE(CDlgUniteAnalysis)
public:
    static constexpr UINT IDD = 7010;
    static constexpr UINT kList = 10158;
    static constexpr UINT kFirstColumnCommand = 11223;
    static constexpr UINT kLastOfferedColumn = 11270;
    static constexpr UINT kDeleteColumnCommand = 11271;
    static constexpr UINT kLastColumnCommand = 11323;
    // "Compile Data" with this code names the current column in lParam.
    static constexpr WPARAM kCurrentColumnCode = 10;
    static constexpr WPARAM kOpenShareCode = 20;
    static constexpr WPARAM kDragStockCode = 0x1000;

    CDlgUniteAnalysis();

    // Every answer the page's frame fans out; only the answer of the
    // dialog's own quote request is taken (1).
    int OnAnswer(const PacketReader& answer);

    const UniteAnalysisTable& Table() const { return m_table; }
    CListCtrlEx& List() { return m_list; }
    BYTE GetRequestIndex() const { return m_requestIndex; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;
    void OnSize(UINT nType, int cx, int cy);
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnColumnCommand(UINT nID);
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    static CString SettingsPath(const char* name);
    void SetListColumns();
    void FillList();
    void RequestQuotes();
    void OpenCompany(const UniteStockTriple& triple);

    UniteAnalysisTable m_table;
    CListCtrlEx m_list;
    int m_currentColumn = -1;
    BYTE m_requestIndex = 0;
    int m_sortColumn = 255;
    bool m_descending = false;
    // The rows in list order.
    std::vector<int> m_order;
};
