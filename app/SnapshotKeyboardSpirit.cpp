/*
 * Registers a small market and opens the keyboard spirit over it through the formula manager
 * module's entry point. The market comes first so that the spirit has stocks to search for the
 * typed text. The request carries that text and a record with the owner window and the popup's
 * place.
 */
#include "app/SnapshotKeyboardSpirit.h"

#include <cstring>

#include "app/SnapshotWindowApi.h"
#include "comm/FixedText.h"
#include "comm/MarketTables.h"
#include "formula/CompManRequest.h"
#include "formula/KeyboardSpiritInput.h"
#include "outside/compman/CompManEntries.h"
#include "platform/core/LibraryApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"

namespace {

struct SpiritSampleStock {
    const char* code;
    const char* name;
    const char* initials;
};

// Five of the six codes begin with the typed 6; 000001 does not.
constexpr SpiritSampleStock kSpiritSampleStocks[] = {
    {"600000", "浦发银行", "PFYH"}, {"600036", "招商银行", "ZSYH"}, {"600519", "贵州茅台", "GZMT"},
    {"601318", "中国平安", "ZGPA"}, {"601857", "中国石油", "ZGSY"}, {"000001", "上证指数", "SZZS"},
};

// The table is of market 0x1100, while its one submarket and the stocks carry 0x1101. The array's
// size sets both the stock count and the storage, so a stock added to the array needs no other
// change.
void AddSampleMarket() {
    auto table = std::make_unique<CMarketTable>(0x1100);
    table->marketImage.header.marketType = 0x1100;
    table->marketImage.header.subMarketCount = 1;
    SubMarketRecord& sub = table->marketImage.subMarkets[0];
    sub.subMarketType = 0x1101;
    sub.stockCount = static_cast<std::int16_t>(std::size(kSpiritSampleStocks));
    CopyFixedText(sub.name, sizeof sub.name, "上证A股");
    CopyFixedText(table->marketImage.subMarketNames[0], kSubMarketNameLength, "上证A股");
    table->ResizeStocks(static_cast<WORD>(std::size(kSpiritSampleStocks)));
    int position = 0;
    for (const SpiritSampleStock& stock : kSpiritSampleStocks) {
        CStockInfo* record = table->GetStock(position);
        record->code.marketType = 0x1101;
        record->code.SetCode(stock.code);
        record->SetName(stock.name);
        CopyFixedText(record->initials, sizeof record->initials, stock.initials);
        // The keys must lead to the slot just filled, so position moves on only after its last
        // use: 600036 is stored and keyed at 1.
        table->AddStockKeys(stock.code, stock.name, stock.initials, position++);
    }
    RegisterMarketTable(std::move(table));
}

}  // namespace

SnapshotKeyboardSpirit::SnapshotKeyboardSpirit() {
    AddSampleMarket();
    owner_ = CreateSnapshotWindow("JolenStarSpiritOwner", "", WS_OVERLAPPEDWINDOW, 400, 200);
    const auto open =
        reinterpret_cast<ZelOpenExpressProc>(GetProcAddress(LoadLibrary(kCompManModule), kZelOpenExpressEntry));
    KeyboardSpiritInput input;
    // The owner is 400 wide and 200 high, so 200 is the level of its lower edge.
    input.popup = {0, 200, 400, 200};
    input.window = owner_;
    input.flags = 0x0C;
    CompManRequest request(kCompManKeyboardSpirit);
    request.first = const_cast<char*>("6");
    request.second = &input;
    // The entry returns the window's handle as a number. Without the entry the handle stays null.
    spirit_ = open != nullptr ? HWND(static_cast<DWORD>(open(kCompManSpiritCode, &request))) : HWND();
}

// The owner window is destroyed before the market tables that the spirit was opened on.
SnapshotKeyboardSpirit::~SnapshotKeyboardSpirit() {
    DestroyWindow(owner_);
    DestroyAllMarketTables();
}
