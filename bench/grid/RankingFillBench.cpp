// The nine blocks of 综合排名 on the headless screen. "RankingFill": one
// answer of 30 rows for each of the nine kinds, split as the page splits
// it and handed to the blocks, against looking the same codes up in a hash
// map and formatting their price and value texts directly.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/grid/BenchScreen.h"
#include "comm/CStockInfo.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketWriter.h"
#include "comm/StockCode.h"
#include "foundation/ValueText.h"
#include "grid/CZelGridTableSpe.h"
#include "grid/ColumnDefApi.h"
#include "platform/win/WinStyles.h"
#include "tests/support/AlternatingRatio.h"

namespace rankingbench {
namespace {

constexpr int kKinds = 9;
constexpr int kRows = 30;
constexpr std::int32_t kReference = 1000;
// A block tall enough to ask for 30 rows: trunc((672 - 0.5) / 21) - 1.
constexpr int kBlockWidth = 300;
constexpr int kBlockHeight = 672;
constexpr const char* kCodes[] = {"600000", "600010", "600011", "600012"};

// The kind's part of the answer: its bit alone in the mask, its records.
std::string Part(WORD kind) {
    RequestHeader header;
    header.count = static_cast<std::int16_t>(kind);
    header.option = kRows;
    PacketWriter out(header);
    out.PadTo(rankinglayout::kRecordsAt);
    for (int row = 0; row < kRows; ++row) {
        StockCode code;
        code.marketType = 0x1101;
        code.SetCode(kCodes[row % 4]);
        out.Put(RankingRecord{code, kReference + 3 * row - 40, 1000 - 30 * row});
    }
    return out.Take();
}

class RankingPage {
public:
    RankingPage() {
        BuildColumnDefTable();
        for (const char* code : kCodes) {
            CStockInfo* stock = gridbench::BenchShare(code, kReference);
            byCode_[std::string(stock->code.CodeView())] = stock;
        }
        CWnd* screen = gridbench::MakeScreenWindow();
        for (int cell = 0; cell < kKinds; ++cell) {
            const auto kind = static_cast<WORD>(1 << cell);
            // Kept for the program's life, as the screen is.
            auto* block = new CZelGridTableSpe;
            const int left = (cell % 3) * kBlockWidth;
            block->Create(CRect(left, 0, left + kBlockWidth, kBlockHeight), screen, 1000 + cell, WS_CHILD | WS_VISIBLE);
            block->BindRanking(cell, kind);
            block->OnColumnsChanged("缺省");
            blocks_[static_cast<std::size_t>(cell)] = block;
            parts_[static_cast<std::size_t>(cell)] = Part(kind);
        }
        blocks_[0]->BuildRankingRequest(1, 0x1101);
    }

    void Fill() {
        for (int cell = 0; cell < kKinds; ++cell) {
            const std::string& part = parts_[static_cast<std::size_t>(cell)];
            blocks_[static_cast<std::size_t>(cell)]->OnRankingData(reinterpret_cast<const BYTE*>(part.data()),
                                                                   static_cast<int>(part.size()));
        }
    }
    void PlainLoop() {
        texts_.clear();
        for (const std::string& part : parts_) {
            const PacketReader packet(part.data(), static_cast<int>(part.size()));
            for (const RankingRecord& record : packet.Records<RankingRecord>(rankinglayout::kRecordsAt, kRows)) {
                const auto found = byCode_.find(std::string(record.code.CodeView()));
                if (found == byCode_.end()) continue;
                texts_.push_back(FormatIntText(record.price, found->second->referencePrice, 100, 2, 0));
                texts_.push_back(FormatIntText(record.value, 0, 100, 2, kValueTextPercent));
            }
        }
        benchmark::DoNotOptimize(texts_.data());
    }

private:
    std::array<CZelGridTableSpe*, kKinds> blocks_{};
    std::array<std::string, kKinds> parts_;
    std::unordered_map<std::string, CStockInfo*> byCode_;
    std::vector<CString> texts_;
};

RankingPage& Page() {
    static RankingPage page;
    return page;
}

void RankingFill(benchmark::State& state) {
    for (auto _ : state) Page().Fill();
}

void RankingFillOverPlainLoop(benchmark::State& state) {
    auto blocks = [] { Page().Fill(); };
    auto plain = [] { Page().PlainLoop(); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(blocks, plain);
    state.counters["ratio"] = ratio.Median();
}

BENCHMARK(RankingFill)->Unit(benchmark::kMillisecond);
BENCHMARK(RankingFillOverPlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rankingbench
