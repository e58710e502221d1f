// The quote report turning its pages by itself over a market of 5000
// shares on the 1920 x 1080 screen. "PageTurnTick": one tick of the page
// turn as the program runs it: the timer moves the page, the page's quote
// request is answered by the offline provider from the market's record
// file, the rows take the answer and the screen is painted (goal: under
// 16 ms). "ProviderAnswer": the provider answering the same request into
// a window that does nothing with it; "TickOverProvider" the two in turns,
// their median ratio.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "bench/disk/OfflineMarket.h"
#include "bench/grid/BenchScreen.h"
#include "comm/CMarketTable.h"
#include "comm/MarketTables.h"
#include "comm/RequestIndexApi.h"
#include "formula/ViewParamBlock.h"
#include "grid/CGridTableReport.h"
#include "grid/CTableBaseWnd.h"
#include "grid/ColumnDefApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "tests/support/AlternatingRatio.h"

namespace pageturnbench {
namespace {

constexpr int kShares = 5000;
constexpr int kPageDown = 3;

// The market, written once into the screen's program folder.
const std::vector<StockCode>& Market() {
    static const std::vector<StockCode> codes = [] {
        gridbench::OpenScreen();
        BuildColumnDefTable();
        return benchmarket::WriteQuotedMarket(kShares);
    }();
    return codes;
}

// The quote report of the market's shares filling a window of the screen,
// its answers coming from the offline provider, its pages turning down.
class TurningReport {
public:
    TurningReport() {
        const std::vector<StockCode>& codes = Market();
        table_ = new CGridTableReport;
        table_->Create(CRect(0, 0, 10, 10), gridbench::MakeScreenWindow(), 0, WS_CHILD | WS_VISIBLE);
        table_->MoveWindow(0, 0, gridbench::kScreenWidth, gridbench::kScreenHeight);
        ViewParamBlock page{};
        page.pageWord = 130;
        page.secondWord = 0x8100;
        page.stockCode = codes.front();
        table_->SetStockRecord(page);
        table_->SetupGrid(CTableBaseWnd::GridSetupFor(page, "缺省"));
        CMarketTable* market = GetMarketTable(codes.front().marketType);
        CKxGridTable::RowStockList stocks;
        for (int i = 0; i < kShares; ++i) stocks.push_back(market->GetStock(i));
        table_->LoadRowStocks(stocks);
        GridSetup rows;
        rows.flags = GridSetup::kRows;
        table_->SetupGrid(rows);
        table_->SetPagedRowCount(kShares + 1, -1, 0);
        table_->AutoPageTurn(kPageDown);
        session_.emplace(table_->m_hWnd);
        Tick();
    }
    ~TurningReport() {
        session_.reset();
        if (CWnd* parent = table_->GetParent()) parent->DestroyWindow();
    }
    TurningReport(const TurningReport&) = delete;
    TurningReport& operator=(const TurningReport&) = delete;

    // The table asks for its new page through the request dispatcher,
    // which needs the program's page frame: the tick sends the same
    // request to the provider itself.
    void Tick() {
        table_->SendMessage(WM_TIMER, CKxGridTable::kPageTurnTimer, 0);
        std::vector<std::string> more;
        request_ = table_->BuildRequests(GetCurrentRequestIndex(), -1, nullptr, &more);
        session_->Send(request_);
        table_->UpdateWindow();
    }
    const std::string& Request() const { return request_; }

private:
    CGridTableReport* table_ = nullptr;
    std::optional<benchmarket::ProviderSession> session_;
    std::string request_;
};

// The provider answering into a window of the screen that ignores it.
class BareProvider {
public:
    BareProvider() : window_(gridbench::MakeScreenWindow()), session_(window_->m_hWnd) {}
    ~BareProvider() { window_->DestroyWindow(); }
    BareProvider(const BareProvider&) = delete;
    BareProvider& operator=(const BareProvider&) = delete;

    void Answer(const std::string& request) { benchmark::DoNotOptimize(session_.Send(request)); }

private:
    CWnd* window_;
    benchmarket::ProviderSession session_;
};

void PageTurnTick(benchmark::State& state) {
    TurningReport report;
    for (auto _ : state) report.Tick();
}

void ProviderAnswer(benchmark::State& state) {
    const std::string request = TurningReport().Request();
    BareProvider provider;
    for (auto _ : state) provider.Answer(request);
}

void TickOverProvider(benchmark::State& state) {
    TurningReport report;
    BareProvider provider;
    std::string request = report.Request();
    auto ours = [&] { report.Tick(); };
    auto theirs = [&] { provider.Answer(request); };
    auto between = [&] { request = report.Request(); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(ours, theirs, between);
    state.counters["over_provider"] = ratio.Median();
}

}  // namespace

BENCHMARK(PageTurnTick)->Unit(benchmark::kMillisecond);
BENCHMARK(ProviderAnswer)->Unit(benchmark::kMillisecond);
BENCHMARK(TickOverProvider)->Unit(benchmark::kMillisecond);

}  // namespace pageturnbench
