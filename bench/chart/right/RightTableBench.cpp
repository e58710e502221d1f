// Pushed quotes reaching the right-hand tables of one stock: batches of
// quote records, each holding the stock once, handed to its stock table,
// name line and tick list, which find the stock's record, update their
// cells and repaint what changed on a recording DC; against the same
// record searches and decoding in a plain loop.

#include <benchmark/benchmark.h>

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
#include "platform/base/ByteWriter.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/net/CommEvent.h"
#include "tests/support/AlternatingRatio.h"

namespace {

constexpr int kRecords = 2000;
constexpr int kBatches = 1000;
// Batches differ in the stock's price, so every one changes cells.
constexpr int kVariants = 16;
constexpr int kStockAt = kRecords / 2;
constexpr WORD kShares = 0x1101;
constexpr std::size_t kRecordSize = 32 + 112;

StockCode CodeOf(int i) {
    StockCode code;
    code.marketType = kShares;
    char text[8];
    std::snprintf(text, sizeof text, "6%05d", i);
    code.SetCode(text);
    return code;
}

std::string Batch(int variant) {
    plat::ByteWriter out;
    out.U16(kPacketCodeList);
    out.U8(0);
    out.U8(0);
    out.U32(0);
    out.Zeros(8);
    out.I16(kRecords);
    out.U16(0);
    for (int i = 0; i < kRecords; ++i) {
        const StockCode code = CodeOf(i);
        const bool stock = i == kStockAt;
        out.Bytes(&code, sizeof code);
        out.U16(static_cast<WORD>(100 + variant));
        out.Zeros(22);
        const std::int32_t last = 10000 + (stock ? variant * 10 : i);
        out.I32(9900);
        out.I32(10300);
        out.I32(9800);
        out.I32(last);
        out.U32(static_cast<std::uint32_t>(100000 + variant * 700));
        const float amount = 1.0e7F + static_cast<float>(variant);
        out.Bytes(&amount, sizeof amount);
        for (int level = 0; level < 5; ++level) out.I32(last - 10 * (level + 1)), out.U32(1000u * (level + 1));
        for (int level = 0; level < 5; ++level) out.I32(last + 10 * (level + 1)), out.U32(900u * (level + 1));
        out.Zeros(8);
    }
    return out.Take();
}

// The view repaints an object's update rectangle at once on its DC.
class PaintingView : public CKxView {
public:
    int RepaintObject(CKxBase* object) override {
        if (auto* drawable = dynamic_cast<CKxDrawObj*>(object)) drawable->Draw(dc.get(), object->GetUpdateRect());
        return 1;
    }
    std::unique_ptr<plat::RecordingDC> dc = std::make_unique<plat::RecordingDC>(300, 800);
};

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
        for (int i = 0; i < kVariants; ++i) batches.push_back(Batch(i));
        for (const std::string& batch : batches) {
            CommEvent& event = events.emplace_back();
            event.eventCode = CommEvent::kAnswerData;
            event.state = CommEvent::kComplete;
            event.totalLength = static_cast<LONG>(batch.size());
            event.receivedLength = event.totalLength;
            event.packet = reinterpret_cast<const BYTE*>(batch.data());
        }
    }

    void Tables() {
        view.dc = std::make_unique<plat::RecordingDC>(300, 800);
        for (int i = 0; i < kBatches; ++i) {
            const CommEvent& event = events[static_cast<std::size_t>(i % kVariants)];
            table.OnCommData(&event, &view);
            name.OnCommData(&event, &view);
            ticks.OnCommData(&event, &view);
        }
    }

    // The three searches of the stock's record and its decoding.
    void PlainLoop() {
        std::int64_t sum = 0;
        for (int i = 0; i < kBatches; ++i) {
            const std::string& batch = batches[static_cast<std::size_t>(i % kVariants)];
            const PacketReader packet(batch.data(), static_cast<int>(batch.size()));
            for (int search = 0; search < 3; ++search) {
                std::size_t offset = kRequestHeaderSize;
                for (int r = 0; r < packet.Count() && packet.Holds(offset, kRecordSize); ++r) {
                    const StockCode code = packet.CodeAt(offset);
                    const std::size_t size = 32 + static_cast<std::size_t>(GetNowDataEnd(&code));
                    if (IsSameStockCode(code, stock.code)) {
                        const StockQuoteModel quote = StockQuoteModel::ReadRecord(packet.Slice(offset, size));
                        sum += quote.last + quote.totalVolume + quote.statusCode;
                        break;
                    }
                    offset += size;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }

    CZelMainLink main;
    PaintingView view;
    CStockInfo stock;
    CDrawRNameCode name{CRect(0, 0, 240, 24)};
    CDrawRStockInfo table{CRect(0, 24, 240, 424), CDrawRStockInfo::kLayoutStock};
    CDrawRTickDetail ticks{CRect(0, 430, 240, 700)};
    std::vector<std::string> batches;
    std::vector<CommEvent> events;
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
