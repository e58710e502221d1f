#pragma once
// The star field's request (0x0202, FieldQuoteRequest): the masked quotes
// of every stock of its category, a list of codes, a block or a market.

#include <string>
#include <vector>

#include "chart/core/PageInfo.h"
#include "comm/PacketLayouts.h"
#include "comm/StockCode.h"
#include "platform/base/WinTypes.h"

struct StarFieldRequest {
    // The page record's category kinds (its second word masked with
    // kCategoryMask) and the kinds the request names instead.
    static constexpr std::uint32_t kCategoryMask = 0xF00;
    static constexpr std::uint32_t kCodeListCategory = 0x300;
    static constexpr std::uint32_t kBlockCategory = 0x200;
    static constexpr WORD kCodeListKind = 0x800;
    static constexpr WORD kBlockKind = 0x400;
    // A market type with this bit stands for its whole market class.
    static constexpr WORD kWholeClassBit = 0x40;
    // The dispatcher sends nothing of 32768 bytes or more.
    static constexpr std::size_t kLargestCodeList = (32767 - fieldquotelayout::kCodesRequestSize) / sizeof(StockCode);

    // The category kind of a page record.
    static std::uint32_t CategoryOf(const PageInfo& page) { return page.secondWord & kCategoryMask; }
    // The kind word of a market type: a whole market class becomes its
    // sub-market (the low byte without the class bit) plus 0x1300.
    static WORD MarketKind(WORD marketType);

    // The packet: the header (the count field 1 for a code list, 56 for a
    // block, 3 for a market), the two masks, the kind and the category;
    // codes beyond kLargestCodeList are left out.
    std::string Build() const;

    BYTE requestIndex = 0;
    DWORD key = 0;
    // The page's stock, in the header.
    StockCode stock;
    DWORD quoteMask = 0;
    DWORD tradeMask = 0;
    PageInfo page{};
    // The codes of a code list.
    std::vector<StockCode> codes;
};
