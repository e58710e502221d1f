#pragma once
// The sample's model, built from its options alone: the universe, the
// trading days, the common factors and the daily model of each security,
// traded up to its last played day (the sample's day): the days after it
// are the open days of the options, which only a session plays. What is
// generated into files and what a session replays both come from here, so
// they agree.

#include <cstdint>
#include <memory>
#include <vector>

#include "sample/SampleFactors.h"
#include "sample/SampleHistory.h"
#include "sample/SampleOptions.h"
#include "sample/SampleUniverse.h"

class SampleIndexBook;

class SampleModel {
public:
    explicit SampleModel(const SampleOptions& options);
    SampleModel(const SampleModel&) = delete;
    SampleModel& operator=(const SampleModel&) = delete;

    const SampleUniverse& Universe() const { return universe_; }
    // Trading days, oldest first, the open days included.
    const std::vector<int>& Dates() const { return dates_; }
    // The last played day (Dates() index) and its date.
    int LastDay() const { return lastDay_; }
    int LastDate() const { return dates_[lastDay_]; }
    const SampleFactors& Factors() const { return factors_; }
    const SampleHistory& History() const { return history_; }
    std::uint64_t Seed() const { return seed_; }
    // A book sized for the indexes of this model.
    std::unique_ptr<SampleIndexBook> NewIndexBook() const;

    // The option's last date, or today when it has none.
    static int LastDateOf(const SampleOptions& options);
    // The options with kSessionDays open days, the first of them the last
    // trading day on or before the options' last date (today): what a
    // program folder is written with, so that its history ends the
    // trading day before and sessions of the quote server play on from it.
    static SampleOptions OpenFrom(SampleOptions options);
    // The options of the same sample with kSessionDays open days after its
    // last played day, the days added after its last ones: what a folder
    // whose open days are played goes on with. The days played stay as
    // they are.
    static SampleOptions Extended(SampleOptions options);
    static constexpr int kSessionDays = 4;

private:
    std::uint64_t seed_;
    SampleUniverse universe_;
    std::vector<int> dates_;
    int lastDay_;
    SampleFactors factors_;
    SampleHistory history_;
};
