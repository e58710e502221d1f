#include "views/CViewReportAnalysis.h"

#include "platform/afx/MessageMap.h"
#include "shell/CSuperTitle.h"
#include "shell/PageKindApi.h"
#include "views/CPageTableWnd.h"
#include "views/CViewDetail.h"

IMPLEMENT_DYNCREATE(CViewReportAnalysis, CViewCutPage)
REGISTER_PAGE_KIND(CViewReportAnalysis, .frameType = kPageTypeReportAnalysis, .menuBar = 26024, .popupMenu = 26024,
                   .templates = {kPageTypeReportAnalysis}, .namedInPageFiles = true);

BEGIN_MESSAGE_MAP(CViewReportAnalysis, CViewCutPage)
    ON_MESSAGE(CSuperTitle::kParentCommand, &CViewReportAnalysis::OnTitleCommand)
END_MESSAGE_MAP()

CViewReportAnalysis::CViewReportAnalysis() = default;

CViewReportAnalysis::~CViewReportAnalysis() = default;

void CViewReportAnalysis::OnInitialUpdate() { CViewDetail::InitialUpdateTablePage(this); }

void CViewReportAnalysis::OnDraw(CDC* pDC) { (void)pDC; }

CWnd* CViewReportAnalysis::GetPaneTitleBar() { return m_pTitle.get(); }

CWnd* CViewReportAnalysis::GetTitleBar() { return CViewDetail::TitleStrip(m_pTitle, this, kTitleTemplate); }

LRESULT CViewReportAnalysis::OnTitleCommand(WPARAM wParam, LPARAM lParam) {
    return HasOwnTableWindow() ? GetTableWindow()->SendMessage(CSuperTitle::kParentCommand, wParam, lParam) : 0;
}
