#include "sample/SampleIntraday.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "comm/TradeSideApi.h"
#include "sample/SampleFactors.h"

namespace {

// Of the day's volume, the opening auction's share and the weights of the
// busy start and end of the day.
constexpr double kOpeningShare = 0.015;
constexpr double kStartWeight = 1.5;
constexpr double kEndWeight = 1.0;
constexpr double kShapeMinutes = 20;
// A minute's volume grows with the size of its move.
constexpr double kMinuteMoveVolume = 25;
constexpr double kMinuteVolumeNoise = 0.35;
// Each minute draws twice at this chance and leaves the draws unused, so
// the path's later draws, and the sample's days with them, stay as they are.
constexpr double kWickChance = 0.25;
constexpr int kMostTicks = 4;
constexpr int kBookLevels = 5;
constexpr int kMostBookLots = 300;
constexpr std::uint64_t kBookSalt = 7;
constexpr std::uint32_t kOpenInterestShare = 20;

}  // namespace

SampleIntraday::SampleIntraday(const SampleUniverse& universe, const SampleFactors& factors, int security,
                               const SampleDayPlan& plan, bool withTicks)
    : factors_(factors),
      security_(universe.Securities()[security]),
      board_(universe.BoardOf(security_)),
      pricing_(board_, security_),
      plan_(plan),
      withTicks_(withTicks),
      minutes_(board_.TradeMinutes()),
      path_(SampleRandom(plan.seed).Fork(1)),
      trades_(SampleRandom(plan.seed).Fork(2)) {
    // A minute's weight is 1 + start r^(point - 1) + end r^(minutes - point),
    // r = e^(-1 / shape minutes): both terms are geometric, so they and
    // their sums come without an exponential per minute.
    decay_ = std::exp(-1 / kShapeMinutes);
    startTerm_ = kStartWeight;
    endTerm_ = kEndWeight * std::exp(-(minutes_ - 1) / kShapeMinutes);
    shapeSum_ = minutes_ + (kStartWeight + kEndWeight) * (1 - std::exp(-minutes_ / kShapeMinutes)) / (1 - decay_);
}

double SampleIntraday::CommonMove(const SampleSecurity& security, const SampleFactors& factors, int day,
                                  double fraction) {
    double move = security.beta * factors.PathAt(-1, day, fraction);
    if (security.industry >= 0) move += factors.PathAt(security.industry, day, fraction);
    return move;
}

std::int32_t SampleIntraday::PriceAt(const SampleSecurity& security, const SamplePricing& pricing,
                                     const SampleFactors& factors, const SampleDayPlan& plan, double ownMove,
                                     double fraction) {
    const double price = pricing.Price(plan.reference) * std::exp(CommonMove(security, factors, plan.day, fraction) + ownMove);
    return pricing.Clamp(pricing.Round(price), plan);
}

std::int32_t SampleIntraday::PlannedPrice(const SampleSecurity& security, const SamplePricing& pricing,
                                          const SampleFactors& factors, const SampleDayPlan& plan, double fraction) {
    return PriceAt(security, pricing, factors, plan, fraction <= 0 ? plan.openMove : plan.closeMove, fraction);
}

double SampleIntraday::NextMinuteShare() {
    const double share = (1 - kOpeningShare) * (1 + startTerm_ + endTerm_) / shapeSum_;
    startTerm_ *= decay_;
    endTerm_ /= decay_;
    return share;
}

void SampleIntraday::Step() {
    if (next_ >= Points()) return;
    const int point = next_++;
    ticks_.clear();
    if (point == 0) {
        ownMove_ = plan_.openMove;
        const std::int32_t open = PriceAt(security_, pricing_, factors_, plan_, ownMove_, 0);
        quote_.open = quote_.high = quote_.low = quote_.last = open;
        Trade(open, pricing_.Lots(plan_.volume * kOpeningShare * std::exp(kMinuteVolumeNoise * path_.Normal())));
        return;
    }
    const double fraction = static_cast<double>(point) / minutes_;
    bridge_ = point == minutes_ ? 0 : bridge_ + plan_.deviation * path_.Normal() - bridge_ / (minutes_ - point + 1);
    // The close lands on the planned move exactly.
    ownMove_ = point == minutes_ ? plan_.closeMove : plan_.openMove + (plan_.closeMove - plan_.openMove) * fraction + bridge_;
    const std::int32_t price = PriceAt(security_, pricing_, factors_, plan_, ownMove_, fraction);
    const std::int32_t from = quote_.last;
    // The minute's move as a logarithm, to within its cube.
    const double move = 2.0 * std::abs(price - from) / std::max(price + from, 1);
    const double size = plan_.volume * NextMinuteShare() * std::exp(kMinuteVolumeNoise * path_.Normal() - 0.06) *
                        (1 + kMinuteMoveVolume * move);
    bar_ = KLineRecord{};
    bar_.time = static_cast<std::int32_t>(board_.BarTime(plan_.date, point));
    bar_.open = from;
    bar_.close = price;
    // The minute's trades lie between its open and close: its bar, and the
    // day's high and low, reach no price beyond them, which no trade made
    // and neither the minute line nor the price table would show.
    bar_.high = std::max(from, price);
    bar_.low = std::min(from, price);
    path_.Chance(kWickChance);
    path_.Chance(kWickChance);
    Trade(price, pricing_.Lots(size));
    quote_.minute = point;
    quote_.high = std::max(quote_.high, bar_.high);
    quote_.low = std::min(quote_.low, bar_.low);
}

