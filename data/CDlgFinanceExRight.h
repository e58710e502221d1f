#pragma once
// "财务/除权数据": the ex-rights records of a stock, added, changed,
// deleted and switched on or off for the adjusted prices one by one, and
// the whole ex-rights (*.PWR) or finance (*.FIN) store imported from a
// file. Mode 0 lists the records only, mode 1 (modal) beside a list of
// the shares to pick from, mode 2 with the records filling the window.
// Every change is told to the active page frame, whose charts adjust
// their prices again.

#include <vector>

#include "frame/NamedDialogApi.h"
#include "widgets/CZelBaseDialog.h"
#include "widgets/CZelListCtrlBase.h"

class CStockInfo;
struct ExRightsRecord;

class CDlgFinanceExRight : public CZelBaseDialog, public NamedDialogMode, public NamedDialogStock {
    DECLARE_DYNCREATE(CDlgFinanceExRight)
public:
    static constexpr UINT IDD = 229;
    static constexpr UINT kRecordList = 1205;
    static constexpr UINT kStockList = 1037;
    static constexpr UINT kStockName = 10082;
    static constexpr UINT kAddButton = 1014;
    static constexpr UINT kModifyButton = 1015;
    static constexpr UINT kDeleteButton = 1016;
    static constexpr UINT kImportExRightsButton = 1083;
    static constexpr UINT kImportFinanceButton = 1562;

    CDlgFinanceExRight();

    void SetDialogMode(int mode) override { m_nMode = mode; }
    // Lists the stock's records; null empties the list only.
    void ShowStock(CStockInfo* stock) override;

    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnImportExRights();
    void OnImportFinance();
    // A row toggled in the records list (wParam this dialog), a row
    // double-clicked (0x203), or a stock handed over.
    LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);
    void OnStockChanged(NMHDR* pNMHDR, LRESULT* pResult);

    CStockInfo* GetStock() const { return m_pStock; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void FillStockList();
    void ShowRecord(int row, const ExRightsRecord& record, bool insert);
    int SelectedRow() const;
    // The file the user picks to import; empty when none.
    CString PickImportFile(const char* filter);
    // "Compile Update Data" to the active page frame.
    static void TellPageFrame(const void* what);

    int m_nMode = 0;
    CStockInfo* m_pStock = nullptr;
    CZelListCtrlBase m_records;
    CZelListCtrlBase m_stocks;
};
