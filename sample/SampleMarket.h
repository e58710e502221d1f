#pragma once
// Generates a sample market into the program folder through the
// program's own writers: the model's securities with their day, week,
// month and minute bars, their trend days and trades, the market tables'
// stock files and market record files with every security's quote, and
// the finance, ex-rights, block and information files. The per-security
// work runs on worker threads; the result is the same whatever their
// number. A folder that holds market data already is left alone.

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
};
