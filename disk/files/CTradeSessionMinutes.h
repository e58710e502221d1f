#pragma once
// Splits a run of bars into the groups that make one bar of a longer
// period: calendar weeks and months of day bars, fixed runs of days, and
// buckets of trading minutes for minute bars, counted through the trading
// sessions of the stock's sub-market.

#include <optional>

#include "comm/MarketImage.h"
#include "disk/files/BarRequest.h"
#include "disk/files/KLineRecord.h"
#include "platform/core/CObject.h"

class CTradeSessionMinutes : public CObject {
public:
    // The instance of the calling thread.
    static CTradeSessionMinutes& Instance();

    // Starts rolling count bars into the barQuery's kind and period.
    void Begin(const KLineRecord* bars, int count, const BarRequestSpec& barQuery);
    BOOL HasMore() const { return bars_ != nullptr && next_ <= last_; }
    // The first bar of the next group.
    const KLineRecord* GroupStart() const { return next_; }
    // The size of the next group (at least 1, never past the last bar);
    // the group counts as consumed. 0 when none is left.
    int TakeGroup();
    // Appends the bar of every group left to out, in one pass over the
    // bars (see BarMerge); all groups count as consumed.
    void RollAll(KLineArray& out);

    // Appends day bars rolled into calendar weeks to weeks and into months
    // to months, the bars RollAll gives for periods 7 and 30; in one pass
    // when every time is a real date.
    static void RollWeeksAndMonths(const KLineRecord* bars, int count, KLineArray& weeks, KLineArray& months);

private:
    // 5 or 1 for minute bars rolled into longer buckets, else 0.
    int MinuteUnit() const;
    // use(rule) with the grouping rule of the kind and period.
    template <class Use>
    int WithRule(Use use);

    const KLineRecord* bars_ = nullptr;
    const KLineRecord* next_ = nullptr;
    const KLineRecord* last_ = nullptr;
    BarRequestSpec spec_{};
    // The sessions of the stock's sub-market; none without a market table.
    std::optional<SubMarketRecord> market_;
};
