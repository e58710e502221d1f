/*
 * Plays a security's days from its listing onward and turns them into bars, quotes and index
 * contributions. A schedule of suspensions and ex-rights events is drawn first; a walk then plans
 * each day from the previous close, trades it as a whole or minute by minute, and carries the new
 * close forward. Run fills a series this way, while PlanOf walks the same days without a series
 * and stops at the one asked for. Both agree only as long as they take the same random draws in
 * the same order and reach the same closes.
 */
#include "sample/SampleHistory.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "sample/SampleFactors.h"
#include "sample/SampleIndexBook.h"
#include "sample/SampleIntraday.h"
#include "sample/SamplePricing.h"
#include "sample/SampleRandom.h"
#include "sample/SampleRecords.h"

namespace {

using Kind = SampleSecurity::Kind;

// Stream salts of a security's random numbers.
constexpr std::uint64_t kScheduleSalt = 100;
constexpr std::uint64_t kDaySalt = 200;
// The security is added to this salt, so it has to stay the highest one or its streams would run
// into the others.
constexpr std::uint64_t kDaySeedSalt = 300;

constexpr double kEventChance = 1.0 / 300;
constexpr int kEventsFromListing = 20;
constexpr double kBonusChance = 0.5;
constexpr double kBonusRatios[] = {0.3, 0.5, 0.8, 1.0};
constexpr double kSuspensionChance = 0.002;
constexpr int kLongestSuspension = 5;
// Of a day's own move, the share the opening gap takes, and its noise.
constexpr double kOpenShare = 0.25;
constexpr double kOpenNoise = 0.3;
constexpr double kVolumeNoise = 0.3;
constexpr double kMoveVolume = 6;
constexpr double kWick = 0.5;
constexpr double kMinuteWander = 0.6;
// In order: the close move, the opening noise, the volume, the upper wick and the lower wick.
constexpr int kDrawsPerDay = 5;
// A day's pull of the price back toward its first level, so five or ten
// years leave prices in their industry's range.
constexpr double kReversion = 0.003;

// Halves go up: 0.125 becomes 0.13.
double RoundToCents(double yuan) { return std::floor(yuan * 100 + 0.5) / 100; }

}  // namespace

struct SampleHistory::Schedule {
    std::vector<int> event;  // per day: index into the ratios, -1 for none
    std::vector<double> bonus;
    std::vector<double> yield;
    std::vector<char> suspended;
    // Multiplies today's share count back to the day's; a single later bonus of 0.5 makes it 1 /
    // 1.5.
    std::vector<double> shareFactor;  // shares that day over shares today
};

// One walk through a security's days, filling a series (and a book), or
// stopping at a day to hand out its plan.
class SampleHistory::Walk {
public:
    // Good for one pass only, since draws_ and close_ move on with the days. The schedule is held
    // by reference and must outlive the walk.
    Walk(const SampleHistory& history, int security, const Schedule& schedule)
        : history_(history),
          security_(security),
          spec_(history.universe_.Securities()[security]),
          board_(history.universe_.BoardOf(spec_)),
          pricing_(board_, spec_),
          schedule_(schedule),
          keepsBooks_(SampleRecords::KeepsOrderBooks(spec_)),
          draws_(SampleRandom(history.seed_).Fork(kDaySalt, static_cast<std::uint64_t>(security))) {}

    // Walks to the day; its plan (reference 0 when the security does not
    // trade then).
    SampleDayPlan PlanOf(int stopDay) {
        SampleDayPlan plan;
        WalkDays(stopDay, &plan, nullptr, nullptr);
        return plan;
    }
    void Fill(SampleSeries& series, SampleIndexBook::Constituent* book) { WalkDays(-1, nullptr, &series, book); }

private:
    double Shares(int day) const { return spec_.shares * schedule_.shareFactor[day]; }

