// The detail page's tables on the headless screen. "TickDay": a day of
// 20000 trades (every other time 200 fewer) answered to the tick list,
// which reads them, keeps the trades of a lot or more and fills its page,
// against parsing the records in a plain loop: reading the trades out of
// the answer and keeping those of a lot or more.
// "SpreadPushes": 10000 pushes into a price table of 2000 levels sorted by
// volume, each finding its level and marking the page for its next paint,
// against reading the same pushes and updating a plain price-ordered
// vector by binary search.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/grid/BenchScreen.h"
#include "comm/CStockInfo.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "comm/TickRecord.h"
#include "formula/ViewParamBlock.h"
#include "grid/CGridSpread.h"
#include "grid/CGridTrendDetail.h"
#include "grid/CTableBaseWnd.h"
#include "grid/ColumnDefApi.h"
#include "platform/win/WinStyles.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/CompleteAnswer.h"
#include "tests/support/MachineLoad.h"

namespace detailbench {
namespace {

constexpr WORD kShares = 0x1101;
constexpr int kTrades = 20000;
constexpr int kLevels = 2000;
constexpr int kPushes = 10000;
constexpr WORD kVolumeField = 11067;
constexpr std::int32_t kLowest = 10000;
constexpr std::int32_t kStep = 10;
// The middle of the price ladder: 10000 + 2000 * 10 / 2 = 20000, with levels from 10000 to 29990.
constexpr std::int32_t kReference = kLowest + kLevels * kStep / 2;

// The share's market, registered once.
const CStockInfo& Share() {
    static const CStockInfo* share = gridbench::BenchShare("600000", kReference);
    return *share;
}

// A detail grid of the share filling a window of the screen, set up as
// the detail page sets it up.
template <class Grid>
Grid* OpenGrid() {
    // Runs once for each Grid type, as each instantiation of the template has its own static.
    static const bool columns = [] {
        BuildColumnDefTable();
        return true;
    }();
    (void)columns;
    auto* grid = new Grid;
    grid->Create(CRect(0, 0, 10, 10), gridbench::MakeScreenWindow(), 0, WS_CHILD | WS_VISIBLE);
    grid->MoveWindow(0, 0, gridbench::kScreenWidth, gridbench::kScreenHeight);
    ViewParamBlock page{};
    page.stockCode = Share().code;
    grid->SetStockRecord(page);
    grid->SetupGrid(CTableBaseWnd::GridSetupFor(page, "缺省"));
    return grid;
}

// A 0x0601 answer of the grid's share.
std::string TickAnswer(const CKxGridTable& grid, const std::vector<TickRecord>& ticks) {
    // The request index and the key are read when the answer is built, so the grid must have its
    // share by then; both classes build their answers after OpenGrid.
    RequestHeader header;
    header.type = kPacketTicks;
    header.requestIndex = GetCurrentRequestIndex();
    header.key = grid.GetRequestKey();
    header.code = Share().code;
    PacketWriter out(header);
    out.Put(trendlayout::kTickListCountAt, static_cast<std::int32_t>(ticks.size()));
    out.Records<TickRecord>(ticks);
    return out.Take();
}

// Trade i of a day; volume is the day's total so far, not the trade's own. Minutes run from 0 to
// 239: trade 19999 gives 19999 * 240 / 20000 = 239. An even trade is struck at the bid and an odd
// one at the ask: at 20000, bid and ask are 20000 and 20010, or 19990 and 20000.
TickRecord Trade(int i, std::int32_t price, std::uint32_t volume) {
    TickRecord tick;
    tick.minuteIndex = static_cast<WORD>(i * 240 / kTrades);
    tick.second = static_cast<BYTE>(i % 60);
    tick.price = price;
    tick.volume = volume;
    tick.bid = price - (i % 2 == 0 ? 0 : kStep);
    tick.ask = tick.bid + kStep;
    return tick;
}

// Holds two answers of one day, of 20000 and 19800 trades, which Take and PlainLoop go through in
// turn, each with its own counter. Called equally often, both sides read the same answers.
class TickDay {
public:
    TickDay() : grid_(OpenGrid<CGridTrendDetail>()) {
        std::vector<TickRecord> ticks;
        std::uint32_t volume = 0;
        for (int i = 0; i < kTrades; ++i) {
            // Single trades run from 100 to 700, so none falls below kLot and PlainLoop keeps them
            // all. Prices stay between 19800 and 20199.
            volume += 100 * static_cast<std::uint32_t>(1 + i % 7);
            ticks.push_back(Trade(i, kReference + (i * 37) % 400 - 200, volume));
        }
        answers_[0] = TickAnswer(*grid_, ticks);
        // A day a page shorter, so that each answer moves the scroll bar.
        ticks.resize(kTrades - 200);
        answers_[1] = TickAnswer(*grid_, ticks);
    }

