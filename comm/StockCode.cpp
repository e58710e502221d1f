#include "comm/StockCode.h"

#include "comm/CStockInfo.h"

void StockCode::Assign(const CStockInfo* const* record) {
    if (record != nullptr && *record != nullptr) {
        *this = (*record)->code;
    } else {
        Clear();
    }
}
