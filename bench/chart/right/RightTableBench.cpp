// Pushed quotes reaching the right-hand tables of one stock: batches of
// quote records, each holding the stock once, handed to its stock table,
// name line and tick list, which find the stock's record, update their
// cells and repaint what changed on a recording DC; against the same work
// in a plain loop: the same record searches and decoding, the shown values
// formatted and each changed one drawn in its place with its marks, and
// the trade list moved up a row by a blit under its new row.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chart/core/CKxView.h"
#include "chart/right/CDrawRNameCode.h"
#include "chart/right/CDrawRStockInfo.h"
#include "chart/right/CDrawRTickDetail.h"
#include "chart/right/StockQuoteModel.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "disk/NowDataEnd.h"
#include "formula/CZelMainLink.h"
#include "foundation/CPublicData.h"
#include "foundation/FontItem.h"
#include "platform/gdi/CFont.h"
#include "platform/base/ByteWriter.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/net/CommEvent.h"
#include "bench/chart/right/PaintingView.h"
#include "bench/chart/right/PlainDrawing.h"
#include "bench/chart/right/QuotePushBatches.h"
#include "tests/support/AlternatingRatio.h"

namespace {

using rightbench::CodeOf;
using rightbench::kBatches;
using rightbench::kStockAt;
constexpr std::size_t kRecordSize = 32 + 112;

struct Pushes {
    Pushes() {
        GetPublicData()->InitDefaultItems();
        view.SetMainData(&main);
        stock.code = CodeOf(kStockAt);
        stock.SetName("示例股份");
        stock.referencePrice = 10000;
        name.SetView(&view);
        name.BuildRows(&view);
        name.SetStocks(&stock, 1, &view);
        table.SetView(&view);
        table.BuildRows(&view);
        table.SetStocks(&stock, 1, &view);
        ticks.SetView(&view);
        ticks.BuildRows(&view, CDrawRTickDetail::kLayoutStock);
        ticks.SetStocks(&stock, 1, &view);
    }

    void Tables() {
        view.NewDC();
        for (int i = 0; i < kBatches; ++i) {
            const CommEvent& event = pushes.Event(i);
            table.OnCommData(&event, &view);
            name.OnCommData(&event, &view);
            ticks.OnCommData(&event, &view);
        }
    }

    // The three searches of the stock's record and its decoding, and the
    // drawing of what changed.
    void PlainLoop() {
        plain.Start(table.GetFontItem() != nullptr ? table.GetFontItem()->GetFont() : nullptr);
        for (int i = 0; i < kBatches; ++i) {
            const std::string& batch = pushes.batches[static_cast<std::size_t>(i % rightbench::kVariants)];
            const PacketReader packet(batch.data(), static_cast<int>(batch.size()));
            for (int search = 0; search < 3; ++search) {
                std::size_t offset = kRequestHeaderSize;
                for (int r = 0; r < packet.Count() && packet.Holds(offset, kRecordSize); ++r) {
                    const StockCode code = packet.CodeAt(offset);
                    const std::size_t size = 32 + static_cast<std::size_t>(GetNowDataEnd(&code));
                    if (IsSameStockCode(code, stock.code)) {
                        const StockQuoteModel quote = StockQuoteModel::ReadRecord(packet.Slice(offset, size));
                        if (search == 0) DrawByHand(quote);
                        break;
                    }
                    offset += size;
                }
            }
        }
    }

    // The book, the last price, its change, the high, low and open, the
    // change in hundredths of a percent and the volume in lots.
    void DrawByHand(const StockQuoteModel& quote) {
        const std::int32_t reference = stock.referencePrice;
        rightbench::ShownValue values[27] = {{quote.last, true},     {quote.last - reference, true},
                                             {quote.high, true},     {quote.low, true},
                                             {quote.open, true}};
        for (int level = 0; level < StockQuoteModel::kLevels; ++level) {
            values[5 + level] = {quote.askPrice[level], true};
            values[10 + level] = {static_cast<std::int32_t>(quote.askVolume[level]), false};
            values[15 + level] = {quote.bidPrice[level], true};
            values[20 + level] = {static_cast<std::int32_t>(quote.bidVolume[level]), false};
        }
        values[25] = {static_cast<std::int32_t>((quote.last - reference) * 10000LL / reference), true};
        values[26] = {static_cast<std::int32_t>(quote.totalVolume / 100), false};
        plain.DrawValues(values, 27, reference);
        plain.DrawTrade(quote.minuteIndex, quote.seconds, quote.last, quote.totalVolume);
    }

    CZelMainLink main;
    rightbench::PaintingView view;
    CStockInfo stock;
    CDrawRNameCode name{CRect(0, 0, 240, 24)};
    CDrawRStockInfo table{CRect(0, 24, 240, 424), CDrawRStockInfo::kLayoutStock};
    CDrawRTickDetail ticks{CRect(0, 430, 240, 700)};
    rightbench::PushBatches pushes;
    rightbench::PlainDrawing plain;
};

Pushes& Shared() {
    static Pushes pushes;
    return pushes;
}

void PushesToTables(benchmark::State& state) {
    Pushes& pushes = Shared();
    for (auto _ : state) pushes.Tables();
}

void PlainSearch(benchmark::State& state) {
    Pushes& pushes = Shared();
    for (auto _ : state) pushes.PlainLoop();
}

void TablesOverPlainLoop(benchmark::State& state) {
    Pushes& pushes = Shared();
    auto tables = [&] { pushes.Tables(); };
    auto plain = [&] { pushes.PlainLoop(); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(tables, plain);
    state.counters["ratio"] = ratio.Median();
}

BENCHMARK(PushesToTables)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(TablesOverPlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
