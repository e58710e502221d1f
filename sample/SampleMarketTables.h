#pragma once
// The sample's market tables: one per market (Shanghai, Shenzhen, Hong
// Kong, futures, foreign exchange), its sub-markets described as the
// boards say, its securities in board and code order with their names and
// pinyin initials, registered as the program's tables so the writers of
// the local files find them. Written as the markets' stock files and
// market record files, whose records then take each security's quote,
// last trades and minute items, and each market's large trades of the
// day in time order.

#include <cstdint>
#include <vector>

#include "comm/CMarketTable.h"
#include "sample/SampleSeriesFiles.h"
#include "sample/SampleUniverse.h"

class SampleMarketTables {
public:
    // Replaces the process's market tables with the sample's, trading on
    // the date; the pinyin table must be loaded.
    SampleMarketTables(const SampleUniverse& universe, int tradeDate);

    // The security's record in the tables.
    CStockInfo* Stock(int security) const { return stocks_[security]; }
    // Stock files and record files; false when one could not be written.
    bool WriteTables(const std::vector<SampleToday>& today) const;
    // The security's quote, ticks and minute items into its record.
    bool WriteRecord(int security, const SampleToday& today) const;
    bool WriteLargeTrades(const std::vector<SampleToday>& today) const;

private:
    void AddMarket(WORD key, const char* name, int tradeDate);

    const SampleUniverse& universe_;
    std::vector<CMarketTable*> tables_;
    std::vector<CStockInfo*> stocks_;
};
