#include "disk/files/ExRightsAdjust.h"

#include <cmath>
#include <limits>

#include "comm/MarketAttributes.h"
#include "foundation/EventList.h"
#include "platform/base/ObjectIdTable.h"

namespace {

constexpr std::uint32_t kLastDayBarDate = 99999999;

// The calendar day (YYYYMMDD) of a day bar or of an intraday bar, whose
// date is (year - 1990) * 100000000 + MMDD * 10000 + hhmm.
std::int64_t BarDay(const KLineRecord& bar) {
    const auto date = static_cast<std::uint32_t>(bar.time);
    if (date <= kLastDayBarDate) return date;
    return (std::int64_t{date / 100000000} + 1990) * 10000 + (date / 10000) % 10000;
}

// Truncation toward zero that saturates instead of overflowing.
template <class Int>
Int TruncateTo(double value) {
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    if (value >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

// A multiplier of 0 or less (bad data) would divide by zero or flip signs.
bool CanAdjust(const ExRightsRecord& record) { return record.multiplier > 0; }

void ScaleQuantities(KLineRecord& bar, double factor) {
    bar.amount = TruncateTo<std::int32_t>(bar.amount * factor);
    bar.volume = TruncateTo<std::uint32_t>(bar.volume * factor);
}

void AdjustForward(KLineRecord& bar, const ExRightsRecord& record, double unit) {
    for (std::int32_t* price : {&bar.open, &bar.high, &bar.low, &bar.close, &bar.extra}) {
        *price = TruncateTo<std::int32_t>(unit * ((*price / unit + record.cashAdjust) / record.multiplier));
    }
    ScaleQuantities(bar, record.multiplier);
}

void AdjustBackward(KLineRecord& bar, const ExRightsRecord& record, double unit) {
    const double rightsCost = static_cast<double>(record.rightsRatio) * record.rightsPrice;
    for (std::int32_t* price : {&bar.open, &bar.high, &bar.low, &bar.close}) {
        *price = TruncateTo<std::int32_t>(unit * (*price / unit * record.multiplier - rightsCost + record.dividend));
    }
    // Prices rise by the multiplier, so the quantities shrink by it: the
    // inverse of the forward adjustment.
    ScaleQuantities(bar, 1.0 / record.multiplier);
}

EventNode* FindEventChain(const KLineRecord& bar) {
    return bar.eventId == 0 ? nullptr : plat::ObjectIdTable::Instance().Find<EventNode>(bar.eventId);
}

void Attach(KLineRecord& bar, ExRightsRecord* record, EventList& pool) {
    bar.flags = static_cast<std::int16_t>(bar.flags | kBarHasExRights);
    EventNode* chain = FindEventChain(bar);
    if (chain == nullptr) {
        chain = pool.AddNode();
        bar.eventId = pool.GetId(chain);
    }
    EventList::GetAt(chain, kExRightsEventSlot)->value = record;
}

void Detach(KLineRecord& bar) {
    bar.flags = static_cast<std::int16_t>(bar.flags & ~kBarHasEvent);
    if (EventNode* chain = FindEventChain(bar)) EventList::GetAt(chain, kExRightsEventSlot)->value = nullptr;
}

// Adjusts the bar and returns the record of its day, the last one when
// adjusting, the first one otherwise.
ExRightsRecord* AdjustBar(KLineRecord& bar, const ExRightsRecords& records, DWORD flags, double unit) {
    const std::int64_t day = BarDay(bar);
    ExRightsRecord* ofDay = nullptr;
    for (const std::unique_ptr<ExRightsRecord>& record : records) {
        if (!record->valid) continue;
        if (day == record->date) ofDay = record.get();
        if (flags & kExRightsForward) {
            if (day < record->date && CanAdjust(*record)) AdjustForward(bar, *record, unit);
        } else if (flags & kExRightsBackward) {
            if (day >= record->date && CanAdjust(*record)) AdjustBackward(bar, *record, unit);
        } else if (ofDay != nullptr) {
            break;
        }
    }
    return ofDay;
}

}  // namespace

void ApplyExRightsToBar(KLineRecord& bar, const ExRightsRecords& records, DWORD flags, double priceUnit,
                        EventList* eventPool) {
    // A price unit of 0 or less would divide by zero; it counts as 1.
    ExRightsRecord* ofDay = AdjustBar(bar, records, flags, priceUnit > 0 ? priceUnit : 1.0);
    if (eventPool == nullptr) return;
    if (ofDay != nullptr) {
        Attach(bar, ofDay, *eventPool);
    } else {
        Detach(bar);
    }
}

int ApplyExRightsToBars(KLineRecord* bars, int count, const StockCode* code, DWORD flags) {
    if (bars == nullptr || code == nullptr || flags == 0) return -1;
    const ExRightsRecords* records = GetOrCreateExRights(code);
    if (records == nullptr) return -1;
    const double unit = GetPriceUnitOfType(code->marketType);
    const DWORD mode = flags == 1 ? kExRightsForward : flags;
    for (int i = 0; i < count; ++i) ApplyExRightsToBar(bars[i], *records, mode, unit, nullptr);
    return count;
}
