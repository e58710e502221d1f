#pragma once
// A share's intraday page on 800 x 600 in a window of the headless screen,
// with three other shares of its market to overlay, and the quote pushes
// of the four shares through a day (241 minutes x 20).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/core/CKxView.h"
#include "chart/trend/CCutStockTrend.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockLookup.h"
#include "formula/CZelMainLink.h"
#include "foundation/CPublicData.h"
#include "platform/afx/CWnd.h"
#include "platform/win/Backend.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "tests/support/CompleteAnswer.h"
#include "tests/support/OneShareMarket.h"
#include "tests/support/PacketHeaders.h"

namespace overlaidpage {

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

inline std::int32_t PriceAt(int stock, int step) { return kReference + (stock * 53 + step * 37) % 400 - 200; }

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
    // The three other shares laid over the price figure.
    void AddOverlays() {
        for (int k = 1; k <= kOverlays; ++k) region_->AddOverlay(stocks_[static_cast<std::size_t>(k)], &view_);
    }
    // One minute of the share and of each overlay, as a pass of pushes
    // starts from.
    void StartDay() {
        Deliver(MinutesAnswer(kPacketTrendMinutes, region_->GetRequestKey(), *stocks_[0], 1));
        for (int k = 0; k < region_->GetOverlayCount(); ++k) {
            Deliver(MinutesAnswer(kPacketOverlayMinutes, region_->GetOverlayKey(k),
                                  *stocks_[static_cast<std::size_t>(k + 1)], 1));
        }
    }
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
        PacketWriter out(testsupport::AnswerHeaderOf(type, key, stock.code, static_cast<std::int16_t>(minutes)));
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

// A quote push of the four shares at a step of the day: the header with
// the count, then the shares' quote records.
inline std::string QuotePush(const std::vector<CStockInfo*>& stocks, int step) {
    PacketWriter out(testsupport::AnswerHeaderOf(kPacketCodeList));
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

// The day's pushes in order.
inline std::vector<std::string> DayOfPushes(const std::vector<CStockInfo*>& stocks) {
    std::vector<std::string> pushes;
    for (int step = 0; step < kMinutes * kPushesPerMinute; ++step) pushes.push_back(QuotePush(stocks, step));
    return pushes;
}

}  // namespace overlaidpage
