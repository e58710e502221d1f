#include "disk/files/StockHistoryFiles.h"

#include "comm/MarketTables.h"
#include "comm/PacketTypes.h"
#include "disk/files/LocalDataPaths.h"

namespace stockhistory {

struct HistoryKind {
    WORD dataKind;
    std::int32_t magic;
};

bool KindOf(WORD type, HistoryKind& kind) {
    switch (type) {
        case kPacketTrendDay:
        case kPacketAverageTrendDay: kind = {kPacketTrendDay, kHisKindTrend}; return true;
        case kPacketQuoteTicks:
        case kPacketTicks:
        case kPacketTickRange: kind = {kPacketQuoteTicks, kHisKindTicks}; return true;
        case kPacketTick16Records: kind = {kPacketTick16Records, kHisKindTick16}; return true;
        case kPacketBsoRecords: kind = {kPacketBsoRecords, kHisKindBso}; return true;
        default: return false;
    }
}

}  // namespace stockhistory

bool OpenStockHistory(HisDataBaseFile& file, const StockCode& code, WORD type) {
    stockhistory::HistoryKind kind{};
    if (!stockhistory::KindOf(type, kind)) return false;
    const CString path = GetLocalDataFilePath(&code, kind.dataKind, kPathModeCodeText, nullptr, 0);
    return !path.IsEmpty() && file.Open(path, kind.magic) && file.Load();
}

bool GetMarketTradeDate(const StockCode& code, int& date) {
    const CMarketTable* table = GetMarketTable(code.marketType);
    if (table == nullptr) return false;
    date = table->marketImage.header.tradeDate;
    return true;
}
