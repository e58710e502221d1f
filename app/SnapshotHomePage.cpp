/*
 * Registers two small index markets and then opens the block page in the running terminal.
 * terminal_ is a member, so the terminal is started before the constructor's body adds the
 * markets. The markets must be registered before the page is opened, so that it can find its
 * indexes.
 */
#include "app/SnapshotHomePage.h"

#include <cstddef>
#include <iterator>
#include <memory>

#include "comm/CMarketTable.h"
#include "comm/FixedText.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "platform/afx/CWinApp.h"
#include "shell/CKxDocManager.h"
#include "shell/PageTypeApi.h"

namespace {

// The two indexes of the home page's right column, in markets of their
// own: the snapshot's program folder holds no market data.
struct SnapshotIndex {
    WORD market;
    const char* code;
    const char* name;
    std::int32_t previousClose;
};

constexpr SnapshotIndex kSnapshotIndexes[] = {
    {kMarketShanghai, "1A0001", "上证指数", 3000000},
    {kMarketShenzhen, "2A01", "深证成指", 10000000},
};
constexpr std::int32_t kSnapshotTradeDate = 20240105;
// The two periods last 690 - 570 = 120 and 900 - 780 = 120, which add up to the 240 set as
// tradeMinutes.
constexpr TradingPeriod kSnapshotPeriods[] = {{570, 690}, {780, 900}};

// Builds a market with one submarket and one stock. ResizeStocks(1) must come before GetStock(0),
// and the position given to AddStockKeys is that same 0. The finished table is moved into the
// registry, so it must be complete by then.
void AddIndexMarket(const SnapshotIndex& index) {
    auto table = std::make_unique<CMarketTable>(index.market);
    MarketImage& image = table->marketImage;
    image.header.marketType = index.market;
    image.header.tradeDate = kSnapshotTradeDate;
    image.header.subMarketCount = 1;
    SubMarketRecord& sub = image.subMarkets[0];
    sub.subMarketType = index.market;
    sub.stockCount = 1;
    sub.priceUnit = 1000;
    sub.tradeMinutes = 240;
    for (std::size_t i = 0; i < std::size(kSnapshotPeriods); ++i) sub.tradingPeriods[i] = kSnapshotPeriods[i];
    CopyFixedText(sub.name, sizeof sub.name, "指数");
    CopyFixedText(image.subMarketNames[0], kSubMarketNameLength, "指数");
    table->ResizeStocks(1);
    CStockInfo* record = table->GetStock(0);
    record->code.marketType = index.market;
    record->code.SetCode(index.code);
    record->SetName(index.name);
    record->referencePrice = index.previousClose;
    table->AddStockKeys(index.code, index.name, "", 0);
    RegisterMarketTable(std::move(table));
}

}  // namespace

SnapshotHomePage::SnapshotHomePage() {
    for (const SnapshotIndex& index : kSnapshotIndexes) AddIndexMarket(index);
    CWinApp* app = AfxGetApp();
    // A missing application or another kind of document manager gives null here, and the terminal
    // is then shown without the page.
    auto* manager = app ? dynamic_cast<CKxDocManager*>(app->m_pDocManager) : nullptr;
    if (manager) manager->FindPageView(kPageTypeBlockHot, TRUE, nullptr, nullptr);
    SnapshotTerminal::Settle();
}