    void Take() {
        const CommEvent event = testsupport::CompleteAnswerEvent(answers_[taken_++ % 2]);
        grid_->ReceiveAnswer(&event);
    }
    void PlainLoop() {
        const std::string& answer = answers_[read_++ % 2];
        const PacketReader packet(answer.data(), static_cast<int>(answer.size()));
        const auto count = packet.Get<std::int32_t>(16);
        records_.clear();
        std::uint32_t before = 0;
        for (int i = 0; i < count && packet.Holds(kRequestHeaderSize + i * TickRecord::kSize, TickRecord::kSize); ++i) {
            TickRecord tick = TickRecord::Read(packet, kRequestHeaderSize + i * TickRecord::kSize);
            const std::uint32_t cumulative = tick.volume;
            // Turns running totals into single trades: 100, 300, 600 become 100, 200, 300. The
            // total is put aside first, since tick.volume is overwritten.
            tick.volume -= before;
            before = cumulative;
            if (tick.volume >= kLot) records_.push_back(tick);
        }
        benchmark::DoNotOptimize(records_.data());
    }

private:
    static constexpr std::uint32_t kLot = 100;
    CGridTrendDetail* grid_;
    std::string answers_[2];
    unsigned taken_ = 0;
    unsigned read_ = 0;
    std::vector<TickRecord> records_;
};

// A push of the share's quote record: last price, cumulative volume, bid
// and ask.
std::string Push(std::int32_t price, std::uint32_t volume) {
    // Only the type is set in the header, as a push answers no request. Further down, the bid is
    // put one step below the last price and the ask at it.
    RequestHeader header;
    header.type = kPacketCodeList;
    PacketWriter out(header);
    out.Put(quotelayout::kPushCountAt, std::int32_t{1});
    out.Put(QuoteRecordHead{Share().code, {}});
    StockQuoteBody body{};
    body.last = price;
    body.volume = volume;
    body.bids[0].price = price - kStep;
    body.asks[0].price = price;
    out.Put(body);
    return out.Take();
}

// Drives a price table with pushes whose volumes run on from the day's total. Pushes works on the
// grid alone and PlainLoop on plain_ alone. Reset brings both back to the same levels and has to
// run before each round, since the pushes repeat the same cumulative volumes.
class SpreadPushes {
public:
    SpreadPushes() : grid_(OpenGrid<CGridSpread>()) {
        std::vector<TickRecord> ticks;
        std::uint32_t volume = 0;
        for (int i = 0; i < kLevels; ++i) {
            volume += 100 * static_cast<std::uint32_t>(1 + (i * 7919) % 50);
            ticks.push_back(Trade(i, kLowest + i * kStep, volume));
        }
        answer_ = TickAnswer(*grid_, ticks);
        lastVolume_ = volume;
        for (int k = 0; k < kPushes; ++k) {
            volume += 100;
            // 7919 and 2000 share no factor, so each run of 2000 pushes meets every level once,
            // jumping about: the second push goes to level 1919, price 29190. Over 10000 pushes
            // every level gains 5 * 100.
            const std::int32_t price = kLowest + ((k * 7919) % kLevels) * kStep;
            pushes_.push_back(Push(price, volume));
        }
        // Made in a second pass, when pushes_ has stopped growing, so no string moves after its
        // event is made.
        for (const std::string& push : pushes_) events_.push_back(testsupport::CompleteAnswerEvent(push));
    }

