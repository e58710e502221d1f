#pragma once
// The rights-issue panel ("配"): one row per ex-rights event of the stock,
// its date and its bonus shares, rights issue and dividend per ten shares.

#include "grid/CDefRightBase.h"

struct ExRightsRecord;

class CDefRightPlacing : public CDefRightBase {
    DECLARE_DYNCREATE(CDefRightPlacing)
public:
    static constexpr int kKind = 40032;
    static constexpr char kCaption[] = "[个股-右小图配]";
    static constexpr UINT kGridId = 1003;

    CKxGridTable* CreateGrid() override;
    // The stock's events from the first row on; rows of an earlier stock
    // left over are deleted.
    CKxGridTable* SetStock(CStockInfo* stock) override;

    // "YY/MM/DD" and each non-zero figure: " 10送", " 10配", " 配价...元",
    // " 10派...元".
    static CString EventText(const ExRightsRecord& record);
};
