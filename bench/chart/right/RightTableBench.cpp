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
#include "platform/gdi/TextConstants.h"
#include "platform/base/ByteWriter.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/net/CommEvent.h"
#include "bench/chart/right/QuotePushBatches.h"
#include "tests/support/AlternatingRatio.h"

namespace {

using rightbench::CodeOf;
using rightbench::kBatches;
using rightbench::kStockAt;
constexpr std::size_t kRecordSize = 32 + 112;

// The view repaints an object's update rectangle at once on its DC, and
// scrolls by a blit.
class PaintingView : public CKxView {
public:
    int RepaintObject(CKxBase* object) override {
        if (auto* drawable = dynamic_cast<CKxDrawObj*>(object)) drawable->Draw(dc.get(), object->GetUpdateRect());
        return 1;
    }
    int ScrollObject(CKxBase*, const RECT& area, int dy) override {
        const CRect r(area);
        return dc->BitBlt(r.left, r.top, r.Width(), r.Height() + dy, dc.get(), r.left, r.top - dy, SRCCOPY);
    }
    std::unique_ptr<plat::RecordingDC> dc = std::make_unique<plat::RecordingDC>(300, 800);
};

// The tables' drawing by hand: the book, the last trade's figures and
// the trade list, each value drawn where it changed.
struct PlainDrawing {
    static constexpr int kRowHeight = 16;
    static constexpr int kValues = 27;
    static constexpr int kTradeRows = 16;

    void Draw(const StockQuoteModel& quote, std::int32_t reference) {
        std::int32_t values[kValues] = {quote.last, quote.last - reference, quote.high, quote.low, quote.open};
        for (int level = 0; level < StockQuoteModel::kLevels; ++level) {
            values[5 + level] = quote.askPrice[level];
            values[10 + level] = static_cast<std::int32_t>(quote.askVolume[level]);
            values[15 + level] = quote.bidPrice[level];
            values[20 + level] = static_cast<std::int32_t>(quote.bidVolume[level]);
        }
        // The change in hundredths of a percent, the volume in lots.
        values[25] = static_cast<std::int32_t>((quote.last - reference) * 10000LL / reference);
        values[26] = static_cast<std::int32_t>(quote.totalVolume / 100);
        for (int k = 0; k < kValues; ++k) {
            if (values[k] == shown[k]) continue;
            shown[k] = values[k];
            const bool price = k < 10 || (k >= 15 && k < 20) || k == 25;
            const int row = k % 12;
            const CRect place(k < 12 ? 40 : 160, 24 + row * kRowHeight, k < 12 ? 120 : 240, 24 + (row + 1) * kRowHeight);
            Text(place, values[k], price, values[k] >= reference ? 0x0000FF : 0x00FF00);
            if (k < 2) CPublicData::DrawMarkGlyph(dc.get(), CRect(place.left - 8, place.top + 4, place.left, place.top + 12),
                                                 0x0000FF, values[1] >= 0 ? 1 : 0);
        }
        // A trade where the day's volume grew.
        const auto volume = static_cast<std::int32_t>(quote.totalVolume - tradeVolume);
        const bool traded = quote.totalVolume > tradeVolume;
        tradeVolume = quote.totalVolume;
        if (!traded) return;
        const CRect trades(0, 430, 240, 430 + kTradeRows * kRowHeight);
        dc->BitBlt(trades.left, trades.top, trades.Width(), trades.Height() - kRowHeight, dc.get(), trades.left,
                   trades.top + kRowHeight, SRCCOPY);
        const int top = trades.bottom - kRowHeight;
        dc->FillSolidRect(CRect(trades.left, top, trades.right, trades.bottom), 0);
        char time[16];
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", quote.minuteIndex / 60, quote.minuteIndex % 60, quote.seconds);
        CRect at(0, top, 80, top + kRowHeight);
        dc->DrawText(time, -1, &at, DT_LEFT | DT_SINGLELINE);
        Text(CRect(80, top, 160, top + kRowHeight), quote.last, true, 0x0000FF);
        Text(CRect(160, top, 230, top + kRowHeight), volume / 100, false, 0x00FFFF);
        CPublicData::DrawMarkGlyph(dc.get(), CRect(230, top + 4, 238, top + 12), 0x0000FF, 1);
    }

    void Text(CRect place, std::int32_t value, bool price, COLORREF colour) {
        char text[24];
        if (price) {
            std::snprintf(text, sizeof text, "%.2f", value / 100.0);
        } else {
            std::snprintf(text, sizeof text, "%d", value);
        }
        dc->SetTextColor(colour);
        dc->DrawText(text, -1, &place, DT_RIGHT | DT_SINGLELINE);
    }

    std::unique_ptr<plat::RecordingDC> dc;
    std::int32_t shown[kValues] = {};
    std::uint32_t tradeVolume = 0;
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
    }

    void Tables() {
        view.dc = std::make_unique<plat::RecordingDC>(300, 800);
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
        plain.dc = std::make_unique<plat::RecordingDC>(300, 800);
        CFont* font = table.GetFontItem() != nullptr ? table.GetFontItem()->GetFont() : nullptr;
        CGdiObject* oldFont = font != nullptr ? plain.dc->SelectObject(font) : nullptr;
        plain.dc->SetBkMode(TRANSPARENT);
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
                        if (search == 0) plain.Draw(quote, stock.referencePrice);
                        break;
                    }
                    offset += size;
                }
            }
        }
        if (oldFont != nullptr) plain.dc->SelectObject(oldFont);
    }

    CZelMainLink main;
    PaintingView view;
    CStockInfo stock;
    CDrawRNameCode name{CRect(0, 0, 240, 24)};
    CDrawRStockInfo table{CRect(0, 24, 240, 424), CDrawRStockInfo::kLayoutStock};
    CDrawRTickDetail ticks{CRect(0, 430, 240, 700)};
    rightbench::PushBatches pushes;
    PlainDrawing plain;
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
