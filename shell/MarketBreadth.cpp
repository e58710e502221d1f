/*
 * Keeps the last breadth reading of two markets and paints it as two gauges. Update reads both
 * markets from one answer into a local copy, and only when both were found and a figure moved does
 * it store them and add one trend code each. Draw works from that stored state alone.
 */
#include "shell/MarketBreadth.h"

#include <algorithm>

#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/StockLookup.h"
#include "platform/afx/CWinApp.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/ImageResources.h"

namespace {

constexpr int kBreadthIndexKinds[MarketBreadth::kMarkets] = {18, 27};
constexpr UINT kTrendBitmap = 10043;
constexpr int kTrendBlockSize = 6;  // pixels, not a packet
constexpr int kTrendBlockStep = 7;
constexpr int kBarHeight = 5;
constexpr COLORREF kBreadthRise = RGB(255, 0, 0);
constexpr COLORREF kBreadthSame = RGB(255, 255, 255);
constexpr COLORREF kBreadthFall = RGB(0, 255, 0);

// width × count / total in floating point, truncated; a share whose 16-bit
// value is negative counts as 0.
int ShareOf(int width, int count, std::int16_t total) {
    if (total == 0) return 0;
    const auto share = static_cast<std::int16_t>(static_cast<int>(static_cast<double>(width) * count / total));
    return share < 0 ? 0 : share;
}

// Loaded on the first draw and kept for the life of the process; a failed load is not tried again,
// so DrawBar tests the handle.
CBitmap& TrendBitmap() {
    static CBitmap* bitmap = [] {
        auto* loaded = new CBitmap;
        loaded->Attach(::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(kTrendBitmap)));
        return loaded;
    }();
    return *bitmap;
}

}  // namespace

// Looks for the first record with the index's code; a record list that does not fit whole in the
// answer is refused beforehand, and read is written only on a match.
bool MarketBreadth::ReadMarket(const PacketReader& answer, int indexKind, Market& read) {
    const CStockInfo* index = FindIndexStock(indexKind);
    if (index == nullptr) return false;
    const int count = answer.Count();
    const auto tickers = answer.Records<IndexTickerRecord>(indextickerlayout::kRecordsAt, count);
    if (count <= 0 || !tickers.Whole()) return false;
    for (const IndexTickerRecord& ticker : tickers) {
        if (!(ticker.code == index->code)) continue;
        read.rising = static_cast<std::int16_t>(ticker.advancing);
        read.falling = static_cast<std::int16_t>(ticker.declining);
        read.figure1 = ticker.averageRatio;
        read.figure2 = ticker.leadRising;
        read.figure3 = ticker.leadFalling;
        read.total = static_cast<std::int16_t>(ticker.members);
        return true;
    }
    return false;
}

bool MarketBreadth::Update(const PacketReader& answer) {
    std::array<Market, kMarkets> read;
    bool moved = false;
    for (int market = 0; market < kMarkets; ++market) {
        Market& now = read[static_cast<std::size_t>(market)];
        if (!ReadMarket(answer, kBreadthIndexKinds[market], now)) return false;
        const Market& before = Of(market);
        // Only these figures count as movement: an answer in which just the rising, falling or
        // total counts differ is dropped whole.
        moved = moved || now.figure1 != before.figure1 || now.figure2 != before.figure2 || now.figure3 != before.figure3;
    }
    if (!moved) return false;
    for (int market = 0; market < kMarkets; ++market) {
        Market& stored = markets_[static_cast<std::size_t>(market)];
        const Market& now = read[static_cast<std::size_t>(market)];
        // Must come before the stored figures are overwritten, as it compares old with new. A
        // market that did not move still gets a code, 3 or 6, so both trends stay in step.
        const std::int16_t code = TrendCode(now, stored);
        stored.previousFigure2 = stored.figure2;
        stored.previousFigure3 = stored.figure3;
        stored.rising = now.rising;
        stored.falling = now.falling;
        stored.total = now.total;
        stored.figure1 = now.figure1;
        stored.figure2 = now.figure2;
        stored.figure3 = now.figure3;
        std::rotate(stored.trend.begin(), stored.trend.begin() + 1, stored.trend.end());
        stored.trend.back() = code;
    }
    return true;
}

// figure1 below figure2 picks codes 4 to 6 by the move of figure3, otherwise 1 to 3 by the move of
// figure2. With figure1 40, figure2 50 and figure3 going from 8 to 10 the code is 5; with figure1
// 50 and figure2 going from 45 to 40 it is 2.
std::int16_t MarketBreadth::TrendCode(const Market& now, const Market& before) {
    if (now.figure1 < now.figure2) {
        if (now.figure3 > before.figure3) return 5;
        return now.figure3 < before.figure3 ? 4 : 6;
    }
    if (now.figure2 > before.figure2) return 1;
    return now.figure2 < before.figure2 ? 2 : 3;
}

void MarketBreadth::Draw(CDC* dc, const RECT& area) const {
    // (125 - 12) / 2 gives 56, so the bars are 54 and 56 wide and start 4 and 64 from the area's
    // left edge.
    const int barWidth = (kGaugeWidth - 12) / 2;
    const int shanghaiLeft = area.left + 4;
    const int shanghaiWidth = barWidth - 2;
    DrawBar(dc, shanghaiLeft, area.top, shanghaiWidth, Of(0));
    DrawBar(dc, shanghaiLeft + shanghaiWidth + 6, area.top, barWidth, Of(1));
}

void MarketBreadth::DrawBar(CDC* dc, int left, int top, int width, const Market& market) {
    dc->FillSolidRect(left - 2, top - 1, width + 4, kBarHeight + 2, RGB(0, 0, 0));
    const int rising = ShareOf(width, market.rising, market.total);
    const int same = ShareOf(width, market.total - market.falling - market.rising, market.total);
    // Takes what is left, so truncation leaves no gap: width 54 and total 1000 with 600 rising and
    // 300 falling give 32, 5 and 17.
    const int falling = std::max(0, width - rising - same);
    dc->FillSolidRect(left, top, rising, kBarHeight, kBreadthRise);
    dc->FillSolidRect(left + rising, top, same, kBarHeight, kBreadthSame);
    dc->FillSolidRect(left + rising + same, top, falling, kBarHeight, kBreadthFall);

    CBitmap& blocks = TrendBitmap();
    if (blocks.m_hObject == nullptr) return;
    CDC source;
    source.CreateCompatibleDC(dc);
    const HGDIOBJ old = source.SelectObject(blocks.m_hObject);
    const int blockTop = top + kBarHeight + 2;
    for (int i = 0; i < kTrendBlocks; ++i) {
        const int code = market.trend[static_cast<std::size_t>(i)];
        // Code 1 is the picture's leftmost block, code 5 starts at x 24.
        dc->BitBlt(left + i * kTrendBlockStep, blockTop, kTrendBlockSize, kTrendBlockSize, &source,
                   (code - 1) * kTrendBlockSize, 0, SRCCOPY);
    }
    // A bitmap can be selected into only one DC at a time, and later draws need this one again.
    source.SelectObject(old);
}
