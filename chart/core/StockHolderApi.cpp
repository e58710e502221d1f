/*
 * Asks the query in ChartServices, and gives null without calling it before there is a main
 * object.
 */
#include "chart/core/StockHolderApi.h"

#include "chart/core/ChartServices.h"
#include "formula/CZelMainLink.h"

CKxView* GetStockHolderView() {
    CZelMainBase* mainObject = GetZelMain();
    return mainObject ? GetChartServices().findStockHolder(mainObject) : nullptr;
}
