#pragma once
// "浮动盈亏计算器" (dialog 30860): the user's book of trades per stock
// (TradeBook), booked lot by lot, with the realised profit after tax and
// the floating profit at the price the quote server answers, kept in
// ".ykh" files. Run modally; it takes the answers to its quote requests as
// a push receiver. Stocks come dropped, from the keyboard spirit or from a
// list row.

#include <string>
#include <vector>

#include "comm/StockCode.h"
#include "platform/afx/CComboBox.h"
#include "platform/afx/CListCtrl.h"
#include "tools/calculators/TradeBook.h"
#include "widgets/CZelBaseDialog.h"

class CStockInfo;
class PacketReader;
struct NMHDR;

class CDlgFloatProfitCalc : public CZelBaseDialog {
    DECLARE_DYNCREATE(CDlgFloatProfitCalc)
public:
    static constexpr UINT IDD = 30860;

    CDlgFloatProfitCalc();

    // Books the price and quantity entered for the selected stock, added
    // or taken back; with recompute, the record at the index is computed
    // again instead. Asks for the stock's price. True when something was
    // booked or computed.
    bool BookTrade(bool add, bool recompute, int index);
    // The stock offered in the stock list (appended when new) and selected.
    void OfferStock(const CStockInfo* stock);

    const TradeBook& Book() const { return m_book; }
    // The ".ykh" file saved to or loaded last; empty before.
    const CString& FileName() const { return m_fileName; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Enter: books an add, or clicks the focused button.
    void OnOK() override;

    void OnDestroy();
    void OnAdd();
    void OnTakeBack();
    void OnCalculate();
    void OnAppendCapital();
    void OnTaxRate();
    void OnClear();
    void OnSave();
    void OnSaveAs();
    void OnLoad();
    void OnQuit();
    void OnSpirit();
    void OnStockChange();
    void OnRowChanged(NMHDR* pNMHDR, LRESULT* pResult);
    int OnAnswer(const PacketReader& answer);
    LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void SendQuoteRequest(const std::vector<StockCode>& codes);
    void SaveTo(const CString& path);
    // The stock list's entry of the code text, or -1.
    int OfferedEntry(const CString& code) const;
    void SelectEntry(int entry);
    void ShowValues();
    void ShowTotals();
    void RebuildList();
    void WriteRow(int row, const TradeRecord& record);

    TradeBook m_book;
    std::vector<StockCode> m_offered;
    CComboBox m_stocks;
    CListCtrl m_list;
    float m_price = 0;
    int m_quantity = 0;
    int m_side = 0;
    CString m_amount;
    CString m_fileName;
    // The request last sent, kept while it goes out.
    std::string m_request;
};
