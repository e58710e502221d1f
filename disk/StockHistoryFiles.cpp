/*
 * Maps a request type to the kind of local file that holds its data and opens that file for one
 * stock. Several types share a kind, such as 0x0305, 0x0601 and 0x0604, and so read the same file.
 * GetMarketTradeDate stands apart and takes the trading day from the market's table.
 */
#include "disk/StockHistoryFiles.h"

#include "comm/MarketTables.h"
#include "disk/LocalDataPaths.h"

namespace stockhistory {

struct HistoryKind {
    WORD dataKind;
    std::int32_t magic;
};

bool KindOf(WORD type, HistoryKind& kind) {
    switch (type) {
        case 0x0304:
        case 0x0309: kind = {kPacketTrendDay, kHisKindTrend}; return true;
        case 0x0305:
        case 0x0601:
        case 0x0604: kind = {kPacketQuoteTicks, kHisKindTicks}; return true;
        case 0x0605: kind = {kPacketTick16Records, kHisKindTick16}; return true;
        case 0x0602: kind = {kPacketBsoRecords, kHisKindBso}; return true;
        default: return false;
    }
}

}  // namespace stockhistory

bool OpenStockHistory(HisDataBaseFile& file, const StockCode& code, WORD type) {
    stockhistory::HistoryKind kind{};
    if (!stockhistory::KindOf(type, kind)) return false;
    const CString path = GetLocalDataFilePath(&code, kind.dataKind, kPathModeCodeText, nullptr, 0);
    // False can also come after Open has succeeded, when only Load failed.
    return !path.IsEmpty() && file.Open(path, kind.magic) && file.Load();
}

bool GetMarketTradeDate(const StockCode& code, int& date) {
    const CMarketTable* table = GetMarketTable(code.marketType);
    if (table == nullptr) return false;
    date = table->marketImage.header.tradeDate;
    return true;
}
