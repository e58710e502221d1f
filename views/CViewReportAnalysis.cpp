/*
 * Hosts a table page under a title strip and connects the two. GetTitleBar makes the strip through
 * CViewDetail's shared helper and keeps it in m_pTitle; a command the strip sends to the view then
 * goes on unchanged to the table window. UpdateSystemCommand enables the report commands and
 * leaves the others to the base.
 */
#include "views/CViewReportAnalysis.h"

#include <utility>

#include "foundation/ViewFlagBits.h"
#include "platform/afx/CCmdUI.h"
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

namespace {

// The analysis reports, their settings and the hot blocks' leaders.
constexpr std::pair<UINT, UINT> kReportCommands[] = {{29870, 29870}, {29872, 29872}, {29896, 29897},
                                                     {29913, 29921}, {29935, 29936}};

}  // namespace

CViewReportAnalysis::CViewReportAnalysis() = default;

// Defined here, where CSuperTitle is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete the strip.
CViewReportAnalysis::~CViewReportAnalysis() = default;

void CViewReportAnalysis::OnInitialUpdate() {
    // The strip stands above the table, which fills the rest.
    SetViewFlags(viewflag::kBarTop, FALSE);
    CViewDetail::InitialUpdateTablePage(this);
}

void CViewReportAnalysis::OnDraw(CDC* pDC) { (void)pDC; }

BOOL CViewReportAnalysis::UpdateSystemCommand(CCmdUI* pCmdUI) {
    for (const auto& [first, last] : kReportCommands) {
        // Both ends of a range count: 29896 and 29897 are enabled, while 29871 lies between two
        // entries and reaches the base.
        if (pCmdUI->m_nID < first || pCmdUI->m_nID > last) continue;
        pCmdUI->Enable();
        return TRUE;
    }
    return CViewCutPage::UpdateSystemCommand(pCmdUI);
}

// Unlike GetTitleBar this makes nothing, so it gives null until the strip has been requested
// there.
CWnd* CViewReportAnalysis::GetPaneTitleBar() { return m_pTitle.get(); }

CWnd* CViewReportAnalysis::GetTitleBar() { return CViewDetail::TitleStrip(m_pTitle, this, kTitleTemplate); }

LRESULT CViewReportAnalysis::OnTitleCommand(WPARAM wParam, LPARAM lParam) {
    return HasOwnTableWindow() ? GetTableWindow()->SendMessage(CSuperTitle::kParentCommand, wParam, lParam) : 0;
}
