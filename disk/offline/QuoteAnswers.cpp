/*
 * Routes quote requests by type and builds two of the answers here, the index summary and the
 * quotes of listed codes, from stored quote rows. Each builder fills a packet and returns whether
 * there is one to deliver, and both run under the market lock. A code without a market file is
 * passed over, and the finished packet is padded to a size that depends only on the count.
 */
#include "disk/offline/QuoteAnswers.h"

#include <cstring>
#include <iterator>

#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "comm/StockLookup.h"
#include "disk/offline/AnswerDelivery.h"
#include "disk/offline/FileAnswers.h"
#include "disk/offline/PriceLimitAnswers.h"
#include "disk/files/QuoteRows.h"
#include "disk/offline/RankingAnswers.h"

namespace quoteanswers {

// The Shanghai composite and the Shenzhen index.
constexpr int kSummaryIndexes[] = {18, 27};
// Room per code of a quote answer, and for its header.
constexpr std::size_t kQuoteEntryRoom = 296;

// Needs no request, since the header is made afresh; its count stays 2 however many rows are
// found.
bool BuildIndexSummary(PacketWriter& answer) {
    RequestHeader header;
    header.type = kPacketIndexTickers;
    header.count = static_cast<std::int16_t>(std::size(kSummaryIndexes));
    answer = PacketWriter(header);
    for (int index : kSummaryIndexes) {
        const CStockInfo* stock = FindIndexStock(index);
        if (stock == nullptr) continue;
        // An index that isn't found is only skipped, but one whose market has no table cancels the
        // whole answer.
        if (GetMarketTable(stock->code.marketType) == nullptr) return false;
        QuoteRow row;
        if (ReadQuoteRow(stock->code, row) == QuoteRead::kNoFile) continue;
        answer.Put(IndexTickerOf(row));
    }
    // An index without a file leaves its entry zero.
    answer.PadTo(indextickerlayout::kRecordsAt + sizeof(IndexTickerRecord) * std::size(kSummaryIndexes));
    return true;
}

// A count of zero or less gets no answer. Two codes pad the packet to 3 * 296 = 888 bytes beyond
// the payload offset.
bool BuildQuotes(const PacketReader& request, PacketWriter& answer) {
    const int count = request.Count();
    if (count <= 0) return false;
    RequestHeader header = AnswerHeader(request);
    header.count = static_cast<std::int16_t>(count);
    answer = PacketWriter(header);
    for (int i = 0; i < count; ++i) {
        QuoteRow row;
        const QuoteRead read = ReadQuoteRow(request.CodeAt(kPayloadAt + sizeof(StockCode) * i), row);
        // Entries are appended, so those after a skipped code move up: match them by their code,
        // not by their position in the request.
        if (read != QuoteRead::kNoFile) PutQuoteEntry(answer, row, true);
    }
    // The answer keeps the room of a full entry per code and one more.
    answer.PadTo((static_cast<std::size_t>(count) + 1) * kQuoteEntryRoom + kPayloadAt);
    return true;
}

}  // namespace quoteanswers

IndexTickerRecord IndexTickerOf(const QuoteRow& row) {
    IndexQuoteBody body;
    static_assert(sizeof body <= sizeof row.body);
    // row.body is plain 32-bit values whose meaning depends on the market, so this view fits index
    // rows only. The assertion keeps the copy within the row.
    std::memcpy(&body, row.body, sizeof body);
    // The values fill the record by position, so their order must follow the members of
    // IndexTickerRecord.
    return {row.code,          body.last,         body.volume,     body.amount,      body.advancing,
            body.declining,    body.averageRatio, body.leadRising, body.leadFalling, body.members};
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
    // Route tests the type as well; this test covers direct callers.
    if (request.Type() != kPacketMarketInit) return;
    AnswerUnderMarketLock(session, quoteanswers::BuildIndexSummary);
}

void AnswerQuotes(DWORD session, const PacketReader& request) {
    AnswerUnderMarketLock(session, [&](PacketWriter& answer) { return quoteanswers::BuildQuotes(request, answer); });
}
