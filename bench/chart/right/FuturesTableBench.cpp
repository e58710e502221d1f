// Pushed quotes and depth reaching the right-hand tables of a five-level
// futures contract: batches of 2000 futures quote records and of 2000
// depth records, each holding the contract once, handed to its quote
// table and its trade list, which find the contract's record, update
// their cells and repaint what changed into a memory DC's bitmap, as a
// view paints into its buffer; against the same record searches and
// decoding in a plain loop; and the same pushes taken without drawing,
// the page's own work. "FuturesTablesDrawing": what the tables drew for
// the pushes (caught on a recording DC) drawn again through the
// platform's DC calls against Cairo and Pango drawing the same.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/core/CKxView.h"
#include "chart/right/CDrawRFuturesDetail.h"
#include "chart/right/CDrawRFuturesInfo.h"
#include "chart/right/FuturesQuoteModel.h"
#include "chart/right/RightPanelData.h"
#include "comm/AnswerReceiptApi.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "disk/files/NowDataEnd.h"
#include "formula/CZelMainLink.h"
#include "foundation/CPublicData.h"
#include "platform/net/CommEvent.h"
#include "bench/chart/right/PaintingView.h"
#include "bench/platform/gdi/anchor/CairoFrame.h"
#include "bench/chart/right/QuotePushBatches.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/MachineLoad.h"

// Named apart from the other benchmarks of the program, which may share
// its unit.
namespace futuresbench {

using rightbench::kBatches;
using rightbench::kRecords;
using rightbench::kVariants;
constexpr int kContractAt = kRecords / 2;
constexpr WORD kFiveLevels = 0x4501;
constexpr std::size_t kQuoteRecordSize = quotelayout::kBodyAt + FuturesQuoteModel::kBodySize;

StockCode ContractOf(int i) { return rightbench::CodeOf(i, kFiveLevels, "IC%04d"); }

std::string QuoteBatch(int variant) {
    PacketWriter out = rightbench::BatchWriter(kPacketCodeList);
    for (int i = 0; i < kRecords; ++i) {
        const std::int32_t last = 5600 + (i == kContractAt ? variant : i % 7);
        QuoteRecordHead head{ContractOf(i), {static_cast<std::uint16_t>(570 + variant), 0, 0, 3, 1200, 1100, 400, 300}};
        FuturesQuoteBody body{};
        body.open = 5590;
        body.high = 5620;
        body.low = 5580;
        body.last = last;
        body.volume = static_cast<std::uint32_t>(20000 + variant * 37);
        body.openInterest = 8000;
        body.bid = last - 1;
        body.bidVolume = 30;
        body.ask = last + 1;
        body.askVolume = 20;
        body.previousSettlement = 5590;
        body.settlement = 5600;
        out.Put(head);
        out.Put(body);
    }
    return out.Take();
}

std::string DepthBatch(int variant) {
    PacketWriter out = rightbench::BatchWriter(kPacketDepthPush);
    for (int i = 0; i < kRecords; ++i) {
        DepthRecord record{ContractOf(i), {}, {}};
        for (int level = 1; level <= kQuoteLevels; ++level) {
            record.bids[level - 1] = {5600 - level - variant, static_cast<std::uint32_t>(10 * level + variant)};
            record.asks[level - 1] = {5600 + level + variant, static_cast<std::uint32_t>(20 * level + variant)};
        }
        out.Put(record);
    }
    return out.Take();
}

CommEvent EventOf(const std::string& batch) {
    CommEvent event;
    event.eventCode = CommEvent::kAnswerData;
    event.state = CommEvent::kComplete;
    event.totalLength = static_cast<LONG>(batch.size());
    event.receivedLength = event.totalLength;
    event.packet = reinterpret_cast<const BYTE*>(batch.data());
    return event;
}

using rightbench::PaintingView;

struct Contract {
    explicit Contract(PaintingView::Target target) : view(target) {
        GetPublicData()->InitDefaultItems();
        view.SetMainData(&main);
        stock.code = ContractOf(kContractAt);
        stock.SetName("中证期货");
        stock.referencePrice = 5600;
        table.SetView(&view);
        table.BuildRows(&view, &stock);
        table.SetStocks(&stock, 1, &view);
        ticks.SetView(&view);
        ticks.SetColumnWeights(&view, CDrawRTickDetail::kLayoutFutures, {70, 60, 50, 50, 40});
        ticks.SetStocks(&stock, 1, &view);
        data.SetStock(&stock);
        table.SetPanelData(&data);
        ticks.SetPanelData(&data);
        for (int i = 0; i < kVariants; ++i) {
            quotes.push_back(QuoteBatch(i));
            depths.push_back(DepthBatch(i));
        }
        for (int i = 0; i < kVariants; ++i) {
            quoteEvents.push_back(EventOf(quotes[static_cast<std::size_t>(i)]));
            depthEvents.push_back(EventOf(depths[static_cast<std::size_t>(i)]));
        }
    }

