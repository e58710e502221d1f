/*
 * Lays out answer packets as byte strings, most of them through PacketWriter behind a
 * RequestHeader. A market initialisation packet takes two steps: each market becomes a block
 * without a header, then the blocks are joined behind one header that carries their count. Batches
 * wrap packets that are already finished. Nothing is kept between calls.
 */
#include "tests/support/quoteserver/AnswerPackets.h"

#include <cstdint>

#include "comm/CStockInfo.h"
#include "comm/MarketImage.h"
#include "comm/MarketInit.h"
#include "comm/PacketWriter.h"
#include "platform/net/LoginAnswer.h"

namespace testsupport {

std::string AnswerPackets::Answer(WORD type, std::string_view body, DWORD key, SHORT count) {
    RequestHeader header;
    header.type = type;
    header.key = key;
    header.count = count;
    PacketWriter writer(header);
    writer.Bytes(body);
    return writer.Take();
}

std::string AnswerPackets::LoginAnswer(WORD type, DWORD serverId, WORD flags, SHORT count, std::string_view text) {
    plat::LoginAnswer answer;
    answer.type = type;
    answer.serverId = serverId;
    answer.flags = flags;
    answer.count = count;
    answer.text = text;
    return answer.Encode();
}

std::string AnswerPackets::MarketInitBlock(const InitMarket& market) {
    PacketWriter writer;
    writer.Text(market.name, sizeof(MarketInitHeader::name));
    writer.Put(market.marketType);
    writer.Put(static_cast<SHORT>(market.subMarkets.size()));
    writer.Put(std::int32_t{market.tradeDate});
    writer.Put(market.crc);
    for (const InitSubMarket& sub : market.subMarkets) {
        SubMarketRecord record{};
        // Copies at most the field's size and adds no terminator: a shorter name is padded by the
        // zeroed record, while one that fills the field ends without a zero.
        sub.name.copy(record.name, sizeof record.name);
        record.subMarketType = sub.type;
        record.stockCount = sub.stockCount;
        record.firstIndex = sub.firstIndex;
        writer.Put(record);
    }
    // A negative recordCount means the real number of stocks. With three stocks, -1 writes 3,
    // while 5 writes 5 and still only three records follow, so a block can claim a count its
    // records do not match.
    writer.Put(std::int32_t{market.recordCount >= 0 ? market.recordCount : static_cast<INT>(market.stocks.size())});
    for (const InitStock& stock : market.stocks) {
        writer.Text(stock.name, CStockInfo::kNameLength);
        StockCode code;
        code.marketType = stock.marketType;
        stock.code.copy(code.code, sizeof code.code);
        writer.Put(code);
        writer.Put(std::int32_t{stock.referencePrice});
        writer.Put(std::int32_t{stock.extraValue});
    }
    return writer.Take();
}

std::string AnswerPackets::MarketInit(const std::vector<std::string>& blocks, bool pushed) {
    std::string body;
    for (const auto& block : blocks) body += block;
    RequestHeader header;
    header.type = kPacketMarketInit;
    // Counts blocks, not securities; an empty list gives a header with count 0 and no body.
    header.count = static_cast<SHORT>(blocks.size());
    header.option = pushed ? 1 : 0;
    PacketWriter packet(header);
    packet.Bytes(body);
    return packet.Take();
}

std::string AnswerPackets::MarketInit(const std::vector<InitMarket>& markets, bool pushed) {
    std::vector<std::string> blocks;
    for (const InitMarket& market : markets) blocks.push_back(MarketInitBlock(market));
    return MarketInit(blocks, pushed);
}

std::string AnswerPackets::Batch(const std::vector<std::string>& packets) {
    RequestHeader header;
    header.type = kPacketBatch;
    header.count = static_cast<SHORT>(packets.size());
    PacketWriter writer(header);
    std::vector<SHORT> lengths;
    for (const auto& packet : packets) lengths.push_back(static_cast<SHORT>(packet.size()));
    // The lengths go before the packets, as they tell where each one ends. For packets of 30 and
    // 50 bytes they fill bytes 18 to 21, and the first packet starts at 22.
    writer.Records<SHORT>(kBatchLengthsAt, lengths);
    for (const auto& packet : packets) writer.Bytes(packet);
    return writer.Take();
}

}  // namespace testsupport
