// The A/H comparison's pair lookup for the records of a push against one
// plain hash-map lookup per record, timed in turns (AlternatingRatio,
// processor time) and printed as "ratio" (goal: under 1.2): 300 pairs, a
// push of their 300 H shares followed by their 300 A shares, each round
// repeated so the turns are long enough to time.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "tests/support/AlternatingRatio.h"
#include "tools/analysis/HAPairTable.h"

namespace hapairbench {
namespace {

constexpr int kRepeats = 200;

StockCode PairShareCode(WORD type, int number, int digits) {
    StockCode code;
    code.marketType = type;
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", digits, number);
    code.SetCode(text);
    return code;
}

void PairLookupAgainstHashMap(benchmark::State& state) {
    const int pairs = static_cast<int>(state.range(0));
    HAPairTable table;
    std::unordered_map<std::uint64_t, int> plain;
    std::vector<StockCode> pushed;
    for (int i = 0; i < pairs; ++i) {
        CStockInfo a;
        CStockInfo h;
        a.code = PairShareCode(0x1101, 600000 + 7 * i, 6);
        h.code = PairShareCode(0x2100, 100 + 13 * i, 5);
        table.Add(a, h);
        for (const StockCode& code : {a.code, h.code}) {
            std::uint64_t key = 0;
            std::memcpy(&key, &code, sizeof code);
            plain.emplace(key, i);
        }
        pushed.push_back(h.code);
    }
    for (int i = 0; i < pairs; ++i) pushed.push_back(table.Pairs()[static_cast<std::size_t>(i)]->aShare.code);
    std::uint64_t found = 0;
    auto viaTable = [&] {
        for (int r = 0; r < kRepeats; ++r) {
            for (const StockCode& code : pushed) found += table.FindPair(code) != nullptr ? 1 : 0;
        }
    };
    auto viaMap = [&] {
        for (int r = 0; r < kRepeats; ++r) {
            for (const StockCode& code : pushed) {
                std::uint64_t key = 0;
                std::memcpy(&key, &code, sizeof code);
                found += plain.find(key) != plain.end() ? 1 : 0;
            }
        }
    };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(viaTable, viaMap);
    benchmark::DoNotOptimize(found);
    state.counters["ratio"] = ratio.Median();
}
BENCHMARK(PairLookupAgainstHashMap)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(21);

}  // namespace
}  // namespace hapairbench
