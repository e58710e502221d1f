/*
 * Ties each supported packet type to the history file that stores its data, and opens, fills or
 * reads that file. KindOf reduces the types that share a file to the one that names it, with the
 * magic the file is opened under, and PathOf turns this into a path. An empty path means an
 * unsupported type, and opening and writing both stop on it before they touch the disk.
 */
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

// The code's file of the type and its kind magic; an empty path for
// another type.
CString PathOf(const StockCode& code, WORD type, std::int32_t& magic) {
    HistoryKind kind{};
    if (!KindOf(type, kind)) return CString();
    magic = kind.magic;
    return GetLocalDataFilePath(&code, kind.dataKind, kPathModeCodeText, nullptr, 0);
}

}  // namespace stockhistory

bool OpenStockHistory(HisDataBaseFile& file, const StockCode& code, WORD type) {
    std::int32_t magic = 0;
    const CString path = stockhistory::PathOf(code, type, magic);
    return !path.IsEmpty() && file.Open(path, magic) && file.Load();
}

bool WriteStockHistory(const StockCode& code, WORD type, const std::vector<HisDayRecords>& days) {
    std::int32_t magic = 0;
    const CString path = stockhistory::PathOf(code, type, magic);
    if (path.IsEmpty()) return false;
    HisDataBaseFile file;
    // Create serves the case of no file yet. When it fails, the same object opens and loads the
    // existing file, and only then are the days written into it.
    if (file.Create(path, magic, days)) return true;
    const bool written = file.Open(path, magic) && file.Load() && file.WriteDays(days);
    file.Close();
    return written;
}

bool GetMarketTradeDate(const StockCode& code, int& date) {
    const CMarketTable* table = GetMarketTable(code.marketType);
    if (table == nullptr) return false;
    date = table->marketImage.header.tradeDate;
    return true;
}

bool ReadTodayTicks(const StockCode& code, int today, std::vector<BYTE>& ticks) {
    HisDataBaseFile file;
    // A day that can be read but holds no ticks also gives false, so true promises a non-empty
    // buffer.
    return OpenStockHistory(file, code, kPacketTicks) && file.ReadDay(&ticks, nullptr, 0, -1, 0, today) &&
           !ticks.empty();
}
