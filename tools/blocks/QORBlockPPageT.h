#pragma once
// The block wizard's second page (dialog 30864, "选择股票"): the stocks of
// a market class and market, filtered by code or name, moved into or out
// of the block's list ("选择数据") and ordered there. Rows read
// "<code> <name>"; a row is not added to a list that has a row starting
// with its text.

#include <vector>

#include "platform/afx/CComboBox.h"
#include "platform/afx/CListBox.h"
#include "platform/base/CString.h"
#include "widgets/CZelBaseDialog.h"

class CStockInfo;

class QORBlockPPageT : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 30864;

    QORBlockPPageT();

    // "选择数据" emptied and filled with the block's known stocks in file
    // order.
    void LoadBlock(const CString& name);
    // The records of "选择数据" in list order.
    std::vector<CStockInfo*> ChosenStocks() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // A child page: Enter and Escape belong to the wizard.
    void OnOK() override {}
    void OnCancel() override {}

    void OnClassChange();
    void OnMarketChange();
    void OnFilter();
    void OnAdd();
    void OnAddAll();
    void OnRemove();
    void OnRemoveAll();
    void OnMoveUp();
    void OnMoveDown();

    DECLARE_MESSAGE_MAP()

private:
    void FillMarkets();
    // The found list for the market chosen, rows holding the filter text
    // (none: all).
    void FillFound(const CString& filter);
    // Moves the row; false when the target holds a row starting with its text.
    static bool MoveRow(CListBox& from, int row, CListBox& to);
    static void AddRow(CListBox& list, CStockInfo* stock);
    void SwapChosen(int row, int other);

    CComboBox m_classes;
    CComboBox m_markets;
    CComboBox m_fields;
    CListBox m_chosen;
    CListBox m_found;
};
