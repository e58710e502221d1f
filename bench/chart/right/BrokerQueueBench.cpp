// Broker queues reaching a broker table: answers of 80 queued brokers of
// one Hong Kong stock, taken, grouped by price step into the page texts
// and repainted into a memory DC's bitmap each time; against decoding the
// same items and building the same texts in a plain loop; and the same
// answers taken without drawing, the page's own work. "BrokerTableDrawing":
// what the table drew for the answers (caught on a recording DC) drawn
// again through the platform's DC calls against Cairo and Pango drawing
// the same.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "chart/core/CKxView.h"
#include "chart/right/CDrawRHKBrokers.h"
#include "chart/right/CDrawRHKPageTable.h"
#include "chart/right/RightPanelData.h"
#include "comm/AnswerReceiptApi.h"
#include "comm/FixedText.h"
#include "comm/PacketReader.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "formula/CZelMainLink.h"
#include "foundation/CPublicData.h"
#include "platform/net/CommEvent.h"
#include "bench/chart/right/PaintingView.h"
#include "bench/platform/gdi/anchor/CairoFrame.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/CompleteAnswer.h"
#include "tests/support/MachineLoad.h"

namespace brokerbench {

constexpr int kAnswers = 1000;
constexpr int kVariants = 8;
constexpr int kItems = RightPanelData::kMostQueueItems;
constexpr WORD kHongKong = 0x2101;

StockCode HongKongCode() {
    StockCode code;
    code.marketType = kHongKong;
    code.SetCode("00263");
    return code;
}

// 80 items on both sides, a step change every few items, differing by
// variant.
std::string Answer(int variant) {
    const StockCode code = HongKongCode();
    RequestHeader header;
    header.type = kPacketBrokerQueue;
    header.code = code;
    PacketWriter out(header);
    // One queue, its count over the header's count and option.
    out.Put(kWideCountAt, std::int32_t{1});
    out.Put(BrokerQueueHead{code, {}, kItems});
    for (int item = 0; item < kItems; ++item) {
        BrokerQueueEntry entry{{}, static_cast<std::int16_t>(item % 2),
                               static_cast<std::int16_t>(item / (6 + variant % 3))};
        char broker[8];
        std::snprintf(broker, sizeof broker, "%04d", (item * 37 + variant * 11) % 9000 + 1000);
        CopyFixedText(entry.seat, sizeof entry.seat, broker);
        out.Put(entry);
    }
    return out.Take();
}

using rightbench::PaintingView;

struct Queues {
    explicit Queues(PaintingView::Target target) : view(target) {
        GetPublicData()->InitDefaultItems();
        view.SetMainData(&main);
        stock.code = HongKongCode();
        table.SetView(&view);
        table.SetRect(CRect(0, 0, 240, 200), &view);
        table.BuildRows(&view, CDrawRHKBrokers::kCodes);
        table.SetStocks(&stock, 1, &view);
        data.SetStock(&stock);
        table.SetPanelData(&data);
        table.Show(TRUE, &view);
        for (int variant = 0; variant < kVariants; ++variant) answers.push_back(Answer(variant));
        for (const std::string& answer : answers) events.push_back(testsupport::CompleteAnswerEvent(answer));
    }

    // Each answer taken and the table repainted.
    void Table() {
        for (int i = 0; i < kAnswers; ++i) {
            const CommEvent& event = events[static_cast<std::size_t>(i % kVariants)];
            if (const auto received = ReceivedAnswer(&event, false)) data.OnAnswer(*received, &view);
        }
    }

