#pragma once
// What moves many securities together: a market factor and one factor per
// industry, day by day, with volatility clustering (a GARCH level that
// scales every day's moves), and for the days that keep minute data their
// paths through the trading day, from the opening gap to the day's move.
// Log returns throughout.

#include <cstdint>
#include <vector>

class SampleFactors {
public:
    // Minute points of the intraday paths; other sessions interpolate.
    static constexpr int kPathPoints = 241;

    SampleFactors(std::uint64_t seed, int days, int industries, int minuteDays);

    int Days() const { return days_; }
    // The first day with minute data.
    int FirstMinuteDay() const { return days_ - minuteDays_; }
    double Market(int day) const { return market_[day]; }
    double MarketGap(int day) const { return marketGap_[day]; }
    double Industry(int industry, int day) const { return industry_[Slot(industry, day)]; }
    double IndustryGap(int industry, int day) const { return industryGap_[Slot(industry, day)]; }
    // The volatility level of the day, about 1 on average.
    double Level(int day) const { return level_[day]; }
    // The log move since the previous close at a fraction (0 the open, 1
    // the close) of a minute day; the industry -1 gives the market's.
    double PathAt(int industry, int day, double fraction) const;

private:
    std::size_t Slot(int industry, int day) const { return static_cast<std::size_t>(industry) * days_ + day; }
    void BuildPaths(std::uint64_t seed);

    int days_;
    int industries_;
    int minuteDays_;
    std::vector<double> market_;
    std::vector<double> marketGap_;
    std::vector<double> industry_;
    std::vector<double> industryGap_;
    std::vector<double> level_;
    // Per minute day, the market's path then each industry's, kPathPoints each.
    std::vector<double> paths_;
};
