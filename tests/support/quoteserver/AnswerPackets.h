#pragma once
// Builds the packets a quote server answers with for the tests: plain
// answers led by the 20-byte request header, login answers, market
// initialisation answers and batch answers (0x8FFE); compressed answers
// come from platform/net/AnswerCompressionApi.h.

#include <string>
#include <string_view>
#include <vector>

#include "comm/PacketTypes.h"
#include "comm/RequestHeader.h"
#include "platform/base/WinTypes.h"

namespace testsupport {

// A security of a market initialisation block.
struct InitStock {
    std::string name;
    WORD marketType = 0;
    std::string code;
    INT referencePrice = 0;
    INT extraValue = 0;
};

// A sub-market of a market initialisation block.
struct InitSubMarket {
    std::string name;
    WORD type = 0;
    SHORT stockCount = 0;
    SHORT firstIndex = 0;
};

// A market initialisation block; recordCount -1 counts the stocks.
struct InitMarket {
    std::string name;
    WORD marketType = 0;
    INT tradeDate = 20240315;
    DWORD crc = 0;
    std::vector<InitSubMarket> subMarkets;
    std::vector<InitStock> stocks;
    INT recordCount = -1;
};

class AnswerPackets {
public:
    // Header (type at 0, key at 4, count at 16) and body.
    static std::string Answer(WORD type, std::string_view body, DWORD key = 0, SHORT count = 0);
    // The login answer: type, server id at 4, login kind (= type) at 8,
    // flags at 10, count at 16, text length at 20, text at 24.
    static std::string LoginAnswer(WORD type, DWORD serverId, WORD flags, SHORT count, std::string_view text);
    // Type 0x8FFE: count at 16, the lengths from 18, then the packets.
    static std::string Batch(const std::vector<std::string>& packets);
    // One market block: header, sub-market records, record count, records.
    static std::string MarketInitBlock(const InitMarket& market);
    // Type 0x0101: market count at 16, pushed at 18, then the blocks.
    static std::string MarketInit(const std::vector<std::string>& blocks, bool pushed = false);
    static std::string MarketInit(const std::vector<InitMarket>& markets, bool pushed = false);
};

}  // namespace testsupport
