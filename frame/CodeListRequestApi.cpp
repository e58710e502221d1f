/*
 * Gives one-call access to the code-list requests and converts or searches lists of stock records.
 * Each build call sorts out the distinct codes afresh.
 */
#include "frame/CodeListRequestApi.h"

#include <string>

#include "comm/CStockInfo.h"
#include "comm/StockCode.h"
#include "frame/CodeListRequests.h"

std::string BuildCodeListRequest(const StockCodeList& codes, int index, int kind) {
    return CodeListRequests(codes).CodeList(index, kind);
}

std::string BuildCodeListRequest0209(const StockCodeList& codes, int index, int kind) {
    return CodeListRequests(codes).MarketCodeList(index, kind);
}

BOOL ContainsStockCode(const CStockInfo* record, const StockRecordList& list) {
    if (record == nullptr) return FALSE;
    for (const CStockInfo* other : list) {
        if (other != nullptr && IsSameStockCode(other->code, record->code)) return TRUE;
    }
    return FALSE;
}

// Order and repeats are kept; CodeListRequests drops the repeats later, and CodeListRequestsOf
// relies on the order when it compares lists.
StockCodeList CodesOfRecords(const StockRecordList& records) {
    StockCodeList codes;
    codes.reserve(records.size());
    for (const CStockInfo* record : records) {
        if (record != nullptr) codes.push_back(record->code);
    }
    return codes;
}
