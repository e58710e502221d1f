// The terminal started headless on the program folder of $JOLENSTAR_HOME,
// as the program starts it, for the start-up benchmark: once the main
// window shows the start page with the answers to its requests (sent by
// the request dispatcher after its delay), one byte (1) goes to
// descriptor 3 and the process ends at once.
//
// With --report-quotes it starts nothing: it loads the stock tables and
// indexes the market record files as the start does, reads the quote
// records of the start page's report (上证Ａ股) once and writes the
// milliseconds the reading took (a double) to descriptor 3; none when it
// read no record.

#include <unistd.h>

#include <cstring>
#include <memory>
#include <vector>

#include "app/ProgramStart.h"
#include "app/SnapshotTerminal.h"
#include "app/pages/ShippedPages.h"
#include "bench/app/StartBenchSupport.h"
#include "chart/core/RequestDispatchApi.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "comm/StockFiles.h"
#include "disk/files/MarketRecordFiles.h"
#include "disk/files/QuoteRows.h"
#include "formula/CZelMainLink.h"
#include "platform/win/Backend.h"
#include "platform/win/HeadlessBackend.h"

namespace {

using startupbench::NowMs;

// Beyond the dispatcher's delay, for its answers to be drawn.
constexpr DWORD kAnswerDrawnMs = 20;
// The start page's report lists the Shanghai A shares.
constexpr WORD kStartReportMarket = 0x1101;

// Ends the process at once, the terminal still standing.
[[noreturn]] void StartTerminal() {
    const ProgramStart start(ShippedPages());
    plat::Backend::Install(std::make_shared<plat::HeadlessBackend>());
    const SnapshotTerminal terminal(kRequestDelayMs + kAnswerDrawnMs);
    const char painted = terminal.Window() ? 1 : 0;
    _exit(write(3, &painted, 1) == 1 ? 0 : 1);
}

int ReadReportQuotes() {
    // As the first page frame does at start: the tables and the record
    // files' indexes.
    ReadAllStockFiles("");
    SaveAllMarketCodeTables();
    CZelMainLink link;
    ViewParamBlock report;
    report.stockCode.marketType = kStartReportMarket;
    report.secondWord = kStockListMarkets;
    int count = 0;
    std::vector<CStockInfo*> stocks;
    link.GetStocks(&report, count, &stocks, nullptr);
    const double start = NowMs();
    int read = 0;
    {
        const MarketTableLock lock = LockMarketTables();
        for (const CStockInfo* stock : stocks) {
            QuoteRow row;
            if (ReadQuoteRow(stock->code, row) == QuoteRead::kRead) ++read;
        }
    }
    const double ms = NowMs() - start;
    if (read == 0) return 1;
    return write(3, &ms, sizeof ms) == static_cast<ssize_t>(sizeof ms) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--report-quotes") == 0) _exit(ReadReportQuotes());
    StartTerminal();
}
