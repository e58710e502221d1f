/*
 * Works out which stocks the active page offers to a dialog. The current stock comes from the page
 * view itself, while visible and selected stocks come from a report grid found among the view's
 * child windows. Each grid request searches afresh, so the answer depends on the focus and on
 * window visibility at that moment. Callers get the pointers the grid handed out, not copies of
 * the records.
 */
#include "tools/blocks/ActivePageStocksApi.h"

#include "frame/CodeListRequestApi.h"
#include "frame/PageViewCommands.h"
#include "grid/CKxGridTable.h"
#include "platform/afx/CWnd.h"
#include "platform/win/InputApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"

namespace {

// The grid's modes of its visible page and of its selected rows, the
// selection kept.
constexpr int kVisibleRowsMode = 2;
constexpr int kSelectedRowsMode = 5;

CWnd* ActivePageView() {
    PageFrame* frame = GetActiveChildFrame();
    return frame != nullptr ? frame->GetActivePageView() : nullptr;
}

// Passed through LPARAM to NoteGrid, so it must live until the enumeration ends.
struct GridSearch {
    HWND focus;
    CKxGridTable* focused = nullptr;
    CKxGridTable* firstVisible = nullptr;
};

// Returns TRUE even after a match, because the focused grid may come later than the first visible
// one.
BOOL NoteGrid(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<GridSearch*>(lParam);
    auto* grid = dynamic_cast<CKxGridTable*>(CWnd::FromHandlePermanent(window));
    if (grid == nullptr || !::IsWindowVisible(window)) return TRUE;
    if (search.firstVisible == nullptr) search.firstVisible = grid;
    // IsChild covers a focus that sits in a control inside the grid rather than on the grid
    // itself.
    if (window == search.focus || ::IsChild(window, search.focus)) search.focused = grid;
    return TRUE;
}

// The stocks the active page's report grid gives in the mode.
std::vector<CStockInfo*> ActivePageGridStocks(int mode) {
    CWnd* view = ActivePageView();
    if (view == nullptr) return {};
    GridSearch search{::GetFocus()};
    ::EnumChildWindows(view->m_hWnd, NoteGrid, reinterpret_cast<LPARAM>(&search));
    CKxGridTable* grid = search.focused != nullptr ? search.focused : search.firstVisible;
    if (grid == nullptr) return {};
    StockRecordList rows;
    grid->CollectStocks(rows, mode);
    std::vector<CStockInfo*> stocks;
    for (const CStockInfo* stock : rows) {
        // Rows without a stock record are dropped, so callers may dereference each entry.
        if (stock != nullptr) stocks.push_back(const_cast<CStockInfo*>(stock));
    }
    return stocks;
}

}  // namespace

CStockInfo* ActivePageStock() {
    auto* view = dynamic_cast<PageViewCommands*>(ActivePageView());
    return view != nullptr ? view->GetCurrentStockInfo() : nullptr;
}

std::vector<CStockInfo*> ActivePageVisibleStocks() { return ActivePageGridStocks(kVisibleRowsMode); }

std::vector<CStockInfo*> ActivePageSelectedStocks() {
    std::vector<CStockInfo*> stocks = ActivePageGridStocks(kSelectedRowsMode);
    if (stocks.empty()) {
        if (CStockInfo* current = ActivePageStock()) stocks.push_back(current);
    }
    return stocks;
}
