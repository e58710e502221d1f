/*
 * Turns one download request into a list of finished packets, which AnswerDownload then hands to
 * the session in order. A market-list request gives a single packet. For a bar download,
 * AskedStocks expands the request into codes and DatedBars reads and trims the file of each; an
 * empty string from DatedBars means the stock is passed over. Whatever is not a market-list
 * request closes with an end answer. The market lock is taken while codes are gathered from a
 * table, and the bar files are read after that.
 */
#include "disk/offline/DownloadAnswers.h"

#include <algorithm>
#include <cstring>

#include "comm/CStockInfo.h"
#include "comm/DownloadPacket.h"
#include "comm/MarketTables.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "disk/offline/AnswerDelivery.h"
#include "disk/files/BarFiles.h"
#include "disk/files/LocalDataPaths.h"
#include "disk/files/MarketDisplayName.h"
#include "platform/sys/FileSystem.h"

namespace {

namespace dp = downloadpacket;

// Markets without stocks are left out, so the count in the answer is the number of entries
// written, not the number of tables.
std::string MarketListAnswer() {
    std::vector<WORD> types;
    WalkMarketTables([&](CMarketTable& table) {
        if (table.GetStockListSize() > 0) types.push_back(table.marketType);
        return false;
    });
    // Sorting by type keeps the list independent of the order in which the tables are walked.
    std::sort(types.begin(), types.end());
    PacketWriter entries;
    for (const WORD type : types) {
        entries.Put(type);
        entries.Text(GetMarketDisplayName(type).str(), dp::kMarketNameBytes);
    }
    return dp::BuildAnswer(StockCode(), dp::kAnswerMarketList, 0, static_cast<std::uint32_t>(types.size()),
                           entries.Data());
}

// The asked codes that fit the request; a market's entry stands for all
// of its stocks.
std::vector<StockCode> AskedStocks(const PacketReader& request) {
    const std::uint32_t count = request.Get<std::uint32_t>(dp::kCodeCountAt);
    std::vector<StockCode> stocks;
    // The count comes from the packet, so Holds ends the loop at the first entry that does not
    // fit: a count of 5 with room for 3 codes gives 3.
    for (std::uint32_t i = 0; i < count && request.Holds(dp::kCodesAt + 8 * std::size_t{i}, sizeof(StockCode)); ++i) {
        const StockCode asked = request.CodeAt(dp::kCodesAt + 8 * std::size_t{i});
        if (asked.code[0] != '\0') {
            stocks.push_back(asked);
            continue;
        }
        // The lock covers the use of the table and its stock pointers. The codes are copied out,
        // so the list can be used after the lock is gone. Duplicates stay: a stock asked for by
        // itself and through its market is listed twice.
        const MarketTableLock lock = LockMarketTables();
        const CMarketTable* table = GetMarketTable(asked.marketType);
        for (int at = 0; table != nullptr && at < table->GetStockListSize(); ++at) {
            if (const CStockInfo* stock = table->GetStock(at)) stocks.push_back(stock->code);
        }
    }
    return stocks;
}

// The stock's bars of the period dated within start..end (both the whole
// history when start is kWholeHistory).
std::string DatedBars(const StockCode& code, DWORD period, std::uint32_t start, std::uint32_t end) {
    const CString path = GetLocalDataFilePath(&code, static_cast<WORD>(period), kPathModeCodeText, nullptr, 1);
    const std::optional<std::string> bytes = path.IsEmpty() ? std::nullopt : plat::ReadFileContents(path.str());
    KLineArray bars;
    // No path, no readable file and bytes that do not decode all end the same way, as an empty
    // string.
    if (!bytes || !DecodeBars(*bytes, bars)) return {};
    if (start != dp::kWholeHistory) {
        // Both ends belong to the range: for 10 to 20, bars with time 10 and 20 stay while 9 and
        // 21 go.
        std::erase_if(bars, [&](const KLineRecord& bar) {
            const auto date = static_cast<std::uint32_t>(bar.time);
            return date < start || date > end;
        });
    }
    return EncodeBars(bars.data(), static_cast<int>(bars.size()));
}

bool IsBarPeriod(DWORD period) {
    return period == dp::kPeriodDay || period == dp::kPeriodFiveMinutes || period == dp::kPeriodMinute;
}

}  // namespace

std::vector<std::string> AnswerDownloadRequest(const PacketReader& request) {
    if (request.Type() != kPacketDownload || !request.Holds(0, dp::kRequestHead)) return {};
    const WORD kind = request.Get<WORD>(dp::kKindAt);
    if (kind == dp::kKindMarketList) return {MarketListAnswer()};
    const DWORD period = request.Get<DWORD>(dp::kPeriodAt);
    std::vector<std::string> answers;
    if (kind == dp::kKindDownload && IsBarPeriod(period)) {
        const std::uint32_t start = request.Get<std::uint32_t>(dp::kStartAt);
        const std::uint32_t end = request.Get<std::uint32_t>(dp::kEndAt);
        // A range merges into the client's file; the whole history replaces it.
        const WORD code = start == dp::kWholeHistory ? dp::kAnswerReplace : dp::kAnswerMerge;
        for (const StockCode& stock : AskedStocks(request)) {
            const std::string bars = DatedBars(stock, period, start, end);
            if (bars.empty()) continue;
            // The number passed here is the length of the bars in bytes, where the market list
            // passes its number of entries.
            answers.push_back(dp::BuildAnswer(stock, code, static_cast<WORD>(period),
                                              static_cast<std::uint32_t>(bars.size()), bars));
        }
    }
    // Added even when no stock had bars or the kind or period is not served, so the requester
    // still gets an end.
    answers.push_back(dp::BuildAnswer(StockCode(), dp::kAnswerEnd, static_cast<WORD>(period), 0, {}));
    return answers;
}

void AnswerDownload(DWORD session, const PacketReader& request) {
    // All answers are built before the first is delivered, so a window that reacts to one cannot
    // change those that follow.
    for (const std::string& answer : AnswerDownloadRequest(request)) {
        DeliverAnswer(session, reinterpret_cast<const BYTE*>(answer.data()), static_cast<int>(answer.size()));
    }
}

std::string BatchEndMarker() {
    // The type and a zero word, no whole header.
    PacketWriter out;
    out.Put(kPacketBatchEnd);
    out.Zeros(sizeof(WORD));
    return out.Take();
}

// The length must be exactly 4 bytes, which tells the marker from a longer packet of the same
// type. The second word is not looked at.
bool IsBatchEndMarker(const PacketReader& packet) {
    return packet.Length() == 2 * sizeof(WORD) && packet.Type() == kPacketBatchEnd;
}