    // The record's items decoded and grouped into the same texts.
    void PlainLoop() {
        std::size_t sum = 0;
        for (int i = 0; i < kAnswers; ++i) {
            const std::string& answer = answers[static_cast<std::size_t>(i % kVariants)];
            const PacketReader packet(answer.data(), static_cast<int>(answer.size()));
            const std::size_t at = kRequestHeaderSize;
            if (!IsSameStockCode(packet.CodeAt(at), stock.code)) continue;
            const auto count = packet.Get<std::int32_t>(at + 16);
            std::vector<CString> entries;
            int previous = 0;
            int group = 0;
            for (int item = 0; item < count; ++item) {
                const std::size_t place = at + 20 + 8 * static_cast<std::size_t>(item);
                if (packet.Get<std::int16_t>(place + 4) != CDrawRHKBrokers::kBidSide) continue;
                const auto step = packet.Get<std::int16_t>(place + 6);
                CString entry;
                if (step != previous) {
                    previous = step;
                    entry.Format("%c %s%ds", CDrawRHKPageTable::GroupPrefix(++group), " -", std::abs(step));
                    entries.push_back(entry);
                }
                const char* broker = reinterpret_cast<const char*>(packet.Data() + place);
                entry.Format("%c %s", CDrawRHKPageTable::GroupPrefix(group),
                             CString(FixedTextView(broker, 4)).GetString());
                entries.push_back(entry);
            }
            sum += entries.size();
        }
        benchmark::DoNotOptimize(sum);
    }

    CZelMainLink main;
    PaintingView view;
    CStockInfo stock;
    RightPanelData data;
    CDrawRHKBrokers table{CDrawRHKBrokers::kBidSide};
    std::vector<std::string> answers;
    std::vector<CommEvent> events;
};

// Painted into the buffer, taken without drawing, or drawn on a DC that
// measures and leaves no pixels.
Queues& Shared(PaintingView::Target target = PaintingView::Target::kBuffer) {
    static Queues painted(PaintingView::Target::kBuffer);
    static Queues taken(PaintingView::Target::kNone);
    static Queues measured(PaintingView::Target::kMeasuring);
    if (target == PaintingView::Target::kNone) return taken;
    return target == PaintingView::Target::kMeasuring ? measured : painted;
}

void QueuesToBrokerTable(benchmark::State& state) {
    Queues& queues = Shared();
    for (auto _ : state) queues.Table();
}

void QueuesInPlainLoop(benchmark::State& state) {
    Queues& queues = Shared();
    for (auto _ : state) queues.PlainLoop();
}

void BrokerTableOverPlainLoop(benchmark::State& state, PaintingView::Target target) {
    Queues& queues = Shared(target);
    auto table = [&] { queues.Table(); };
    auto plain = [&] { queues.PlainLoop(); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(table, plain);
    state.counters["ratio"] = ratio.Median();
    state.counters["ratio_min"] = ratio.Min();
    state.counters["load"] = testsupport::MachineLoad();
}

void BrokerTableDrawing(benchmark::State& state) {
    Queues queues(PaintingView::Target::kRecording);
    // Caught in the steady state the painted runs time.
    queues.Table();
    queues.view.NewDC();
    queues.Table();
    cairoanchor::CairoFrame frame(queues.view.Drawn(), PaintingView::kWidth, PaintingView::kHeight);
    frame.Time(state);
}

BENCHMARK(QueuesToBrokerTable)->Unit(benchmark::kMillisecond);
BENCHMARK(QueuesInPlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BrokerTableOverPlainLoop, Painted, PaintingView::Target::kBuffer)->Unit(benchmark::kMillisecond);
// The page's own work: the same without drawing.
BENCHMARK_CAPTURE(BrokerTableOverPlainLoop, OwnWork, PaintingView::Target::kNone)->Unit(benchmark::kMillisecond);
// The same drawn without pixels: what the page's drawing works out (texts
// shaped and measured) apart from the pixels it sets.
BENCHMARK_CAPTURE(BrokerTableOverPlainLoop, Unpixelled, PaintingView::Target::kMeasuring)->Unit(benchmark::kMillisecond);
// The table's drawing against Cairo's.
BENCHMARK(BrokerTableDrawing)->Unit(benchmark::kMillisecond);

}  // namespace brokerbench
