#include "server/ServerFolder.h"

#include <cstdio>

#include "foundation/DateTime.h"
#include "sample/SampleCalendar.h"
#include "sample/SampleDataFolders.h"
#include "sample/SampleDescription.h"
#include "sample/SampleMarket.h"

namespace {

int TradingDaysAfter(int date, int days) {
    for (int day = 0; day < days;) {
        date = SampleCalendar::NextDate(date);
        if (SampleCalendar::IsTradingDay(date)) ++day;
    }
    return date;
}

void ShowProgress(int done, int total) {
    if (done != total && done % std::max(1, total / 100) != 0) return;
    std::printf("\rGenerating the sample market of the quote server: %d of %d securities", done, total);
    if (done == total) std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

SampleOptions ServerFolder::NewSample(SampleSize size, std::uint64_t seed) {
    SampleOptions options;
    options.size = size;
    options.seed = seed;
    options.openDays = kOpenDays;
    options.lastDate = TradingDaysAfter(SampleCalendar::LastTradingDayOnOrBefore(GetTodayDate()), kOpenDays - 1);
    return options;
}

std::optional<SampleOptions> ServerFolder::Prepare(SampleSize size, std::uint64_t seed, std::string& error) {
    const std::string folder = SampleDataFolders::ProgramFolder().string();
    if (const std::optional<SampleOptions> held = SampleDescription::Read()) {
        if (held->openDays > 0) return held;
        error = folder + " holds a sample whose every day is played; delete the folder for a new one";
        return std::nullopt;
    }
    if (SampleDataFolders::HoldsMarketData()) {
        error = folder + " holds market data that is no sample of the quote server; name another folder";
        return std::nullopt;
    }
    const SampleOptions options = NewSample(size, seed);
    const SampleMarket::Result result = SampleMarket::Generate(options, &ShowProgress);
    if (!result.written) {
        error = result.error;
        return std::nullopt;
    }
    return options;
}
