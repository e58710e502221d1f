// The right-hand panel under load. A panel beside a K-line page that has
// made the objects of every bottom mode takes push batches as its view
// hands them on (every visible object of the view's list and the panel's
// manager), against the same batches handed only to the objects it shows
// and the manager. And a day of trades
// taken into the price-level chart, against the same binary-search inserts
// into a plain vector.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "chart/core/CKxView.h"
#include "chart/right/CCutRBottom.h"
#include "chart/right/CCutRMainManager.h"
#include "chart/right/CDrawRPriceTable.h"
#include "chart/right/RightPanelData.h"
#include "formula/CZelMainLink.h"
#include "foundation/CPublicData.h"
#include "bench/chart/right/QuotePushBatches.h"
#include "tests/support/AlternatingRatio.h"

namespace {

using rightbench::CodeOf;
using rightbench::kBatches;
using rightbench::kStockAt;
constexpr int kTrades = 20000;

class PanelView : public CKxView {
public:
    BOOL IsEmbedded() override { return FALSE; }
};

// The members' own initializers build the push batches before the constructor body runs, so the
// body only wires up view, stock and manager and then records which objects are visible.
struct Panel {
    Panel() {
        GetPublicData()->InitDefaultItems();
        view.SetMainData(&main);
        stock.code = CodeOf(kStockAt);
        stock.SetName("示例股份");
        stock.referencePrice = 10000;
        manager = std::make_unique<CCutRMainManager>(viewkind::kStockKLine, &stock, &view);
        manager->AttachToView(&view, TRUE);
        manager->SetRect(CRect(0, 0, 240, 860), &view);
        // Every mode's objects exist; the K-line page shows the small chart.
        for (int mode : {40001, 40002, 40004, 40008, 40003}) manager->SetPanelMode(mode);
        // Taken once, after the last mode switch, because visibility depends on the mode set. A
        // later switch would leave this list stale.
        for (CKxBase* object : *view.GetObjectList()) {
            if (object->IsVisible()) shown.push_back(object);
        }
    }

    // As the page view hands an answer on.
    void FanOut() {
        for (int i = 0; i < kBatches; ++i) {
            const CommEvent& event = pushes.Event(i);
            // A copy of the list, made for each batch, keeps the loop's iterators valid even if an
            // object changes the view's list while taking the answer. The copying is part of the
            // measured time.
            const CKxView::ObjectList objects = *view.GetObjectList();
            for (CKxBase* object : objects) {
                if (object->IsVisible()) object->ReceiveAnswer(&event, &view);
            }
            manager->ReceiveAnswer(&event, &view);
        }
    }

    // Gives the same pushes in the same order as FanOut, but skips the list copy and the
    // visibility tests.
    void ShownOnly() {
        for (int i = 0; i < kBatches; ++i) {
            const CommEvent& event = pushes.Event(i);
            for (CKxBase* object : shown) object->ReceiveAnswer(&event, &view);
            manager->ReceiveAnswer(&event, &view);
        }
    }

