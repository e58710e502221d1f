/*
 * Turns a stock record into display text, using the code when the name is empty.
 */
#include "comm/StockEntryCodeApi.h"

#include "comm/CStockInfo.h"

CString GetStockEntryCode(const CStockInfo& record) { return record.code.GetCode(); }

CString GetStockEntryLabel(const CStockInfo& record) {
    const CString name = record.GetName();
    return name.IsEmpty() ? GetStockEntryCode(record) : name;
}