void SampleIntraday::Trade(std::int32_t price, std::uint32_t volume) {
    const std::uint32_t before = quote_.volume;
    const double amountBefore = quote_.amount;
    MakeTicks(quote_.last, price, volume);
    FillBook();
    bar_.volume = quote_.volume - before;
    bar_.amount = static_cast<std::int32_t>((quote_.amount - amountBefore) / 1000);
}

void SampleIntraday::MakeTicks(std::int32_t from, std::int32_t to, std::uint32_t volume) {
    // The same trades whether they are kept or not: the day's amount and
    // its outer and inner volumes must not depend on it, or a day written
    // as the last changes when a later day follows it.
    const int count = next_ > 1 ? 1 + trades_.Below(kMostTicks) : 1;
    std::uint32_t left = volume;
    for (int j = 1; j <= count; ++j) {
        std::int32_t price = to;
        std::uint32_t part = left;
        if (j < count) {
            const double at = pricing_.Price(from) + (pricing_.Price(to) - pricing_.Price(from)) * j / count;
            price = std::clamp(pricing_.Round(at), bar_.low, bar_.high);
            part = pricing_.Lots(static_cast<double>(volume) / count * trades_.Between(0.5, 1.5));
            // The closing trade keeps at least a lot.
            const auto lot = static_cast<std::uint32_t>(pricing_.Lot());
            part = left > lot ? std::min(part, left - lot) : 0;
        }
        left -= part;
        AddTick(price, part);
    }
}

void SampleIntraday::AddTick(std::int32_t price, std::uint32_t volume) {
    if (price >= quote_.asks[0] && quote_.asks[0] > 0) {
        quote_.outerVolume += volume;
    } else if (price <= quote_.bids[0]) {
        quote_.innerVolume += volume;
    } else {
        // Inside the spread, or before the opening auction's book: the
        // nearer side takes the trade and midway each takes half, the odd
        // unit the ask's, as a reader of the tick list tells the sides.
        // The draw stays, so the later trades are the ones they were.
        trades_.Chance(0.5);
        const auto inner = static_cast<std::uint32_t>(InnerShareOf(price, quote_.bids[0], quote_.asks[0], volume));
        quote_.innerVolume += inner;
        quote_.outerVolume += volume - inner;
    }
    quote_.amount += pricing_.Price(price) * volume;
    quote_.volume += volume;
    quote_.lastVolume = volume;
    quote_.last = price;
    // Futures positions build up with the day's trading.
    if (security_.kind == SampleSecurity::Kind::kFutures) {
        quote_.openInterest = static_cast<std::uint32_t>(security_.shares) + quote_.volume / kOpenInterestShare;
    }
    // A price reached without volume is no trade for the tick list.
    if (withTicks_ && volume > 0) ticks_.push_back({next_ - 1, price, quote_.volume, quote_.bids[0], quote_.asks[0]});
}

void SampleIntraday::FillBook() {
    SampleRandom book = SampleRandom(plan_.seed).Fork(kBookSalt, static_cast<std::uint64_t>(next_));
    const std::int32_t last = quote_.last;
    const std::int32_t step = pricing_.Step(last);
    const bool atTop = plan_.limitUp > 0 && last >= plan_.limitUp;
    const bool atBottom = plan_.limitDown > 0 && last <= plan_.limitDown;
    const std::int32_t bid = atBottom ? 0 : atTop || book.Chance(0.5) ? last : last - step;
    const std::int32_t ask = atTop ? 0 : bid > 0 ? bid + step : last;
    const auto level = [&](std::int32_t first, int k, int direction) {
        if (first <= 0) return std::int32_t{0};
        const std::int32_t price = first + direction * k * step;
        const bool inside = price > 0 && (direction > 0 ? plan_.limitUp == 0 || price <= plan_.limitUp
                                                        : plan_.limitDown == 0 || price >= plan_.limitDown);
        return inside ? price : std::int32_t{0};
    };
    for (int k = 0; k < kBookLevels; ++k) {
        quote_.bids[k] = level(bid, k, -1);
        quote_.asks[k] = level(ask, k, 1);
        quote_.bidVolumes[k] = quote_.bids[k] > 0 ? static_cast<std::uint32_t>((1 + book.Below(kMostBookLots)) * pricing_.Lot()) : 0;
        quote_.askVolumes[k] = quote_.asks[k] > 0 ? static_cast<std::uint32_t>((1 + book.Below(kMostBookLots)) * pricing_.Lot()) : 0;
    }
}
