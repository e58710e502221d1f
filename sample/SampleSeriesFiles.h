#pragma once
// The files of one security's series: its day, week and month bars, the
// one- and five-minute bars of the days with minute data, those days'
// trend points (".ten"), the last day's ticks (".tik"), a share's
// order books at its last day's trades and every few minutes of the days
// before (".bso") and an index's minute
// records of the last day; and what its
// market record file is to hold (SampleToday), which the caller writes
// with the other securities' (the record files are shared).
// Thread-safe for different securities.

#include <cstdint>
#include <string>

#include "sample/SampleSeries.h"
#include "sample/SampleUniverse.h"

struct SampleToday {
    std::int32_t previousClose = 0;
    std::uint32_t averageVolume = 0;
    std::string head;   // quote head
    std::string body;   // quote body, 112 bytes
    std::string ticks;  // the last ticks, at most 18
    std::string items;  // the minute items of the day
    std::string largeTrades;  // the day's trades of 400 lots or more, as large-trade records
};

class SampleSeriesFiles {
public:
    explicit SampleSeriesFiles(const SampleUniverse& universe) : universe_(universe) {}

    // Writes the files; false when one could not be written.
    bool Write(int security, const SampleSeries& series) const;
    SampleToday Today(int security, const SampleSeries& series) const;

private:
    bool WriteBars(const StockCode& code, WORD kind, int period, const KLineArray& bars) const;
    bool WriteRolled(const StockCode& code, WORD kind, int period, const KLineArray& bars, WORD savedKind) const;
    bool WriteTrendDays(int security, const SampleSeries& series) const;
    bool WriteTicks(int security, int date, const SampleSeries& series) const;
    bool WriteIndexMinutes(int security, int date, const SampleSeries& series) const;
    bool WriteOrderBooks(int security, int date, const SampleSeries& series) const;
    std::string ClosingBody(int security, const SampleQuote& quote, std::int32_t reference) const;

    const SampleUniverse& universe_;
};
