/*
 * Builds the byte strings a quote server sends unasked: quotes, trades, large trades, index
 * tickers and commentary items. The functions keep no state; each takes its data and mostly a
 * subscription's request index, writes a header and appends the records. Quotes take two steps:
 * QuoteRequest makes a request for the offline provider, and QuotePush turns the answer into a
 * push. TradePush, MassPush and TickerPush return an empty string when they have nothing to tell,
 * which the caller must not send.
 */
#include "server/PushPackets.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "disk/offline/QuoteAnswers.h"
#include "disk/files/QuoteRows.h"
#include "sample/SampleRecords.h"

namespace {

// The header of a push: type, request index and count.
RequestHeader PushHeader(WORD type, BYTE requestIndex, int count) {
    RequestHeader header;
    header.type = type;
    header.requestIndex = requestIndex;
    header.count = static_cast<std::int16_t>(count);
    return header;
}

// hhmmss of the minute of the day.
int ItemTime(int minute) { return minute / 60 % 24 * 10000 + minute % 60 * 100; }

// "hh:mm" of the minute of the day.
std::string ClockText(int minute) {
    char clock[8];
    // Minute 570 gives "09:30"; minutes from 1440 on wrap round to the next day's clock.
    std::snprintf(clock, sizeof clock, "%02d:%02d", minute / 60 % 24, minute % 60);
    return clock;
}

}  // namespace

std::string PushPackets::QuoteRequest(const std::vector<StockCode>& codes) {
    PacketWriter out(PushHeader(kPacketQuotes, 0, static_cast<int>(codes.size())));
    out.Records<StockCode>(codes);
    return out.Take();
}

std::string PushPackets::QuotePush(std::string answer, BYTE requestIndex) {
    // An answer too short to hold a header cannot be relabelled.
    if (answer.size() < kRequestHeaderSize) return {};
    PacketWriter push;
    push.Bytes(answer);
    RequestHeader header = push.Header();
    // Only the type and the request index change; the count and the records stay as the provider
    // wrote them.
    header.type = kPacketCodeList;
    header.requestIndex = requestIndex;
    push.SetHeader(header);
    return push.Take();
}

std::string PushPackets::TradePush(const std::vector<Trades>& trades, BYTE requestIndex) {
    // The blocks after the header, which counts them.
    PacketWriter blocks;
    // Counted apart from the input, because codes without trades are skipped and the header must
    // match the blocks written.
    int count = 0;
    for (const Trades& traded : trades) {
        if (traded.ticks == nullptr || traded.ticks->empty()) continue;
        blocks.Put(traded.code);
        blocks.Put(static_cast<std::uint32_t>(traded.ticks->size()));
        // Ticks carry running totals, so the volume before the first one is needed to work out
        // that trade's own volume.
        blocks.Records<TickRecord>(SampleRecords::Ticks(SampleSecurity::Kind::kHongKong, *traded.ticks, traded.volumeBefore));
        ++count;
    }
    if (count == 0) return {};
    PacketWriter out(PushHeader(kPacketMinutePush, requestIndex, count));
    out.Bytes(blocks.Data());
    return out.Take();
}

std::string PushPackets::MassPush(const std::vector<Trades>& trades, std::uint32_t leastLots, BYTE requestIndex) {
    constexpr std::uint32_t kLot = 100;
    constexpr std::size_t kMostTrades = INT16_MAX;  // the count is read signed
    std::vector<MassPushRecord> records;
    for (const Trades& traded : trades) {
        if (traded.ticks == nullptr) continue;
        SampleRecords::ForEachTrade(*traded.ticks, traded.volumeBefore, [&](const SampleTick& tick, std::uint32_t shares) {
            // The division drops odd shares: with a least of 400 lots, 39999 shares make 399 lots
            // and are left out, while 40000 pass. Once the list is full, further trades are
            // dropped.
            if (shares / kLot < leastLots || records.size() == kMostTrades) return;
            records.push_back({traded.code, 0, static_cast<std::int16_t>(tick.minute), tick.price, shares});
        });
    }
    if (records.empty()) return {};
    // Keyed by its type; the records start at the option.
    RequestHeader header = PushHeader(kPacketCodeList, requestIndex, static_cast<int>(records.size()));
    header.key = kPacketCodeList;
    PacketWriter out(header);
    out.Records<MassPushRecord>(masslayout::kPushRecordsAt, records);
    return out.Take();
}

// Slots alternate: minute 570 is slot 38 and goes out whole, minute 585 is slot 39 and is
// shortened.
bool PushPackets::IsShortenedCommentary(int minute) { return minute / kCommentaryEveryMinutes % 2 == 1; }

std::string PushPackets::CommentaryText(int minute) {
    return ClockText(minute) + " 两市交投平稳, 热点板块轮动, 成交温和放大; 短线宜控制仓位, 关注量能变化。";
}

std::string PushPackets::CommentaryContentName(int date, int minute) {
    char name[32];
    // The time has no leading zero, so date 20240314 and minute 570 give "2024031493000.cnt". The
    // name in a shortened item and the name of the stored file both come from here and must stay
    // alike.
    std::snprintf(name, sizeof name, "%d%d.cnt", date, ItemTime(minute));
    return name;
}

std::string PushPackets::CommentaryPush(int date, int minute) {
    const bool shortened = IsShortenedCommentary(minute);
    const std::string title = ClockText(minute) + (shortened ? " 盘中解盘要点" : " 盘中解盘");
    // A shortened item carries only the name of its whole text's file.
    const std::string text = shortened ? CommentaryContentName(date, minute) : CommentaryText(minute);
    // The source in the count, one item in the option.
    RequestHeader header;
    header.type = kPacketCommentary;
    header.count = static_cast<std::int16_t>(kCommentarySource);
    header.option = 1;
    CommentaryItemHead item{};
    item.date = date;
    item.time = ItemTime(minute);
    // The title keeps a closing zero.
    const std::string_view cut = std::string_view(title).substr(0, sizeof item.title - 1);
    // The item was zeroed when declared, so the bytes after a short title are zeros too.
    std::copy(cut.begin(), cut.end(), item.title);
    item.kind = static_cast<std::int16_t>(shortened ? 1 : 0);
    // Counts bytes, not characters, and for a shortened item it is the length of the file name.
    item.length = static_cast<std::uint16_t>(text.size());
    PacketWriter out(header);
    out.Put(item);
    out.Bytes(text);
    return out.Take();
}

std::string PushPackets::TickerPush(const std::vector<StockCode>& codes, BYTE requestIndex) {
    std::vector<IndexTickerRecord> entries;
    {
        // Held for the reads alone and released before the packet is built.
        const MarketTableLock lock = LockMarketTables();
        for (const StockCode& code : codes) {
            QuoteRow row;
            // A code without a file gets no entry, so the push may hold fewer entries than the
            // codes asked for, and the header counts the entries.
            if (ReadQuoteRow(code, row) != QuoteRead::kNoFile) entries.push_back(IndexTickerOf(row));
        }
    }
    if (entries.empty()) return {};
    PacketWriter out(PushHeader(kPacketIndexTickers, requestIndex, static_cast<int>(entries.size())));
    out.Records<IndexTickerRecord>(entries);
    return out.Take();
}
