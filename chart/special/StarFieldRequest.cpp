/*
 * Builds the star field's quote request. The page's category decides the count, the selector and
 * what follows the masks: a run of codes, a block name or the page's own stock code. The packet is
 * padded to the size worked out beforehand, so size and contents must be changed together.
 */
#include "chart/special/StarFieldRequest.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>

#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"

namespace {

constexpr std::int16_t kCodeListCount = 1;
constexpr std::int16_t kBlockCount = 56;
constexpr std::int16_t kMarketCount = 3;
constexpr WORD kWholeClassKinds = 0x1300;

}  // namespace

WORD StarFieldRequest::MarketKind(WORD marketType) {
    if ((marketType & kWholeClassBit) == 0) return marketType;
    // A market type of 0x41 loses the class bit and becomes 0x01 + 0x1300 = 0x1301.
    return static_cast<WORD>((marketType & 0xFF & ~kWholeClassBit) + kWholeClassKinds);
}

std::string StarFieldRequest::Build() const {
    const std::uint32_t category = CategoryOf(page);
    // The cap keeps the whole packet within 32767 bytes, and the count within the 16-bit listed
    // field.
    const std::size_t listed = std::min(codes.size(), kLargestCodeList);
    RequestHeader header;
    header.type = kPacketFieldQuotes;
    header.requestIndex = requestIndex;
    header.key = key;
    header.code = stock;
    header.count = kMarketCount;
    FieldQuoteRequest selection{quoteMask, tradeMask, MarketKind(page.stockCode.marketType), 0};
    std::size_t size = fieldquotelayout::kCodesRequestSize;
    if (category == kCodeListCategory) {
        header.count = kCodeListCount;
        selection.selector = kCodeListKind;
        selection.listed = static_cast<std::int16_t>(listed);
        size += sizeof(StockCode) * listed;
    } else if (category == kBlockCategory) {
        header.count = kBlockCount;
        selection.selector = kBlockKind;
        selection.listed = fieldquotelayout::kBlockListed;
        size = fieldquotelayout::kBlockRequestSize;
    }
    PacketWriter out(header);
    out.Put(selection);
    if (category == kCodeListCategory) {
        out.Records(std::span<const StockCode>(codes.data(), listed));
    } else if (category == kBlockCategory) {
        out.PadTo(fieldquotelayout::kBlockNameAt);
        // strnlen stops at the field's end, so a name that fills the field needs no terminating
        // zero.
        out.Text(std::string_view(page.text, strnlen(page.text, PageInfo::kTextLength)), PageInfo::kTextLength);
    } else {
        out.Put(page.stockCode);
    }
    out.PadTo(size);
    return out.Take();
}
