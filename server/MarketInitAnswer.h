#pragma once
// The market initialisation answer (0x0101) a quote server sends after a
// login, built from the process's market tables: for each market its
// header, its sub-market records and its securities (name, code,
// reference price, extra value).

#include <cstdint>
#include <string>
#include <vector>

#include "comm/PacketReader.h"
#include "platform/base/WinTypes.h"

// A market a market list request lists as held already, with its date.
struct ListedMarket {
    WORD type = 0;
    std::int32_t date = 0;
};

class MarketInitAnswer {
public:
    // The markets of a market list request (0x0101,
    // ListedMarketRecord): the entries that fit the packet.
    static std::vector<ListedMarket> ListedIn(const PacketReader& request);
    // The answer to the request with the blocks of the markets not sent
    // already, whose types are added to sent, and that the request does
    // not list with their date; empty when no market is left. Holds
    // LockMarketTables().
    static std::string Build(const PacketReader& request, std::vector<WORD>& sent);
};
