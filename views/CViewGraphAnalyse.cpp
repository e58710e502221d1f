#include "views/CViewGraphAnalyse.h"

#include "messages/RegisteredMessages.h"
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

LRESULT CViewGraphAnalyse::OnInfoModuleOperate(WPARAM wParam, LPARAM lParam) {
    (void)wParam, (void)lParam;
    return -1;
}
