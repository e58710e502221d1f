// The hot-block report over the blocks of the full sample (5000 shares).
// "NowDataOverHandCopy": the distinct stocks of every block, the now-data
// request for them and the answer's records copied into the now data (with
// its text file), against a hand-written dedupe of the same blocks' codes
// and a copy of the same answer records into a map.
// "StrengthSortOverDoubles": the strength report's header sort of 5000
// rows, against sorting the stored doubles.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "bench/disk/OfflineMarket.h"
#include "bench/grid/AnnouncedColumns.h"
#include "bench/grid/BenchScreen.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketWriter.h"
#include "comm/StockLookup.h"
#include "formula/CalcJobRecords.h"
#include "formula/ResultColumnSet.h"
#include "grid/BlockReportData.h"
#include "grid/CGridBlockReport.h"
#include "grid/CGridIntensityReport.h"
#include "platform/win/WinStyles.h"
#include "sample/SampleOptions.h"
#include "sample/SampleUniverse.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/MachineLoad.h"

namespace blockreportbench {
namespace {

constexpr int kShares = 5000;
// A row: the code, three values and the amount.
constexpr std::size_t kRecordSize = sizeof(StockCode) + 3 * sizeof(std::int32_t) + sizeof(float);

// The market's shares in the order WriteQuotedMarket gives their codes, written on the first call
// and shared by both runs. The screen is opened first, so its program folder is in place before
// the market is written.
std::vector<CStockInfo*>& Stocks() {
    static std::vector<CStockInfo*> stocks = [] {
        gridbench::OpenScreen();
        std::vector<CStockInfo*> list;
        for (const StockCode& code : benchmarket::WriteQuotedMarket(kShares)) list.push_back(FindStockByCode(&code, FALSE));
        return list;
    }();
    return stocks;
}

class NowDataRun {
public:
    // Order matters here: the blocks go into the shared block data first, then the grid is made,
    // and only then is it asked for its distinct stocks, from which the answer is built. The
    // answer thus holds one record for each stock the report asks for.
    NowDataRun() {
        const std::vector<CStockInfo*>& stocks = Stocks();
        SampleOptions options;
        options.size = SampleSize::kFull;
        const SampleUniverse universe(options);
        // The sample's blocks over the market's shares, member by member.
        std::vector<BlockReportData::BlockFile> blocks;
        for (const SampleBlock& block : universe.Blocks()) {
            std::vector<const CStockInfo*> members;
            // The modulo folds member numbers beyond the market back onto its shares: with 5000
            // shares, member 5003 becomes share 3.
            for (const int member : block.members) members.push_back(stocks[static_cast<std::size_t>(member) % stocks.size()]);
            blocks.emplace_back(CString(block.name.c_str()), std::move(members));
        }
        GetBlockReportData().SetBlocks(std::move(blocks));
        grid_ = new CGridBlockReport;
        grid_->Create(CRect(0, 0, 1200, 800), gridbench::MakeScreenWindow(), 100, WS_CHILD | WS_VISIBLE);
        // The server's answer for the distinct stocks.
        const std::vector<CStockInfo*> distinct = grid_->GetExclusiveStock();
        PacketWriter answer;
        answer.Put(fieldquotelayout::kLengthAt, static_cast<std::uint32_t>(kRecordSize * distinct.size()));
        for (std::size_t i = 0; i < distinct.size(); ++i) {
            // The first value cycles from 1000 to 1096 and the third is the stock's position: i =
            // 100 gives 1003, 1010 and 100.
            const std::int32_t values[3] = {1000 + static_cast<std::int32_t>(i % 97), 1010, static_cast<std::int32_t>(i)};
            answer.Put(distinct[i]->code);
            answer.Records(std::span<const std::int32_t>(values));
            answer.Put(1234.5f);
        }
        answer_ = answer.Take();
        benchmark::DoNotOptimize(distinct.data());
    }

    // The request goes nowhere: the bench has no page frame to send it.
    void Report() {
        grid_->SendQuoteRequest(grid_->GetExclusiveStock());
        grid_->CopyNowData(PacketReader(answer_.data(), static_cast<int>(answer_.size())));
    }

