#include "grid/ReportPageStock.h"

#include "chart/core/PageInfo.h"
#include "grid/CKxGridTable.h"
#include "shell/CKxControlApp.h"
#include "shell/PageFrame.h"
#include "shell/PageTypeApi.h"
#include "views/CPageTableWnd.h"
#include "views/CViewCutPage.h"

void ReopenReportPageStock() {
    PageFrame* page = FindOpenPageView(kPageTypeReport, FALSE);
    auto* view = page != nullptr ? dynamic_cast<CViewCutPage*>(page->GetActivePageView()) : nullptr;
    CPageTableWnd* table = view != nullptr ? view->GetHostedTable() : nullptr;
    const PageInfo* stock = table != nullptr ? table->GetActiveGridStock() : nullptr;
    if (stock == nullptr) return;
    // The grid may refill the record it answered while it opens the page.
    const PageInfo copy = *stock;
    table->OpenTablePage(copy, 0, TRUE);
}

BOOL SetActiveGridReportParam(CWnd* pageView, LPARAM value) {
    auto* view = dynamic_cast<CViewCutPage*>(pageView);
    CPageTableWnd* table = view != nullptr ? view->GetHostedTable() : nullptr;
    if (table == nullptr) return FALSE;
    if (auto* grid = dynamic_cast<CKxGridTable*>(table->GetActiveGrid())) grid->SetReportParam(value);
    return TRUE;
}
