#include "views/DetailTableKindApi.h"

#include <cstdint>

#include "comm/MarketType.h"

namespace {

constexpr std::uint32_t kNoDetailPage = 144;
constexpr std::uint32_t kTicks = 97;
constexpr std::uint32_t kPrices = 98;
constexpr std::uint32_t kMinuteTicks = 99;
constexpr std::uint32_t kBars = 101;
constexpr std::uint32_t kIndexMinutes = 102;
constexpr std::uint32_t kIndexFiveMinutes = 103;
constexpr std::uint32_t kOrders = 104;

bool IsBarPage(std::uint32_t type) { return type == 36 || type == kBars || type == 105; }

std::uint32_t Normalised(std::uint32_t kind, bool index) {
    if (index) {
        if (kind == kPrices) return kIndexFiveMinutes;
        return kind == kBars || kind == kIndexMinutes || kind == kIndexFiveMinutes ? kind : kIndexMinutes;
    }
    switch (kind) {
    case 100:
    case kIndexMinutes: return kTicks;
    case kIndexFiveMinutes: return kPrices;
    case kTicks:
    case kPrices:
    case kMinuteTicks:
    case kBars:
    case kOrders: return kind;
    default: return kTicks;
    }
}

}  // namespace

int SelectDetailTableKind(PageInfo* record, int key) {
    if (record == nullptr || record->pageWord == kNoDetailPage) return 0;
    const bool index = IsIndexCodeType(record->stockCode.marketType);
    const std::uint32_t type = record->pageWord;
    if (key == kDetailKeyTicks) {
        record->pageWord = IsBarPage(type) ? kBars : index ? kIndexMinutes : kTicks;
    } else if (key == kDetailKeyPrices) {
        record->pageWord = index ? kIndexFiveMinutes : kPrices;
    } else {
        record->pageWord = Normalised(type, index);
    }
    return 1;
}
