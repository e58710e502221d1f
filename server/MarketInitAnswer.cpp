#include "server/MarketInitAnswer.h"

#include <algorithm>

#include "comm/MarketTables.h"
#include "comm/PacketTypes.h"
#include "platform/base/ByteWriter.h"

namespace {

constexpr std::size_t kListedCountOffset = 20;
constexpr std::size_t kListedEntries = 24;
constexpr std::size_t kListedEntrySize = 8;

void WriteBlock(plat::ByteWriter& out, const CMarketTable& table) {
    const MarketHeader& header = table.marketImage.header;
    const int subMarkets = std::clamp<int>(header.subMarketCount, 0, kMaxSubMarkets);
    out.Bytes(std::string_view(header.name, sizeof header.name));
    out.U16(header.marketType);
    out.I16(static_cast<std::int16_t>(subMarkets));
    out.I32(header.tradeDate);
    out.U32(header.crc);
    out.Bytes(std::string_view(reinterpret_cast<const char*>(table.marketImage.subMarkets), sizeof(SubMarketRecord) * subMarkets));
    const int count = std::min(table.GetStockListSize(), kMaxStockPositions);
    out.I32(count);
    for (int i = 0; i < count; ++i) {
        const CStockInfo* stock = table.GetStock(i);
        out.Bytes(std::string_view(stock->name, sizeof stock->name));
        out.Bytes(std::string_view(reinterpret_cast<const char*>(&stock->code), sizeof stock->code));
        out.I32(stock->referencePrice);
        out.I32(stock->extraValue);
    }
}

bool IsListedWithDate(const std::vector<ListedMarket>& listed, const CMarketTable& table) {
    return std::any_of(listed.begin(), listed.end(), [&](const ListedMarket& market) {
        return market.type == table.marketType && market.date == table.marketImage.header.tradeDate;
    });
}

}  // namespace

std::vector<ListedMarket> MarketInitAnswer::ListedIn(const PacketReader& request) {
    std::vector<ListedMarket> listed;
    const int count = request.Get<WORD>(kListedCountOffset);
    for (int i = 0; i < count && request.Holds(kListedEntries + kListedEntrySize * i, kListedEntrySize); ++i) {
        const std::size_t at = kListedEntries + kListedEntrySize * static_cast<std::size_t>(i);
        listed.push_back({request.Get<WORD>(at), request.Get<std::int32_t>(at + 4)});
    }
    return listed;
}

std::string MarketInitAnswer::Build(const PacketReader& request, std::vector<WORD>& sent) {
    const std::vector<ListedMarket> listed = ListedIn(request);
    plat::ByteWriter blocks;
    int markets = 0;
    const MarketTableLock lock = LockMarketTables();
    WalkMarketTables([&](const CMarketTable& table) {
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
    plat::ByteWriter out;
    out.U16(kPacketMarketInit);
    out.U8(request.RequestIndex());
    out.U8(0);
    out.U32(request.Key());
    out.Zeros(8);
    out.I16(static_cast<std::int16_t>(markets));
    out.I16(0);
    out.Bytes(blocks.Data());
    return out.Take();
}
