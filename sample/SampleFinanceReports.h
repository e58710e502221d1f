#pragma once
// A share's finance reports, quarter by quarter over the sample's years,
// in the per-stock finance file ("FINANCE\<code>.fin") that the offline
// provider answers the finance graphics page and the F10 finance tabs
// with: 160-byte records, a YYYYMMDD period end then the 39 finance values
// in file order, in the units of the finance record (share counts in ten
// thousands, amounts in thousands of yuan). The share's
// finance record (from its closing price) gives the figures of the last
// report's year; the years before grow to it at the company's own rate,
// and the profits and incomes of a report are summed from its year's start.

#include <string>
#include <vector>

#include "comm/FinanceData.h"
#include "comm/StockCode.h"

class SampleRandom;

class SampleFinanceReports {
public:
    struct Report {
        int date = 0;
        // The finance record's values as of the period.
        FinanceRecord values;
    };

    // The quarters ending on or before lastDate, oldest first, over the
    // given years.
    static std::vector<Report> Quarters(const FinanceRecord& latest, int lastDate, int years, SampleRandom random);
    // The reports as the file's bytes.
    static std::string FileBytes(const std::vector<Report>& reports);
    static bool Write(const StockCode& code, const std::vector<Report>& reports);
};
