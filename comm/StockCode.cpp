#include "comm/StockCode.h"

#include "comm/CStockInfo.h"

void StockCode::Assign(const CStockInfo* const* record) {
    if (record != nullptr && *record != nullptr) {
        *this = (*record)->code;
    } else {
        Clear();
    }
}

bool IsSameStockCode(const StockCode& a, const StockCode& b) {
    return a.marketType == b.marketType && a.GetCode().CompareNoCase(b.GetCode()) == 0;
}
