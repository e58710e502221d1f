#pragma once
// The market image: a market's header, its sub-markets and their menu
// data, byte for byte as the servers send them and the stock files keep
// them. Little-endian, packed; read fields by value (never take the
// address of a field).

#include <cstdint>

#include "platform/base/WinTypes.h"

inline constexpr int kMaxSubMarkets = 60;
inline constexpr int kTradingPeriodCount = 11;
inline constexpr int kSubMarketNameLength = 20;

#pragma pack(push, 1)

struct MarketHeader {
    char name[20];
    WORD marketType;
    DWORD crc;
    std::int32_t tradeDate;  // YYYYMMDD
    std::int16_t subMarketCount;
};
static_assert(sizeof(MarketHeader) == 32);

// Minutes after midnight; a close of 1440 means the period runs to
// midnight and the next one continues on the following day.
struct TradingPeriod {
    std::int16_t open;
    std::int16_t close;
};
static_assert(sizeof(TradingPeriod) == 4);

struct SubMarketRecord {
    char name[kSubMarketNameLength];  // may be space-padded
    WORD subMarketType;               // the market type with the sub-market bits set
    std::int16_t stockCount;
    std::int16_t firstIndex;          // position of its first security in the stock list
    std::int16_t priceUnit;           // divisor of stored prices; 0 counts as 1
    std::int16_t tradeMinutes;        // last minute index of the day
    std::int16_t volumeUnit;
    TradingPeriod tradingPeriods[kTradingPeriodCount];  // unused pairs are zero
    std::int16_t unused;
    std::int16_t priceDecimals;       // 0 or less: fixed rules decide
};
static_assert(sizeof(SubMarketRecord) == 80);

struct MarketImage {
    MarketHeader header;
    SubMarketRecord subMarkets[kMaxSubMarkets];
    char subMarketNames[kMaxSubMarkets][kSubMarketNameLength];
    std::int32_t subMarketCommands[kMaxSubMarkets];  // menu command numbers, 0 when none
};
static_assert(sizeof(MarketImage) == 6272);

#pragma pack(pop)
