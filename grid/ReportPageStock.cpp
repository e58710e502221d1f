/*
 * Both functions go from a page's parts to its table window and on to that window's active grid,
 * doing nothing when the parts or the table window are missing. One opens the page of the grid's
 * current stock again, the other hands the grid a value.
 */
#include "grid/ReportPageStock.h"

#include "chart/core/PageInfo.h"
#include "grid/CKxGridTable.h"
#include "shell/CKxControlApp.h"
#include "shell/PageFrame.h"
#include "shell/PageTypeApi.h"
#include "views/CPageTableWnd.h"
#include "views/PageParts.h"

void ReopenReportPageStock() {
    PageFrame* page = FindOpenPageView(kPageTypeReport, FALSE);
    PageParts* parts = ActivePage(page);
    CPageTableWnd* table = parts != nullptr ? parts->TableWindow() : nullptr;
    const PageInfo* stock = table != nullptr ? table->GetActiveGridStock() : nullptr;
    if (stock == nullptr) return;
    // The grid may refill the record it answered while it opens the page.
    const PageInfo copy = *stock;
    table->OpenTablePage(copy, 0, TRUE);
}

BOOL SetActiveGridReportParam(CWnd* pageView, LPARAM value) {
    PageParts* page = PageOfWindow(pageView);
    CPageTableWnd* table = page != nullptr ? page->TableWindow() : nullptr;
    if (table == nullptr) return FALSE;
    // A missing grid or one of another class is passed over and the answer is still TRUE: it tells
    // only that a table window was found.
    if (auto* grid = dynamic_cast<CKxGridTable*>(table->GetActiveGrid())) grid->SetReportParam(value);
    return TRUE;
}
