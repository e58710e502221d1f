#include "disk/offline/StatisticsAnswers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/StockLookup.h"
#include "disk/offline/AnswerDelivery.h"
#include "disk/files/BarFigures.h"
#include "disk/files/BarFiles.h"
#include "disk/files/DayStatistics.h"
#include "disk/files/QuoteRows.h"
#include "disk/files/RecordFileFormat.h"
#include "disk/files/StockHistoryFiles.h"

namespace statisticsanswers {

// The stock's code in the request.
constexpr std::size_t kCodeAt = kPayloadAt;
// Where a quote body holds the last price, the day's volume and (shares
// and Hong Kong stocks) its amount as a float.
constexpr std::size_t kBodyLastValue = 3;
constexpr std::size_t kBodyVolumeValue = 4;
constexpr std::size_t kBodyAmountValue = 5;

bool BuildHighLow(const PacketReader& request, PacketWriter& answer) {
    if (!request.Holds(kCodeAt, sizeof(StockCode))) return false;
    const StockCode code = request.CodeAt(kCodeAt);
    const CStockInfo* stock = FindStockByCode(&code, FALSE);
    const CMarketTable* table = GetMarketTable(code.marketType);
    const KLineArray* bars = stock != nullptr && table != nullptr ? ReadLocalDayData(code) : nullptr;
    if (bars == nullptr || bars->empty()) return false;
    const BarFigures figures = BarFigures::Before(*bars, table->marketImage.header.tradeDate);
    HighLowRecord record{};
    record.code = code;
    record.reference = stock->referencePrice;
    const std::array<std::int32_t, 7> values = figures.Prices();
    std::copy(values.begin(), values.end(), record.values);
    answer = AnswerTo(request);
    answer.Put(highlowlayout::kCountAt, std::int32_t{1});
    answer.Put(highlowlayout::kRecordAt, record);
    return true;
}

// The quote's minute and last price, and the day's volume and amount
// where the body of its market class holds them (futures hold the open
// interest in the amount's place, foreign exchange its bid and ask).
void TakeQuote(WORD marketType, const QuoteRow& row, DayStatistics& statistics) {
    statistics.minute = row.head[0];
    statistics.last = row.body[kBodyLastValue];
    const WORD marketClass = MarketClassOf(marketType);
    const bool withAmount = marketClass == kMarketClassStock || marketClass == kMarketClassHongKong;
    if (!withAmount && marketClass != kMarketClassFutures) return;
    statistics.volume = static_cast<std::uint32_t>(row.body[kBodyVolumeValue]);
    if (withAmount) std::memcpy(&statistics.amount, &row.body[kBodyAmountValue], sizeof statistics.amount);
}

std::uint32_t StoredTradesOfToday(const StockCode& code, int today) {
    std::vector<BYTE> ticks;
    if (!ReadTodayTicks(code, today, ticks)) return 0;
    return static_cast<std::uint32_t>(ticks.size() / kTickSize);
}

// The stock's statistics in the local files; false when it is in no
// market table or the files hold neither its quote nor its day bars.
bool ReadLocalStatistics(const StockCode& code, DayStatistics& statistics) {
    const CStockInfo* stock = FindStockByCode(&code, FALSE);
    const CMarketTable* table = GetMarketTable(code.marketType);
    if (stock == nullptr || table == nullptr) return false;
    const int today = table->marketImage.header.tradeDate;
    statistics.reference = stock->referencePrice;
    QuoteRow row;
    // A record without a last price was never quoted.
    const bool quoted = ReadQuoteRow(code, row) == QuoteRead::kRead && row.body[kBodyLastValue] != 0;
    if (quoted) TakeQuote(code.marketType, row, statistics);
    statistics.trades = StoredTradesOfToday(code, today);
    const KLineArray* bars = ReadLocalDayData(code);
    const bool withBars = bars != nullptr && !bars->empty();
    if (withBars) statistics.figures = BarFigures::Before(*bars, today);
    return quoted || withBars;
}

bool BuildDayFigures(const PacketReader& request, PacketWriter& answer) {
    answer = AnswerTo(request);
    DayStatistics statistics;
    if (request.Holds(kCodeAt, sizeof(StockCode)) && ReadLocalStatistics(request.CodeAt(kCodeAt), statistics)) {
        answer.Put(statisticslayout::kRecordAt, statistics.DayFigures());
    }
    // A stock without figures is answered with zeros.
    answer.PadTo(statisticslayout::kDayFiguresSize);
    return true;
}

bool BuildHongKongStatistics(const PacketReader& request, PacketWriter& answer) {
    DayStatistics statistics;
    if (!request.Holds(kCodeAt, sizeof(StockCode)) || !ReadLocalStatistics(request.CodeAt(kCodeAt), statistics)) {
        return false;
    }
    answer = AnswerTo(request);
    answer.Put(statisticslayout::kRecordAt, statistics.HongKong());
    return true;
}

}  // namespace statisticsanswers

void AnswerHighLowStatistics(DWORD session, const PacketReader& request) {
    AnswerUnderMarketLock(session,
                          [&](PacketWriter& answer) { return statisticsanswers::BuildHighLow(request, answer); });
}

void AnswerDayFigures(DWORD session, const PacketReader& request) {
    AnswerUnderMarketLock(session,
                          [&](PacketWriter& answer) { return statisticsanswers::BuildDayFigures(request, answer); });
}

void AnswerHongKongStatistics(DWORD session, const PacketReader& request) {
    AnswerUnderMarketLock(
        session, [&](PacketWriter& answer) { return statisticsanswers::BuildHongKongStatistics(request, answer); });
}
