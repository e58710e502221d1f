/*
 * Measures finding a security by code, by initials and by name among four registered market
 * tables, and reading those tables back from their stock files. The lookup benchmarks share one
 * runner, which builds the markets before the timed loop and passes a running index that wraps at
 * the number of securities. The lookups go to the program's global tables, so the fixture clears
 * them before it fills them and again at its end. The file benchmark first writes the tables out,
 * then drops and reloads them in each pass.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "comm/MarketTables.h"
#include "comm/StockFiles.h"
#include "comm/StockLookup.h"

namespace marketlookupbench {

// Four markets sharing count securities, each with a unique code, name
// ("股票" and a number) and four-letter initials, in a fresh program folder.
class Markets {
public:
    explicit Markets(int count) {
        // mkdtemp replaces the X's in the buffer it is given, so the pattern has to be a writable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "jolenstar-bench-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        setenv("JOLENSTAR_HOME", m_root.c_str(), 1);
        DestroyAllMarketTables();
        const WORD types[] = {0x1100, 0x1200, 0x2100, 0x4100};
        // With 10000 securities each market gets 2500, and the first numbers are 0, 2500, 5000 and
        // 7500, so no number is used in two markets.
        const int perMarket = count / 4;
        for (int m = 0; m < 4; ++m) AddMarket(types[m], m * perMarket, perMarket);
    }
    ~Markets() {
        DestroyAllMarketTables();
        std::filesystem::remove_all(m_root);
    }

    const std::vector<StockCode>& Codes() const { return m_codes; }
    const std::vector<std::string>& Names() const { return m_names; }
    const std::vector<std::string>& Initials() const { return m_initials; }

private:
    void AddMarket(WORD type, int first, int count) {
        auto table = std::make_unique<CMarketTable>(type);
        table->marketImage.header.marketType = type;
        table->marketImage.header.subMarketCount = 1;
        table->marketImage.subMarkets[0].subMarketType = static_cast<WORD>(type | 1);
        table->marketImage.subMarkets[0].stockCount = static_cast<std::int16_t>(count);
        table->ResizeStocks(static_cast<WORD>(count));
        for (int i = 0; i < count; ++i) {
            const int n = first + i;
            char code[12];
            std::snprintf(code, sizeof code, "%06d", 600000 + n);
            const std::string name = "股票" + std::to_string(n);
            // The number's base-26 digits, lowest first, then a fixed G: 700 gives 24, 0 and 1,
            // hence YABG. The three digits repeat only from 26 * 26 * 26 = 17576 on.
            const std::string initials{static_cast<char>('A' + n % 26), static_cast<char>('A' + n / 26 % 26),
                                       static_cast<char>('A' + n / 676 % 26), 'G'};
            CStockInfo* record = table->GetStock(i);
            record->code.marketType = static_cast<WORD>(type | 1);
            record->code.SetCode(code);
            record->SetName(name);
            std::memcpy(record->initials, initials.data(), 4);
            // The keys take i, the position within this table that GetStock uses, not the running
            // number n.
            table->AddStockKeys(code, name, initials, i);
            m_codes.push_back(record->code);
            m_names.push_back(name);
            m_initials.push_back(initials);
        }
        RegisterMarketTable(std::move(table));
    }

    std::filesystem::path m_root;
    std::vector<StockCode> m_codes;
    std::vector<std::string> m_names;
    std::vector<std::string> m_initials;
};

// Looks up the securities in turn; lookup(markets, i) finds the i-th.
template <class Lookup>
void RunLookups(benchmark::State& state, Lookup lookup) {
    const Markets markets(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(lookup(markets, i++ % markets.Codes().size()));
}

void FindByCode(benchmark::State& state) {
    RunLookups(state, [](const Markets& markets, std::size_t i) { return FindStockByCode(&markets.Codes()[i], FALSE); });
}
BENCHMARK(FindByCode)->Arg(10000);

void FindByInitials(benchmark::State& state) {
    RunLookups(state, [](const Markets& markets, std::size_t i) {
        return FindStock(markets.Initials()[i].c_str(), 0, kFindByInitials, FALSE);
    });
}
BENCHMARK(FindByInitials)->Arg(10000);

void FindByName(benchmark::State& state) {
    RunLookups(state, [](const Markets& markets, std::size_t i) {
        return FindStock(markets.Names()[i].c_str(), 0, kFindByName, FALSE);
    });
}
BENCHMARK(FindByName)->Arg(10000);

// Start-up: reading the stock files of all markets back into fresh tables.
void ReadAllMarketFiles(benchmark::State& state) {
    const Markets markets(static_cast<int>(state.range(0)));
    WalkMarketTables([](CMarketTable& table) { return !WriteStockFile(&table); });
    for (auto _ : state) {
        // Dropping the previous pass's tables is part of the measured time.
        DestroyAllMarketTables();
        ReadAllStockFiles("");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ReadAllMarketFiles)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace marketlookupbench
