#include "frame/CFrameMainLink.h"

#include "frame/CKxChildFrame.h"
#include "frame/PageViewCommands.h"
#include "shell/PageFrameApi.h"

BOOL CFrameMainLink::IsOfflineAnswer(const CommEvent* event) { return frame_.IsOfflineAnswer(event); }

void CFrameMainLink::OnAfterLoad() {
    if (!IsPageIdle() || frame_.GetPageEntry().pageType == CKxChildFrame::kSplitAnalysisPage) return;
    if (auto* view = dynamic_cast<PageViewCommands*>(frame_.GetActivePageView())) view->RequestPageAgain();
}
