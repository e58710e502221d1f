/*
 * Picks the shares of the played day that meet a condition the client names. The name from the
 * request is looked up in a fixed table that pairs it with a test, and Answer runs that test over
 * the day so far of each share in the market. The tests only read the series they are given, so a
 * further condition needs just a function and a table row.
 */
#include "server/ServerSelection.h"

#include <array>
#include <string_view>
#include <vector>

#include "comm/FixedText.h"
#include "comm/PacketReader.h"
#include "comm/PacketWriter.h"
#include "comm/SelectionPacket.h"
#include "server/LiveMarket.h"

namespace {

constexpr std::size_t kSelectionNameAt = selectionpacket::kNameAt;
constexpr std::size_t kSelectionNameBytes = selectionpacket::kNameBytes;
constexpr std::size_t kSelectionLengthAt = selectionpacket::kBlockLengthAt;
constexpr std::uint32_t kSelectionBlockHead = selectionpacket::kBlockHead;

// What a condition looks at: the share's day so far.
using Test = bool (*)(const SampleSeries& day);

struct Condition {
    const char* name;
    Test meets;
};

// The other tests start with this one: without a last price or a previous close there is nothing
// to compare, and a zero close would let any price pass as a rise.
bool Traded(const SampleSeries& day) { return day.quote.last > 0 && day.previousClose > 0; }

// Compares whole numbers, so exactly 5% counts: from 1000, 1050 gives 105000 on both sides. The LL
// factors make the products 64 bits wide.
bool UpFivePercent(const SampleSeries& day) {
    return Traded(day) && day.quote.last * 100LL >= day.previousClose * 105LL;
}

bool DownFivePercent(const SampleSeries& day) {
    return Traded(day) && day.quote.last * 100LL <= day.previousClose * 95LL;
}

// A share without an average volume never meets this, as any trade would exceed zero.
bool RisingOnVolume(const SampleSeries& day) {
    return Traded(day) && day.quote.last > day.previousClose && day.averageVolume > 0 &&
           day.quote.volume > day.averageVolume;
}

// The rise is needed too: a share that fell at the open and stayed there is also at its high.
bool AtTheDaysHigh(const SampleSeries& day) {
    return Traded(day) && day.quote.last > day.previousClose && day.quote.last == day.quote.high;
}

bool AtTheDaysLow(const SampleSeries& day) {
    return Traded(day) && day.quote.last < day.previousClose && day.quote.last == day.quote.low;
}

bool OpenedHighAndRose(const SampleSeries& day) {
    return Traded(day) && day.quote.open > day.previousClose && day.quote.last > day.quote.open;
}

constexpr std::array<Condition, 6> kConditions{{
    {"涨幅超过5%", UpFivePercent},
    {"跌幅超过5%", DownFivePercent},
    {"放量上涨", RisingOnVolume},
    {"创今日新高", AtTheDaysHigh},
    {"创今日新低", AtTheDaysLow},
    {"高开高走", OpenedHighAndRose},
}};

const Condition* FindCondition(std::string_view name) {
    for (const Condition& condition : kConditions) {
        // The request holds a name of 32 bytes or more cut to 32.
        if (CutFixedText(condition.name, kSelectionNameBytes) == name) return &condition;
    }
    return nullptr;
}

}  // namespace

// An unknown name gives an empty string, while a known condition no share meets still gives a
// packet, with a block length of 4 and no codes.
std::string ServerSelection::Answer(const PacketReader& request, const LiveMarket& market) {
    if (!request.Holds(kSelectionNameAt, kSelectionNameBytes)) return {};
    const Condition* condition = FindCondition(request.TextAt(kSelectionNameAt, kSelectionNameBytes));
    if (condition == nullptr) return {};
    std::vector<StockCode> codes;
    const std::vector<SampleSecurity>& securities = market.Model().Universe().Securities();
    // The index in the universe is also the one LiveMarket knows the security by, so skipped kinds
    // must still be counted.
    for (std::size_t security = 0; security < securities.size(); ++security) {
        if (securities[security].kind != SampleSecurity::Kind::kShare) continue;
        if (condition->meets(market.Today(static_cast<int>(security)))) codes.push_back(securities[security].code);
    }
    PacketWriter out(request.EchoHeader());
    // Three codes of 8 bytes give 4 + 24 = 28.
    out.Put(kSelectionLengthAt, kSelectionBlockHead + static_cast<std::uint32_t>(sizeof(StockCode) * codes.size()));
    out.Zeros(kSelectionBlockHead);
    out.Records<StockCode>(codes);
    return out.Take();
}
