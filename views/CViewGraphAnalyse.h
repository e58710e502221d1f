#pragma once
// The graphic analysis view: a page view that opens every record as the
// daily K-line page of its stock, titled "[图形分析]", whose K-line region
// shows the last chosen finance formula. It takes no information-module
// operations.

#include <vector>

#include "platform/base/CString.h"
#include "views/CViewCutPage.h"

class CViewGraphAnalyse : public CViewCutPage {
    DECLARE_DYNCREATE(CViewGraphAnalyse)
public:
    // The daily period (code 6) with the region's parameter 1.
    static constexpr DWORD kDailyPeriodWord = 0x00010006;

    // The K-line page of the record's stock in the daily period. 0.
    int OpenPage(const PageInfo& record, BOOL create, BOOL refresh, int reserved1, int reserved2, BOOL forceTrend) override;
    // The K-line region of a K-line page; then, with a last finance
    // formula, the region's main chart shows that formula and its bars
    // are the values of the formula's first line. 0.
    int OpenRegion(RegionKind kind, int slot, CStockInfo* stock) override;
    // The formulas the K-line region shows.
    const std::vector<CString>& GetFormulaList() const { return m_formulas; }
    // The program's last chosen finance formula ("UserData"/
    // "LastFinFormula", read while it is empty).
    static const CString& LastFinanceFormula();

protected:
    // "Info Module Operate Message": -1.
    LRESULT OnInfoModuleOperate(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    std::vector<CString> m_formulas;
};
