#include "tests/shell/TickerFixture.h"

#include <cstring>
#include <memory>

#include "comm/CMarketTable.h"
#include "comm/MarketTables.h"
#include "comm/PacketTypes.h"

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
        table->marketImage.subMarkets[sub].subMarketType = static_cast<WORD>(type | sub);
        table->marketImage.subMarkets[sub].priceUnit = static_cast<std::int16_t>(priceUnit);
    }
    table->ResizeStocks(static_cast<WORD>(stocks.size()));
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        CStockInfo* record = table->GetStock(static_cast<int>(i));
        record->code = TickerCode(stocks[i].type, stocks[i].code);
        record->SetName(stocks[i].name);
        record->referencePrice = stocks[i].previousClose;
        table->AddStockKeys(record->code.GetCode(), record->GetName(), "", static_cast<int>(i));
    }
    RegisterMarketTable(std::move(table));
}

TickerAnswer& TickerAnswer::Record(const StockCode& code, std::int32_t price, float amount,
                                   std::array<std::int16_t, 6> statistics) {
    std::string record(32, '\0');
    std::memcpy(record.data(), &code, sizeof code);
    std::memcpy(record.data() + 8, &price, sizeof price);
    std::memcpy(record.data() + 16, &amount, sizeof amount);
    std::memcpy(record.data() + 20, statistics.data(), sizeof statistics);
    records_ += record;
    ++count_;
    return *this;
}

std::string TickerAnswer::Bytes() const {
    std::string header(20, '\0');
    const WORD type = kPacketIndexTickers;
    std::memcpy(header.data(), &type, sizeof type);
    std::memcpy(header.data() + 16, &count_, sizeof count_);
    return header + records_;
}

}  // namespace shelltest
