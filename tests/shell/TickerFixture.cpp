/*
 * Builds the ticker tests' input: market tables that the stock lookup can find, and index answers
 * as raw packet bytes. A table is filled completely before it is registered, and an answer gathers
 * its records first so that the header can state their number.
 */
#include "tests/shell/TickerFixture.h"

#include <memory>
#include <span>

#include "comm/CMarketTable.h"
#include "comm/MarketTables.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "tests/support/PacketHeaders.h"

namespace shelltest {

StockCode TickerCode(WORD type, const char* text) {
    StockCode code;
    code.marketType = type;
    code.SetCode(text);
    return code;
}

void AddTickerMarket(WORD type, int priceUnit, const std::vector<TickerStock>& stocks) {
    auto table = std::make_unique<CMarketTable>(type);
    MarketHeader& header = table->marketImage.header;
    header.marketType = type;
    header.subMarketCount = 16;
    for (int sub = 0; sub < 16; ++sub) {
        // The sub-market number goes into the low four bits: 0x1100 | 1 is 0x1101, the type of the
        // shares. The type passed in must have those bits clear, or several sub-markets would get
        // the same type.
        table->marketImage.subMarkets[sub].subMarketType = static_cast<WORD>(type | sub);
        table->marketImage.subMarkets[sub].priceUnit = static_cast<std::int16_t>(priceUnit);
    }
    table->ResizeStocks(static_cast<WORD>(stocks.size()));
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        CStockInfo* record = table->GetStock(static_cast<int>(i));
        record->code = TickerCode(stocks[i].type, stocks[i].code);
        record->SetName(stocks[i].name);
        record->referencePrice = stocks[i].previousClose;
        // The search keys are built from the record's code and name, so both must be set by now;
        // the index leads from a key back to the record.
        table->AddStockKeys(record->code.GetCode(), record->GetName(), "", static_cast<int>(i));
    }
    // Ownership passes to the registry, and the local pointer is empty afterwards.
    RegisterMarketTable(std::move(table));
}

TickerAnswer& TickerAnswer::Record(const StockCode& code, std::int32_t price, float amount,
                                   std::array<std::int16_t, 6> statistics) {
    IndexTickerRecord record{};
    record.code = code;
    record.last = price;
    record.amount = amount;
    // The counts are unsigned in the record but arrive as signed 16-bit values, so -1 would be
    // stored as 65535.
    record.advancing = static_cast<std::uint16_t>(statistics[0]);
    record.declining = static_cast<std::uint16_t>(statistics[1]);
    record.averageRatio = statistics[2];
    record.leadRising = statistics[3];
    record.leadFalling = statistics[4];
    record.members = static_cast<std::uint16_t>(statistics[5]);
    records_.push_back(record);
    return *this;
}

std::string TickerAnswer::Bytes() const {
    PacketWriter packet(testsupport::HeaderOf(kPacketIndexTickers, static_cast<std::int16_t>(records_.size())));
    packet.Records(std::span<const IndexTickerRecord>(records_));
    return packet.Take();
}

}  // namespace shelltest
