/*
 * Builds and removes the surroundings of the formula manager tests. SetUp clears the market tables
 * and the library's state, loads the library by name and gives the owner window handlers that
 * record messages; TearDown undoes this in reverse. AddMarket turns short test descriptions into a
 * registered market table.
 */
#include "tests/outside/compman/CompManFixture.h"

#include <cstring>
#include <memory>

#include "comm/FixedText.h"
#include "comm/MarketTables.h"
#include "messages/RegisteredMessages.h"
#include "outside/compman/detail/CompManLibrary.h"

namespace compmantest {

void CompManTest::SetUp() {
    UiTest::SetUp();
    DestroyAllMarketTables();
    CompManLibrary::Instance().Reset();
    module_ = LoadLibrary(kCompManModule);
    ASSERT_TRUE(module_);
    openExpress_ = reinterpret_cast<ZelOpenExpressProc>(GetProcAddress(module_, kZelOpenExpressEntry));
    ASSERT_NE(openExpress_, nullptr);
    owner_ = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
    Handle(owner_, g_msgCompileDragData, [this](HWND, UINT, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        ReceivedDrag& drag = drags_.emplace_back(ReceivedDrag{wParam, lParam, DragDataRecord()});
        // For codes 0x1002 to 0x1004 lParam is a formula and must not be read as a record, so the
        // copy stays empty. For other codes lParam must point to a valid record.
        if (wParam < 0x1002 || wParam > 0x1004) drag.record = *reinterpret_cast<const DragDataRecord*>(lParam);
        return 1;
    });
    Handle(owner_, g_msgCompileUpdateData, [this](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        updates_.push_back(lParam);
        return 0;
    });
    Pump();
}

void CompManTest::TearDown() {
    // The library's state is cleared while the module is still loaded.
    CompManLibrary::Instance().Reset();
    FreeLibrary(module_);
    DestroyAllMarketTables();
    UiTest::TearDown();
}

void CompManTest::AddMarket(WORD marketType, std::initializer_list<TestSubMarket> subMarkets) {
    auto table = std::make_unique<CMarketTable>(marketType);
    MarketImage& image = table->marketImage;
    image.header.marketType = marketType;
    int count = 0;
    for (const TestSubMarket& sub : subMarkets) {
        // The count in the header is also the next free index, so it is read and raised in one
        // step.
        const int index = image.header.subMarketCount++;
        SubMarketRecord& record = image.subMarkets[index];
        CopyFixedText(record.name, sizeof record.name, sub.name);
        CopyFixedText(image.subMarketNames[index], kSubMarketNameLength, sub.name);
        record.subMarketType = static_cast<WORD>(marketType | sub.subMarket);
        // Sub-markets share one stock array. With two stocks in the first and one in the second,
        // the second starts at index 2 and the array gets 3 entries.
        record.firstIndex = static_cast<std::int16_t>(count);
        record.stockCount = static_cast<std::int16_t>(sub.stocks.size());
        count += static_cast<int>(sub.stocks.size());
    }
    table->ResizeStocks(static_cast<WORD>(count));
    // The stocks are visited in the same order as in the loop above, so each position falls within
    // the range of its own sub-market.
    int position = 0;
    for (const TestSubMarket& sub : subMarkets) {
        for (const TestStock& stock : sub.stocks) {
            CStockInfo* record = table->GetStock(position);
            // The code carries the full type, for example 0x1100 | 1 = 0x1101.
            record->code = MakeStockCode(static_cast<WORD>(marketType | sub.subMarket), stock.code);
            record->SetName(stock.name);
            CopyFixedText(record->initials, sizeof record->initials, stock.initials);
            table->AddStockKeys(stock.code, stock.name, stock.initials, position++);
        }
    }
    // The table is handed over here, so it has to be filled before.
    RegisterMarketTable(std::move(table));
}

void CompManTest::AddStockMarkets() {
    AddMarket(0x1100, {{"上证A股", 1, {{"600000", "浦发银行", "PFYH"}, {"600036", "招商银行", "ZSYH"}}},
                       {"上证指数", 0, {{"000001", "上证指数", "SZZS"}}}});
    AddMarket(0x1200, {{"深证A股", 1, {{"000001", "平安银行", "PAYH"}, {"000002", "万  科Ａ", "WKA"}}}});
}

StockCode MakeStockCode(WORD marketType, const char* text) {
    StockCode code;
    code.marketType = marketType;
    code.SetCode(text);
    return code;
}

}  // namespace compmantest
