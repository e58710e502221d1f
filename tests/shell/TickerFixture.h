#pragma once
// Market tables and index-ticker answers (0x0A02) for the status bar's
// tests.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "comm/PacketLayouts.h"
#include "comm/StockCode.h"

namespace shelltest {

struct TickerStock {
    WORD type;
    const char* code;
    const char* name;
    std::int32_t previousClose;
};

StockCode TickerCode(WORD type, const char* text);
// A market table of the type whose sub-markets have the price unit,
// holding the stocks.
void AddTickerMarket(WORD type, int priceUnit, const std::vector<TickerStock>& stocks);

// A 0x0A02 answer: records of code, price, the amount and the six
// statistics that follow it (IndexTickerRecord).
class TickerAnswer {
public:
    TickerAnswer& Record(const StockCode& code, std::int32_t price, float amount,
                         std::array<std::int16_t, 6> statistics = {});
    std::string Bytes() const;

private:
    std::vector<IndexTickerRecord> records_;
};

}  // namespace shelltest
