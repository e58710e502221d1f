#pragma once
// The data-box texts the intraday regions share: the time of a cursor slot
// and its price with the change from the previous close.

#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct CStockInfo;

// The time label number (MMDDhhmm) as "+hh:mm" on the market's trading
// day, else as the whole number.
CString FormatTrendCursorTime(WORD marketType, int time);

struct TrendPriceTexts {
    CString price;
    // 0 when there is no price.
    CString change;
};

// In the stock's price unit and decimals, against its previous close.
TrendPriceTexts FormatTrendPrice(const CStockInfo& stock, std::int32_t price);
