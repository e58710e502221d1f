#pragma once
// Splits a run of bars into the groups that make one bar of a longer
// period: calendar weeks and months of day bars, fixed runs of days, and
// buckets of trading minutes for minute bars, counted through the trading
// sessions of the stock's sub-market.

#include <optional>

#include "comm/MarketImage.h"
#include "disk/BarRequest.h"
#include "disk/KLineRecord.h"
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
    // the group counts as consumed.
    int TakeGroup();

private:
    int GroupSize() const;
    int MonthRun() const;
    int WeekRun() const;
    int MinuteRun(int unit) const;
    int Remaining() const { return static_cast<int>(last_ - next_) + 1; }

    const KLineRecord* bars_ = nullptr;
    const KLineRecord* next_ = nullptr;
    const KLineRecord* last_ = nullptr;
    BarRequestSpec spec_{};
    // The sessions of the stock's sub-market; none without a market table.
    std::optional<SubMarketRecord> market_;
};
