/*
 * Returns the code text held in the record's code member.
 */
#include "tools/StockEntryCodeApi.h"

#include "comm/CStockInfo.h"

CString GetStockEntryCode(const CStockInfo& record) { return record.code.GetCode(); }
