/*
 * Converts prices quoted in US or Hong Kong dollars by way of two rates, both stated per US
 * dollar. QuoteRequest asks for those rates the stock tables hold, Take stores the prices that
 * come back, and the two conversions read them. A rate stays 0 until Take has seen a price above 0
 * for it, and the conversions answer nullopt when they need one that is still 0.
 */
#include "tools/analysis/ExchangeRates.h"

#include "comm/CStockInfo.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketType.h"
#include "comm/StockLookup.h"
#include "tools/analysis/QuoteRequestApi.h"

namespace {

// The basic rates' market and the two rates' codes in it.
constexpr WORD kBasicRatesMarket = 0x8100;
constexpr char kDollarYuan[] = "USDCNY";
constexpr char kDollarHongKong[] = "USDHKD";
constexpr int kRateLookupFlags = 1;

enum class Currency { kYuan, kHongKongDollar, kDollar };

// Shanghai's B shares trade in US dollars, Shenzhen's in Hong Kong dollars.
Currency CurrencyOf(const StockCode& code) {
    if (MarketClassOf(code.marketType) == kMarketClassHongKong) return Currency::kHongKongDollar;
    // Anything that is neither of the Hong Kong class nor a stock-class B share counts as yuan, so
    // InYuan hands its price back unchanged.
    if (MarketClassOf(code.marketType) != kMarketClassStock || SubMarketOf(code.marketType) != kSubMarketBShares) {
        return Currency::kYuan;
    }
    return MarketKeyOf(code.marketType) == kMarketShanghai ? Currency::kDollar : Currency::kHongKongDollar;
}

const CStockInfo* FindRate(const char* code) { return FindStock(code, kBasicRatesMarket, kRateLookupFlags, FALSE); }

bool IsRate(const StockCode& code, const char* rate) {
    return MarketClassOf(code.marketType) == kMarketClassForex && code.CodeView() == rate;
}

}  // namespace

std::vector<const CStockInfo*> ExchangeRates::RateStocks() {
    std::vector<const CStockInfo*> stocks;
    for (const char* rate : {kDollarYuan, kDollarHongKong}) {
        if (const CStockInfo* stock = FindRate(rate)) stocks.push_back(stock);
    }
    return stocks;
}

std::string ExchangeRates::QuoteRequest(BYTE requestIndex, DWORD key) {
    std::vector<StockCode> codes;
    for (const CStockInfo* stock : RateStocks()) codes.push_back(stock->code);
    return codes.empty() ? std::string() : CodesQuoteRequest(codes, requestIndex, key);
}

bool ExchangeRates::Take(const StockCode& code, std::int32_t price) {
    double* rate = IsRate(code, kDollarYuan) ? &m_yuanPerDollar
                   : IsRate(code, kDollarHongKong) ? &m_hongKongPerDollar
                                                    : nullptr;
    if (rate == nullptr) return false;
    // A price of 0 or less keeps the rate known so far, but the code is still claimed as a rate.
    // The price is an integer in price units: 72000 with a unit of 10000 gives 7.2.
    if (price > 0) *rate = static_cast<double>(price) / GetPriceUnit(&code);
    return true;
}

std::optional<double> ExchangeRates::InYuan(double price, const StockCode& code) const {
    switch (CurrencyOf(code)) {
    case Currency::kYuan: return price;
    case Currency::kDollar:
        if (m_yuanPerDollar <= 0) return std::nullopt;
        return price * m_yuanPerDollar;
    case Currency::kHongKongDollar:
        if (!KnowsBothRates()) return std::nullopt;
        // The way leads through US dollars: at 7.2 yuan and 7.8 Hong Kong dollars each, 78 Hong
        // Kong dollars are 10 US dollars, so 72 yuan.
        return price * m_yuanPerDollar / m_hongKongPerDollar;
    }
    return std::nullopt;
}

std::optional<double> ExchangeRates::InHongKongDollars(double price, const StockCode& code) const {
    if (CurrencyOf(code) == Currency::kHongKongDollar) return price;
    const std::optional<double> yuan = InYuan(price, code);
    // InYuan needs no rate for a yuan price, so both are checked here before the division.
    if (!yuan || !KnowsBothRates()) return std::nullopt;
    return *yuan * m_hongKongPerDollar / m_yuanPerDollar;
}

bool ExchangeRates::KnowsBothRates() const { return m_yuanPerDollar > 0 && m_hongKongPerDollar > 0; }
