// Page Down on a 3 x 3 multi-stock page of the sample market: the nine
// cells take the next stocks, ask for their data in one batch, take the
// offline provider's answers and are repainted.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/views/PageProgram.h"
#include "chart/core/PageInfo.h"
#include "comm/StockCode.h"
#include "chart/trend/CCutStockTrend.h"
#include "foundation/CPublicData.h"
#include "foundation/OptionItem.h"
#include "messages/RegisteredMessages.h"
#include "platform/sys/Clock.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "shell/CKxDoc.h"
#include "shell/PageTypeApi.h"
#include "views/CViewMulti.h"

namespace multichartbench {

// The page is set to a 3*3 layout, given a record and pumped until all cells have data; only then
// does timing start. Each iteration notes the stocks shown, sends a Page Down through the parent
// message, pumps messages while advancing a virtual clock, and forces a repaint. AllAnswered
// decides when a page is complete by comparing the cells with the noted stocks, so the note must
// be taken before the key is sent.
constexpr int kCells = 9;
// Rounds of pumping and one virtual millisecond each before giving up.
constexpr int kMaxRounds = 5000;

// Every cell shows its own stock with its minutes in.
bool AllAnswered(const std::vector<StockCode>& before) {
    // With no cells the loop is skipped and the result is true, so the caller checks the number of
    // cells before relying on it.
    const std::vector<CViewMulti*>& cells = CViewMulti::GetCells();
    for (std::size_t index = 0; index < cells.size(); ++index) {
        const auto* trend = dynamic_cast<CCutStockTrend*>(cells[index]->GetCurrentRegion());
        if (trend == nullptr || trend->GetReceivedCount() <= 0) return false;
        // Cells are compared by position and by code only. An empty list switches the comparison
        // off, as the first fill needs, since there is no earlier page to differ from.
        if (index < before.size() && trend->GetStockInfo() != nullptr &&
            trend->GetStockInfo()->code.CodeView() == before[index].CodeView()) {
            return false;
        }
    }
    return true;
}

std::vector<StockCode> ShownStocks() {
    std::vector<StockCode> shown;
    for (CViewMulti* cell : CViewMulti::GetCells()) {
        const CKxDrawObj* region = cell->GetCurrentRegion();
        // A cell without a stock still gets an empty entry, which keeps the indexes in step with
        // GetCells.
        shown.push_back(region != nullptr && region->GetStockInfo() != nullptr ? region->GetStockInfo()->code : StockCode());
    }
    return shown;
}

bool PumpUntilAnswered(const std::vector<StockCode>& before) {
    for (int round = 0; round < kMaxRounds; ++round) {
        MSG message;
        // The queue is drained before the check, and the clock moves only if data is still
        // missing. A page answered in the first round thus costs no virtual time, and 5000 failed
        // rounds cost five virtual seconds.
        while (PeekMessage(&message, HWND(), 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
        if (AllAnswered(before)) return true;
        plat::Clock::Advance(1);
    }
    return false;
}

void BM_MultiStockPageDown(benchmark::State& state) {
    benchviews::PageProgram program(benchviews::PageProgram::kSampleMarket);
    // The layout option is set before the page is opened, so that the page is created with it in
    // place.
    GetPublicData()->GetOptionByKey(26187)->value = "3*3";
    CKxDoc* document = program.Open("CViewMulti", kPageTypeMulti);
    auto* page = dynamic_cast<CViewMulti*>(benchviews::PageProgram::FirstView(*document));
    if (page == nullptr) {
        state.SkipWithError("the multi-chart page did not open");
        return;
    }
    // "多股同列" of the Shanghai A shares.
    PageInfo record;
    record.pageWord = 256;
    record.secondWord = 0x8100;
    record.stockCode.marketType = 0x1101;
    page->ShowRecord(record, FALSE);
    if (CViewMulti::GetCells().size() != kCells || !PumpUntilAnswered({})) {
        state.SkipWithError("the nine cells did not show their stocks");
        return;
    }
    MSG key{};
    key.message = WM_KEYDOWN;
    key.wParam = VK_NEXT;
    // The handle of the first cell is read once, so the loop relies on that cell's window lasting
    // through every Page Down.
    const WPARAM cell = CViewMulti::GetCells().front()->m_hWnd.value;
    for (auto _ : state) {
        const std::vector<StockCode> before = ShownStocks();
        // The key goes by address, which is valid because SendMessage returns only after it has
        // been handled.
        page->SendMessage(g_msgParent, cell, reinterpret_cast<LPARAM>(&key));
        const bool answered = PumpUntilAnswered(before);
        ::RedrawWindow(page->m_hWnd, nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        if (!answered) {
            state.SkipWithError("a Page Down was not answered");
            // Leaving the loop instead of returning lets the document still be closed below.
            break;
        }
    }
    benchviews::PageProgram::Close(document);
}
BENCHMARK(BM_MultiStockPageDown)->Unit(benchmark::kMillisecond);

}  // namespace multichartbench
