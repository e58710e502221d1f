/*
 * Looks up the stock a received answer names; one too short to hold the code reads as zero and
 * gives null unlogged.
 */
#include "disk/ReceivedFiles.h"

#include "comm/StockLookup.h"
#include "foundation/RunLog.h"

CStockInfo* FindPushedStock(const RequestPacket* answer) {
    if (answer == nullptr || answer->Length() == 0) {
        WriteRunLog("实时数据保存:数据头错误");
        return nullptr;
    }
    const StockCode code = answer->CodeAt(8);
    if (code == StockCode()) return nullptr;
    return FindStockByCode(&code, FALSE);
}
