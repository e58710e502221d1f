#include "views/CViewBlockPage.h"

#include "frame/CKxChildFrame.h"
#include "platform/win/WinMessages.h"
#include "shell/CKxControlApp.h"
#include "shell/PageFrame.h"

IMPLEMENT_DYNCREATE(CViewBlockPage, CViewCutPage)

void CViewBlockPage::OnInitialUpdate() {
    CViewCutPage::OnInitialUpdate();
    if (CKxChildFrame* frame = GetParentChildFrame()) frame->AddPageView(this);
}

void CViewBlockPage::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { ForwardKeyToChartPage(nChar, nRepCnt, nFlags); }

void CViewBlockPage::ForwardKeyToChartPage(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nRepCnt != kSpiritRepeat || nFlags != 0) {
        CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    PageFrame* page = FindOpenPageView(kChartPageType, TRUE);
    // Opening the page may only answer on the second asking.
    if (page == nullptr) page = FindOpenPageView(kChartPageType, TRUE);
    CWnd* view = page ? page->GetActivePageView() : nullptr;
    if (view != nullptr) view->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(kSpiritRepeat, 0));
}
