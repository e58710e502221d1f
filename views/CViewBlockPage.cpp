#include "views/CViewBlockPage.h"

#include <vector>

#include "chart/core/RequestDispatchApi.h"
#include "comm/RequestIndexApi.h"
#include "frame/CKxChildFrame.h"
#include "frame/CommRequestApi.h"
#include "frame/KeyboardSpiritText.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/CKxControlApp.h"
#include "shell/PageFrame.h"
#include "views/CPageTableWnd.h"

IMPLEMENT_DYNCREATE(CViewBlockPage, CViewCutPage)

void CViewBlockPage::OnInitialUpdate() {
    CViewCutPage::OnInitialUpdate();
    if (CKxChildFrame* frame = GetParentChildFrame()) frame->AddPageView(this);
}

int CViewBlockPage::RequestPageData(int kind, CStockInfo* stock, const PageRequestParams* params) {
    (void)stock;
    const std::vector<HWND>* handles = GetFrameViewArray();
    if (handles == nullptr) return 0;
    RequestList list;
    list.requestIndex = NextRequestIndex(1);
    const bool own = kind == kRequestLinkedAndOwn || kind == kRequestWithoutShowing;
    // The page's data is one request for all its panes: every request takes
    // a new index and only answers of the newest are taken, so a pane asking
    // alone, also when its page is asked again after loading (41), would
    // leave the others' answers unused.
    if (kind == kRequestLinked || own) {
        for (CViewCutPage* view : LiveFrameViews()) {
            // The view's own requests go once.
            if (!own || view != this) view->AddPageRequests(&list);
        }
    }
    if (own) AddPageRequests(&list);
    if (!list.packets.empty() && params != nullptr) {
        list.flags = kRequestOperatorBitsOne | kSendAlsoOffline;
        SendRequestPackets(list);
    }
    return static_cast<int>(handles->size());
}

void CViewBlockPage::OnOpenPageRecord(const PageInfo& page) {
    CPageTableWnd* table = GetTableWindow();
    if (table != nullptr && ::IsWindow(table->m_hWnd)) table->OpenTablePage(page, 0, FALSE);
}

void CViewBlockPage::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { ForwardKeyToChartPage(nChar, nRepCnt, nFlags); }

void CViewBlockPage::ForwardKeyToChartPage(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (!IsSpiritKey(nRepCnt, nFlags)) {
        CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    PageFrame* page = FindOpenPageView(kChartPageType, TRUE);
    // Opening the page may only answer on the second asking.
    if (page == nullptr) page = FindOpenPageView(kChartPageType, TRUE);
    CWnd* view = page ? page->GetActivePageView() : nullptr;
    if (view != nullptr) view->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(kSpiritKeyRepeat, 0));
}