    // A stopDay of -1 walks through lastDay_. A stop day before the listing runs no loop and
    // leaves the caller's plan at its defaults.
    void WalkDays(int stopDay, SampleDayPlan* stopped, SampleSeries* series, SampleIndexBook::Constituent* book) {
        const int end = stopDay >= 0 ? stopDay + 1 : history_.lastDay_ + 1;
        for (int day = spec_.listedFrom; day < end; ++day) {
            double draws[kDrawsPerDay];
            // Drawn before the suspension test, so a suspended day uses up its five numbers too
            // and the later days keep theirs.
            for (double& draw : draws) draw = draws_.Normal();
            if (schedule_.suspended[day]) {
                // The index still needs the security on a day it does not trade, so it gets one at
                // the last close.
                if (book != nullptr && day > spec_.listedFrom) AddFlatDay(day, *book);
                if (day == stopDay) return;
                continue;
            }
            const SampleDayPlan plan = Plan(day, draws, series);
            if (day == stopDay) {
                *stopped = plan;
                return;
            }
            if (series != nullptr) {
                Trade(plan, draws, *series, book);
            } else {
                // Without a series only the close matters. WholeDay takes its close from this same
                // call; if the two branches left different closes, PlanOf would no longer match
                // the series.
                close_ = SampleIntraday::PlannedPrice(spec_, pricing_, history_.factors_, plan, 1);
            }
        }
    }

    SampleDayPlan Plan(int day, const double* draws, SampleSeries* series) {
        const SampleFactors& factors = history_.factors_;
        SampleDayPlan plan;
        plan.day = day;
        plan.date = history_.dates_[day];
        // The listing day has no earlier close and starts from the security's start price.
        plan.reference = day == spec_.listedFrom ? pricing_.Round(spec_.startPrice) : close_;
        const int event = schedule_.event[day];
        if (event >= 0 && day > spec_.listedFrom) {
            const double previous = pricing_.Price(close_);
            const double dividend = std::max(0.01, RoundToCents(previous * schedule_.yield[event]));
            const double bonus = schedule_.bonus[event];
            // A previous close of 10.00 with a 2% yield and a bonus of 0.5 gives (10.00 - 0.20) /
            // 1.5, about 6.53. The limits below are taken from this lowered reference, so the step
            // does not count as a fall.
            plan.reference = pricing_.Round((previous - dividend) / (1 + bonus));
            if (series != nullptr) series->events.push_back({plan.date, bonus, dividend});
        }
        if (day > spec_.listedFrom) {
            plan.limitUp = pricing_.Limit(plan.reference, 1);
            plan.limitDown = pricing_.Limit(plan.reference, -1);
        }
        // Half of the variance follows the market's level: level 1 gives the plain volatility,
        // level 3 gives sqrt(2) times it.
        const double sigma = spec_.volatility * std::sqrt(0.5 + 0.5 * factors.Level(day));
        // At twice the start price the pull is -0.003 * ln 2, about -0.002 for the day; below the
        // start price it turns upward.
        plan.closeMove = sigma * draws[0] - kReversion * std::log(pricing_.Price(plan.reference) / spec_.startPrice);
        plan.openMove = kOpenShare * plan.closeMove + kOpenNoise * sigma * draws[1];
        const double common = spec_.beta * factors.Market(day) +
                              (spec_.industry >= 0 ? factors.Industry(spec_.industry, day) : 0);
        // Large moves bring volume either way: a total move of 5% multiplies it by 1 + 6 * 0.05 =
        // 1.3.
        plan.volume = Shares(day) * spec_.turnover * std::exp(kVolumeNoise * draws[2]) *
                      (1 + kMoveVolume * std::fabs(common + plan.closeMove));
        plan.deviation = sigma * std::sqrt(kMinuteWander / std::max(1, board_.TradeMinutes()));
        // Depends on the seed, the security and the day alone, so replaying the plan gives the
        // same minutes again.
        plan.seed = SampleRandom(history_.seed_).Fork(kDaySeedSalt + static_cast<std::uint64_t>(security_),
                                                       static_cast<std::uint64_t>(day)).Next();
        return plan;
    }

    KLineRecord WholeDay(const SampleDayPlan& plan, const double* draws) const {
        const double sigma = spec_.volatility * std::sqrt(0.5 + 0.5 * history_.factors_.Level(plan.day));
        KLineRecord bar{};
        bar.time = plan.date;
        bar.open = SampleIntraday::PlannedPrice(spec_, pricing_, history_.factors_, plan, 0);
        bar.close = SampleIntraday::PlannedPrice(spec_, pricing_, history_.factors_, plan, 1);
        const std::int32_t top = std::max(bar.open, bar.close);
        const std::int32_t bottom = std::min(bar.open, bar.close);
        // The outer max and the min below keep open and close inside the bar whatever rounding and
        // the limits do. A draw of 1 at sigma 0.02 lifts the high by about 1%.
        bar.high = std::max(top, pricing_.Clamp(pricing_.Round(pricing_.Price(top) * std::exp(std::fabs(draws[3]) * sigma * kWick)), plan));
        bar.low = std::min(bottom, pricing_.Clamp(pricing_.Round(pricing_.Price(bottom) * std::exp(-std::fabs(draws[4]) * sigma * kWick)), plan));
        bar.volume = pricing_.Lots(plan.volume);
        const double typical = pricing_.Price(bar.open + bar.high + bar.low + bar.close) / 4;
        bar.amount = static_cast<std::int32_t>(typical * bar.volume / 1000);
        return bar;
    }

