// A share's intraday page on 800 x 600 in a window of the headless screen:
// the cross-hair walked through the day's 241 minutes with the buy/sell
// force shown, against the same XOR cross-hair draws and data-box texts
// alone; and a day of quote pushes (241 minutes x 20) into the page with
// three overlaid shares, against the same series updates in a plain loop.
// Each pair is timed in turns (AlternatingRatio).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chart/core/CKxView.h"
#include "chart/kline/CrossCursorPen.h"
#include "chart/kline/ViewWindowDC.h"
#include "chart/trend/CCutStockTrend.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/trend/CDrawTBuySellForce.h"
#include "chart/trend/CDrawTOverlayTrend.h"
#include "chart/trend/CDrawTStockTrend.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockLookup.h"
#include "formula/CZelMainLink.h"
#include "foundation/CPublicData.h"
#include "platform/afx/CWnd.h"
#include "platform/gdi/FillApi.h"
#include "platform/win/Backend.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/CompleteAnswer.h"
#include "tests/support/MachineLoad.h"
#include "tests/support/OneShareMarket.h"

namespace trendcursorbench {
namespace {

constexpr WORD kShares = 0x1101;
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kMinutes = 241;
constexpr int kPushesPerMinute = 20;
constexpr int kOverlays = 3;
constexpr std::int32_t kReference = 10000;
// A share's quote record in a push.
constexpr std::size_t kQuoteRecordSize = sizeof(QuoteRecordHead) + sizeof(StockQuoteBody);
// The volume-ratio base of the shares (their records' extra value).
constexpr std::int32_t kRatioBase = 100000;

std::int32_t PriceAt(int stock, int step) { return kReference + (stock * 53 + step * 37) % 400 - 200; }

// A view on a window of the headless screen, so that the cross-hair has
// a device context to draw on.
class WindowView : public CKxView {
public:
    WindowView() {
        static const bool opened = [] {
            GetPublicData()->InitDefaultItems();
            plat::Backend::Install(std::make_shared<plat::HeadlessBackend>(SIZE{kWidth, kHeight}));
            WNDCLASS cls;
            cls.lpfnWndProc = DefWindowProc;
            cls.lpszClassName = "TrendBenchScreen";
            return RegisterClass(&cls) != 0;
        }();
        (void)opened;
        window_ = CreateWindowEx(0, "TrendBenchScreen", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, HWND(),
                                 HMENU(), HINSTANCE(), nullptr);
    }
    ~WindowView() override { DestroyWindow(window_); }
    WindowView(const WindowView&) = delete;
    WindowView& operator=(const WindowView&) = delete;
    HWND GetSafeHwnd() override { return window_; }

private:
    HWND window_ = HWND();
};

class CursorPage {
public:
    CursorPage() {
        std::vector<StockCode> codes;
        for (const char* text : {"600000", "600001", "600002", "600003"}) {
            StockCode code;
            code.marketType = kShares;
            code.SetCode(text);
            codes.push_back(code);
        }
        testsupport::RegisterShareMarket(codes, 20240503, kReference);
        for (const StockCode& code : codes) {
            stocks_.push_back(FindStockByCode(&code, FALSE));
            stocks_.back()->extraValue = kRatioBase;
        }
        view_.SetMainData(&main_);
        region_ = std::make_unique<CCutStockTrend>(CRect(0, 0, kWidth, kHeight), &view_, stocks_[0],
                                                   CCutStockTrend::kStyleFullPage);
        region_->Layout(CRect(0, 0, kWidth, kHeight), &view_, FALSE);
    }
    ~CursorPage() {
        region_.reset();
        DestroyAllMarketTables();
    }
    CursorPage(const CursorPage&) = delete;
    CursorPage& operator=(const CursorPage&) = delete;

    CCutStockTrend& Region() { return *region_; }
    CKxView& View() { return view_; }
    const std::vector<CStockInfo*>& Stocks() const { return stocks_; }
    void Deliver(const std::string& packet) {
        const CommEvent event = testsupport::CompleteAnswerEvent(packet);
        region_->ReceiveAnswer(&event, &view_);
    }

