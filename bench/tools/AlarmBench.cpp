// The alarm engine over one pushed quote answer of every watched stock
// (1000 stocks, the default tests) against a hand-written loop running
// the same tests over the same records, timed in turns (AlternatingRatio,
// processor time) and printed as "ratio" (goal: under 1.2).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "comm/AlarmRunState.h"
#include "comm/CMarketTable.h"
#include "comm/CStockInfo.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"
#include "comm/StockLookup.h"
#include "comm/TradingMinutes.h"
#include "formula/CZelMainLink.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/PacketHeaders.h"
#include "tools/alarms/CHqAlarmData.h"

namespace alarmbench {
namespace {

// The low digit 1 is the sub-market, so these codes fall under subMarkets[1] of the market 0x1100
// that MakeMarket builds.
constexpr WORD kShares = 0x1101;
// The step from one record to the next: PushAnswer writes the two structs back to back, and
// HandCheck advances by this size.
constexpr std::size_t kRecord = sizeof(QuoteRecordHead) + sizeof(StockQuoteBody);

// Gives six digits for an index up to 99999, so 7 becomes "600007"; HandCheck compares these six
// bytes and the market type.
StockCode ShareCode(int index) {
    StockCode code;
    code.marketType = kShares;
    char text[16];
    std::snprintf(text, sizeof text, "6%05d", index);
    code.SetCode(text);
    return code;
}

// A market of the stocks, each with a previous close of 10.00 and a
// volume base.
void MakeMarket(int stocks) {
    auto table = std::make_unique<CMarketTable>(0x1100);
    table->marketImage.header.marketType = 0x1100;
    table->marketImage.header.subMarketCount = 16;
    for (int sub = 0; sub < 16; ++sub) {
        table->marketImage.subMarkets[sub].subMarketType = static_cast<WORD>(0x1100 | sub);
        // Prices are whole thousandths: 10000 stands for 10.00.
        table->marketImage.subMarkets[sub].priceUnit = 1000;
    }
    table->ResizeStocks(static_cast<WORD>(stocks));
    table->marketImage.subMarkets[1].firstIndex = 0;
    table->marketImage.subMarkets[1].stockCount = static_cast<std::int16_t>(stocks);
    for (int i = 0; i < stocks; ++i) {
        CStockInfo* info = table->GetStock(i);
        info->code = ShareCode(i);
        info->referencePrice = 10000;
        info->extraValue = 5000000;
        table->AddStockKeys(info->code.GetCode(), "股票", "", i);
    }
    RemoveMarketTable(0x1100);
    RegisterMarketTable(std::move(table));
}

// Every stock moved by its index: some up, some down, trades of several
// sizes and order books leaning either way.
std::string PushAnswer(int stocks, int round) {
    PacketWriter packet(testsupport::HeaderOf(kPacketTickerPush));
    packet.Put(kWideCountAt, std::int32_t{stocks});
    for (int i = 0; i < stocks; ++i) {
        QuoteRecordHead head{ShareCode(i), {}};
        head.values.minute = static_cast<std::uint16_t>(30 + round);
        // Stocks 0 and 700 get no volume and so take the branches for no trade; stock 200 gets
        // 20000 shares, which is 200 lots.
        head.values.lastVolume = static_cast<std::uint32_t>(100 * (i % 700));
        StockQuoteBody body{};
        body.open = 10000;
        body.low = 9000;
        // Ranges from 9000 to 11499: stock 200 in round 0 stands at 9000 + 1400 = 10400, 4 percent
        // above its previous close.
        body.last = 9000 + (i * 7 + round * 13) % 2500;
        body.volume = static_cast<std::uint32_t>(2000000 + 1000 * i);
        body.amount = 1e7f;
        // The two sides run 45 steps apart: stock 60 has 60000 bid against 15000 asked, stock 0
        // has 0 against 45000.
        body.bids[0].volume = static_cast<std::uint32_t>(1000 * (i % 90));
        body.asks[0].volume = static_cast<std::uint32_t>(1000 * ((i + 45) % 90));
        body.lot = 100;
        packet.Put(head);
        packet.Put(body);
    }
    return packet.Take();
}

// Copies the bytes out, since a field need not be aligned within the string. The offset is not
// checked here, so the caller must keep the whole value inside the packet.
template <class T>
T At(const std::string& packet, std::size_t offset) {
    T value{};
    std::memcpy(&value, packet.data() + offset, sizeof value);
    return value;
}

// The default tests written out over the raw bytes.
int HandCheck(const std::string& packet, std::vector<AlarmStockItem>& items, const std::array<double, 8>& limit,
              std::vector<AlarmHit>& hits) {
    const auto count = At<std::int32_t>(packet, 16);
    int added = 0;
    std::size_t at = kRequestHeaderSize;
    // Ends at the stated count or at the first record that does not fit whole; the fixed offsets
    // below rely on a full record.
    for (std::int32_t n = 0; n < count && at + kRecord <= packet.size(); ++n, at += kRecord) {
        const StockCode code = At<StockCode>(packet, at);
        AlarmStockItem* item = nullptr;
        // The first item with the same market and code is taken. The items stand in the answer's
        // order, so 1000 records cost about 500000 comparisons.
        for (AlarmStockItem& candidate : items) {
            if (candidate.code.marketType == code.marketType && std::memcmp(candidate.code.code, code.code, 6) == 0) {
                item = &candidate;
                break;
            }
        }
        if (item == nullptr) continue;
        const CStockInfo* stock = FindStockByCode(&code, TRUE);
        const double divisor = GetPriceUnitOfType(code.marketType);
        const auto minute = At<WORD>(packet, at + 8);
        auto lotShares = static_cast<std::uint32_t>(At<std::int32_t>(packet, at + 136));
        // A lot size of zero or less counts as 100, which also keeps the divisions by it defined.
        if (static_cast<std::int32_t>(lotShares) <= 0) lotShares = 100;
        const std::uint32_t lots = At<std::uint32_t>(packet, at + 12) / lotShares;
        const auto last = At<std::int32_t>(packet, at + 44);
        const std::uint32_t total = At<std::uint32_t>(packet, at + 48);
        std::int32_t bids = 0;
        std::int32_t asks = 0;
        for (int level = 0; level < 5; ++level) {
            bids += At<std::int32_t>(packet, at + 60 + 8 * level);
            asks += At<std::int32_t>(packet, at + 100 + 8 * level);
        }
        const double price = last / divisor;
        // The traded money in ten thousands: 200 lots at 10400 give 200 * 10.4 * 100 * 0.0001 =
        // 20.8.
        const double amount = lots == 0 ? 0.0 : lots * static_cast<double>(last) / divisor * lotShares * 0.0001;
        const std::uint32_t totalLots = total / lotShares;
        const double share = lots > 0 && totalLots > 0 ? lots * 100.0 / totalLots : 0.0;
        const double orderRatio = bids + asks > 0 ? (bids - asks) * 100.0 / (bids + asks) : 0.0;
        // Divided as integers, so it counts whole lots: 45000 shares at 100 a lot give 450.
        const double orderDiff = static_cast<double>((bids - asks) / static_cast<std::int32_t>(lotShares));
        // The day's volume so far against the pace of the base, in percent with the fraction cut
        // off. In a day of 240 minutes, 2200000 shares by minute 30 give 2200000 * 240 * 100 / (31
        // * 5000000) = 340, or 3.4 times the pace. An unknown stock or a zero base gives 0.
        const std::int64_t volumeRatio =
            stock == nullptr || stock->extraValue == 0
                ? 0
                : static_cast<std::int64_t>(total * static_cast<double>(GetTradingMinuteCount(kShares)) * 100.0 /
                                            ((minute + 1.0) * static_cast<std::uint32_t>(stock->extraValue)));
        // An unknown stock gets the base -1, which turns percent negative for any price from 0 up,
        // so neither change test fires at a limit of zero or more.
        const double base = stock != nullptr ? stock->referencePrice : -1.0;
        const double percent = std::fabs(last - base) * 100.0 / base;
        CString reason;
        // Joins the texts with "|" in the order of the tests, so moving a test changes the
        // message.
        auto fire = [&reason](const char* text) {
            if (!reason.IsEmpty()) reason += "|";
            reason += text;
        };
        if (price > item->upperBreak) fire("冲破上破价预警");
        else if (price < item->lowerBreak) fire("冲破下破价预警");
        if (amount > limit[4]) fire("大笔限值预警");
        if (share > limit[5]) fire("大笔份额预警");
        if (amount > limit[4] && volumeRatio > limit[3]) fire("单笔升跌预警");
        if (orderDiff > limit[7]) fire("委差预警");
        if (orderRatio > limit[6]) fire("委比预警");
        if (volumeRatio > limit[2]) fire("量比预警");
        // The sign of the change picks the limit; an unchanged price goes with the rises.
        if (last - base >= 0 && percent > limit[0]) fire("涨幅预警");
        if (last - base < 0 && percent > limit[1]) fire("跌幅预警");
        if (last > item->highMark) {
            item->highMark = last;
            fire("创新高预警");
        }
        // By now highMark is at least last, so one price can set both marks while lowMark still
        // lies above it.
        if (last <= item->highMark && last < item->lowMark) {
            item->lowMark = last;
            fire("创新低预警");
        }
        // Stored before the early continue, so a record without a message updates the item too.
        item->lastTotalVolume = static_cast<std::int32_t>(total);
        if (reason.IsEmpty()) continue;
        AlarmHit hit;
        hit.code = code;
        hit.reason = reason;
        hit.price = price;
        hit.volume = static_cast<std::int32_t>(lots);
        const int clock = MinuteIndexToClock(code.marketType, minute, nullptr);
        // Turns minutes of the day into hhmm: 571 becomes 9 * 100 + 31 = 931.
        hit.time = clock / 60 * 100 + clock % 60;
        bool listed = false;
        // Searches from the newest message back; one already listed is dropped and leaves added as
        // it was.
        for (auto it = hits.rbegin(); it != hits.rend() && !listed; ++it) listed = *it == hit;
        if (!listed) {
            hits.push_back(hit);
            added = 1;
        }
    }
    return added;
}

// Arguments: alarm stocks (and records in the answer).
void PushAnswerAgainstHandLoop(benchmark::State& state) {
    const int stocks = static_cast<int>(state.range(0));
    CZelMainLink main;
    MakeMarket(stocks);
    WaitAlarmState(1);
    CHqAlarmData engine("");
    std::vector<AlarmStockItem> items;
    for (int i = 0; i < stocks; ++i) items.push_back(AlarmStockItem::Init(ShareCode(i), 10.0, 0.05, 1000));
    // Set before either check runs, so both sides start from the same marks; HandCheck then moves
    // those in its own items.
    engine.Stocks() = items;
    std::vector<AlarmHit> hits;
    int round = 0;
    std::string answer = PushAnswer(stocks, round);
    // Both sides find the same messages.
    engine.CheckAnswer(PacketReader(answer.data(), static_cast<int>(answer.size())));
    HandCheck(answer, items, CHqAlarmData::kDefaultThresholds, hits);
    state.counters["messages"] = static_cast<double>(engine.GetHits().size());
    state.counters["same"] = engine.GetHits() == hits ? 1 : 0;
    auto viaEngine = [&] { benchmark::DoNotOptimize(engine.CheckAnswer(PacketReader(answer.data(), static_cast<int>(answer.size())))); };
    auto byHand = [&] { benchmark::DoNotOptimize(HandCheck(answer, items, CHqAlarmData::kDefaultThresholds, hits)); };
    // A new answer before each pair, and both start from the same messages.
    auto between = [&] {
        // Two pairs in a row get the same answer: rounds 1 and 2 both give 1, rounds 3 and 4 give
        // 2.
        answer = PushAnswer(stocks, (++round + 1) / 2);
        // Messages left from the last pair would lengthen the duplicate search and could hide
        // repeated ones. The items' marks are not reset.
        engine.ClearHits();
        hits.clear();
    };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(viaEngine, byHand, between);
    state.counters["ratio"] = ratio.Median();
    WaitAlarmState(-1);
    DestroyAllMarketTables();
}
// With a fixed iteration count the library calls the function once, without trial runs that would
// build the market again.
BENCHMARK(PushAnswerAgainstHandLoop)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(21);

}  // namespace
}  // namespace alarmbench
