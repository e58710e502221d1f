#pragma once
// "HA股价差比较": the companies listed as an A share and as an H share,
// with both last prices and their difference in absolute terms and in
// percent. The quotes are asked for once, 800 ms after opening, together
// with the status bar's tickers, which from then on keep both shares of
// every pair pushed as long as the dialog lives. The A price is shown and
// compared in Hong Kong dollars once the rates of 外汇-基本汇率 are known
// (asked for and pushed with the pairs), as quoted until then. A click on
// a code opens its share. One for the program.

#include <string>
#include <vector>

#include "tools/analysis/ExchangeRates.h"
#include "tools/analysis/HAPairTable.h"
#include "widgets/CZelBaseDialog.h"
#include "widgets/CZelListCtrlBase.h"

class PacketReader;

class CStock2HKDlg : public CZelBaseDialog {
    DECLARE_DYNCREATE(CStock2HKDlg)
public:
    static constexpr UINT IDD = 10272;
    static constexpr UINT kList = 1205;
    static constexpr BYTE kListType = 23;
    static constexpr UINT kRequestDelay = 800;
    enum Column { kACode, kHCode, kCompany, kHPrice, kAPrice, kDifference, kDifferencePercent };

    CStock2HKDlg();
    ~CStock2HKDlg() override;

    // The A request, then the H request, the rates' request, then the
    // status bar's ticker requests (which carry the pairs' shares and the
    // rates from then on).
    std::vector<std::string> BuildRequests(BYTE requestIndex);
    // An answer of the latest request: pushed tickers (0x0A02) and the
    // answer of the dialog's own quote request (0x0201) set the prices they
    // carry (1).
    int OnAnswer(const PacketReader& answer);

    const HAPairTable& Pairs() const { return m_pairs; }
    CZelListCtrlBase& List() { return m_list; }
    DWORD GetKey() const { return m_key; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;
    void OnSize(UINT nType, int cx, int cy);
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    void RequestQuotes();
    void SetPrice(const StockCode& code, std::int32_t price);
    void UpdateDifferences();
    UINT_PTR TimerId() const { return reinterpret_cast<UINT_PTR>(this); }

    HAPairTable m_pairs;
    ExchangeRates m_rates;
    CZelListCtrlBase m_list;
    DWORD m_key = 0;
};
