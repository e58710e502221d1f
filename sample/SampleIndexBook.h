#pragma once
// The sums the indexes are computed from: per index and day the market
// value of its constituents at the reference, open, high, low and close
// (constituent shares times price), their volume and amount, and per point
// of a day with minute data their market value, volume, amount and how
// many rose and fell. Sums are whole numbers, so books filled by several
// threads in any order add up to the same index. An index moves from one
// close to the next as its constituents' market value does.

#include <cstdint>
#include <vector>

#include "sample/SampleSeries.h"
#include "sample/SampleUniverse.h"

class SampleIndexBook {
public:
    SampleIndexBook(const SampleUniverse& universe, int days, int firstMinuteDay, int points);

    // The indexes a security is a constituent of.
    const std::vector<int>& IndexesOf(int security) const { return indexesOf_[security]; }
    // A constituent's day: shares held that day, prices in stored units.
    void AddDay(int security, int day, double shares, std::int32_t reference, const KLineRecord& bar);
    // A constituent's point of a minute day.
    void AddPoint(int security, int day, int point, double shares, std::int32_t reference, const SampleQuote& quote);
    void Merge(const SampleIndexBook& other);

    // The index's series over the dates.
    SampleSeries Series(int index, const std::vector<int>& dates) const;

private:
    struct DaySums {
        std::int64_t reference = 0, open = 0, high = 0, low = 0, close = 0;
        std::int64_t hands = 0, amount = 0;
    };
    struct PointSums {
        std::int64_t value = 0, hands = 0, amount = 0, moveMillionths = 0;
        int rising = 0, falling = 0, members = 0;
    };
    DaySums& Day(int index, int day) { return days_[static_cast<std::size_t>(index) * dayCount_ + day]; }
    PointSums& Point(int index, int day, int point);
    const DaySums& Day(int index, int day) const { return days_[static_cast<std::size_t>(index) * dayCount_ + day]; }
    const PointSums& Point(int index, int day, int point) const;
    SampleQuote PointQuote(const PointSums& sums, double level, std::int64_t reference) const;
    static void Add(DaySums& a, const DaySums& b);
    static void Add(PointSums& a, const PointSums& b);

    const SampleUniverse& universe_;
    int dayCount_;
    int firstMinuteDay_;
    int points_;
    std::vector<std::vector<int>> indexesOf_;
    std::vector<DaySums> days_;
    std::vector<PointSums> pointSums_;
};
