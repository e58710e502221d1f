/*
 * Opens records through the shared K-line page code with the daily period put in, then changes
 * what the K-line region shows. OpenRegion lets the base class build the region first and only
 * then hands it the formula that LastFinanceFormula reads from the program's profile. Regions of
 * other kinds stay as the base class made them.
 */
#include "views/CViewGraphAnalyse.h"

#include "chart/kline/CCutTechAnalysis.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MessageMap.h"
#include "views/KLinePageApi.h"

IMPLEMENT_DYNCREATE(CViewGraphAnalyse, CViewCutPage)

BEGIN_MESSAGE_MAP(CViewGraphAnalyse, CViewCutPage)
    ON_REGISTERED_MESSAGE(g_msgInfoModuleOperate, &CViewGraphAnalyse::OnInfoModuleOperate)
END_MESSAGE_MAP()

int CViewGraphAnalyse::OpenPage(const PageInfo& record, BOOL create, BOOL refresh, int reserved1, int reserved2,
                                BOOL forceTrend) {
    (void)reserved1, (void)reserved2, (void)forceTrend;
    const DWORD daily = kDailyPeriodWord;
    return OpenKLinePageOf(*this, record, create, refresh, &daily);
}

int CViewGraphAnalyse::OpenRegion(RegionKind kind, int slot, CStockInfo* stock) {
    const int opened = CViewCutPage::OpenRegion(kind, slot, stock);
    if (kind != RegionKind::kTechAnalysis) return opened;
    const CString& formula = LastFinanceFormula();
    // Stored even when the formula is empty, so the list then has one empty entry.
    m_formulas = {formula};
    // Without a formula the region stays a plain K-line chart: there is no
    // line to build its bars from.
    auto* region = dynamic_cast<CCutTechAnalysis*>(GetCurrentRegion());
    if (region == nullptr || formula.IsEmpty()) return 0;
    // The bars are built from the formula's line, so the indicator list must be set first.
    region->GetIndicatorPanes().SetIndicatorList(m_formulas);
    region->BuildBarsFromLine();
    return 0;
}

const CString& CViewGraphAnalyse::LastFinanceFormula() {
    // One copy for all views: once a text has been read, later changes to the profile are not seen
    // while the program runs.
    static CString formula;
    if (formula.IsEmpty()) {
        if (CWinApp* app = AfxGetApp()) formula = app->GetProfileString("UserData", "LastFinFormula", "");
    }
    return formula;
}

LRESULT CViewGraphAnalyse::OnInfoModuleOperate(WPARAM wParam, LPARAM lParam) {
    (void)wParam, (void)lParam;
    return -1;
}
