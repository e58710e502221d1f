#pragma once
// The exchange rates that put the prices of the A, B and H shares of one
// company into one currency: the quotes of 美元人民币 and 美元港币 of the
// program's own market 外汇-基本汇率. A shares are quoted in yuan, H shares
// and Shenzhen's B shares in Hong Kong dollars, Shanghai's B shares in US
// dollars. A price whose rate has not come yet is not converted.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "comm/StockCode.h"
#include "platform/base/WinTypes.h"

class CStockInfo;

class ExchangeRates {
public:
    // The 0x0201 request of the rates the stock tables hold, with the
    // request index and key; empty when they hold none.
    static std::string QuoteRequest(BYTE requestIndex, DWORD key);
    // The rates' records in the stock tables.
    static std::vector<const CStockInfo*> RateStocks();

    // Takes the last price of a rate's quote or push; false (nothing
    // taken) for a code that is no rate.
    bool Take(const StockCode& code, std::int32_t price);
    // The price, quoted in the currency of the code's market, in yuan or
    // in Hong Kong dollars; nullopt while a rate it needs is unknown.
    std::optional<double> InYuan(double price, const StockCode& code) const;
    std::optional<double> InHongKongDollars(double price, const StockCode& code) const;

private:
    bool KnowsBothRates() const;

    // Yuan and Hong Kong dollars a US dollar buys; 0 while unknown.
    double m_yuanPerDollar = 0;
    double m_hongKongPerDollar = 0;
};