    CZelMainLink main;
    PanelView view;
    CStockInfo stock;
    std::unique_ptr<CCutRMainManager> manager;
    // Plain pointers without ownership, usable only as long as the objects they were collected
    // from exist.
    std::vector<CKxBase*> shown;
    rightbench::PushBatches pushes;
};

// Built on the first call, which the benchmarks make ahead of their timing loops, so setup is not
// timed. Later callers get the panel in the state earlier runs left it.
Panel& SharedPanel() {
    static Panel panel;
    return panel;
}

void PanelFanOut(benchmark::State& state) {
    Panel& panel = SharedPanel();
    for (auto _ : state) panel.FanOut();
}

void FanOutOverShownObjects(benchmark::State& state) {
    Panel& panel = SharedPanel();
    auto all = [&] { panel.FanOut(); };
    auto shown = [&] { panel.ShownOnly(); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(all, shown);
    state.counters["ratio"] = ratio.Median();
}

// A day of trades: price, growing total volume, bid and ask.
std::vector<std::int32_t> TradeDay(int trades) {
    std::vector<std::int32_t> fields;
    fields.reserve(static_cast<std::size_t>(trades) * 4);
    std::uint32_t seed = 12345;
    std::int32_t total = 0;
    for (int i = 0; i < trades; ++i) {
        // Unsigned arithmetic wraps by definition, and the fixed starting seed yields the same day
        // on every run.
        seed = seed * 1103515245u + 12345u;
        // Prices run from 9500 to 10499, so at most 1000 distinct levels arise.
        const std::int32_t price = 9500 + static_cast<std::int32_t>((seed >> 8) % 1000) * 1;
        // Each trade adds between 1 and 4901, so 20000 trades stay below about 98 million and fit
        // the 32-bit total.
        total += 1 + static_cast<std::int32_t>((seed >> 20) % 50) * 100;
        // The bid equals the price when i is a multiple of 3, and lies 1 or 2 below it otherwise.
        // PlainInserts counts the former as sells, a third of the trades.
        fields.insert(fields.end(), {price, total, price - (i % 3), price + (i % 2)});
    }
    return fields;
}

struct Day {
    Day() {
        GetPublicData()->InitDefaultItems();
        stock.code = CodeOf(kStockAt);
        stock.referencePrice = 10000;
        chart.SetPriceStock(&stock, 1, nullptr);
        data.SetStock(&stock);
        chart.SetPanelData(&data);
        // The fields member is already filled by its initializer here. Converting to tick records
        // now keeps that work out of the timed Chart runs.
        for (int i = 0; i < kTrades; ++i) {
            const std::int32_t* field = &fields[static_cast<std::size_t>(i) * 4];
            TickRecord tick;
            tick.price = field[0];
            tick.volume = static_cast<std::uint32_t>(field[1]);
            tick.bid = field[2];
            tick.ask = field[3];
            ticks.push_back(tick);
        }
    }

    void Chart() {
        // Without clearing first, each run would add to the levels of the one before instead of
        // building the day anew.
        data.ClearPriceLevels();
        data.TakePriceTicks(ticks, true, nullptr);
        benchmark::DoNotOptimize(chart.GetLevels().size());
    }

    // The same levels in a plain vector, highest price first.
    void PlainInserts() {
        std::vector<CDrawRPriceTable::Level> levels;
        levels.reserve(100);
        std::int32_t last = 0;
        for (int i = 0; i < kTrades; ++i) {
            const std::int32_t* tick = &fields[static_cast<std::size_t>(i) * 4];
            // The field holds the day's running total, so a trade's own volume is the difference
            // from the previous total. The first trade counts in full, as last starts at 0.
            const std::int32_t traded = tick[1] - last;
            last = tick[1];
            // Finds the first level not above the price in the descending list. With levels 10010,
            // 10000 and 9990, a price of 10000 finds its own level, while 10005 also stops at
            // 10000 and is inserted before it.
            const auto at = std::lower_bound(levels.begin(), levels.end(), tick[0],
                                             [](const CDrawRPriceTable::Level& level, std::int32_t price) {
                                                 return level.price > price;
                                             });
            // The insert may reallocate and invalidate the earlier iterator, so only the one it
            // returns is used afterwards.
            auto level = at != levels.end() && at->price == tick[0] ? at : levels.insert(at, {tick[0], 0, 0});
            if (tick[0] == tick[2]) {
                level->sell += traded;
            } else {
                level->buy += traded;
            }
        }
        benchmark::DoNotOptimize(levels.size());
    }

    CStockInfo stock;
    RightPanelData data;
    CDrawRPriceTable chart{CRect(0, 0, 240, 400), CRect(60, 30, 30, 40)};
    // Must stay a member initializer or be filled earlier than the constructor's loop, which reads
    // it.
    std::vector<std::int32_t> fields = TradeDay(kTrades);
    std::vector<TickRecord> ticks;
};

Day& SharedDay() {
    static Day day;
    return day;
}

void PriceLevelDay(benchmark::State& state) {
    Day& day = SharedDay();
    for (auto _ : state) day.Chart();
}

// Both sides work from the same trades: the chart from the tick records, the plain loop from the
// fields they were copied from.
void PriceLevelsOverPlainVector(benchmark::State& state) {
    Day& day = SharedDay();
    auto chart = [&] { day.Chart(); };
    auto plain = [&] { day.PlainInserts(); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(chart, plain);
    state.counters["ratio"] = ratio.Median();
}

BENCHMARK(PanelFanOut)->Unit(benchmark::kMillisecond);
BENCHMARK(FanOutOverShownObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(PriceLevelDay)->Unit(benchmark::kMillisecond);
BENCHMARK(PriceLevelsOverPlainVector)->Unit(benchmark::kMillisecond);

}  // namespace
