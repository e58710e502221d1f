/*
 * Reads a stock's data area from its record file and converts minute items to and from the shorter
 * per-minute values of trend answers. SlicesOf names the byte runs for a packet type, and the
 * size, packing and unpacking functions all walk that one list, so they agree on order and length.
 * A type without runs has size 0, packs nothing and gets no layout.
 */
#include "disk/files/MinuteItems.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "disk/files/MarketRecordFiles.h"

namespace minuteitems {

// A run of bytes of a minute item; an item offset of -1 is zero padding.
struct MinuteSlice {
    int itemOffset;
    int size;
};

// The order of the runs in these tables is the order of the values in the answer.
constexpr MinuteSlice kPrice[] = {{0, 4}, {4, 4}};
constexpr MinuteSlice kPriceAndM8[] = {{0, 4}, {4, 4}, {32, 4}};
constexpr MinuteSlice kM3M4[] = {{12, 4}, {16, 4}};
constexpr MinuteSlice kM5[] = {{20, 4}};
// m0, m1, the low and high halves of m6, the low half of m7, two zero bytes.
constexpr MinuteSlice kIndexCounts[] = {{0, 4}, {4, 4}, {24, 2}, {26, 2}, {28, 2}, {-1, 2}};
constexpr MinuteSlice kPriceAndM3M4[] = {{0, 4}, {4, 4}, {12, 4}, {16, 4}};

std::span<const MinuteSlice> SlicesOf(WORD type) {
    switch (type) {
        case kPacketTrendMinutes:
        case kPacketOverlayMinutes:
        case kPacketIndexMinutes: return kPrice;
        case kPacketBuySellMinutes: return kM3M4;
        case kPacketOpenInterest: return kM5;
        case kPacketIndexLead:
        case kPacketIndexIndicatorB: return kIndexCounts;
        case kPacketIndexIndicatorA: return kPriceAndM8;
        case kPacketIndexIndicatorC: return kPriceAndM3M4;
        default: return {};
    }
}

}  // namespace minuteitems

int StockDataArea::ItemCount() const {
    // Bytes after the last whole item are ignored: 100 bytes beyond the tick area give 2 items.
    // The size test keeps the unsigned subtraction from wrapping around.
    return bytes.size() < kTickAreaSize ? 0 : static_cast<int>((bytes.size() - kTickAreaSize) / kMinuteItemSize);
}

int StockDataArea::TickCount() const {
    // Capped because the bytes after the tick slots belong to the minute items. Slots are counted,
    // not filled ticks, so slots left zero by a writer with fewer ticks count too.
    return static_cast<int>(std::min<std::size_t>(bytes.size() / kTickSize, kStoredTicks));
}

bool ReadStockDataArea(const StockCode& code, StockDataArea& area) {
    CMassDataFile file;
    if (!GetMarketRecordFile(code, file) || !IsRecordFileReady(&file, 0)) return false;
    return file.ReadData(code, area.bytes, area.record, kQuoteRecordSize) != nullptr;
}

bool GetTrendAnswerLayout(WORD type, TrendAnswerLayout& layout) {
    // Comes first because the last branch below accepts whatever type reaches it.
    if (MinuteValueSize(type) == 0) return false;
    if (type == kPacketTrendMinutes || type == kPacketOverlayMinutes) {
        layout = {trendlayout::kMinuteCountAt,     trendlayout::kMinutesAt,
                  trendlayout::kMinuteQuoteAt,     sizeof(QuoteHeadValues),
                  trendlayout::kMinuteQuoteBodyAt, sizeof(StockQuoteBody)};
    } else if ((type & 0xFF00) == 0x0700) {
        // These answers carry an index body but no quote head, hence the head size of 0.
        layout = {indextrendlayout::kCountAt, indextrendlayout::kPointsAt, 0, 0, indextrendlayout::kBodyAt,
                  sizeof(IndexQuoteBody)};
    } else {
        // The remaining types with minute values carry no quote, only the count and the values.
        layout = {16, 20, 0, 0, 0, 0};
    }
    return true;
}

// Padding counts as well: kIndexCounts gives 4+4+2+2+2+2 = 16 bytes, kPrice gives 8.
int MinuteValueSize(WORD type) {
    int size = 0;
    for (const minuteitems::MinuteSlice& slice : minuteitems::SlicesOf(type)) size += slice.size;
    return size;
}

void PackMinuteValues(WORD type, const BYTE* items, int count, PacketWriter& out) {
    for (int i = 0; i < count; ++i) {
        const BYTE* item = items + static_cast<std::size_t>(i) * kMinuteItemSize;
        for (const minuteitems::MinuteSlice& slice : minuteitems::SlicesOf(type)) {
            const auto size = static_cast<std::size_t>(slice.size);
            if (slice.itemOffset < 0) {
                // Keeps each minute at the full MinuteValueSize, which a reader steps by.
                out.Zeros(size);
            } else {
                out.Records<BYTE>(std::span(item + slice.itemOffset, size));
            }
        }
    }
}

// The caller provides count times MinuteValueSize bytes of values and room for count whole items,
// as nothing is checked here.
void UnpackMinuteValues(WORD type, const BYTE* values, int count, BYTE* items) {
    for (int i = 0; i < count; ++i) {
        BYTE* item = items + static_cast<std::size_t>(i) * kMinuteItemSize;
        for (const minuteitems::MinuteSlice& slice : minuteitems::SlicesOf(type)) {
            // Padding has no place in the item, but values still moves past it below. For
            // kIndexCounts each minute consumes 16 bytes and writes 14, so bytes 30 and 31 of the
            // item keep what they held.
            if (slice.itemOffset >= 0) {
                const auto size = static_cast<std::size_t>(slice.size);
                std::memcpy(item + slice.itemOffset, values, size);  // not a packet: a record file's item
            }
            values += slice.size;
        }
    }
}
