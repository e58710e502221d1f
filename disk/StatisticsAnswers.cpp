/*
 * Builds the high-low answer of one stock from its local day bars. BuildHighLow is handed to
 * AnswerUnderMarketLock as a callback and returns false when there is nothing to answer with. The
 * figures come from BarFigures, whose volatility is not sent.
 */
#include "disk/StatisticsAnswers.h"

#include <cstdint>
#include <iterator>

#include "comm/MarketTables.h"
#include "comm/StockLookup.h"
#include "disk/AnswerDelivery.h"
#include "disk/BarFigures.h"
#include "disk/BarFiles.h"

namespace statisticsanswers {

constexpr std::size_t kHighLowAnswerSize = 80;
constexpr std::size_t kCountAt = 16;
constexpr std::size_t kCodeAt = 20;
constexpr std::size_t kReferenceAt = 28;
constexpr std::size_t kFiguresAt = 52;

bool BuildHighLow(const PacketReader& request, CDataBuffer& answer) {
    if (!request.Holds(kCodeAt, sizeof(StockCode))) return false;
    const StockCode code = request.CodeAt(kCodeAt);
    const CStockInfo* stock = FindStockByCode(&code, FALSE);
    const CMarketTable* table = GetMarketTable(code.marketType);
    const KLineArray* bars = stock != nullptr && table != nullptr ? ReadLocalDayData(code) : nullptr;
    // StartAnswer comes last in the test, so no answer is begun for a stock without bars.
    if (bars == nullptr || bars->empty() || !StartAnswer(answer, kHighLowAnswerSize, request)) return false;
    const BarFigures figures = BarFigures::Before(*bars, table->marketImage.header.tradeDate);
    PutAt(answer.data, kCountAt, std::int32_t{1});
    PutAt(answer.data, kCodeAt, code);
    PutAt(answer.data, kReferenceAt, stock->referencePrice);
    const std::int32_t values[] = {figures.average10, figures.average20, figures.average50, figures.monthHigh,
                                   figures.monthLow,  figures.yearHigh,  figures.yearLow};
    // Seven 4-byte values from 52 end exactly at the answer's 80 bytes; an eighth would need a
    // larger kHighLowAnswerSize.
    for (std::size_t i = 0; i < std::size(values); ++i) {
        PutAt(answer.data, kFiguresAt + sizeof(std::int32_t) * i, values[i]);
    }
    return true;
}

}  // namespace statisticsanswers

void AnswerHighLowStatistics(DWORD session, const PacketReader& request) {
    AnswerUnderMarketLock(session,
                          [&](CDataBuffer& answer) { return statisticsanswers::BuildHighLow(request, answer); });
}
