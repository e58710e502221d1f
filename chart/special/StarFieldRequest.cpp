#include "chart/special/StarFieldRequest.h"

#include <algorithm>
#include <cstring>

#include "comm/PacketTypes.h"
#include "platform/base/ByteWriter.h"

namespace {

constexpr std::int16_t kCodeListCount = 1;
constexpr std::int16_t kBlockCount = 56;
constexpr std::int16_t kMarketCount = 3;
constexpr WORD kBlockNameOffset = 44;
constexpr WORD kWholeClassKinds = 0x1300;

}  // namespace

WORD StarFieldRequest::MarketKind(WORD marketType) {
    if ((marketType & kWholeClassBit) == 0) return marketType;
    return static_cast<WORD>((marketType & 0xFF & ~kWholeClassBit) + kWholeClassKinds);
}

std::string StarFieldRequest::Build() const {
    const std::uint32_t category = CategoryOf(page);
    const std::size_t listed = std::min(codes.size(), kLargestCodeList);
    std::int16_t count = kMarketCount;
    WORD kind = MarketKind(page.stockCode.marketType);
    WORD entries = 0;
    std::size_t size = kBaseSize;
    if (category == kCodeListCategory) {
        count = kCodeListCount;
        kind = kCodeListKind;
        entries = static_cast<WORD>(listed);
        size += sizeof(StockCode) * listed;
    } else if (category == kBlockCategory) {
        count = kBlockCount;
        kind = kBlockKind;
        entries = kBlockNameOffset;
        size = kBlockSize;
    }
    plat::ByteWriter out;
    out.U16(kPacketFieldQuotes);
    out.U8(requestIndex);
    out.U8(0);
    out.U32(key);
    out.Bytes(&stock, sizeof stock);
    out.I16(count);
    out.I16(0);
    out.U32(quoteMask);
    out.U32(tradeMask);
    out.U16(kind);
    out.U16(entries);
    if (category == kCodeListCategory) {
        out.Bytes(codes.data(), sizeof(StockCode) * listed);
    } else if (category == kBlockCategory) {
        out.U32(0);
        out.FixedString(std::string_view(page.text, strnlen(page.text, PageInfo::kTextLength)), PageInfo::kTextLength);
    } else {
        out.Bytes(&page.stockCode, sizeof page.stockCode);
    }
    out.Zeros(size - out.Size());
    return out.Take();
}
