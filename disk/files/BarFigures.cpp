/*
 * Computes price figures over the last bars before a date. CountBefore fixes the end of the usable
 * bars once, and each figure then looks back from there, over fewer bars when the history is
 * short. The bars must be in time order.
 */
#include "disk/files/BarFigures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The standard deviation of the last 20 daily moves (log of close over
// close), a year of 250 days, in percent x 1000.
std::int32_t Volatility(const KLineArray& bars, std::size_t end) {
    constexpr std::size_t kMoves = 20;
    constexpr double kYearDays = 250;
    // Each move needs the bar before it, so 21 bars give 20 moves, 20 bars give 19 and a single
    // bar none; i - 1 below therefore never goes under 0.
    const std::size_t count = end > kMoves ? kMoves : (end > 0 ? end - 1 : 0);
    if (count < 2) return 0;
    std::vector<double> moves;
    for (std::size_t i = end - count; i < end; ++i) {
        // A close of 0 or less has no logarithm, so its moves are left out and the divisors use
        // moves.size().
        if (bars[i - 1].close > 0 && bars[i].close > 0) {
            moves.push_back(std::log(static_cast<double>(bars[i].close) / bars[i - 1].close));
        }
    }
    if (moves.size() < 2) return 0;
    double mean = 0;
    for (double move : moves) mean += move;
    mean /= static_cast<double>(moves.size());
    double variance = 0;
    for (double move : moves) variance += (move - mean) * (move - mean);
    variance /= static_cast<double>(moves.size() - 1);
    // A daily deviation of 0.01 gives sqrt(0.0001 * 250) = 0.15811, stored as 15811 for 15.811
    // percent.
    return static_cast<std::int32_t>(std::sqrt(variance * kYearDays) * 100 * 1000 + 0.5);
}

}  // namespace

std::size_t BarFigures::CountBefore(const KLineArray& bars, int date) {
    std::size_t end = bars.size();
    while (end > 0 && bars[end - 1].time >= date) --end;
    return end;
}

BarFigures BarFigures::Before(const KLineArray& bars, int date) {
    const std::size_t end = CountBefore(bars, date);
    auto average = [&](std::size_t days) {
        const std::size_t count = std::min(days, end);
        double sum = 0;
        for (std::size_t i = end - count; i < end; ++i) sum += bars[i].close;
        return count > 0 ? static_cast<std::int32_t>(sum / static_cast<double>(count) + 0.5) : 0;
    };
    auto range = [&](std::size_t days, std::int32_t& high, std::int32_t& low) {
        const std::size_t count = std::min(days, end);
        for (std::size_t i = end - count; i < end; ++i) {
            // The first bar sets both ends; starting from the fields' 0 would keep the low at 0.
            high = i == end - count ? bars[i].high : std::max(high, bars[i].high);
            low = i == end - count ? bars[i].low : std::min(low, bars[i].low);
        }
    };
    BarFigures figures;
    figures.average10 = average(10);
    figures.average20 = average(20);
    figures.average50 = average(50);
    range(22, figures.monthHigh, figures.monthLow);
    range(250, figures.yearHigh, figures.yearLow);
    figures.volatility = Volatility(bars, end);
    return figures;
}
