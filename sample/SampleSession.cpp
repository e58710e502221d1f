/*
 * Steps one day's securities along with a clock and works out index levels from wherever they
 * stand at that moment. The constructor makes a day object for each non-index security whose plan
 * has a positive reference; AdvanceTo moves these objects on, and Index reads them without keeping
 * state of its own. The per-security vectors share the universe's numbering, and a null day object
 * marks a security that does not trade. EveOf works from the daily history instead and supplies
 * the index closes the constructor takes.
 */
#include "sample/SampleSession.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "disk/files/BarFigures.h"
#include "sample/SampleIndexBook.h"

namespace {

constexpr std::uint32_t kSessionSharesPerHand = 100;

// Averages over the bars there are when fewer than kAverageDays come before the date, and drops
// the fraction: volumes of 100 and 201 alone give 150.
std::uint32_t AverageVolume(const KLineArray& bars, int date) {
    const std::size_t end = BarFigures::CountBefore(bars, date);
    const std::size_t count = std::min(static_cast<std::size_t>(kAverageDays), end);
    if (count == 0) return 0;
    double sum = 0;
    for (std::size_t i = end - count; i < end; ++i) sum += bars[i].volume;
    return static_cast<std::uint32_t>(sum / static_cast<double>(count));
}

}  // namespace

SampleSession::SampleSession(const SampleModel& model, int day, std::vector<std::int32_t> indexPreviousCloses)
    : model_(model),
      indexPreviousCloses_(std::move(indexPreviousCloses)),
      securities_(model.Universe().Securities().size()),
      references_(securities_.size(), 0),
      shares_(securities_.size(), 0) {
    const auto& securities = model.Universe().Securities();
    for (std::size_t i = 0; i < securities.size(); ++i) {
        if (securities[i].kind == SampleSecurity::Kind::kIndex) continue;
        const int security = static_cast<int>(i);
        const SampleDayPlan plan = model.History().PlanOf(security, day);
        // Leaves the day object null and the reference 0; Index skips such members, so it never
        // divides by a zero reference.
        if (plan.reference <= 0) continue;
        securities_[i] = std::make_unique<SampleIntraday>(model.Universe(), model.Factors(), security, plan, true);
        references_[i] = plan.reference;
        shares_[i] = model.History().SharesOn(security, day);
    }
}

// EveOf wants the day itself, so dayBefore + 1 must still be an index into Dates().
std::vector<std::int32_t> SampleSession::IndexCloses(const SampleModel& model, int dayBefore) {
    return EveOf(model, dayBefore + 1).indexCloses;
}

SampleSession::Eve SampleSession::EveOf(const SampleModel& model, int day) {
    const std::unique_ptr<SampleIndexBook> book = model.NewIndexBook();
    const auto& securities = model.Universe().Securities();
    const int date = model.Dates()[day];
    Eve eve;
    eve.averageVolumes.resize(securities.size(), 0);
    eve.dayFigures.resize(securities.size());
    for (std::size_t i = 0; i < securities.size(); ++i) {
        if (securities[i].kind == SampleSecurity::Kind::kIndex) continue;
        const KLineArray bars = model.History().Run(static_cast<int>(i), book.get()).dayBars;
        eve.averageVolumes[i] = AverageVolume(bars, date);
        eve.dayFigures[i] = BarFigures::Before(bars, date);
    }
    // The book is handed to the securities' runs above, so its series are read after all of them.
    // Day must be at least 1 here.
    for (std::size_t x = 0; x < model.Universe().Indexes().size(); ++x) {
        std::int32_t close = 0;
        for (const KLineRecord& bar : book->Series(static_cast<int>(x), model.Dates()).dayBars) {
            if (bar.time == model.Dates()[day - 1]) close = bar.close;
        }
        eve.indexCloses.push_back(close);
    }
    return eve;
}

// Moves forward only: an earlier minute than last time changes nothing, and a jump steps through
// all the points between.
void SampleSession::AdvanceTo(int clockMinute) {
    const SampleUniverse& universe = model_.Universe();
    for (std::size_t i = 0; i < securities_.size(); ++i) {
        SampleIntraday* day = securities_[i].get();
        if (day == nullptr) continue;
        const SampleBoard& board = universe.BoardOf(universe.Securities()[i]);
        while (day->NextPoint() < day->Points() && board.ClockOf(day->NextPoint()) <= clockMinute) day->Step();
    }
}

// The level is the previous close times the members' value now over their value at the references:
// 3000 with members worth 1020 against 1000 gives 3060. A member yet to open counts at its
// reference, which damps the level, but stays out of the volume and the counts.
SampleQuote SampleSession::Index(int index) const {
    const SampleUniverse& universe = model_.Universe();
    const SampleIndex& spec = universe.Indexes()[index];
    std::int64_t value = 0;
    std::int64_t reference = 0;
    std::int64_t moveMillionths = 0;
    SampleQuote quote;
    for (int member : spec.members) {
        const SampleIntraday* day = securities_[member].get();
        if (day == nullptr) continue;
        const int unit = universe.BoardOf(universe.Securities()[member]).priceUnit;
        const bool opened = day->NextPoint() > 0;
        const std::int32_t last = opened ? day->Quote().last : references_[member];
        value += std::llround(shares_[member] * last / unit);
        reference += std::llround(shares_[member] * references_[member] / unit);
        if (!opened) continue;
        quote.volume += day->Quote().volume / kSessionSharesPerHand;
        quote.amount += day->Quote().amount;
        quote.rising += last > references_[member] ? 1 : 0;
        quote.falling += last < references_[member] ? 1 : 0;
        // The average member's move, as the history's index book has it.
        moveMillionths += std::llround((static_cast<double>(last) / references_[member] - 1) * 1e6);
        ++quote.members;
    }
    // Millionths over 100 are hundredths of a percent: moves of 1% and 3% sum to 40000, average
    // 20000 and give 200.
    quote.averageMove = quote.members > 0 ? static_cast<int>(moveMillionths / quote.members / 100) : 0;
    const double previous = indexPreviousCloses_[index];
    quote.last = reference > 0 ? static_cast<std::int32_t>(std::llround(previous * value / reference)) : 0;
    return quote;
}
