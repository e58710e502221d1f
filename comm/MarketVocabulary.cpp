/*
 * Names chart periods, instrument kinds and futures deals and gives price steps from constant
 * tables and short rules. GetPeriodName takes the fixed periods from its table and leaves the
 * user's own to ReadMultiPeriod, which picks a unit first and then reads the count stored for that
 * unit. Nothing is cached here: the user's period follows the profile and IsServerPeriod the
 * server flags, so their answers can change between calls.
 */
#include "comm/MarketVocabulary.h"

#include "comm/MarketType.h"
#include "comm/ServerFlags.h"
#include "foundation/ApplicationProfile.h"
#include "platform/sys/AppProfile.h"

namespace {

// A period lasts count times unit: 36 units of five minutes make "180分", and a week is 7 day
// units.
struct PeriodName {
    WORD unit;
    WORD count;
    const char* name;
};

// Periods 1 to 10; period 9 is the user's and comes from the profile.
constexpr PeriodName kPeriodNames[] = {
    {kPeriodUnitMinute, 1, "1分"},       {kPeriodUnitFiveMinutes, 1, "5分"},
    {kPeriodUnitFiveMinutes, 3, "15分"}, {kPeriodUnitFiveMinutes, 6, "30分"},
    {kPeriodUnitFiveMinutes, 12, "60分"}, {kPeriodUnitDay, 1, "日线"},
    {kPeriodUnitDay, 7, "周线"},         {kPeriodUnitDay, 30, "月线"},
    {kPeriodUnitDay, 1, nullptr},        {kPeriodUnitFiveMinutes, 36, "180分"},
};

struct MultiPeriodKind {
    WORD unit;
    const char* countKey;
    int defaultCount;
    const char* nameFormat;
};

constexpr MultiPeriodKind kMultiSeconds{kPeriodUnitSecond, "多秒钟", 3, "%d秒"};
constexpr MultiPeriodKind kMultiMinutes{kPeriodUnitMinute, "多分钟", 3, "%d分"};
constexpr MultiPeriodKind kMultiDays{kPeriodUnitDay, "多日线天数", 10, "%d日"};

// A value of the user's multi-period settings; the default before the
// application profile is set up.
int MultiPeriodSetting(LPCTSTR key, int defaultValue) {
    const plat::AppProfile* profile = GetApplicationProfile();
    return profile ? static_cast<int>(profile->GetProfileInt("多日线天数", key, defaultValue)) : defaultValue;
}

// Before the profile is set up the kind is 0 and the count 10, which gives day units and the name
// "10日". A kind other than 1 or 2 counts as days, yet multiKind receives it as stored.
void ReadMultiPeriod(WORD* count, WORD* unit, CString* name, int* multiKind) {
    const int kind = MultiPeriodSetting("多周期类型", 0);
    const MultiPeriodKind& chosen = kind == 2 ? kMultiSeconds : kind == 1 ? kMultiMinutes : kMultiDays;
    const int value = MultiPeriodSetting(chosen.countKey, chosen.defaultCount);
    if (count) *count = static_cast<WORD>(value);
    if (unit) *unit = chosen.unit;
    if (name) name->Format(chosen.nameFormat, value);
    if (multiKind) *multiKind = kind;
}

struct PriceBand {
    float upTo;
    float step;
};

constexpr PriceBand kHongKongPriceBands[] = {
    {0.25f, 0.001f}, {0.5f, 0.005f}, {2.0f, 0.01f}, {5.0f, 0.025f}, {30.0f, 0.05f},
    {50.0f, 0.1f},   {100.0f, 0.25f}, {200.0f, 0.5f}, {1000.0f, 1.0f}, {9995.0f, 2.5f},
};

}  // namespace

BOOL GetPeriodName(int period, WORD* count, WORD* unit, CString* name, int* multiKind) {
    if (count) *count = 1;
    if (period < 1 || period > 10) return FALSE;
    if (period == kPeriodMulti) {
        ReadMultiPeriod(count, unit, name, multiKind);
        return TRUE;
    }
    // The table is in period order, and the range check above keeps the index within it. multiKind
    // is left untouched for these periods.
    const PeriodName& entry = kPeriodNames[period - 1];
    if (count) *count = entry.count;
    if (unit) *unit = entry.unit;
    if (name) *name = entry.name;
    return TRUE;
}

BOOL IsServerPeriod(int count) {
    if (!(StockServerFlags.load() & kServerBuildsPeriods)) return FALSE;
    switch (count) {
        case 1: case 3: case 6: case 7: case 12: case 24: case 30: case 90: case 360:
            return TRUE;
        default:
            return FALSE;
    }
}

LPCTSTR GetInstrumentKindName(WORD marketType) {
    switch (MarketClassOf(marketType)) {
        case kMarketClassFutures:
        case kMarketClassForeign:
            return "合约";
        case kMarketClassForex:
            return "货币";
        default:
            return "股票";
    }
}

// The two exact matches come first; after them the sign of the change tells opening from closing
// and atAsk picks the side. Volume 10 with change -10 is "双平仓", with 10 "双开仓", and with 4 at the
// ask "多开仓".
LPCTSTR GetFuturesTradeKindText(int volume, int interestChange, int atAsk) {
    // In 64 bits: both come from received records.
    if (static_cast<long long>(volume) + interestChange == 0) return "双平仓";
    if (volume == interestChange) return "双开仓";
    if (interestChange == 0) return "换手";
    if (interestChange < 0) return atAsk ? "空平仓" : "多平仓";
    return atAsk ? "多开仓" : "空开仓";
}

float GetHKPriceSpread(float price, WORD marketType) {
    // Types whose low four bits are 3 have one step at every price.
    if ((marketType & 0x000F) == 3) return 0.05f;
    for (const PriceBand& band : kHongKongPriceBands) {
        if (price <= band.upTo) return band.step;
    }
    return 0.001f;
}

BOOL CopyIfPresent(DWORD& destination, const DWORD* source) {
    if (source == nullptr) return FALSE;
    destination = *source;
    return TRUE;
}