    // The same codes deduped and the same records copied by hand.
    void HandCopy() {
        // Laid out as the record is after its code, three 32-bit integers and a float, so that one
        // memcpy fills it.
        struct Quote {
            std::int32_t open, last, volume;
            float amount;
        };
        std::unordered_set<const CStockInfo*> seen;
        std::vector<StockCode> codes;
        for (const ReportBlock* block : GetBlockReportData().Blocks()) {
            for (const CStockInfo* stock : block->members) {
                // insert reports true only for the first sight of a stock, so a share in several
                // blocks adds its code once, in the order first met.
                if (seen.insert(stock).second) codes.push_back(stock->code);
            }
        }
        benchmark::DoNotOptimize(codes.data());
        std::unordered_map<std::string, Quote> quotes;
        // 28 is the offset of the first record; the bytes after it divide into whole records.
        const std::size_t count = (answer_.size() - 28) / kRecordSize;
        for (std::size_t i = 0; i < count; ++i) {
            const char* record = answer_.data() + 28 + kRecordSize * i;
            StockCode code;
            std::memcpy(&code, record, sizeof code);
            Quote& quote = quotes[code.GetCode().str()];
            // The 8 skips the record's StockCode. memcpy is used since a record's bytes need not
            // be aligned for Quote.
            std::memcpy(&quote, record + 8, sizeof quote);
        }
        benchmark::DoNotOptimize(quotes.size());
    }

private:
    CGridBlockReport* grid_ = nullptr;
    std::string answer_;
};

NowDataRun& NowData() {
    static NowDataRun run;
    return run;
}

void NowDataOverHandCopy(benchmark::State& state) {
    auto report = [] { NowData().Report(); };
    auto plain = [] { NowData().HandCopy(); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(report, plain);
    state.counters["ratio"] = ratio.Median();
    state.counters["min"] = ratio.Min();
    state.counters["load"] = testsupport::MachineLoad();
}

// The strength report with a result row per share.
class StrengthRun {
public:
    // Feeds the report as the calculation job would: columns announced, one kCalcItemDone per
    // share, then kCalcJobEnded. values_ takes each number back from the grid rather than from the
    // formula, so both sorts work on what the report holds.
    StrengthRun() {
        const std::vector<CStockInfo*>& stocks = Stocks();
        grid_ = new CGridIntensityReport;
        grid_->Create(CRect(0, 0, 1200, 800), gridbench::MakeScreenWindow(), 101, WS_CHILD | WS_VISIBLE);
        gridbench::AnnounceColumns(*grid_, kFirstId);
        // One set serves every share: its number is overwritten before each call, so the report
        // has to take the value before OnCompileData returns.
        ResultColumnSet set;
        set.AddColumn(kFirstId, CString());
        for (int i = 0; i < kShares; ++i) {
            // Scatters the values so the rows do not arrive sorted: share 0 gets -9000, share 1
            // gets 7919 / 7 - 9000, about -7868.7. 7919 and 200003 share no factor, so no two of
            // the 5000 values are equal.
            const double value = ((i * 7919) % 200003) / 7.0 - 9000.0;
            set.SetNumber(kFirstId, value);
            std::vector<ResultColumnSet*> sets{&set};
            CalcValueBlock result;
            result.columns = &sets;
            result.stock = stocks[static_cast<std::size_t>(i)];
            CalcProgressRecord progress;
            progress.total = kShares;
            progress.index = i;
            progress.value = &result;
            grid_->OnCompileData(kCalcItemDone, reinterpret_cast<LPARAM>(&progress));
            values_.emplace_back(stocks[static_cast<std::size_t>(i)], grid_->GetResultValue(stocks[static_cast<std::size_t>(i)], kFirstId));
        }
        grid_->OnCompileData(kCalcJobEnded, 0);
    }

    // order_ starts at 0, so the first flip gives 1. SortDoubles flips the same field, so the
    // direction of a call depends on the calls of both.
    void HeaderSort() {
        grid_->SetSortOrder(static_cast<BYTE>(order_ ^= 1));
        grid_->SortByField(kFirstId);
    }

    void SortDoubles() {
        // Sorts a copy, so values_ keeps the order of the shares for the next round; the copying
        // is part of what is measured.
        std::vector<std::pair<const CStockInfo*, double>> rows = values_;
        // A flipped value of 1 sorts ascending, 0 descending.
        const bool ascending = (order_ ^= 1) != 0;
        std::stable_sort(rows.begin(), rows.end(), [ascending](const auto& a, const auto& b) {
            return ascending ? a.second < b.second : a.second > b.second;
        });
        benchmark::DoNotOptimize(rows.data());
    }

private:
    static constexpr int kFirstId = 11324;
    CGridIntensityReport* grid_ = nullptr;
    std::vector<std::pair<const CStockInfo*, double>> values_;
    int order_ = 0;
};

StrengthRun& Strength() {
    static StrengthRun run;
    return run;
}

void StrengthSortOverDoubles(benchmark::State& state) {
    auto report = [] { Strength().HeaderSort(); };
    auto plain = [] { Strength().SortDoubles(); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(report, plain);
    state.counters["ratio"] = ratio.Median();
    state.counters["min"] = ratio.Min();
    state.counters["load"] = testsupport::MachineLoad();
}

BENCHMARK(NowDataOverHandCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(StrengthSortOverDoubles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace blockreportbench
