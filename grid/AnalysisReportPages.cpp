/*
 * Reaches the report grid of an analysis page, opening or changing the page first where needed.
 * GridOfView is the common test: it gives a grid only for a CViewReportAnalysis page whose active
 * grid is a CGridReportAnalysisBase. One function returns that grid to its caller, the other sends
 * it the stage sort record.
 */
#include "grid/AnalysisReportPages.h"

#include "chart/core/PageInfo.h"
#include "foundation/PageWord.h"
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
#include "views/PageParts.h"
#include "views/CViewReportAnalysis.h"
#include "platform/win/WindowApi.h"

namespace {


CWnd* GridOfView(PageParts* page) {
    // The kind of the view is tested before its table is asked for, so other pages give null.
    if (page == nullptr || !page->Window()->IsKindOf(RUNTIME_CLASS(CViewReportAnalysis))) return nullptr;
    CPageTableWnd* table = page->TableWindow();
    return table != nullptr ? dynamic_cast<CGridReportAnalysisBase*>(table->GetActiveGrid()) : nullptr;
}

}  // namespace

CWnd* FindAnalysisReportGrid(CWnd* frame, UINT command) {
    if (CWnd* grid = GridOfView(ActivePage(AsPageFrame(frame)))) return grid;
    if (frame == nullptr) return nullptr;
    // Sent, not posted: the command has been handled when this returns, so the search after it can
    // find a page the command opened.
    frame->SendMessage(WM_COMMAND, command, 0);
    return GridOfView(ActivePage(FindOpenPageView(kPageTypeReportAnalysis, TRUE)));
}

LRESULT OpenIntervalReportPage(CWnd* frame, LPARAM stageSortRecord) {
    const auto* record = reinterpret_cast<const StageSortRecord*>(stageSortRecord);
    PageParts* from = ActivePage(AsPageFrame(frame));
    PageFrame* page = FindOpenPageView(kPageTypeReportAnalysis, TRUE);
    PageParts* view = ActivePage(page);
    if (record == nullptr || from == nullptr || view == nullptr) return 0;
    // A copy, so the changes that follow do not touch the record of the page the request came
    // from.
    PageInfo copy = *from->Record();
    // Only the low 16 bits are replaced by the interval report's word; the upper bits stay as on
    // the source page.
    copy.pageWord = (copy.pageWord & ~0xFFFFu) | pageword::kIntervalReport;
    CGridReportAnalysisBase::SetCommandWord(copy, record->command);
    view->View()->OpenPage(copy, TRUE, TRUE, 0, 0, FALSE);
    page->GetFrameWnd()->ActivateFrame(-1);
    // Asked for after OpenPage, so that it is the grid the page has now, not one it held before.
    CWnd* grid = GridOfView(view);
    // The record is passed on as a pointer and the send waits for the answer.
    return grid != nullptr ? grid->SendMessage(g_msgCompileData, static_cast<WPARAM>(record->command), stageSortRecord) : 0;
}
