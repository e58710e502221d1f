// Pushed quotes reaching the right-hand tables of one stock: batches of
// quote records, each holding the stock once, handed to its stock table
// (which hands them to the panel's data), name line and tick list, which
// find the stock's record, update their cells and repaint what changed
// into the view's buffer, as a window's view paints; against the same
// record searches and decoding in a plain loop; and the same pushes
// taken without drawing, the page's own work. "TablesDrawing": what the
// tables drew for the pushes (caught on a recording DC) drawn again
// through the platform's DC calls against Cairo and Pango drawing the same.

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
#include "chart/right/RightPanelData.h"
#include "chart/right/StockQuoteModel.h"
#include "comm/AnswerReceiptApi.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "disk/files/NowDataEnd.h"
#include "formula/CZelMainLink.h"
#include "foundation/CPublicData.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/net/CommEvent.h"
#include "bench/chart/right/PaintingView.h"
#include "bench/platform/gdi/anchor/CairoFrame.h"
#include "bench/chart/right/QuotePushBatches.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/MachineLoad.h"

namespace {

using rightbench::CodeOf;
using rightbench::kBatches;
using rightbench::kStockAt;
constexpr std::size_t kRecordSize = sizeof(QuoteRecordHead) + sizeof(StockQuoteBody);

using rightbench::PaintingView;

struct Pushes {
    explicit Pushes(PaintingView::Target target) : view(target) {
        GetPublicData()->InitDefaultItems();
        view.SetMainData(&main);
        stock.code = CodeOf(kStockAt);
        stock.SetName("示例股份");
        stock.referencePrice = 10000;
        name.SetView(&view);
        name.BuildRows(&view);
        name.SetStocks(&stock, 1, &view);
        data.SetStock(&stock);
        name.SetPanelData(&data);
        table.SetView(&view);
        table.BuildRows(&view);
        table.SetStocks(&stock, 1, &view);
        table.SetPanelData(&data);
        ticks.SetView(&view);
        ticks.BuildRows(&view, CDrawRTickDetail::kLayoutStock);
        ticks.SetStocks(&stock, 1, &view);
        ticks.SetPanelData(&data);
    }

    // On the view's DC as it stands: a fresh one (NewDC) is made untimed
    // before each run.
    void Tables() {
        for (int i = 0; i < kBatches; ++i) {
            const CommEvent& event = pushes.Event(i);
            if (const auto received = ReceivedAnswer(&event, false)) data.OnAnswer(*received, &view);
        }
    }

    // The three searches of the stock's record and its decoding.
    void PlainLoop() {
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
                        benchmark::DoNotOptimize(quote);
                        break;
                    }
                    offset += size;
                }
            }
        }
    }

    CZelMainLink main;
    PaintingView view;
    CStockInfo stock;
    RightPanelData data;
    CDrawRNameCode name{CRect(0, 0, 240, 24)};
    CDrawRStockInfo table{CRect(0, 24, 240, 424), CDrawRStockInfo::kLayoutStock};
    CDrawRTickDetail ticks{CRect(0, 430, 240, 700)};
    rightbench::PushBatches pushes;
};

// Painted into the buffer, taken without drawing, or drawn on a DC that
// measures and leaves no pixels.
Pushes& Shared(PaintingView::Target target = PaintingView::Target::kBuffer) {
    static Pushes painted(PaintingView::Target::kBuffer);
    static Pushes taken(PaintingView::Target::kNone);
    static Pushes measured(PaintingView::Target::kMeasuring);
    if (target == PaintingView::Target::kNone) return taken;
    return target == PaintingView::Target::kMeasuring ? measured : painted;
}

void PushesToTables(benchmark::State& state) {
    Pushes& pushes = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        pushes.view.NewDC();
        state.ResumeTiming();
        pushes.Tables();
    }
}

void PlainSearch(benchmark::State& state) {
    Pushes& pushes = Shared();
    for (auto _ : state) pushes.PlainLoop();
}

void TablesOverPlainLoop(benchmark::State& state, PaintingView::Target target) {
    Pushes& pushes = Shared(target);
    auto tables = [&] { pushes.Tables(); };
    auto plain = [&] { pushes.PlainLoop(); };
    testsupport::AlternatingRatio ratio;
    auto freshDC = [&] { pushes.view.NewDC(); };
    for (auto _ : state) ratio.Run(tables, plain, freshDC);
    state.counters["ratio"] = ratio.Median();
    state.counters["ratio_min"] = ratio.Min();
    state.counters["load"] = testsupport::MachineLoad();
}

void TablesDrawing(benchmark::State& state) {
    Pushes pushes(PaintingView::Target::kRecording);
    // Caught in the steady state the painted runs time.
    pushes.Tables();
    pushes.view.NewDC();
    pushes.Tables();
    cairoanchor::CairoFrame frame(pushes.view.Drawn(), PaintingView::kWidth, PaintingView::kHeight);
    frame.Time(state);
}

BENCHMARK(PushesToTables)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainSearch)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TablesOverPlainLoop, Painted, PaintingView::Target::kBuffer)->Unit(benchmark::kMillisecond);
// The page's own work: the same without drawing.
BENCHMARK_CAPTURE(TablesOverPlainLoop, OwnWork, PaintingView::Target::kNone)->Unit(benchmark::kMillisecond);
// The same drawn without pixels: what the page's drawing works out (texts
// shaped and measured) apart from the pixels it sets.
BENCHMARK_CAPTURE(TablesOverPlainLoop, Unpixelled, PaintingView::Target::kMeasuring)->Unit(benchmark::kMillisecond);
// The tables' drawing against Cairo's.
BENCHMARK(TablesDrawing)->Unit(benchmark::kMillisecond);

}  // namespace
