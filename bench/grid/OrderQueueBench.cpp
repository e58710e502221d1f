// The order-queue panel on the headless screen. "OrderQueueDay": a day of
// 5000 trades answered to the panel's grid, which lays out one row of six
// multi-line cells per trade, sizes its rows to their lines as it paints
// them and is paged to its end, against parsing the records and measuring
// every line of their cells in a plain loop; painted on the screen, and
// for the panel's own work apart from drawing, painted on a DC that
// measures its texts and draws nothing. "OrderQueueDayDrawing": what the
// panel drew for the day (caught on a recording DC) drawn again through
// the platform's DC calls against Cairo and Pango drawing the same.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/grid/BenchScreen.h"
#include "bench/platform/gdi/anchor/CairoFrame.h"
#include "comm/BuySellOrderData.h"
#include "comm/CStockInfo.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "foundation/CPublicData.h"
#include "grid/CDefBuySellOrder.h"
#include "grid/CGridRightBase.h"
#include "grid/ColumnDefApi.h"
#include "platform/afx/CClientDC.h"
#include "platform/gdi/MeasuringDC.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/win/PaintApi.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/CompleteAnswer.h"
#include "tests/support/MachineLoad.h"

namespace orderbench {
namespace {

constexpr int kTrades = 5000;
constexpr std::int32_t kReference = 10000;
constexpr int kPanelWidth = 320;
constexpr int kPanelHeight = 600;

const CStockInfo& Share() {
    static const CStockInfo* share = gridbench::BenchShare("600010", kReference);
    return *share;
}

BuySellOrderData Order(int i, std::uint32_t volume) {
    BuySellOrderData record{};
    record.minute = static_cast<std::int16_t>(i * 240 / kTrades);
    record.volume = volume;
    record.price = kReference + (i * 37) % 400 - 200;
    for (int n = 0; n < 5; ++n) {
        record.bids[n] = {record.price - 10 * (n + i % 2), 100u * static_cast<unsigned>(1 + (i + n) % 90)};
        record.asks[n] = {record.price + 10 * (n + 1), 100u * static_cast<unsigned>(1 + (i * 3 + n) % 90)};
    }
    return record;
}

class OrderQueueDay {
public:
    OrderQueueDay() {
        static const bool columns = [] {
            BuildColumnDefTable();
            return true;
        }();
        (void)columns;
        // Kept for the program's life, as the screen is.
        auto* panel = new CDefBuySellOrder;
        panel->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kPanelWidth, kPanelHeight),
                      gridbench::MakeScreenWindow(), CDefBuySellOrder::kKind);
        panel->SetStock(const_cast<CStockInfo*>(&Share()));
        grid_ = panel->GetGrid();
        RequestHeader header;
        header.type = kPacketBsoRecords;
        header.requestIndex = GetCurrentRequestIndex();
        header.key = grid_->GetRequestKey();
        PacketWriter out(header);
        out.Put(bsolayout::kCountAt, std::int32_t{kTrades});
        std::uint32_t volume = 0;
        for (int i = 0; i < kTrades; ++i) {
            volume += 100 * static_cast<std::uint32_t>(1 + i % 7);
            out.Put(Order(i, volume));
        }
        answer_ = out.Take();
    }

    // The answer taken and painted, then paged to the last row; each
    // paint on the screen, or on `into` (all of the client).
    void Take(CDC* into) {
        const CommEvent event = testsupport::CompleteAnswerEvent(answer_);
        grid_->ReceiveAnswer(&event);
        Paint(into);
        grid_->SendMessage(WM_VSCROLL, SB_TOP, 0);
        for (int position = -1; position != grid_->GetScrollPos32(SB_VERT);) {
            position = grid_->GetScrollPos32(SB_VERT);
            grid_->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
            Paint(into);
        }
    }
    void Take(bool measured) { Take(measured ? static_cast<CDC*>(&measuring_) : nullptr); }
    // What a day's paints draw.
    std::vector<plat::DrawRecord> Drawing() {
        plat::RecordingDC recording(kPanelWidth, kPanelHeight);
        Take(&recording);
        return recording.Records();
    }
    // The records read out and every line of their cells measured.
    void PlainLoop() {
        CClientDC dc(grid_);
        CFont* font = GetPublicData()->GetFontItem(CGridRightBase::kCellFontItem)->GetFont();
        CFont* old = dc.SelectObject(font);
        const PacketReader answer(answer_.data(), static_cast<int>(answer_.size()));
        const auto records = answer.Records<BuySellOrderData>(bsolayout::kRecordsAt, kTrades);
        long long width = 0;
        CString line;
        for (const BuySellOrderData& r : records) {
            line.Format("%02d:%02d", r.minute / 60, r.minute % 60);
            width += dc.GetTextExtent(line).cx;
            for (std::int32_t value : {r.price, static_cast<std::int32_t>(r.volume / 100), r.price}) {
                line.Format("%d.%02d", value / 100, value % 100);
                width += dc.GetTextExtent(line).cx;
            }
            for (int n = 0; n < 5; ++n) {
                for (std::int32_t value : {r.asks[n].price, static_cast<std::int32_t>(r.asks[n].volume / 100),
                                           r.bids[n].price, static_cast<std::int32_t>(r.bids[n].volume / 100)}) {
                    line.Format("%d.%02d", value / 100, value % 100);
                    width += dc.GetTextExtent(line).cx;
                }
            }
        }
        dc.SelectObject(old);
        benchmark::DoNotOptimize(width);
    }

private:
    // The grid paints what it needs on the screen, or all of it on a DC
    // handed to it as a paint DC.
    void Paint(CDC* into) {
        if (into != nullptr) {
            grid_->SendMessage(WM_PRINTCLIENT, into->m_hDC.value, PRF_CLIENT);
        } else {
            grid_->UpdateWindow();
        }
    }

    CKxGridTable* grid_ = nullptr;
    std::string answer_;
    plat::MeasuringDC measuring_{kPanelWidth, kPanelHeight};
};

OrderQueueDay& Day() {
    static OrderQueueDay day;
    return day;
}

void OrderQueueDayTaken(benchmark::State& state) {
    for (auto _ : state) Day().Take(false);
}

void OrderQueueDayOverPlainLoop(benchmark::State& state, bool measured) {
    auto grid = [measured] { Day().Take(measured); };
    auto plain = [] { Day().PlainLoop(); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(grid, plain);
    state.counters["ratio"] = ratio.Median();
    state.counters["ratio_min"] = ratio.Min();
    state.counters["load"] = testsupport::MachineLoad();
}

void OrderQueueDayDrawing(benchmark::State& state) {
    cairoanchor::CairoFrame frame(Day().Drawing(), kPanelWidth, kPanelHeight);
    frame.Time(state);
}

BENCHMARK(OrderQueueDayTaken)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OrderQueueDayOverPlainLoop, Painted, false)->Unit(benchmark::kMillisecond);
// The panel's own work: the same painted on the measuring DC.
BENCHMARK_CAPTURE(OrderQueueDayOverPlainLoop, OwnWork, true)->Unit(benchmark::kMillisecond);
// The panel's drawing against Cairo's.
BENCHMARK(OrderQueueDayDrawing)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orderbench
