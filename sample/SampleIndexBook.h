#pragma once
// The sums the indexes are computed from: per index and day the market
// value of its constituents at the reference, open, high, low and close
// (constituent shares times price), their volume and amount, and per point
// of a day with minute data their market value, volume, amount and how
// many rose and fell. Threads walking securities share one book: each
// gathers a security's own sums and adds them to its indexes at once,
// under each index's lock. Sums are whole numbers, so they add up to the
// same index in any order. An index moves from one close to the next as
// its constituents' market value does.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "sample/SampleSeries.h"
#include "sample/SampleUniverse.h"

class SampleIndexBook {
    struct DaySums {
        std::int64_t reference = 0, open = 0, high = 0, low = 0, close = 0;
        std::int64_t hands = 0, amount = 0;
    };
    struct PointSums {
        std::int64_t value = 0, hands = 0, amount = 0, moveMillionths = 0;
        int rising = 0, falling = 0, members = 0;
    };

public:
    // One security's own sums, gathered by one thread; nothing for a
    // security of no index.
    class Constituent {
    public:
        // A day: shares held that day, prices in stored units.
        void AddDay(int day, double shares, std::int32_t reference, const KLineRecord& bar);
        // A point of a minute day.
        void AddPoint(int day, int point, double shares, std::int32_t reference, const SampleQuote& quote);

    private:
        friend class SampleIndexBook;
        Constituent(const SampleIndexBook& book, int security);

        const SampleIndexBook& book_;
        int security_;
        int unit_;
        std::vector<DaySums> days_;
        std::vector<PointSums> points_;
    };

    SampleIndexBook(const SampleUniverse& universe, int days, int firstMinuteDay, int points);

    Constituent Join(int security) const { return Constituent(*this, security); }
    // Adds the constituent's sums to each of its indexes; from any thread.
    void Add(const Constituent& constituent);

    // The index's series over the dates, once every constituent is added.
    SampleSeries Series(int index, const std::vector<int>& dates) const;

private:
    std::size_t PointsPerIndex() const { return static_cast<std::size_t>(dayCount_ - firstMinuteDay_) * points_; }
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
    std::unique_ptr<std::mutex[]> locks_;
};
