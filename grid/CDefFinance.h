#pragma once
// The finance panel ("财"): 37 finance figures of the stock from its local
// finance record, shares and amounts in 亿 or 万.

#include "comm/FinanceData.h"
#include "grid/CDefRightBase.h"

class CGridFinance;

class CDefFinance : public CDefRightBase {
    DECLARE_DYNCREATE(CDefFinance)
public:
    static constexpr int kKind = 40030;
    static constexpr char kCaption[] = "[个股-右小图财]";
    static constexpr UINT kGridId = 1002;

    CKxGridTable* CreateGrid() override;
    // The rows of the stock's record (empty values without one).
    CKxGridTable* SetStock(CStockInfo* stock) override;

    // The text of a finance value of the field: trailing zeros dropped,
    // at most two decimals above 0.01, the unit of the field's rule, a
    // blank before negatives; empty for 0.
    static CString FinanceValueText(double value, WORD fieldId);

private:
    // The field's row at the row; the next row.
    int WriteFinanceRow(CGridFinance& grid, int row, WORD fieldId);

    FinanceRecord m_record;
};
