#pragma once
// The graphic analysis view: a page view that opens every record as the
// daily K-line page of its stock, titled "[图形分析]". It takes no
// information-module operations.

#include "views/CViewCutPage.h"

class CViewGraphAnalyse : public CViewCutPage {
    DECLARE_DYNCREATE(CViewGraphAnalyse)
public:
    // The daily period (code 6) with the region's parameter 1.
    static constexpr DWORD kDailyPeriodWord = 0x00010006;

    // The K-line page of the record's stock in the daily period. 0.
    int OpenPage(const PageInfo& record, BOOL create, BOOL refresh, int reserved1, int reserved2, BOOL forceTrend) override;

protected:
    // "Info Module Operate Message": -1.
    LRESULT OnInfoModuleOperate(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
