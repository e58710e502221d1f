/*
 * Builds index series from the summed market values of their constituents. A thread takes a
 * Constituent from Join, fills its private sums with AddDay and AddPoint, and hands it to Add,
 * which adds them to each index the security belongs to. Series then chains the levels: a day's
 * prices are the previous level times the ratio of a summed price value to the summed reference
 * value. It reads without a lock, so the adding threads must be finished first.
 */
#include "sample/SampleIndexBook.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Of the constituents' highs and lows beyond the open and close, the
// share an index reaches on a day without minute data.
constexpr double kWickShare = 0.4;
constexpr int kSharesPerHand = 100;

std::int32_t Stored(double value, int unit) { return static_cast<std::int32_t>(std::llround(value * unit)); }

// Market value in whole currency units: 1000 shares at a stored price of 1234 with unit 100 give
// 12340. Rounding happens here, per security, so everything after it is exact integer addition.
std::int64_t Value(double shares, std::int32_t price, int unit) {
    return std::llround(shares * price / unit);
}

// Holds a total at the largest 32 bit value instead of letting the cast wrap round to a small one;
// a negative total becomes 0.
std::uint32_t Saturated(std::int64_t value) {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

SampleIndexBook::SampleIndexBook(const SampleUniverse& universe, int days, int firstMinuteDay, int points)
    : universe_(universe),
      dayCount_(days),
      firstMinuteDay_(firstMinuteDay),
      points_(points),
      indexesOf_(universe.Securities().size()) {
    // Membership is turned round, from members per index to indexes per security, so that Add
    // finds its targets directly.
    const auto& indexes = universe.Indexes();
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        for (int member : indexes[i].members) indexesOf_[member].push_back(static_cast<int>(i));
    }
    days_.resize(indexes.size() * static_cast<std::size_t>(days));
    pointSums_.resize(indexes.size() * PointsPerIndex());
    locks_ = std::make_unique<std::mutex[]>(indexes.size());
}

SampleIndexBook::Constituent::Constituent(const SampleIndexBook& book, int security)
    : book_(book),
      security_(security),
      unit_(book.universe_.BoardOf(book.universe_.Securities()[security]).priceUnit) {
    // Empty vectors mark a security of no index: AddDay and AddPoint return at once on them, and
    // Add has no index to loop over.
    if (book.indexesOf_[security].empty()) return;
    days_.resize(static_cast<std::size_t>(book.dayCount_));
    points_.resize(book.PointsPerIndex());
}

// Entries run index by index, then day by day from the first minute day. With firstMinuteDay_ 10
// and 241 points, day 12 and point 5 lie 2 * 241 + 5 = 487 entries into the index's part. An
// earlier day has no entry.
const SampleIndexBook::PointSums& SampleIndexBook::Point(int index, int day, int point) const {
    return pointSums_[index * PointsPerIndex() + static_cast<std::size_t>(day - firstMinuteDay_) * points_ + point];
}

void SampleIndexBook::Constituent::AddDay(int day, double shares, std::int32_t reference, const KLineRecord& bar) {
    if (days_.empty()) return;
    DaySums& own = days_[static_cast<std::size_t>(day)];
    own.reference = Value(shares, reference, unit_);
    own.open = Value(shares, bar.open, unit_);
    own.high = Value(shares, bar.high, unit_);
    own.low = Value(shares, bar.low, unit_);
    own.close = Value(shares, bar.close, unit_);
    own.hands = bar.volume / kSharesPerHand;
    own.amount = static_cast<std::int64_t>(bar.amount) * 1000;
}

void SampleIndexBook::Constituent::AddPoint(int day, int point, double shares, std::int32_t reference,
                                            const SampleQuote& quote) {
    if (points_.empty()) return;
    PointSums& own = points_[static_cast<std::size_t>(day - book_.firstMinuteDay_) * book_.points_ + point];
    own.value = Value(shares, quote.last, unit_);
    own.hands = quote.volume / kSharesPerHand;
    own.amount = std::llround(quote.amount);
    // Millionths keep the move a whole number that can be summed: 1020 against a reference of 1000
    // gives 20000. The reference divides here and must not be zero.
    own.moveMillionths = std::llround((static_cast<double>(quote.last) / reference - 1) * 1e6);
    own.rising = quote.last > reference ? 1 : 0;
    own.falling = quote.last < reference ? 1 : 0;
    own.members = 1;
}

void SampleIndexBook::Add(const Constituent& constituent) {
    for (int index : indexesOf_[constituent.security_]) {
        // One index lock is held at a time, so adding threads cannot deadlock, and those at
        // different indexes don't wait for each other.
        const std::lock_guard guard(locks_[index]);
        DaySums* days = days_.data() + static_cast<std::size_t>(index) * dayCount_;
        for (std::size_t i = 0; i < constituent.days_.size(); ++i) Add(days[i], constituent.days_[i]);
        PointSums* points = pointSums_.data() + index * PointsPerIndex();
        for (std::size_t i = 0; i < constituent.points_.size(); ++i) Add(points[i], constituent.points_[i]);
    }
}

