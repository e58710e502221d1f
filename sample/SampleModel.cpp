/*
 * Builds the model from the options in one pass and derives the options for opening or extending a
 * sample. Dates are counted in trading days throughout: a history ending at the last date, then
 * the later days, with the open days taken off the end to find the last played day.
 */
#include "sample/SampleModel.h"

#include <algorithm>

#include "foundation/DateTime.h"
#include "sample/SampleCalendar.h"
#include "sample/SampleIndexBook.h"
#include "sample/SampleVocabulary.h"

namespace {

SampleOptions Dated(SampleOptions options) {
    options.lastDate = SampleCalendar::LastTradingDayOnOrBefore(SampleModel::LastDateOf(options));
    return options;
}

// The trading days after the date, count of them.
std::vector<int> TradingDaysAfter(int date, int count) {
    std::vector<int> days;
    while (static_cast<int>(days.size()) < count) {
        date = SampleCalendar::NextDate(date);
        if (SampleCalendar::IsTradingDay(date)) days.push_back(date);
    }
    return days;
}

// The days of the last date's history, then the later days.
std::vector<int> DatesOf(const SampleOptions& options, int historyDays) {
    std::vector<int> dates = SampleCalendar::TradingDaysEndingAt(Dated(options).lastDate, historyDays);
    const std::vector<int> later = TradingDaysAfter(dates.back(), options.laterDays);
    dates.insert(dates.end(), later.begin(), later.end());
    return dates;
}

}  // namespace

// The members depend on each other in this order: the universe gives the history length, that the
// dates, and their number the last played day. With 300 dates and 4 open days lastDay_ is 295. The
// clamp keeps the open days fewer than the minute days.
SampleModel::SampleModel(const SampleOptions& options)
    : seed_(options.seed),
      universe_(Dated(options)),
      dates_(DatesOf(options, universe_.HistoryDays())),
      lastDay_(static_cast<int>(dates_.size()) - 1 - std::clamp(options.openDays, 0, SampleUniverse::kMinuteDays - 1)),
      // The later days keep their minute data too, so the days before them
      // come out as they did without them.
      factors_(options.seed, static_cast<int>(dates_.size()), static_cast<int>(SampleVocabulary::Industries().size()),
               SampleUniverse::kMinuteDays + options.laterDays),
      history_(universe_, factors_, dates_, lastDay_, options.seed) {}

int SampleModel::LastDateOf(const SampleOptions& options) {
    return options.lastDate > 0 ? options.lastDate : GetTodayDate();
}

SampleOptions SampleModel::OpenFrom(SampleOptions options) {
    static_assert(kSessionDays < SampleUniverse::kMinuteDays, "the days played keep their minute data");
    const int first = SampleCalendar::LastTradingDayOnOrBefore(LastDateOf(options));
    // The first open day counts as one of the session days, so only three more are added; the last
    // played day becomes the trading day before the first.
    options.lastDate = TradingDaysAfter(first, kSessionDays - 1).back();
    options.openDays = kSessionDays;
    return options;
}

SampleOptions SampleModel::Extended(SampleOptions options) {
    // Adds as many dates as open days, which leaves the last played day in place. With 300 dates
    // and 1 open day it is index 298; 3 more dates and 4 open days give 303 - 1 - 4 = 298 again.
    options.laterDays += kSessionDays - options.openDays;
    options.openDays = kSessionDays;
    return options;
}

std::unique_ptr<SampleIndexBook> SampleModel::NewIndexBook() const {
    return std::make_unique<SampleIndexBook>(universe_, factors_.Days(), factors_.FirstMinuteDay(),
                                             SampleFactors::kPathPoints);
}
