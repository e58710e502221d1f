#pragma once
// "系统选股": the stock selection the quote server runs. The conditions
// of "condition.ini" are listed by group, one tab per section (but
// "说明"); choosing one sends its name to the server (0x0408), whose
// answer lists the stocks that meet it. Their prices come from a quote
// request and stay current with pushed prices. The frame's command makes
// the program's one window of the class.

#include <string>
#include <vector>

#include "comm/StockCode.h"
#include "platform/afx/CListCtrl.h"
#include "widgets/CZelBaseDialog.h"
#include "widgets/CZelListCtrlBase.h"
#include "widgets/CZelTabCtrl.h"

class CStockInfo;
class PacketReader;

class QorDlgSrvCondition : public CZelBaseDialog {
    DECLARE_DYNCREATE(QorDlgSrvCondition)
public:
    static constexpr UINT IDD = 30866;
    static constexpr UINT kResultList = 1037;
    static constexpr UINT kConditionList = 1038;
    static constexpr UINT kGroupTabs = 1100;
    static constexpr UINT kDescriptionEdit = 10409;
    static constexpr UINT kDescriptionButton = 10408;
    static constexpr UINT kTrendButton = 3;
    static constexpr UINT kTechButton = 4;

    QorDlgSrvCondition();
    ~QorDlgSrvCondition() override;

    // The 64-byte request of the condition: its name at 24, cut to 32
    // bytes on a character boundary (no terminator when it fills them).
    static std::string BuildSelectionRequest(const CString& name, BYTE requestIndex, DWORD key);
    // Sent through the active frame; nothing without one.
    static void SendSelectionRequest(const CString& name, DWORD key);

    // An answer of the latest request: the selection, quotes and pushes of
    // the dialog's key or subscription. 1.
    int OnAnswer(const PacketReader& answer);
    // The selection's stocks as rows (unknown codes left out), then their
    // quotes asked for. Nothing without an active frame.
    void OnSelectionAnswer(const PacketReader& answer);
    // 现价, 开盘 and 涨幅 of the rows of the quote records; pushes change
    // 现价 and 涨幅 only.
    void OnQuoteAnswer(const PacketReader& answer, bool pushed);
    void OnPushedPrices(const PacketReader& answer);
    // The row of the stock of the code, -1 for none.
    int FindResultRow(const StockCode& code) const;

    void OnTabChange();
    void OnConditionChange(int item);
    DWORD GetKey() const { return m_key; }
    const CString& GetDescription() const { return m_description; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter leaves the dialog open.
    void OnOK() override {}
    void OnCancel() override { DestroyWindow(); }
    void OnSize(UINT nType, int cx, int cy);
    void OnTabSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    void OnConditionItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);
    void OnOpenTrend();
    void OnOpenTech();
    void OnToggleDescription();
    DECLARE_MESSAGE_MAP()

private:
    void RequestQuotes();
    // The stock of the selected result row; none without one.
    CStockInfo* SelectedStock() const;
    void OpenSelected(bool trend);
    void Layout();
    CString CurrentTabText() const;

    CZelTabCtrl m_tabs;
    CListCtrl m_conditions;
    CZelListCtrlBase m_results;
    CString m_description;
    int m_descriptionMode = 0;
    // The rows' stocks in row order, as of the last quote request.
    std::vector<CStockInfo*> m_resultStocks;
    int m_quoteIndex = -1;
    DWORD m_key;
};
