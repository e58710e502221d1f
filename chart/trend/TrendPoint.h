#pragma once
// One slot of an intraday chart: the price of the minute (or of the trade,
// in tick style), its flags and a value. Packed as the scans of the
// minute figure expect them (10 bytes apart); read fields by value, never
// take the address of a field. A slot without a trade copies the slot
// before it.

#include <cstdint>

#pragma pack(push, 1)

struct TrendPoint {
    // Flag bit: an information item is attached to the slot.
    static constexpr std::uint16_t kHasInfo = 0x0001;

    std::int32_t price = 0;  // price units of the stock
    std::uint16_t flags = 0;
    // Tick style: the minute index of the trade as the server sends it;
    // otherwise the id (object-id table) of the slot's information group.
    std::int32_t value = 0;
};

#pragma pack(pop)

static_assert(sizeof(TrendPoint) == 10);
