#include "server/PushPackets.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "comm/MarketTables.h"
#include "comm/PacketTypes.h"
#include "disk/offline/QuoteAnswers.h"
#include "disk/files/QuoteRows.h"
#include "platform/base/ByteWriter.h"
#include "sample/SampleRecords.h"

namespace {

constexpr std::size_t kTypeOffset = 0;
constexpr std::size_t kIndexOffset = 2;

// The header of a push: type, request index and count.
void WriteHeader(plat::ByteWriter& out, WORD type, BYTE requestIndex, int count) {
    out.U16(type);
    out.U8(requestIndex);
    out.U8(0);
    out.Zeros(12);
    out.I16(static_cast<std::int16_t>(count));
    out.I16(0);
}

// hhmmss of the minute of the day.
int ItemTime(int minute) { return minute / 60 % 24 * 10000 + minute % 60 * 100; }

// "hh:mm" of the minute of the day.
std::string ClockText(int minute) {
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:%02d", minute / 60 % 24, minute % 60);
    return clock;
}

}  // namespace

std::string PushPackets::QuoteRequest(const std::vector<StockCode>& codes) {
    plat::ByteWriter out;
    WriteHeader(out, kPacketQuotes, 0, static_cast<int>(codes.size()));
    for (const StockCode& code : codes) out.Bytes(std::string_view(reinterpret_cast<const char*>(&code), sizeof code));
    return out.Take();
}

std::string PushPackets::QuotePush(std::string answer, BYTE requestIndex) {
    if (answer.size() < kRequestHeaderSize) return {};
    answer[kTypeOffset] = static_cast<char>(kPacketCodeList & 0xFF);
    answer[kTypeOffset + 1] = static_cast<char>(kPacketCodeList >> 8);
    answer[kIndexOffset] = static_cast<char>(requestIndex);
    return answer;
}

std::string PushPackets::TradePush(const std::vector<Trades>& trades, BYTE requestIndex) {
    plat::ByteWriter blocks;
    int count = 0;
    for (const Trades& traded : trades) {
        if (traded.ticks == nullptr || traded.ticks->empty()) continue;
        blocks.Bytes(std::string_view(reinterpret_cast<const char*>(&traded.code), sizeof traded.code));
        blocks.U32(static_cast<std::uint32_t>(traded.ticks->size()));
        SampleRecords::AppendTicks(blocks, SampleSecurity::Kind::kHongKong, *traded.ticks, traded.volumeBefore);
        ++count;
    }
    if (count == 0) return {};
    plat::ByteWriter out;
    WriteHeader(out, kPacketMinutePush, requestIndex, count);
    out.Bytes(blocks.Data());
    return out.Take();
}

std::string PushPackets::MassPush(const std::vector<Trades>& trades, std::uint32_t leastLots, BYTE requestIndex) {
    constexpr std::uint32_t kLot = 100;
    constexpr int kMostTrades = INT16_MAX;  // the count is read signed
    plat::ByteWriter records;
    int count = 0;
    for (const Trades& traded : trades) {
        if (traded.ticks == nullptr) continue;
        SampleRecords::ForEachTrade(*traded.ticks, traded.volumeBefore, [&](const SampleTick& tick, std::uint32_t shares) {
            if (shares / kLot < leastLots || count == kMostTrades) return;
            records.Bytes(&traded.code, sizeof traded.code);
            records.U16(0);
            records.I16(static_cast<std::int16_t>(tick.minute));
            records.I32(tick.price);
            records.U32(shares);
            ++count;
        });
    }
    if (count == 0) return {};
    plat::ByteWriter out;
    out.U16(kPacketCodeList);
    out.U8(requestIndex);
    out.U8(0);
    out.U32(kPacketCodeList);
    out.Zeros(8);
    out.I16(static_cast<std::int16_t>(count));
    out.Bytes(records.Data());
    return out.Take();
}

bool PushPackets::IsShortenedCommentary(int minute) { return minute / kCommentaryEveryMinutes % 2 == 1; }

std::string PushPackets::CommentaryText(int minute) {
    return ClockText(minute) + " 两市交投平稳, 热点板块轮动, 成交温和放大; 短线宜控制仓位, 关注量能变化。";
}

std::string PushPackets::CommentaryContentName(int date, int minute) {
    char name[32];
    std::snprintf(name, sizeof name, "%d%d.cnt", date, ItemTime(minute));
    return name;
}

std::string PushPackets::CommentaryPush(int date, int minute) {
    constexpr std::size_t kCommentaryTitleSize = 64;
    const bool shortened = IsShortenedCommentary(minute);
    const std::string title = ClockText(minute) + (shortened ? " 盘中解盘要点" : " 盘中解盘");
    // A shortened item carries only the name of its whole text's file.
    const std::string text = shortened ? CommentaryContentName(date, minute) : CommentaryText(minute);
    plat::ByteWriter out;
    out.U16(kPacketCommentary);
    out.Zeros(14);
    out.U16(kCommentarySource);
    out.I16(1);
    out.I32(date);
    out.I32(ItemTime(minute));
    out.Bytes(title.substr(0, kCommentaryTitleSize - 1));
    out.Zeros(kCommentaryTitleSize - std::min(title.size(), kCommentaryTitleSize - 1));
    out.I16(shortened ? 1 : 0);
    out.U16(static_cast<std::uint16_t>(text.size()));
    out.Bytes(text);
    return out.Take();
}

std::string PushPackets::TickerPush(const std::vector<StockCode>& codes, BYTE requestIndex) {
    std::string entries;
    int count = 0;
    {
        const MarketTableLock lock = LockMarketTables();
        for (const StockCode& code : codes) {
            QuoteRow row;
            if (ReadQuoteRow(code, row) == QuoteRead::kNoFile) continue;
            char entry[kIndexTickerEntrySize] = {};
            WriteIndexTickerEntry(reinterpret_cast<BYTE*>(entry), row);
            entries.append(entry, sizeof entry);
            ++count;
        }
    }
    if (count == 0) return {};
    plat::ByteWriter out;
    WriteHeader(out, kPacketIndexTickers, requestIndex, count);
    out.Bytes(entries);
    return out.Take();
}
