#pragma once
// The view object that the program's main data object serves now (its
// current-stock holder). The page frames know it; the layer that builds
// their views answers the query, an entry of ChartServices. Without a main
// data object there is none.

class CKxView;
class CZelMainBase;

using StockHolderQuery = CKxView* (*)(CZelMainBase* mainObject);

// The holder that the main data object (GetZelMain) reports.
CKxView* GetStockHolderView();
