/*
 * Checks a trend or tick answer and hands its parts to StoreTrendData under the code the answer
 * names. StoreTrendAnswer finds the stock first and holds the market table lock through the whole
 * store, then branches by type. Ticks pass through as they came, while minute values are unpacked
 * over a copy of the stored items, so the order is read, overlay, write back.
 */
#include "disk/install/TrendStore.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "comm/MarketTables.h"
#include "comm/PacketTypes.h"
#include "comm/StockLookup.h"
#include "disk/files/MarketRecordFiles.h"
#include "disk/files/MinuteItems.h"

namespace trendstore {

BOOL StoreRecentTicks(const PacketReader& answer, const StockCode& code) {
    const std::int32_t count = answer.Get<std::int32_t>(16);
    if (count <= 0) return FALSE;
    // Has to pass before count sizes the slice below, since count comes straight from the answer.
    if (!answer.HoldsEntries(kRequestHeaderSize, count, kTickSize)) {
        answer.LogMalformed();
        return FALSE;
    }
    const PacketReader ticks = answer.Slice(kRequestHeaderSize, count * kTickSize);
    return StoreTrendData(code, nullptr, nullptr, ticks.Data(), count, nullptr, 0);
}

// The stock's stored items, as many as count asks for, zeros after them.
std::vector<BYTE> StoredItems(const StockCode& code, int count) {
    // With 240 items asked for and 100 stored, 100 are copied and the last 140 stay zero; with no
    // data area all 240 are zero.
    std::vector<BYTE> items(static_cast<std::size_t>(count) * kMinuteItemSize, 0);
    StockDataArea area;
    if (ReadStockDataArea(code, area)) {
        const int kept = std::min(area.ItemCount(), count);
        std::memcpy(items.data(), area.Items(), static_cast<std::size_t>(kept) * kMinuteItemSize);
    }
    return items;
}

BOOL StoreMinuteValues(const PacketReader& answer, const StockCode& code) {
    const WORD type = answer.Type();
    TrendAnswerLayout layout{};
    if (!GetTrendAnswerLayout(type, layout)) return FALSE;
    // Read as a signed 16-bit number, so a value with the top bit set is negative and rejected
    // below.
    const int count = answer.Get<std::int16_t>(layout.countOffset);
    if (count <= 0) return FALSE;
    if (!answer.HoldsEntries(layout.valuesOffset, count, static_cast<std::size_t>(MinuteValueSize(type)))) {
        answer.LogMalformed();
        return FALSE;
    }
    // Must come before unpacking, which writes over these items; fields the answer lacks keep
    // their stored values.
    std::vector<BYTE> items = StoredItems(code, count);
    UnpackMinuteValues(type, answer.Slice(layout.valuesOffset, answer.Length()).Data(), count, items.data());
    const BYTE* body = layout.bodySize != 0 ? answer.Slice(layout.bodyOffset, layout.bodySize).Data() : nullptr;
    const BYTE* head = layout.headSize != 0 ? answer.Slice(layout.headOffset, layout.headSize).Data() : nullptr;
    // An index answer carries the index body alone.
    if (body != nullptr && head == nullptr) {
        // Written on its own, then cleared so that StoreTrendData is not handed a body without its
        // head.
        WriteRecordPart(code, body, kPayloadBody, static_cast<int>(layout.bodySize));
        body = nullptr;
    }
    return StoreTrendData(code, body, head, nullptr, 0, items.data(), count);
}

}  // namespace trendstore

BOOL StoreTrendAnswer(const PacketReader& answer) {
    const StockCode code = answer.CodeAt(8);
    const MarketTableLock lock = LockMarketTables();
    if (FindStockByCode(&code, FALSE) == nullptr) return FALSE;
    if (answer.Type() == kPacketRecentTicks) return trendstore::StoreRecentTicks(answer, code);
    return trendstore::StoreMinuteValues(answer, code);
}
