#include "frame/CFrameMainLink.h"

#include "comm/StockLookup.h"

#include "frame/CKxChildFrame.h"
#include "frame/InfoCommandApi.h"
#include "frame/LinkCommandApi.h"
#include "frame/PageViewCommands.h"
#include "shell/PageFrameApi.h"

BOOL CFrameMainLink::IsOfflineAnswer(const CommEvent* event) { return frame_.IsOfflineAnswer(event); }

void CFrameMainLink::OnAfterLoad() {
    if (!IsPageIdle()) return;
    // A split analysis page asks the same way: its active page view with
    // its linked views, without showing the stock again.
    if (auto* view = dynamic_cast<PageViewCommands*>(frame_.GetActivePageView())) view->RequestPageAgain();
}

CStockInfo* CFrameMainLink::NextStock(const StockCode* code) const {
    return code != nullptr ? NextStockInSubMarket(code->GetCode(), code->marketType, kFindByCode) : nullptr;
}

CStockInfo* CFrameMainLink::PreviousStock(const StockCode* code) const {
    return code != nullptr ? PrevStockInSubMarket(code->GetCode(), code->marketType, kFindByCode) : nullptr;
}

void CFrameMainLink::ZelInfoCommand(const BYTE* packet, int length) { ::ZelInfoCommand(&frame_, packet, length); }

int CFrameMainLink::OnChartCommand(UINT id, const void* data) { return ExecuteLinkCommand(frame_, id, data); }
