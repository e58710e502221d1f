/*
 * Answers the chart library's main-data calls for one page frame by passing them to the frame's
 * views through PageViewCommands. Requests are gathered from the active page view or, on a split
 * page, from its units in turn, which append to the same packet and stock lists under one request
 * index. The stock holder is kept as a window handle, so a view that has gone is noticed before it
 * is used.
 */
#include "frame/CFrameMainLink.h"

#include "comm/RequestIndexApi.h"
#include "comm/StockLookup.h"

#include "frame/CKxChildFrame.h"
#include "frame/FrameServices.h"
#include "frame/InfoCommandApi.h"
#include "frame/LinkCommandApi.h"
#include "frame/PageViewCommands.h"
#include "frame/RequestSenderApi.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"

namespace {

// The dispatcher sends a page's batch at once.
constexpr UINT kAfterLoadSendFlags = 1;

}  // namespace

BOOL CFrameMainLink::IsOfflineAnswer(const CommEvent* event) { return frame_.IsOfflineAnswer(event); }

void CFrameMainLink::OnAfterLoad() {
    if (!IsPageIdle()) return;
    // A split analysis page asks the same way: its active page view with
    // its linked views, without showing the stock again.
    if (auto* view = dynamic_cast<PageViewCommands*>(frame_.GetActivePageView())) {
        view->RequestPageAgain();
        return;
    }
    if (frame_.m_nPageType != kPageTypeSplit) return;
    // One index serves the whole batch, so the views build their packets under the same number the
    // send below goes out with.
    const int index = NextRequestIndex(1);
    StockRecordList stocks;
    std::vector<std::string> packets;
    BuildReportRequests(stocks, index, &packets);
    // Without packets nothing is sent, even when stocks were collected.
    if (!packets.empty()) SendRequestList(index, packets, kAfterLoadSendFlags, stocks);
}

int CFrameMainLink::BuildReportRequests(StockRecordList& stocks, int requestIndex,
                                        std::vector<std::string>* packets) const {
    BuildReportRequestsEx(stocks, requestIndex, packets);
    // The order bar's stocks follow those of the views, null entries left out and repeats kept:
    // three stocks from the views and a bar holding one stock and one null make four.
    for (const CStockInfo* stock : GetFrameServices().orderBarStocks()) {
        if (stock != nullptr) stocks.push_back(stock);
    }
    return static_cast<int>(stocks.size());
}

StockRecordList CFrameMainLink::PushStocks(int requestIndex) const {
    StockRecordList stocks;
    BuildReportRequests(stocks, requestIndex, nullptr);
    return stocks;
}

int CFrameMainLink::BuildReportRequestsEx(StockRecordList& stocks, int requestIndex,
                                          std::vector<std::string>* packets) const {
    auto collect = [&](CWnd* window) {
        // The cast also turns away a null window, and does so before its handle is read; the
        // callers below rely on that.
        if (auto* view = dynamic_cast<PageViewCommands*>(window); view != nullptr && ::IsWindow(window->m_hWnd)) {
            view->CollectReportRequests(requestIndex, packets, stocks);
        }
    };
    if (frame_.m_nPageType != kPageTypeSplit) {
        collect(frame_.GetActivePageView());
        return static_cast<int>(stocks.size());
    }
    // An unsplit page lists no units: its one view is the unit.
    if (frame_.PageViews().empty()) collect(frame_.GetFirstContentView());
    // A handle without a window object of this program gives null here, which collect passes over.
    for (const HWND unit : frame_.PageViews()) collect(CWnd::FromHandlePermanent(unit));
    return static_cast<int>(stocks.size());
}

ViewParamBlock* CFrameMainLink::GetPageData() const {
    auto* view = dynamic_cast<PageViewCommands*>(frame_.GetActivePageView());
    return view != nullptr ? view->GetChartPageRecord() : nullptr;
}

int CFrameMainLink::GetPageState() {
    auto* view = dynamic_cast<PageViewCommands*>(frame_.GetActivePageView());
    return view != nullptr ? static_cast<int>(view->GetChartViewFlags()) : 0;
}

int CFrameMainLink::ApplyPageKind(CWnd* view) const {
    auto* page = dynamic_cast<PageViewCommands*>(view != nullptr ? view : frame_.GetActiveContentView());
    return page != nullptr ? page->FollowPageKind(page->GetPageKind()) : 0;
}

CStockInfo* CFrameMainLink::NextStock(const StockCode* code) const {
    return code != nullptr ? NextStockInSubMarket(code->GetCode(), code->marketType, kFindByCode) : nullptr;
}

CStockInfo* CFrameMainLink::PreviousStock(const StockCode* code) const {
    return code != nullptr ? PrevStockInSubMarket(code->GetCode(), code->marketType, kFindByCode) : nullptr;
}

std::string CFrameMainLink::GetLinkText() const { return {}; }

void CFrameMainLink::ZelInfoCommand(const BYTE* packet, int length) { ::ZelInfoCommand(&frame_, packet, length); }

int CFrameMainLink::OnChartCommand(UINT id, const void* data) { return ExecuteLinkCommand(frame_, id, data); }

CWnd* CFrameMainLink::GetStockHolder() {
    // An active page view renews the holder on each call, so the remembered one counts just while
    // there is none.
    if (CWnd* page = frame_.GetActivePageView()) SetStockHolder(page);
    // The remembered window may have been destroyed since it was set, so its handle is tested
    // before it is turned into an object.
    return holder_ && ::IsWindow(holder_) ? CWnd::FromHandlePermanent(holder_) : nullptr;
}

void CFrameMainLink::SetStockHolder(CWnd* view) { holder_ = view != nullptr ? view->m_hWnd : HWND(); }
