#include "disk/offline/QuoteAnswers.h"

#include <cstring>

#include "comm/MarketTables.h"
#include "comm/StockLookup.h"
#include "disk/offline/AnswerDelivery.h"
#include "disk/offline/CDataBuffer.h"
#include "disk/offline/FileAnswers.h"
#include "disk/offline/PriceLimitAnswers.h"
#include "disk/files/QuoteRows.h"
#include "disk/offline/RankingAnswers.h"

namespace quoteanswers {

constexpr int kIndexSummarySize = 84;
// The Shanghai composite and the Shenzhen index.
constexpr int kSummaryIndexes[] = {18, 27};
// Room per code of a quote answer, and for its header.
constexpr std::size_t kQuoteEntryRoom = 296;

bool BuildIndexSummary(CDataBuffer& answer) {
    if (!answer.Alloc(kIndexSummarySize)) return false;
    const std::int16_t entryCount = 2;
    std::memcpy(answer.data, &kPacketIndexTickers, sizeof kPacketIndexTickers);
    std::memcpy(answer.data + 16, &entryCount, sizeof entryCount);
    int entries = 0;
    for (int index : kSummaryIndexes) {
        const CStockInfo* stock = FindIndexStock(index);
        if (stock == nullptr) continue;
        if (GetMarketTable(stock->code.marketType) == nullptr) return false;
        QuoteRow row;
        if (ReadQuoteRow(stock->code, row) == QuoteRead::kNoFile) continue;
        WriteIndexTickerEntry(answer.data + kRequestHeaderSize + kIndexTickerEntrySize * entries, row);
        ++entries;
    }
    return true;
}

bool BuildQuotes(const PacketReader& request, CDataBuffer& answer) {
    const int count = request.Count();
    if (count <= 0) return false;
    const auto room = (static_cast<std::size_t>(count) + 1) * kQuoteEntryRoom + kRequestHeaderSize;
    if (!answer.Alloc(static_cast<std::int32_t>(room))) return false;
    CopyRequestHeader(answer.data, request);
    std::memcpy(answer.data + 16, &count, sizeof(std::int16_t));
    std::size_t offset = kRequestHeaderSize;
    for (int i = 0; i < count; ++i) {
        QuoteRow row;
        const QuoteRead read = ReadQuoteRow(request.CodeAt(kRequestHeaderSize + sizeof(StockCode) * i), row);
        if (read != QuoteRead::kNoFile) offset += WriteQuoteEntry(answer.data + offset, row, true);
    }
    return true;
}

}  // namespace quoteanswers

void WriteIndexTickerEntry(BYTE* entry, const QuoteRow& row) {
    constexpr std::size_t kShortOffsets[] = {24, 26, 42, 44, 46, 58};
    std::memcpy(entry, &row.code, sizeof row.code);
    std::memcpy(entry + 8, &row.body[3], 3 * sizeof row.body[0]);
    const auto* body = reinterpret_cast<const BYTE*>(row.body);
    BYTE* out = entry + 20;
    for (std::size_t offset : kShortOffsets) {
        std::memcpy(out, body + offset, sizeof(std::int16_t));
        out += sizeof(std::int16_t);
    }
}

void DispatchQuoteRequest(DWORD session, const PacketReader& request) {
    switch (request.Type()) {
        case kPacketQuotes: AnswerQuotes(session, request); break;
        case kPacketFieldQuotes: AnswerFieldMaskQuotes(session, request); break;
        case kPacketSortedReport: AnswerSortedReport(session, request); break;
        case kPacketRanking81: AnswerFrom81File(session, request); break;
        case kPacketPriceLimits: AnswerPriceLimits(session, request); break;
        default: break;
    }
}

void AnswerIndexSummary(DWORD session, const PacketReader& request) {
    if (request.Type() != kPacketMarketInit) return;
    AnswerUnderMarketLock(session, quoteanswers::BuildIndexSummary);
}

void AnswerQuotes(DWORD session, const PacketReader& request) {
    AnswerUnderMarketLock(session, [&](CDataBuffer& answer) { return quoteanswers::BuildQuotes(request, answer); });
}