    // Trades the day point by point and reads the day's bar off the final quote. Ticks and the
    // series' closing quote are kept for the last day only.
    KLineRecord MinuteDay(const SampleDayPlan& plan, SampleSeries& series, SampleIndexBook::Constituent* book) const {
        const bool last = plan.day == history_.lastDay_;
        SampleIntraday intraday(history_.universe_, history_.factors_, security_, plan, last);
        SampleTrendDay trend;
        trend.date = plan.date;
        trend.previousClose = plan.reference;
        while (intraday.NextPoint() < intraday.Points()) {
            // Read before Step, which moves it on. Point 0 is the open: it gives a quote but no
            // minute bar.
            const int point = intraday.NextPoint();
            intraday.Step();
            if (point > 0) series.minuteBars.push_back(intraday.MinuteBar());
            if (last) series.ticks.insert(series.ticks.end(), intraday.Ticks().begin(), intraday.Ticks().end());
            if (book != nullptr) book->AddPoint(plan.day, point, Shares(plan.day), plan.reference, intraday.Quote());
            trend.points.push_back(intraday.Quote());
        }
        series.trendDays.push_back(std::move(trend));
        const SampleQuote& quote = intraday.Quote();
        KLineRecord bar{};
        bar.time = plan.date;
        bar.open = quote.open;
        bar.high = quote.high;
        bar.low = quote.low;
        bar.close = quote.last;
        bar.volume = quote.volume;
        bar.amount = static_cast<std::int32_t>(quote.amount / 1000);
        if (last) {
            series.quote = quote;
            series.previousClose = plan.reference;
        }
        return bar;
    }

    void Trade(const SampleDayPlan& plan, const double* draws, SampleSeries& series, SampleIndexBook::Constituent* book) {
        const bool minutes = plan.day >= history_.factors_.FirstMinuteDay();
        const KLineRecord bar = minutes ? MinuteDay(plan, series, book) : WholeDay(plan, draws);
        if (book != nullptr && plan.day > spec_.listedFrom) book->AddDay(plan.day, Shares(plan.day), plan.reference, bar);
        // Must run before this day's bar is appended, so that the average covers only the days
        // before it.
        if (plan.day == history_.lastDay_) series.averageVolume = AverageVolume(series.dayBars);
        // Takes the kBookDays days just before the last one: with lastDay_ 100 and kBookDays 5
        // these would be days 95 to 99.
        if (keepsBooks_ && plan.day < history_.lastDay_ && plan.day >= history_.lastDay_ - kBookDays) {
            series.bookDays.push_back(BookDay(plan));
        }
        series.dayBars.push_back(bar);
        // Becomes the next day's reference, so it is set once the day is fully recorded.
        close_ = bar.close;
    }

    // The day traded minute by minute, as a session would, with its quote
    // every kBookMinutes minutes and at the close.
    SampleTrendDay BookDay(const SampleDayPlan& plan) const {
        SampleIntraday intraday(history_.universe_, history_.factors_, security_, plan, false);
        SampleTrendDay day{plan.date, plan.reference, {}};
        while (intraday.NextPoint() < intraday.Points()) {
            const int point = intraday.NextPoint();
            intraday.Step();
            // The second test comes after Step and catches the final point even when its number is
            // not a multiple of kBookMinutes.
            if (point % kBookMinutes == 0 || intraday.NextPoint() == intraday.Points()) day.points.push_back(intraday.Quote());
        }
        return day;
    }

    // Reference and close are both the last close and the volume stays 0, so the day adds no move.
    void AddFlatDay(int day, SampleIndexBook::Constituent& book) const {
        KLineRecord bar{};
        bar.open = bar.high = bar.low = bar.close = close_;
        book.AddDay(day, Shares(day), close_, bar);
    }

