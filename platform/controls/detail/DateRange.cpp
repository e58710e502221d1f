/*
 * Keeps an optional lowest and highest time and trades them with callers as a two-element
 * SYSTEMTIME array, slot 0 for the minimum and slot 1 for the maximum, with GDTR_ flags telling
 * which slots count.
 */
#include "platform/controls/detail/DateRange.h"

#include "platform/controls/MonthCalConstants.h"

namespace plat::detail {

LRESULT DateRange::Get(LPARAM times) const {
    auto* out = reinterpret_cast<SYSTEMTIME*>(times);
    LRESULT which = 0;
    if (min_) {
        which |= GDTR_MIN;
        if (out) out[0] = min_->ToSystemTime();
    }
    if (max_) {
        which |= GDTR_MAX;
        if (out) out[1] = max_->ToSystemTime();
    }
    return which;
}

bool DateRange::Set(WPARAM which, LPARAM times, bool datesOnly) {
    const auto* in = reinterpret_cast<const SYSTEMTIME*>(times);
    if (!in && which) return false;
    // Both ends are checked before either is stored, so a bad second end can't leave half a new
    // range.
    if (((which & GDTR_MIN) && !DateTimeValue::IsValid(in[0])) || ((which & GDTR_MAX) && !DateTimeValue::IsValid(in[1]))) {
        return false;
    }
    const auto end = [datesOnly](const SYSTEMTIME& time) {
        const DateTimeValue value = DateTimeValue::From(time);
        return datesOnly ? value.Date() : value;
    };
    min_.reset();
    max_.reset();
    if (which & GDTR_MIN) min_ = end(in[0]);
    if (which & GDTR_MAX) max_ = end(in[1]);
    return true;
}

}  // namespace plat::detail