    void Tables() {
        view.NewDC();
        for (int i = 0; i < kBatches; ++i) {
            const CommEvent& quote = quoteEvents[static_cast<std::size_t>(i % kVariants)];
            if (const auto received = ReceivedAnswer(&quote, false)) data.OnAnswer(*received, &view);
            if (const auto received = ReceivedAnswer(&depthEvents[static_cast<std::size_t>(i % kVariants)], false)) data.OnAnswer(*received, &view);
        }
    }

    // Two searches of the contract's quote record and one of its depth
    // record, and their decoding.
    void PlainLoop() {
        std::int64_t sum = 0;
        for (int i = 0; i < kBatches; ++i) {
            const std::string& quoteBatch = quotes[static_cast<std::size_t>(i % kVariants)];
            const PacketReader packet(quoteBatch.data(), static_cast<int>(quoteBatch.size()));
            for (int search = 0; search < 2; ++search) {
                std::size_t offset = kRequestHeaderSize;
                for (int r = 0; r < packet.Count() && packet.Holds(offset, kQuoteRecordSize); ++r) {
                    const StockCode code = packet.CodeAt(offset);
                    const std::size_t size = quotelayout::kBodyAt + static_cast<std::size_t>(GetNowDataEnd(&code));
                    if (IsSameStockCode(code, stock.code)) {
                        const FuturesQuoteModel quote = FuturesQuoteModel::ReadRecord(packet.Slice(offset, size));
                        sum += quote.Body(FuturesQuoteModel::kLast) + quote.Body(FuturesQuoteModel::kTotalVolume);
                        break;
                    }
                    offset += size;
                }
            }
            const std::string& depthBatch = depths[static_cast<std::size_t>(i % kVariants)];
            const PacketReader depth(depthBatch.data(), static_cast<int>(depthBatch.size()));
            for (int r = 0; r < kRecords; ++r) {
                const std::size_t at = depthlayout::kRecordsAt + static_cast<std::size_t>(r) * sizeof(DepthRecord);
                if (IsSameStockCode(depth.CodeAt(at), stock.code)) {
                    const FuturesQuoteModel::Depth levels = FuturesQuoteModel::Depth::Of(depth.Get<DepthRecord>(at));
                    sum += levels.askPrice[0] + levels.bidPrice[0];
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }

    CZelMainLink main;
    PaintingView view;
    CStockInfo stock;
    RightPanelData data;
    CDrawRFuturesInfo table{CRect(0, 24, 240, 424)};
    CDrawRFuturesDetail ticks{CRect(0, 430, 240, 700)};
    std::vector<std::string> quotes;
    std::vector<std::string> depths;
    std::vector<CommEvent> quoteEvents;
    std::vector<CommEvent> depthEvents;
};

// Painted into the buffer, taken without drawing, or drawn on a DC that
// measures and leaves no pixels.
Contract& Shared(PaintingView::Target target = PaintingView::Target::kBuffer) {
    static Contract painted(PaintingView::Target::kBuffer);
    static Contract taken(PaintingView::Target::kNone);
    static Contract measured(PaintingView::Target::kMeasuring);
    if (target == PaintingView::Target::kNone) return taken;
    return target == PaintingView::Target::kMeasuring ? measured : painted;
}

void FuturesPushesToTables(benchmark::State& state) {
    Contract& contract = Shared();
    for (auto _ : state) contract.Tables();
}

void FuturesPlainSearch(benchmark::State& state) {
    Contract& contract = Shared();
    for (auto _ : state) contract.PlainLoop();
}

void FuturesTablesOverPlainLoop(benchmark::State& state, PaintingView::Target target) {
    Contract& contract = Shared(target);
    auto tables = [&] { contract.Tables(); };
    auto plain = [&] { contract.PlainLoop(); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(tables, plain);
    state.counters["ratio"] = ratio.Median();
    state.counters["ratio_min"] = ratio.Min();
    state.counters["load"] = testsupport::MachineLoad();
}

void FuturesTablesDrawing(benchmark::State& state) {
    Contract contract(PaintingView::Target::kRecording);
    // Caught in the steady state the painted runs time.
    contract.Tables();
    contract.view.NewDC();
    contract.Tables();
    cairoanchor::CairoFrame frame(contract.view.Drawn(), PaintingView::kWidth, PaintingView::kHeight);
    frame.Time(state);
}

BENCHMARK(FuturesPushesToTables)->Unit(benchmark::kMillisecond);
BENCHMARK(FuturesPlainSearch)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FuturesTablesOverPlainLoop, Painted, PaintingView::Target::kBuffer)->Unit(benchmark::kMillisecond);
// The page's own work: the same without drawing.
BENCHMARK_CAPTURE(FuturesTablesOverPlainLoop, OwnWork, PaintingView::Target::kNone)->Unit(benchmark::kMillisecond);
// The same drawn without pixels: what the page's drawing works out (texts
// shaped and measured) apart from the pixels it sets.
BENCHMARK_CAPTURE(FuturesTablesOverPlainLoop, Unpixelled, PaintingView::Target::kMeasuring)->Unit(benchmark::kMillisecond);
// The tables' drawing against Cairo's.
BENCHMARK(FuturesTablesDrawing)->Unit(benchmark::kMillisecond);

}  // namespace futuresbench
