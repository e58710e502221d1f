#pragma once
// The stocks of the active page that the block dialogs work on.

#include <vector>

class CStockInfo;

// The current stock of the active page frame's page view (on a table page
// the current row's); null without one.
CStockInfo* ActivePageStock();
// The stocks of the rows the active page's report grid shows: the grid
// with the focus, else the first visible one. Empty without a page view
// or a grid.
std::vector<CStockInfo*> ActivePageVisibleStocks();
// The stocks of the rows selected in that grid (the selection kept), else
// the page's current stock; empty without either.
std::vector<CStockInfo*> ActivePageSelectedStocks();