void SampleIndexBook::Add(DaySums& a, const DaySums& b) {
    a.reference += b.reference, a.open += b.open, a.high += b.high, a.low += b.low, a.close += b.close;
    a.hands += b.hands, a.amount += b.amount;
}

void SampleIndexBook::Add(PointSums& a, const PointSums& b) {
    a.value += b.value, a.hands += b.hands, a.amount += b.amount, a.moveMillionths += b.moveMillionths;
    a.rising += b.rising, a.falling += b.falling, a.members += b.members;
}

SampleQuote SampleIndexBook::PointQuote(const PointSums& sums, double level, std::int64_t reference) const {
    SampleQuote quote;
    quote.last = Stored(level * static_cast<double>(sums.value) / static_cast<double>(reference), 1);
    quote.volume = Saturated(sums.hands);
    quote.amount = static_cast<double>(sums.amount);
    quote.rising = sums.rising;
    quote.falling = sums.falling;
    quote.members = sums.members;
    // Millionths become hundredths of a percent: moves of 20000 and 10000 average 15000, which
    // gives 150, or 1.5 percent. The division cuts towards zero.
    quote.averageMove = sums.members > 0 ? static_cast<int>(sums.moveMillionths / sums.members / 100) : 0;
    return quote;
}

SampleSeries SampleIndexBook::Series(int index, const std::vector<int>& dates) const {
    const SampleIndex& spec = universe_.Indexes()[index];
    const SampleBoard& board = universe_.BoardOf(universe_.Securities()[spec.security]);
    const int unit = board.priceUnit;
    SampleSeries series;
    double level = spec.base * unit;
    for (int day = 0; day < dayCount_; ++day) {
        const DaySums& sums = Day(index, day);
        // Without any constituent value there is no bar, and the level carries over to the next
        // day.
        if (sums.reference == 0) continue;
        // A constituent with no sums for the day is absent from the reference as well as from the
        // prices, so it doesn't move the index. With level 100000, reference 2000000 and close
        // 2020000, the index closes at 101000.
        const double scale = level / static_cast<double>(sums.reference);
        KLineRecord bar{};
        bar.time = dates[day];
        bar.open = Stored(scale * static_cast<double>(sums.open), 1);
        bar.close = Stored(scale * static_cast<double>(sums.close), 1);
        const std::int32_t top = std::max(bar.open, bar.close);
        const std::int32_t bottom = std::min(bar.open, bar.close);
        // The summed highs would be reached only if all constituents peaked at the same moment, so
        // just part of the excess is taken: a top of 1000 and a scaled high of 1010 give 1004.
        bar.high = top + Stored(kWickShare * (scale * static_cast<double>(sums.high) - top), 1);
        bar.low = bottom - Stored(kWickShare * (bottom - scale * static_cast<double>(sums.low)), 1);
        bar.volume = Saturated(sums.hands);
        bar.amount = static_cast<std::int32_t>(std::min<std::int64_t>(sums.amount / 1000, std::numeric_limits<std::int32_t>::max()));
        if (day >= firstMinuteDay_) {
            SampleTrendDay trend;
            trend.date = dates[day];
            trend.previousClose = Stored(level, 1);
            for (int point = 0; point < points_; ++point) {
                SampleQuote quote = PointQuote(Point(index, day, point), level, sums.reference);
                quote.minute = point;
                quote.open = point == 0 ? quote.last : trend.points.front().open;
                quote.high = point == 0 ? quote.last : std::max(trend.points.back().high, quote.last);
                quote.low = point == 0 ? quote.last : std::min(trend.points.back().low, quote.last);
                if (point > 0) {
                    // Quotes hold running totals, so a minute is the difference from the point
                    // before. Point 0 gets no bar: what traded at the open is in the day's volume
                    // but in no minute's.
                    KLineRecord minute{};
                    minute.time = static_cast<std::int32_t>(board.BarTime(dates[day], point));
                    minute.open = trend.points.back().last;
                    minute.close = quote.last;
                    minute.high = std::max(minute.open, minute.close);
                    minute.low = std::min(minute.open, minute.close);
                    minute.volume = quote.volume - trend.points.back().volume;
                    minute.amount = static_cast<std::int32_t>((quote.amount - trend.points.back().amount) / 1000);
                    series.minuteBars.push_back(minute);
                }
                trend.points.push_back(quote);
            }
            // The trend line's own open and extremes replace the estimates above, so the day bar
            // and the minute line agree.
            bar.open = trend.points.front().last;
            bar.high = trend.points.back().high;
            bar.low = trend.points.back().low;
            series.previousClose = trend.previousClose;
            series.quote = trend.points.back();
            series.trendDays.push_back(std::move(trend));
        }
        series.dayBars.push_back(bar);
        // The next day moves from the stored close, as a played session
        // moves from its previous close: both show one value for a point.
        level = bar.close;
    }
    return series;
}
