/*
 * Keeps one process-wide stock list; a change replaces the list whole, so a reader gets the old or
 * the new one, never a mix.
 */
#include "comm/StockSelection.h"

#include <mutex>

namespace stockselection {

struct Selection {
    std::mutex lock;
    std::vector<StockCode> stocks;
};

Selection& TheSelection() {
    static Selection selection;
    return selection;
}

}  // namespace stockselection

std::vector<StockCode> GetStockSelection() {
    stockselection::Selection& selection = stockselection::TheSelection();
    const std::lock_guard guard(selection.lock);
    // The returned copy is made before the guard unlocks.
    return selection.stocks;
}

void SetStockSelection(std::vector<StockCode> stocks) {
    stockselection::Selection& selection = stockselection::TheSelection();
    const std::lock_guard guard(selection.lock);
    selection.stocks = std::move(stocks);
}
