#pragma once
// The view object that the program's main data object serves now (its
// current-stock holder). The page frames know it; the layer that builds
// their views installs the query while the program loads. Without a query,
// or without a main data object, there is none.

class CKxView;
class CZelMainBase;

using StockHolderQuery = CKxView* (*)(CZelMainBase* mainObject);

// Null uninstalls.
void SetStockHolderQuery(StockHolderQuery query);
// The holder that the main data object (GetZelMain) reports.
CKxView* GetStockHolderView();
