#pragma once
// The bits of a 16-bit market type: the class in bits 12-15, the exchange
// in bits 8-11 and the sub-market in bits 0-3. A market table is keyed by
// the type with the sub-market bits clear.

#include <cstddef>
#include <string_view>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

inline constexpr WORD kMarketClassStock = 0x1000;
inline constexpr WORD kMarketClassHongKong = 0x2000;
inline constexpr WORD kMarketClassFutures = 0x4000;
inline constexpr WORD kMarketClassForeign = 0x5000;
inline constexpr WORD kMarketClassForex = 0x8000;

inline constexpr WORD kMarketShanghai = 0x1100;
inline constexpr WORD kMarketShenzhen = 0x1200;
// Tables of their own, filled from local files.
inline constexpr WORD kMarketBlockQuotes = 0x1400;
inline constexpr WORD kMarketFormerNames = 0xF000;
// The Shanghai warrants, traded by the piece.
inline constexpr WORD kMarketShanghaiWarrants = 0x110A;

// Stock sub-markets: 0 indexes, 1 A shares, 2 B shares, 3 bonds, 4 funds,
// 0xA warrants; exchange 4 (0x1140-0x114A) holds the cross-exchange groups.
inline constexpr int kSubMarketBShares = 2;
inline constexpr int kSubMarketBonds = 3;

constexpr WORD MarketClassOf(WORD type) { return static_cast<WORD>(type & 0xF000); }
constexpr WORD MarketKeyOf(WORD type) { return static_cast<WORD>(type & 0xFFF0); }
constexpr int SubMarketOf(WORD type) { return type & 0x000F; }
constexpr bool IsSameMarketClass(WORD a, WORD b) { return ((a ^ b) & 0xF000) == 0; }
// The 16-bit type widened with its sign, as map keys and file names use it.
constexpr LONG SignedMarketType(WORD type) { return static_cast<SHORT>(type); }

// A stock-market index: class 0x1000, an exchange, sub-market 0 or 0xE.
constexpr BOOL IsIndexCodeType(WORD type) {
    const int kind = type & 0x000F;
    return MarketClassOf(type) == kMarketClassStock && (type & 0x0F00) != 0 && (kind == 0 || kind == 0xE);
}

// A fund's: class 0x1000, sub-market 4 or 8.
constexpr bool IsFundMarketType(WORD type) {
    const int kind = type & 0x000F;
    return MarketClassOf(type) == kMarketClassStock && (kind == 4 || kind == 8);
}

// The type widened with its sign in hexadecimal, its last four digits
// upper-cased (0x8101 gives "8101", 0x0100 gives "100"), as market keys in
// settings files name markets: the type's own digits without leading
// zeros. Cells of a page ask it for every row.
inline CString MarketTypeHexDigits(WORD type) {
    char digits[4];
    std::size_t at = sizeof digits;
    do {
        digits[--at] = "0123456789ABCDEF"[type & 0xF];
        type = static_cast<WORD>(type >> 4);
    } while (type != 0);
    return CString(std::string_view(digits + at, sizeof digits - at));
}
