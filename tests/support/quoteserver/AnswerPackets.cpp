#include "tests/support/quoteserver/AnswerPackets.h"

#include <algorithm>

#include "comm/PacketWriter.h"
#include "platform/base/ByteWriter.h"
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
    plat::ByteWriter writer;
    writer.Bytes(market.name.substr(0, 20));
    writer.Zeros(20 - std::min<std::size_t>(market.name.size(), 20));
    writer.U16(market.marketType);
    writer.I16(static_cast<SHORT>(market.subMarkets.size()));
    writer.I32(market.tradeDate);
    writer.U32(market.crc);
    for (const InitSubMarket& sub : market.subMarkets) {
        writer.Bytes(sub.name.substr(0, 20));
        writer.Zeros(20 - std::min<std::size_t>(sub.name.size(), 20));
        writer.U16(sub.type);
        writer.I16(sub.stockCount);
        writer.I16(sub.firstIndex);
        writer.Zeros(80 - 26);
    }
    writer.I32(market.recordCount >= 0 ? market.recordCount : static_cast<INT>(market.stocks.size()));
    for (const InitStock& stock : market.stocks) {
        writer.Bytes(stock.name.substr(0, 16));
        writer.Zeros(16 - std::min<std::size_t>(stock.name.size(), 16));
        writer.U16(stock.marketType);
        writer.Bytes(stock.code.substr(0, 6));
        writer.Zeros(6 - std::min<std::size_t>(stock.code.size(), 6));
        writer.I32(stock.referencePrice);
        writer.I32(stock.extraValue);
    }
    return writer.Take();
}

std::string AnswerPackets::MarketInit(const std::vector<std::string>& blocks, bool pushed) {
    std::string body;
    for (const auto& block : blocks) body += block;
    RequestHeader header;
    header.type = kPacketMarketInit;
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
    writer.Records<SHORT>(kBatchLengthsAt, lengths);
    for (const auto& packet : packets) writer.Bytes(packet);
    return writer.Take();
}

}  // namespace testsupport
