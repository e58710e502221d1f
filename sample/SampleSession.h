#pragma once
// One trading day of the sample replayed minute by minute, for a quote
// server that plays a session: every security that trades that day, set
// up from the daily model as the generated files have it, is traded as
// the clock passes its minutes (SampleIntraday), and the indexes follow
// their constituents from their previous closes. Stepped through, the day
// ends on the quotes the generated files hold for it.

#include <cstdint>
#include <memory>
#include <vector>

#include "disk/files/BarFigures.h"
#include "sample/SampleIntraday.h"
#include "sample/SampleModel.h"

class SampleSession {
public:
    // What a day's session starts from besides the day's plans, by the
    // model's series of the days before: the indexes' closes (in stored
    // units, by Universe().Indexes() order) and every security's average
    // volume of the five days before (0 for the indexes).
    struct Eve {
        std::vector<std::int32_t> indexCloses;
        std::vector<std::uint32_t> averageVolumes;
        std::vector<BarFigures> dayFigures;
    };

    // The day is a history day of the model (Dates() index); the indexes'
    // previous closes in stored units, by Universe().Indexes() order.
    SampleSession(const SampleModel& model, int day, std::vector<std::int32_t> indexPreviousCloses);
    // The indexes' closes of the day before, as the model's series have
    // them: what the constructor wants (runs the whole model once).
    static std::vector<std::int32_t> IndexCloses(const SampleModel& model, int dayBefore);
    // The eve of the day (runs the model up to the day before once).
    static Eve EveOf(const SampleModel& model, int day);

    // Trades every security whose next minute lies at or before the clock
    // minute (minutes after midnight on the day).
    void AdvanceTo(int clockMinute);
    // A security's day so far; null for an index or a security that does
    // not trade that day.
    const SampleIntraday* Security(int security) const { return securities_[security].get(); }
    // A security's reference price of the day: its previous close, or its
    // ex-rights value; 0 when it does not trade.
    std::int32_t Reference(int security) const { return references_[security]; }
    // An index's quote now: its level, volume and amount and how many of
    // its constituents rose and fell.
    SampleQuote Index(int index) const;

private:
    const SampleModel& model_;
    std::vector<std::int32_t> indexPreviousCloses_;
    std::vector<std::unique_ptr<SampleIntraday>> securities_;
    std::vector<std::int32_t> references_;
    std::vector<double> shares_;
};
