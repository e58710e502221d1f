#include "grid/AnalysisReportPages.h"

#include "chart/core/PageInfo.h"
#include "grid/CGridReportAnalysisBase.h"
#include "grid/StageSortRecord.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/win/WinMessages.h"
#include "shell/CKxControlApp.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "views/CPageTableWnd.h"
#include "views/CViewCutPage.h"
#include "views/CViewReportAnalysis.h"
#include "platform/win/WindowApi.h"

namespace {

constexpr int kIntervalPageType = 136;

CViewCutPage* ActiveView(PageFrame* page) {
    return page != nullptr ? dynamic_cast<CViewCutPage*>(page->GetActivePageView()) : nullptr;
}

CWnd* GridOfView(CViewCutPage* view) {
    if (view == nullptr || !view->IsKindOf(RUNTIME_CLASS(CViewReportAnalysis))) return nullptr;
    CPageTableWnd* table = view->GetHostedTable();
    return table != nullptr ? dynamic_cast<CGridReportAnalysisBase*>(table->GetActiveGrid()) : nullptr;
}

}  // namespace

CWnd* FindAnalysisReportGrid(CWnd* frame, UINT command) {
    if (CWnd* grid = GridOfView(ActiveView(AsPageFrame(frame)))) return grid;
    if (frame == nullptr) return nullptr;
    frame->SendMessage(WM_COMMAND, command, 0);
    return GridOfView(ActiveView(FindOpenPageView(kPageTypeReportAnalysis, TRUE)));
}

LRESULT OpenIntervalReportPage(CWnd* frame, LPARAM stageSortRecord) {
    const auto* record = reinterpret_cast<const StageSortRecord*>(stageSortRecord);
    CViewCutPage* from = ActiveView(AsPageFrame(frame));
    PageFrame* page = FindOpenPageView(kPageTypeReportAnalysis, TRUE);
    CViewCutPage* view = ActiveView(page);
    if (record == nullptr || from == nullptr || view == nullptr) return 0;
    PageInfo copy = *from->GetPageInfo();
    copy.pageWord = (copy.pageWord & ~0xFFFFu) | kIntervalPageType;
    CGridReportAnalysisBase::SetCommandWord(copy, record->command);
    view->OpenPage(copy, TRUE, TRUE, 0, 0, FALSE);
    page->GetFrameWnd()->ActivateFrame(-1);
    CWnd* grid = GridOfView(view);
    return grid != nullptr ? grid->SendMessage(g_msgCompileData, static_cast<WPARAM>(record->command), stageSortRecord) : 0;
}
