#pragma once
// Generates a sample market into the program folder through the
// program's own writers: the model's securities with their day, week,
// month and minute bars, their trend days and trades, the market tables'
// stock files and market record files with every security's quote, and
// the finance, ex-rights, block and information files, and the options it
// was made with (SampleDescription). The per-security work runs on worker
// threads; the result is the same whatever their number. A folder that
// holds market data already is left alone, but for the next day that a
// session played of the sample it holds.

#include <functional>
#include <string>

#include "sample/SampleOptions.h"

class SampleMarket {
public:
    // Securities done so far, of the total; called from the workers, one
    // call at a time.
    using Progress = std::function<void(int done, int total)>;

    struct Result {
        bool written = false;
        // Why nothing (or not everything) was written.
        std::string error;
        int securities = 0;
        int lastDate = 0;
    };

    static Result Generate(const SampleOptions& options, const Progress& progress);
    // Writes over the folder's sample (of the same seed, size and date,
    // with one open day more) what the options' last played day changes:
    // every series, the tables and records, finance, ex-rights and
    // information; the blocks stay.
    static Result Update(const SampleOptions& options, const Progress& progress);

private:
    static Result Write(const SampleOptions& options, const Progress& progress, bool withBlocks);
};