    // A minute answer of the region (0x0301) or of an overlay (0x0302):
    // the header, the quote's body with the reference price as the open,
    // then price and cumulative volume per minute.
    std::string MinutesAnswer(WORD type, DWORD key, const CStockInfo& stock, int minutes) const {
        RequestHeader header;
        header.type = type;
        header.requestIndex = static_cast<BYTE>(GetCurrentRequestIndex());
        header.key = key;
        header.code = stock.code;
        header.count = static_cast<std::int16_t>(minutes);
        PacketWriter out(header);
        StockQuoteBody body{};
        body.open = kReference;
        out.Put(trendlayout::kMinuteQuoteBodyAt, body);
        for (int minute = 0; minute < minutes; ++minute) {
            out.Put(IndexMinutePoint{PriceAt(0, minute), 1000 + static_cast<std::uint32_t>(minute) * 10});
        }
        return out.Take();
    }

private:
    std::vector<CStockInfo*> stocks_;
    CZelMainLink main_;
    WindowView view_;
    std::unique_ptr<CCutStockTrend> region_;
};

// The cross-hair's lines in XOR on the window, the last one's erased and
// the new one's drawn over the rows from the price figure's top to the
// buy/sell force figure's bottom, and the data box's texts, as a step of
// the walk draws them.
void DrawCrossHairAlone(CCutStockTrend& region, CKxView& view, int slot) {
    ViewWindowDC dc(&view);
    const CRect top = region.GetPriceFigure()->GetPainter()->GetDrawArea();
    const CRect bottom = region.GetBuySellFigure()->GetPainter()->GetDrawArea();
    const CrossCursorPen pen(dc.Get());
    for (int x : {static_cast<int>(region.GetPriceFigure()->GetPointX(std::max(slot - 1, 0))),
                  static_cast<int>(region.GetPriceFigure()->GetPointX(slot))}) {
        dc.Get()->MoveTo(x, top.top + 1);
        dc.Get()->LineTo(x, bottom.bottom);
        dc.Get()->MoveTo(top.left + 1, 200);
        dc.Get()->LineTo(bottom.right, 200);
    }
    int layout = 0;
    benchmark::DoNotOptimize(region.FormatDataBox(slot, &layout).size());
}

void CursorWalk(benchmark::State& state) {
    CursorPage page;
    CCutStockTrend& region = page.Region();
    region.SetSubIndicator(CCutStockTrend::kModeBuySellForce, FALSE);
    page.Deliver(page.MinutesAnswer(kPacketTrendMinutes, region.GetRequestKey(), *page.Stocks()[0], kMinutes));
    testsupport::AlternatingRatio ratio;
    auto walked = [&] {
        for (int slot = 0; slot < kMinutes; ++slot) region.SetCursor(slot, 200, &page.View());
        region.SetCursor(-1, -1, &page.View());
    };
    auto alone = [&] {
        for (int slot = 0; slot < kMinutes; ++slot) DrawCrossHairAlone(region, page.View(), slot);
    };
    for (auto _ : state) ratio.Run(walked, alone);
    if (region.GetReceivedCount() != kMinutes) state.SkipWithError("the minutes did not reach the region");
    state.counters["walked_over_alone"] = ratio.Median();
    state.counters["walked_over_alone_min"] = ratio.Min();
    state.counters["load"] = testsupport::MachineLoad();
}

// A quote push of the four shares at a step of the day: the header with
// the count, then the shares' quote records.
std::string QuotePush(const std::vector<CStockInfo*>& stocks, int step) {
    RequestHeader header;
    header.type = kPacketCodeList;
    header.requestIndex = static_cast<BYTE>(GetCurrentRequestIndex());
    PacketWriter out(header);
    out.Put(quotelayout::kPushCountAt, static_cast<std::uint32_t>(stocks.size()));
    for (std::size_t k = 0; k < stocks.size(); ++k) {
        QuoteRecordHead head{};
        head.code = stocks[k]->code;
        head.values.minute = static_cast<std::uint16_t>(step / kPushesPerMinute);
        StockQuoteBody body{};
        body.last = PriceAt(static_cast<int>(k), step);
        body.volume = static_cast<std::uint32_t>(1000 + step * 10);
        out.Put(head);
        out.Put(body);
    }
    return out.Take();
}

// The same series of the four shares updated from the same pushes: the
// stock found by its code, the minute's price, volume and average, and
// for the page's own share also the bid and ask sums and the volume
// ratio its sub-figures show.
struct PlainSeries {
    struct Stock {
        std::vector<std::int32_t> prices = std::vector<std::int32_t>(kMinutes);
        std::vector<std::int32_t> volumes = std::vector<std::int32_t>(kMinutes);
        std::vector<std::int32_t> averages = std::vector<std::int32_t>(kMinutes);
        std::vector<std::int32_t> bids = std::vector<std::int32_t>(kMinutes);
        std::vector<std::int32_t> asks = std::vector<std::int32_t>(kMinutes);
        std::vector<std::int32_t> ratios = std::vector<std::int32_t>(kMinutes);
        std::uint32_t total = 0;
        double amount = 0.0;
    };
    std::vector<Stock> stocks = std::vector<Stock>(kOverlays + 1);

