#include "chart/core/StockHolderApi.h"

#include "formula/CZelMainLink.h"

namespace {

StockHolderQuery& InstalledStockHolderQuery() {
    static StockHolderQuery query = nullptr;
    return query;
}

}  // namespace

void SetStockHolderQuery(StockHolderQuery query) { InstalledStockHolderQuery() = query; }

CKxView* GetStockHolderView() {
    const StockHolderQuery query = InstalledStockHolderQuery();
    if (query == nullptr) return nullptr;
    CZelMainBase* mainObject = GetZelMain();
    return mainObject ? query(mainObject) : nullptr;
}
