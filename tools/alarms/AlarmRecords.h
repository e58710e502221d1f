#pragma once
// The records of the price alarms: one watched stock with its break
// prices and the high and low marks the tests move, and one alarm message.

#include <cstdint>

#include "comm/StockCode.h"
#include "platform/base/CString.h"

struct AlarmStockItem {
    StockCode code;
    // A last price above the upper (below the lower) break price, in
    // currency units, fires the break-price test.
    double upperBreak = 0;
    double lowerBreak = 0;
    // The highest and lowest last prices seen, raw price units.
    std::int32_t highMark = 0;
    std::int32_t lowMark = 0;
    // The day's total volume of the last record checked.
    std::int32_t lastTotalVolume = 0;

    // An item for the stock at a base price in currency units: break
    // prices a fraction above and below it, both marks at the base price
    // in the market's raw units (priceUnit per currency unit).
    static AlarmStockItem Init(const StockCode& code, double basePrice, double fraction, int priceUnit);
    bool Names(const StockCode& other) const;
};

// A price in currency units with the decimals of the stock's market.
CString AlarmPriceText(double price, const StockCode& code);

struct AlarmHit {
    StockCode code;
    // hhmm of the quote record.
    std::int32_t time = 0;
    double price = 0;
    // The last trade, in lots.
    std::int32_t volume = 0;
    // The texts of the tests that fired, joined by "|".
    CString reason;

    bool operator==(const AlarmHit& other) const;
    // "HH:MM".
    CString TimeText() const;
    // The six code characters.
    CString CodeText() const;
    // The stock's name, "___" when the stock is unknown.
    CString NameText() const;
};
