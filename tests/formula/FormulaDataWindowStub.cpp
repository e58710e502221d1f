/*
 * Serves the formula code's data requests from stocks held in memory. The constructor registers a
 * window class, makes a window and sets it as the formula data window; requests sent there reach
 * the static Procedure, which passes them to the current stub's Answer. Answer logs the request
 * code before any lookup, then returns a number, a pointer into the stub's own stock, or 0 when it
 * has nothing. A stock must be added before SetFinance or SetQuote names it, as their map lookup
 * throws on an unknown code.
 */
#include "tests/formula/FormulaDataWindowStub.h"

#include "disk/files/BarFiles.h"
#include "disk/files/BarRequest.h"
#include "comm/MarketType.h"
#include "formula/SourceStockRecord.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "tests/support/SelectionFixtures.h"

namespace {

constexpr LPCSTR kStubClass = "FormulaDataWindowStub";

// A window procedure is given no object, so the stub it serves is kept here; a second stub alive
// at the same time would take over the first one's requests.
FormulaDataWindowStub*& ActiveStub() {
    static FormulaDataWindowStub* stub = nullptr;
    return stub;
}

}  // namespace

FormulaDataWindowStub::FormulaDataWindowStub() {
    // The static initializer runs once per process, because registering the same class name again
    // for a later stub would fail.
    static const bool registered = [] {
        WNDCLASS windowClass;
        windowClass.lpfnWndProc = &FormulaDataWindowStub::Procedure;
        windowClass.lpszClassName = kStubClass;
        return RegisterClass(&windowClass) != 0;
    }();
    (void)registered;
    ActiveStub() = this;
    window_ = CreateWindow(kStubClass, "", 0, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    SetFormulaDataWindow(window_);
}

FormulaDataWindowStub::~FormulaDataWindowStub() {
    // The window is withdrawn before it is destroyed, so that no request goes to a dead handle.
    SetFormulaDataWindow(HWND());
    DestroyWindow(window_);
    ActiveStub() = nullptr;
}

void FormulaDataWindowStub::AddStock(WORD market, const char* code, std::vector<KLineRecord> bars, int unit,
                                     int decimals) {
    auto stock = std::make_unique<Stock>();
    stock->info.code.marketType = market;
    stock->info.code.SetCode(code);
    stock->bars = std::move(bars);
    stock->unit = unit;
    stock->decimals = decimals;
    // The code text alone is the key: adding 600000 again, even for another market, replaces the
    // stock and ends the pointers handed out for it.
    stocks_[code] = std::move(stock);
}

void FormulaDataWindowStub::SetFinance(const char* code, const std::array<float, 40>& values) {
    Stock* stock = stocks_.at(code).get();
    stock->finance = values;
    stock->hasFinance = true;
}

void FormulaDataWindowStub::SetQuote(const char* code, const LiveQuoteRecord& quote) {
    Stock* stock = stocks_.at(code).get();
    stock->quote = quote;
    stock->hasQuote = true;
}

LRESULT FormulaDataWindowStub::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == RegisterWindowMessage("Compile Data") && ActiveStub() != nullptr) {
        return ActiveStub()->Answer(wParam, lParam);
    }
    return DefWindowProc(window, message, wParam, lParam);
}

FormulaDataWindowStub::Stock* FormulaDataWindowStub::Find(const StockCode& code) {
    auto found = stocks_.find(std::string(code.CodeView()));
    if (found == stocks_.end()) return nullptr;
    // As the program's lookup: a code asked in a market is looked for in
    // that market's table only.
    const WORD market = found->second->info.code.marketType;
    // Market 0 in a request accepts the stock whatever its market; otherwise both markets go
    // through MarketKeyOf, so two markets with one key match.
    return code.marketType == 0 || MarketKeyOf(code.marketType) == MarketKeyOf(market) ? found->second.get() : nullptr;
}

LRESULT FormulaDataWindowStub::Answer(WPARAM code, LPARAM argument) {
    requests_.push_back(code);
    if (code == kFormulaRequestDayBars) {
        Stock* stock = Find(reinterpret_cast<const SourceStockRecord*>(argument)->code);
        return stock != nullptr ? reinterpret_cast<LRESULT>(&stock->bars) : 0;
    }
    // A quote request carries bare code text rather than a StockCode, so no market is compared
    // here.
    if (code == kFormulaRequestQuote) {
        auto found = stocks_.find(reinterpret_cast<const char*>(argument));
        const bool quoted = found != stocks_.end() && found->second->hasQuote;
        return quoted ? reinterpret_cast<LRESULT>(&found->second->quote) : 0;
    }
    Stock* stock = Find(*reinterpret_cast<const StockCode*>(argument));
    if (stock == nullptr) return 0;
    switch (code) {
        case kFormulaRequestPriceUnit:
            return stock->unit;
        case kFormulaRequestDecimals:
            return stock->decimals;
        case kFormulaRequestFinance:
            return stock->hasFinance ? reinterpret_cast<LRESULT>(stock->finance.data()) : 0;
        case kFormulaRequestStock:
            return reinterpret_cast<LRESULT>(&stock->info);
        default:
            return 0;
    }
}

bool FormulaDataWindowStub::StoreDayBarShare(CStockInfo& stock, const char* code, const std::vector<int>& closes) {
    stock.code.marketType = 0x1101;
    stock.code.SetCode(code);
    const auto bars = testsupport::DayBars(closes);
    BarRequestSpec file{};
    file.period = 1;
    file.kind = kBarKindDay;
    file.code = stock.code;
    // The file comes first: if saving fails, the stub does not learn the stock, though the
    // caller's stock already has its market and code.
    if (SaveAfterHoursData(&file, bars.data(), static_cast<int>(bars.size())) != 1) return false;
    AddStock(0x1101, code, bars, 1, 0);
    return true;
}