    static std::int32_t LevelSum(const PacketReader& push, std::size_t first) {
        std::int32_t sum = 0;
        for (std::size_t level = 0; level < kQuoteLevels; ++level) {
            sum += push.Get<std::int32_t>(first + level * sizeof(QuoteLevelRecord) + offsetof(QuoteLevelRecord, volume));
        }
        return sum;
    }

    void Take(const std::vector<CStockInfo*>& records, const std::string& bytes) {
        const PacketReader push(bytes.data(), static_cast<int>(bytes.size()));
        const auto count = push.Get<std::uint32_t>(quotelayout::kPushCountAt);
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t at = quotelayout::kPushRecordsAt + k * kQuoteRecordSize;
            const StockCode code = push.CodeAt(at);
            for (std::size_t s = 0; s < records.size(); ++s) {
                if (!(code == records[s]->code)) continue;
                Stock& stock = stocks[s];
                const auto minute = push.Get<std::uint16_t>(at + quotelayout::kMinuteAt);
                const auto price = push.Get<std::int32_t>(at + quotelayout::kLastAt);
                const auto total = push.Get<std::uint32_t>(at + quotelayout::kVolumeAt);
                const std::int32_t volume = static_cast<std::int32_t>(total - stock.total);
                stock.total = total;
                stock.amount += static_cast<double>(volume) * price;
                stock.prices[minute] = price;
                stock.volumes[minute] += volume;
                stock.averages[minute] = static_cast<std::int32_t>(stock.amount / total + 0.5);
                if (s != 0) continue;
                stock.bids[minute] = LevelSum(push, at + quotelayout::kBidsAt);
                stock.asks[minute] = LevelSum(push, at + quotelayout::kAsksAt);
                stock.ratios[minute] =
                    static_cast<std::int32_t>((kMinutes - 1) * double(total) / ((minute + 1) * double(kRatioBase)));
            }
        }
        benchmark::DoNotOptimize(stocks.data());
    }
};

void OverlaidPushes(benchmark::State& state) {
    CursorPage page;
    CCutStockTrend& region = page.Region();
    const std::vector<CStockInfo*>& stocks = page.Stocks();
    for (int k = 1; k <= kOverlays; ++k) region.AddOverlay(stocks[static_cast<std::size_t>(k)], &page.View());
    std::vector<std::string> pushes;
    for (int step = 0; step < kMinutes * kPushesPerMinute; ++step) pushes.push_back(QuotePush(stocks, step));
    // Each pass starts from one minute of every share.
    auto reset = [&] {
        page.Deliver(page.MinutesAnswer(kPacketTrendMinutes, region.GetRequestKey(), *stocks[0], 1));
        for (int k = 0; k < kOverlays; ++k) {
            page.Deliver(page.MinutesAnswer(kPacketOverlayMinutes, region.GetOverlayKey(k),
                                            *stocks[static_cast<std::size_t>(k + 1)], 1));
        }
    };
    PlainSeries plain;
    testsupport::AlternatingRatio ratio;
    auto taken = [&] {
        for (const std::string& push : pushes) page.Deliver(push);
    };
    auto updated = [&] {
        for (const std::string& push : pushes) plain.Take(stocks, push);
    };
    for (auto _ : state) ratio.Run(taken, updated, reset);
    reset();
    taken();
    if (region.GetReceivedCount() != kMinutes || region.GetOverlay(kOverlays - 1)->m_nReceived != kMinutes) {
        state.SkipWithError("the pushes did not reach the region");
    }
    state.counters["taken_over_updated"] = ratio.Median();
    state.counters["taken_over_updated_min"] = ratio.Min();
    state.counters["load"] = testsupport::MachineLoad();
}

BENCHMARK(CursorWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(OverlaidPushes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trendcursorbench
