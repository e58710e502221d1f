#pragma once
// What a page view tells the interval statistics window ("区间统计", made
// by class name above the views) before it runs it: the K-line form with
// the chart's bars, or the intraday form, and the marked interval.

#include <cstdint>

#include "platform/base/WinTypes.h"

class CStockInfo;
struct KLineRecord;

class IntervalStatisticsWindow {
public:
    virtual ~IntervalStatisticsWindow() = default;
    // The K-line form over the bars (not owned); dayBased: day bars or
    // longer, whose dates the pickers show.
    virtual void SetKLineForm(const CStockInfo* stock, const KLineRecord* bars, int count, BOOL dayBased) = 0;
    // The intraday form of the stock's day.
    virtual void SetTrendForm(const CStockInfo* stock) = 0;
    // The interval: start and end date (K-line form; 0 all bars), start
    // and end clock time HHMM (intraday form; 0 the whole day).
    virtual void SetInterval(std::int32_t startDate, std::int32_t endDate, std::int32_t startTime,
                             std::int32_t endTime) = 0;
};