    // Uses fewer bars when the history is shorter than kAverageDays and returns 0 when there are
    // none. The sum is a double, so large volumes cannot overflow it.
    static std::uint32_t AverageVolume(const KLineArray& bars) {
        const int count = std::min<int>(kAverageDays, static_cast<int>(bars.size()));
        if (count == 0) return 0;
        const double sum = std::accumulate(bars.end() - count, bars.end(), 0.0,
                                           [](double total, const KLineRecord& bar) { return total + bar.volume; });
        return static_cast<std::uint32_t>(sum / count);
    }

    const SampleHistory& history_;
    int security_;
    const SampleSecurity& spec_;
    const SampleBoard& board_;
    // Built from board_ and spec_, so it has to be declared after them: members are initialised in
    // declaration order.
    SamplePricing pricing_;
    const Schedule& schedule_;
    bool keepsBooks_;
    SampleRandom draws_;
    // Close of the last traded day; suspended days leave it alone.
    std::int32_t close_ = 0;
};

SampleHistory::SampleHistory(const SampleUniverse& universe, const SampleFactors& factors,
                             const std::vector<int>& dates, int lastDay, std::uint64_t seed)
    : universe_(universe), factors_(factors), dates_(dates), lastDay_(lastDay), seed_(seed) {}

// Forks its stream afresh on each call, so Run, PlanOf and SharesOn get the same schedule for a
// security. Kinds other than shares have no events or suspensions.
SampleHistory::Schedule SampleHistory::MakeSchedule(int security) const {
    const SampleSecurity& spec = universe_.Securities()[security];
    const int days = factors_.Days();
    Schedule schedule;
    schedule.event.assign(days, -1);
    schedule.suspended.assign(days, 0);
    schedule.shareFactor.assign(days, 1.0);
    if (spec.kind != Kind::kShare) return schedule;
    SampleRandom random = SampleRandom(seed_).Fork(kScheduleSalt, static_cast<std::uint64_t>(security));
    for (int day = spec.listedFrom + 1; day < factors_.FirstMinuteDay() - 1; ++day) {
        if (!random.Chance(kSuspensionChance)) continue;
        const int length = 1 + random.Below(kLongestSuspension);
        for (int d = day; d < day + length && d < factors_.FirstMinuteDay() - 1; ++d) schedule.suspended[d] = 1;
        // Together with the loop's own step this leaves a trading day after each suspension: days
        // 50 to 52 suspended put the next draw at day 54. The bound also keeps the day before the
        // first minute day trading.
        day += length;
    }
    // None on the later days: shares before them would change.
    for (int day = spec.listedFrom + kEventsFromListing; day < universe_.HistoryDays(); ++day) {
        if (schedule.suspended[day] || !random.Chance(kEventChance)) continue;
        // One index serves both bonus and yield, so each event must append to both, with a bonus
        // of 0 when only cash is paid.
        schedule.event[day] = static_cast<int>(schedule.bonus.size());
        schedule.bonus.push_back(random.Chance(kBonusChance) ? kBonusRatios[random.Below(4)] : 0.0);
        schedule.yield.push_back(random.Between(0.005, 0.03));
    }
    double later = 1;
    for (int day = days - 1; day >= 0; --day) {
        // Walks back from the last day and stores the factor before applying the day's own bonus,
        // so the event day already has the new shares. Bonuses of 0.5 on day 40 and 1.0 on day 80
        // give 1 from day 80, 1/2 from day 40 and 1/3 before.
        schedule.shareFactor[day] = 1 / later;
        if (schedule.event[day] >= 0) later *= 1 + schedule.bonus[schedule.event[day]];
    }
    return schedule;
}

SampleSeries SampleHistory::Run(int security, SampleIndexBook* book) const {
    const Schedule schedule = MakeSchedule(security);
    SampleSeries series;
    std::optional<SampleIndexBook::Constituent> constituent;
    // Join comes before the walk and Add after it, once the constituent holds its days.
    if (book != nullptr) constituent.emplace(book->Join(security));
    Walk(*this, security, schedule).Fill(series, constituent ? &*constituent : nullptr);
    if (book != nullptr) book->Add(*constituent);
    return series;
}

// Walks from the listing on each call, because a day's reference rests on all the closes before
// it.
SampleDayPlan SampleHistory::PlanOf(int security, int day) const {
    const Schedule schedule = MakeSchedule(security);
    return Walk(*this, security, schedule).PlanOf(day);
}

// Draws the whole schedule to read one factor; day is used as an index and must lie within the
// factors' days.
double SampleHistory::SharesOn(int security, int day) const {
    return universe_.Securities()[security].shares * MakeSchedule(security).shareFactor[day];
}
