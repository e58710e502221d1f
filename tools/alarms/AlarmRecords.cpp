/*
 * Builds a watched stock's starting break prices and marks from one base price, compares alarm
 * messages field by field, and turns their raw fields into the texts the alarm windows show.
 */
#include "tools/alarms/AlarmRecords.h"

#include "comm/CStockInfo.h"
#include "comm/MarketAttributes.h"
#include "comm/StockLookup.h"

namespace {

constexpr char kUnknownName[] = "___";

}  // namespace

AlarmStockItem AlarmStockItem::Init(const StockCode& code, double basePrice, double fraction, int priceUnit) {
    AlarmStockItem item;
    item.code = code;
    // Base 10.00 with fraction 0.05 gives breaks of 10.50 and 9.50; with a priceUnit of 1000 both
    // marks start at 10000.
    item.upperBreak = basePrice * (1 + fraction);
    item.lowerBreak = basePrice - basePrice * fraction;
    item.highMark = item.lowMark = static_cast<std::int32_t>(basePrice * priceUnit);
    return item;
}

bool AlarmStockItem::Names(const StockCode& other) const {
    return code == other;
}

bool AlarmHit::operator==(const AlarmHit& other) const {
    return time == other.time && code == other.code && price == other.price && volume == other.volume &&
           reason == other.reason;
}

CString AlarmHit::TimeText() const {
    CString text;
    // Splits the hhmm integer: 935 gives 9 and 35, shown as 09:35.
    text.Format("%02d:%02d", time / 100 % 100, time % 100);
    return text;
}

CString AlarmPriceText(double price, const StockCode& code) {
    CString text;
    text.Format("%.*f", GetPriceDecimals(&code), price);
    return text;
}

CString AlarmHit::CodeText() const { return code.GetCode(); }

CString AlarmHit::NameText() const {
    const CStockInfo* stock = FindStockByCode(&code, TRUE);
    return stock != nullptr ? CString(stock->NameView()) : CString(kUnknownName);
}
