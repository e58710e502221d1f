#pragma once
// The bar that a group of bars rolls into, taken in one bar at a time:
// time, close and extra of the last bar, open of the first, extreme high
// and low, summed volume and amount (held at the largest value instead of
// wrapping), and the event of the first bar that carries one. A group of
// one bar is that bar unchanged. The bars added follow the first in memory,
// in order.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "disk/files/KLineRecord.h"

class BarMerge {
public:
    explicit BarMerge(const KLineRecord& first)
        : first_(&first),
          last_(&first),
          high_(first.high),
          low_(first.low),
          amount_(first.amount),
          volume_(first.volume),
          flags_(first.flags) {}

    void Add(const KLineRecord& bar) {
        last_ = &bar;
        high_ = std::max(high_, bar.high);
        low_ = std::min(low_, bar.low);
        amount_ += bar.amount;
        volume_ += bar.volume;
        flags_ |= bar.flags;
    }

    // The bars taken in so far.
    int Count() const { return static_cast<int>(last_ - first_) + 1; }

    // Takes in the group of next, whose first bar follows this group's last
    // in memory: the same as adding its bars one by one.
    void Absorb(const BarMerge& next) {
        last_ = next.last_;
        high_ = std::max(high_, next.high_);
        low_ = std::min(low_, next.low_);
        amount_ += next.amount_;
        volume_ += next.volume_;
        flags_ |= next.flags_;
    }

    // Two fields a store, straight into merged: a record put together
    // elsewhere and copied in would cost a store-forwarding stall per group.
    void WriteTo(KLineRecord& merged) const {
        if (last_ == first_) {
            merged = *first_;
            return;
        }
        // Events are rare: the group is looked over again only when a bar has one.
        const KLineRecord* event = (flags_ & kBarHasEvent) != 0 ? EventBar() : nullptr;
        const std::uint16_t flags = event != nullptr ? static_cast<std::uint16_t>(event->flags) : 0;
        StorePair(&merged.time, last_->time, first_->open);
        StorePair(&merged.high, high_, low_);
        StorePair(&merged.close, last_->close, Saturated<std::int32_t>(amount_));
        StorePair(&merged.volume, Saturated<std::uint32_t>(volume_), last_->extra);
        StorePair(&merged.flags, flags, event != nullptr ? event->eventId : 0);
    }

private:
    // Two neighbouring 4-byte fields in one store, the first at at (flags
    // count with the reserved bytes after them, which stay 0).
    template <class A, class B>
    static void StorePair(void* at, A first, B second) {
        const std::uint64_t pair =
            static_cast<std::uint32_t>(first) | std::uint64_t{static_cast<std::uint32_t>(second)} << 32;
        std::memcpy(at, &pair, sizeof pair);
    }

    // Sums mostly fit: the branch that says so costs less than clamping.
    template <class Int>
    static Int Saturated(std::int64_t sum) {
        if (static_cast<Int>(sum) == sum) return static_cast<Int>(sum);
        return static_cast<Int>(
            std::clamp<std::int64_t>(sum, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max()));
    }

    // The first flagged bar with an event id, else the last flagged bar;
    // null when none is flagged.
    const KLineRecord* EventBar() const {
        const KLineRecord* event = nullptr;
        for (const KLineRecord* bar = first_; bar <= last_ && (event == nullptr || event->eventId == 0); ++bar) {
            if ((bar->flags & kBarHasEvent) != 0) event = bar;
        }
        return event;
    }

    const KLineRecord* first_;
    const KLineRecord* last_;
    std::int32_t high_;
    std::int32_t low_;
    std::int64_t amount_;
    std::int64_t volume_;
    // The flags of every bar or'ed together.
    std::int16_t flags_;
};
