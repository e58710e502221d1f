// The large-order list ("大单") on the headless screen. "MassPushes": 1000
// pushes of 50 large-trade records (0x0A01) handed to the visible list,
// which keeps the trades between its levels, against reading the same
// records, keeping those between the levels and appending them to a
// list in a plain loop.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/grid/BenchScreen.h"
#include "comm/CStockInfo.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/StockLookup.h"
#include "grid/CGridMassData.h"
#include "grid/ColumnDefApi.h"
#include "grid/GridSetup.h"
#include "platform/win/WinStyles.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/CompleteAnswer.h"

namespace massbench {
namespace {

constexpr int kPushes = 1000;
constexpr int kRecords = 50;
constexpr std::int32_t kReference = 10000;

const CStockInfo& Share() {
    static const CStockInfo* share = gridbench::BenchShare("600012", kReference);
    return *share;
}

// Push n: 50 trades of the minute n * 240 / 1000, from 300 to 1280 lots,
// so that the default levels (400 to 800 lots) keep about two in five.
std::string Push(int n) {
    RequestHeader header;
    header.type = kPacketCodeList;
    header.key = kPacketCodeList;
    header.count = kRecords;
    PacketWriter out(header);
    std::vector<MassPushRecord> records;
    for (int i = 0; i < kRecords; ++i) {
        records.push_back({Share().code, 0, static_cast<std::int16_t>(n * 240 / kPushes), kReference + (n + i) % 200 - 100,
                           static_cast<std::uint32_t>(30000 + 2000 * ((n * 7 + i) % 50))});
    }
    out.Records<MassPushRecord>(masslayout::kPushRecordsAt, records);
    return out.Take();
}

struct PlainTrade {
    const CStockInfo* stock;
    int minute;
    std::int32_t price;
    std::uint32_t lots;
};

class MassDay {
public:
    MassDay() {
        static const bool columns = [] {
            BuildColumnDefTable();
            return true;
        }();
        (void)columns;
        // Kept for the program's life, as the screen is.
        grid_ = new CGridMassData;
        grid_->Create(CRect(0, 0, 320, 600), gridbench::MakeScreenWindow(), 1001, WS_CHILD | WS_VISIBLE);
        grid_->SetupGrid(CGridMassData::StartSetup());
        for (int n = 0; n < kPushes; ++n) pushes_.push_back(Push(n));
    }

    // The list emptied as a new request empties it.
    void Empty() { grid_->BuildMassRequest(&Share(), 0, true); }
    void Pushed() {
        for (const std::string& push : pushes_) {
            const CommEvent event = testsupport::CompleteAnswerEvent(push);
            grid_->ReceiveAnswer(&event);
        }
    }
    void PlainLoop() {
        const MassLevels& levels = grid_->GetLevels();
        trades_.clear();
        for (const std::string& push : pushes_) {
            const PacketReader reader(push.data(), static_cast<int>(push.size()));
            for (const MassPushRecord& record : reader.Records<MassPushRecord>(masslayout::kPushRecordsAt, reader.Count())) {
                const std::uint32_t lots = record.volume / 100;
                if (!levels.Holds(lots)) continue;
                const CStockInfo* stock = FindStockByCode(&record.code, FALSE);
                if (stock == nullptr) continue;
                trades_.push_back({stock, record.minute, record.price, lots});
            }
        }
        benchmark::DoNotOptimize(trades_.data());
    }

private:
    CGridMassData* grid_ = nullptr;
    std::vector<std::string> pushes_;
    std::vector<PlainTrade> trades_;
};

MassDay& Day() {
    static MassDay day;
    return day;
}

void MassPushes(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Day().Empty();
        state.ResumeTiming();
        Day().Pushed();
    }
}

void MassPushesOverPlainLoop(benchmark::State& state) {
    auto grid = [] { Day().Pushed(); };
    auto plain = [] { Day().PlainLoop(); };
    auto empty = [] { Day().Empty(); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(grid, plain, empty);
    state.counters["ratio"] = ratio.Median();
}

BENCHMARK(MassPushes)->Unit(benchmark::kMillisecond);
BENCHMARK(MassPushesOverPlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace massbench
