/*
 * Gathers one block for each market table the client still lacks, then puts a header with the
 * number of blocks in front. ListedIn reads what the client already holds, and Build checks the
 * tables against that list and against sent, which carries the types already written from one call
 * to the next.
 */
#include "server/MarketInitAnswer.h"

#include <algorithm>

#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"

namespace {

void WriteBlock(PacketWriter& out, const CMarketTable& table) {
    const MarketHeader& header = table.marketImage.header;
    // The clamped count is both written and used for the records, so the two agree: a count of -1
    // goes out as 0 with no records after it.
    const int subMarkets = std::clamp<int>(header.subMarketCount, 0, kMaxSubMarkets);
    out.Bytes(std::string_view(header.name, sizeof header.name));
    out.Put(header.marketType);
    out.Put(static_cast<std::int16_t>(subMarkets));
    out.Put(header.tradeDate);
    out.Put(header.crc);
    out.Records(std::span<const SubMarketRecord>(table.marketImage.subMarkets, static_cast<std::size_t>(subMarkets)));
    // Capped in the same way, so the count always equals the number of securities that follow.
    const int count = std::min(table.GetStockListSize(), kMaxStockPositions);
    out.Put(std::int32_t{count});
    for (int i = 0; i < count; ++i) {
        const CStockInfo* stock = table.GetStock(i);
        out.Bytes(std::string_view(stock->name, sizeof stock->name));
        out.Put(stock->code);
        out.Put(stock->referencePrice);
        out.Put(stock->extraValue);
    }
}

// Type and date must both match; a market the client holds with another date is sent again.
bool IsListedWithDate(const std::vector<ListedMarket>& listed, const CMarketTable& table) {
    return std::any_of(listed.begin(), listed.end(), [&](const ListedMarket& market) {
        return market.type == table.marketType && market.date == table.marketImage.header.tradeDate;
    });
}

}  // namespace

std::vector<ListedMarket> MarketInitAnswer::ListedIn(const PacketReader& request) {
    std::vector<ListedMarket> listed;
    for (const ListedMarketRecord& market :
         request.Records<ListedMarketRecord>(marketlistlayout::kListedAt, request.Get<WORD>(marketlistlayout::kListedCountAt))) {
        listed.push_back({market.marketType, market.date});
    }
    return listed;
}

std::string MarketInitAnswer::Build(const PacketReader& request, std::vector<WORD>& sent) {
    const std::vector<ListedMarket> listed = ListedIn(request);
    PacketWriter blocks;
    int markets = 0;
    const MarketTableLock lock = LockMarketTables();
    WalkMarketTables([&](const CMarketTable& table) {
        // Tables without securities or without a trade date are passed over and not added to sent,
        // so a later request can still get them once they are filled.
        if (table.GetStockListSize() == 0 || table.marketImage.header.tradeDate == 0 ||
            std::find(sent.begin(), sent.end(), table.marketType) != sent.end() ||
            IsListedWithDate(listed, table)) {
            return false;
        }
        WriteBlock(blocks, table);
        sent.push_back(table.marketType);
        ++markets;
        return false;
    });
    if (markets == 0) return {};
    // The header comes after the walk because its count is known only then; the finished blocks
    // are appended behind it.
    RequestHeader header;
    header.type = kPacketMarketInit;
    header.requestIndex = request.RequestIndex();
    header.key = request.Key();
    header.count = static_cast<std::int16_t>(markets);
    PacketWriter out(header);
    out.Bytes(blocks.Data());
    return out.Take();
}
