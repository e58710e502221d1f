#pragma once
// The date keys of bars by period, and the minutes one grid column of an
// intraday chart spans. Minute keys pass 2^31 from 2012 on, so keys are
// unsigned.

#include <cstdint>

#include "platform/base/WinTypes.h"

class CStockInfo;
class CTime;

// The date-time record of the bar keys: 16-bit words.
struct BarDateTime {
    WORD year = 0;
    WORD month = 0;
    WORD weekday = 0;
    WORD day = 0;
    WORD hour = 0;
    WORD minute = 0;
    WORD second = 0;
    WORD milliseconds = 0;
};

// Period codes 1-5 (minutes) key (year - 1990) * 10^8 + MMDDhhmm, codes 6-9
// (day, week, month, multi-day) yyyymmdd. Any other code encodes as itself.
std::uint32_t EncodeBarTime(int period, const BarDateTime& time);
// Fills the record from the key and answers its date part (key / 10000);
// any other code answers code - 1 and leaves the record zero.
std::uint32_t DecodeBarTime(int period, std::uint32_t key, BarDateTime* time);
// The date and time of a local time, to the minute.
BarDateTime BarDateTimeOf(const CTime& time);
// The minutes one grid column of an intraday chart spans for the stock;
// 30 without one.
int GetGridMinutes(const CStockInfo* stock);