    // The day's levels afresh, sorted by volume; and the plain vector's.
    void Reset() {
        const CommEvent event = testsupport::CompleteAnswerEvent(answer_);
        grid_->ReceiveAnswer(&event);
        grid_->OnHeaderClick(GridCellId{0, grid_->GetColumnIndexByField(kVolumeField)}, -1);
        plain_.clear();
        // Copied from the grid's own rows, so both sides start from equal volumes; then put in
        // falling price order, which the binary search in PlainLoop needs.
        for (const CGridSpread::PriceLevel* level : grid_->Rows()) plain_.push_back(*level);
        std::sort(plain_.begin(), plain_.end(), [](const auto& a, const auto& b) { return a.price > b.price; });
    }
    void Pushes() {
        for (const CommEvent& event : events_) grid_->ReceiveAnswer(&event);
    }
    void PlainLoop() {
        std::uint32_t before = lastVolume_;
        for (const std::string& push : pushes_) {
            const PacketReader packet(push.data(), static_cast<int>(push.size()));
            // The size is checked before the code is read, and a push of another share is passed
            // over without touching before.
            if (packet.Count() < 1 || !packet.Holds(kRequestHeaderSize, kPushRecordSize) ||
                packet.CodeAt(kRequestHeaderSize) != Share().code) {
                continue;
            }
            const auto price = packet.Get<std::int32_t>(kRequestHeaderSize + CGridSpread::kPushPrice);
            const auto volume = packet.Get<std::uint32_t>(kRequestHeaderSize + CGridSpread::kPushVolume);
            // With prices falling, this finds the first level not above the wanted price: among
            // 10020, 10010, 10000 a search for 10010 stops at the second. A price without a level
            // stops at a lower one or at the end, so the price is compared next.
            const auto at = std::lower_bound(plain_.begin(), plain_.end(), price,
                                             [](const auto& level, std::int32_t wanted) { return level.price > wanted; });
            if (at != plain_.end() && at->price == price) at->volume += static_cast<std::int32_t>(volume - before);
            // Moved on even when no level matched, so that volume is not added to the next push's
            // level. The first push of a round adds 100, its total less lastVolume_.
            before = volume;
        }
        benchmark::DoNotOptimize(plain_.data());
    }

private:
    static constexpr std::size_t kPushRecordSize = sizeof(QuoteRecordHead) + sizeof(StockQuoteBody);
    CGridSpread* grid_;
    std::string answer_;
    std::uint32_t lastVolume_ = 0;
    std::vector<std::string> pushes_;
    std::vector<CommEvent> events_;
    std::vector<CGridSpread::PriceLevel> plain_;
};

TickDay& Day() {
    static TickDay day;
    return day;
}

SpreadPushes& Spread() {
    static SpreadPushes spread;
    return spread;
}

void TickDayTaken(benchmark::State& state) {
    for (auto _ : state) Day().Take();
}

void TickDayOverPlainLoop(benchmark::State& state) {
    auto grid = [] { Day().Take(); };
    auto plain = [] { Day().PlainLoop(); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(grid, plain);
    state.counters["ratio"] = ratio.Median();
    state.counters["ratio_min"] = ratio.Min();
    state.counters["load"] = testsupport::MachineLoad();
}

void SpreadPushesTaken(benchmark::State& state) {
    for (auto _ : state) {
        // Reset is left out of the timing, so only the 10000 pushes are measured.
        state.PauseTiming();
        Spread().Reset();
        state.ResumeTiming();
        Spread().Pushes();
    }
}

void SpreadPushesOverPlainLoop(benchmark::State& state) {
    auto grid = [] { Spread().Pushes(); };
    auto plain = [] { Spread().PlainLoop(); };
    // Handed over as the third step, since both jobs leave their volumes changed.
    auto reset = [] { Spread().Reset(); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(grid, plain, reset);
    state.counters["ratio"] = ratio.Median();
    state.counters["ratio_min"] = ratio.Min();
    state.counters["load"] = testsupport::MachineLoad();
}

BENCHMARK(TickDayTaken)->Unit(benchmark::kMillisecond);
BENCHMARK(TickDayOverPlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(SpreadPushesTaken)->Unit(benchmark::kMillisecond);
BENCHMARK(SpreadPushesOverPlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace detailbench
