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

}  // namespace

SampleModel::SampleModel(const SampleOptions& options)
    : seed_(options.seed),
      universe_(Dated(options)),
      dates_(SampleCalendar::TradingDaysEndingAt(Dated(options).lastDate, universe_.HistoryDays())),
      lastDay_(static_cast<int>(dates_.size()) - 1 - std::clamp(options.openDays, 0, SampleUniverse::kMinuteDays - 1)),
      factors_(options.seed, universe_.HistoryDays(), static_cast<int>(SampleVocabulary::Industries().size()),
               SampleUniverse::kMinuteDays),
      history_(universe_, factors_, dates_, lastDay_, options.seed) {}

int SampleModel::LastDateOf(const SampleOptions& options) {
    return options.lastDate > 0 ? options.lastDate : GetTodayDate();
}

SampleOptions SampleModel::OpenFrom(SampleOptions options) {
    static_assert(kSessionDays < SampleUniverse::kMinuteDays, "the days played keep their minute data");
    int date = SampleCalendar::LastTradingDayOnOrBefore(LastDateOf(options));
    for (int day = 1; day < kSessionDays;) {
        date = SampleCalendar::NextDate(date);
        if (SampleCalendar::IsTradingDay(date)) ++day;
    }
    options.lastDate = date;
    options.openDays = kSessionDays;
    return options;
}

std::unique_ptr<SampleIndexBook> SampleModel::NewIndexBook() const {
    return std::make_unique<SampleIndexBook>(universe_, factors_.Days(), factors_.FirstMinuteDay(),
                                             SampleFactors::kPathPoints);
}
