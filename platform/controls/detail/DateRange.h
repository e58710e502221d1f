#pragma once
// The optional first and last day that the calendar and the date picker
// keep, as their GDTR_ range messages read and set it.

#include <optional>

#include "platform/controls/detail/DateTimeValue.h"

namespace plat::detail {

class DateRange {
public:
    // GDTR_MIN and GDTR_MAX for the ends that are set, each written to
    // times[0] or times[1] when times is given.
    LRESULT Get(LPARAM times) const;
    // Replaces both ends with those `which` names (whole days when
    // datesOnly); false, changing nothing, for a missing or invalid end.
    bool Set(WPARAM which, LPARAM times, bool datesOnly);

    const std::optional<DateTimeValue>& Min() const { return min_; }
    const std::optional<DateTimeValue>& Max() const { return max_; }

private:
    std::optional<DateTimeValue> min_;
    std::optional<DateTimeValue> max_;
};

}  // namespace plat::detail
