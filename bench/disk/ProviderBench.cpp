/*
 * Measures how fast the offline provider answers quote and ranking requests, and how fast queued
 * file appends are written out. For the requests, an OfflineMarket writes a market into a
 * temporary program folder and opens a provider session on a window of its own. A packet goes in
 * through Send(), and the answer arrives at that window as a message, whose length the window
 * procedure adds to a total shared by the whole process. ReportAnswers() reads that total after
 * the loop and clears it. The append case uses none of this and works on ten files in its own
 * folder.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/disk/OfflineMarket.h"
#include "comm/MarketTables.h"
#include "disk/install/CWriteDataManager.h"
#include "disk/files/LocalDataPaths.h"
#include "foundation/AppPath.h"
#include "platform/net/CommEvent.h"
#include "platform/win/Backend.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"

namespace providerbench {

constexpr LPCSTR kReceiverClass = "ProviderBenchReceiver";

// The market's size: the benchmark's argument, or $JS_BENCH_MARKET_STOCKS.
int MarketSize(const benchmark::State& state) {
    const char* text = std::getenv("JS_BENCH_MARKET_STOCKS");
    const int count = text != nullptr ? std::atoi(text) : 0;
    return count > 0 ? count : static_cast<int>(state.range(0));
}

// The size is passed along, so zero bytes inside the data are kept and do not end the string.
std::string Bytes(const void* data, std::size_t size) { return std::string(static_cast<const char*>(data), size); }

// Builds a packet from a 20-byte header and the payload. The type goes at offset 0 and the count
// at offset 16, both in the machine's byte order, and the other header bytes stay zero. The count
// is not checked against the payload, so the caller must make them agree.
std::string Request(WORD type, std::int16_t count, const std::string& payload) {
    BYTE header[20] = {};
    std::memcpy(header, &type, sizeof type);
    std::memcpy(header + 16, &count, sizeof count);
    return Bytes(header, sizeof header) + payload;
}

// Returned by reference so that the window procedure, which gets no pointer to the benchmark, can
// add to the total and ReportAnswers() can reset it.
std::int64_t& AnswerBytes() {
    static std::int64_t bytes = 0;
    return bytes;
}

LRESULT CountAnswers(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The message number comes from a call, so it is compared here at run time. Other messages,
    // such as those sent while the window is created, need the default handling.
    if (message != GetCommDataMessage()) return DefWindowProc(hwnd, message, wParam, lParam);
    AnswerBytes() += reinterpret_cast<const CommEvent*>(lParam)->totalLength;
    return 0;
}

// A program folder with one Shanghai market of count stocks, its record
// file saved with a quote per stock, and an offline session whose window
// counts the answer bytes.
class OfflineMarket {
public:
    // The order matters: the folder variable is set before anything is written, the backend is
    // installed and the class registered before the window is created, and the session comes last
    // because it needs the window's handle.
    explicit OfflineMarket(int count) {
        std::string pattern = (std::filesystem::temp_directory_path() / "jolenstar-bench-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        setenv("JOLENSTAR_HOME", root_.c_str(), 1);
        ResetLocalDataPaths();
        plat::Backend::Install(std::make_shared<plat::HeadlessBackend>(SIZE{1024, 768}));
        codes_ = benchmarket::WriteQuotedMarket(count);
        WNDCLASS cls;
        cls.lpfnWndProc = CountAnswers;
        cls.lpszClassName = kReceiverClass;
        RegisterClass(&cls);
        window_ = CreateWindowEx(0, kReceiverClass, "bench", 0, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
        session_ = std::make_unique<benchmarket::ProviderSession>(window_);
    }
    ~OfflineMarket() {
        // Undone in reverse: the session closes while its receiver window still exists, and the
        // window goes before the backend it was created under.
        session_.reset();
        DestroyWindow(window_);
        DestroyAllMarketTables();
        plat::Backend::Install(nullptr);
        std::filesystem::remove_all(root_);
    }

    const std::vector<StockCode>& Codes() const { return codes_; }
    LONG Send(const std::string& packet) { return session_->Send(packet); }

private:
    std::filesystem::path root_;
    std::vector<StockCode> codes_;
    HWND window_{};
    std::unique_ptr<benchmarket::ProviderSession> session_;
};

void ReportAnswers(benchmark::State& state) {
    state.SetBytesProcessed(AnswerBytes() / 2);
    state.counters["requests"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The library may call a benchmark function several times with growing iteration counts. The
    // total outlives each call, so without this the next report would include these bytes.
    AnswerBytes() = 0;
}

// One 0x0201 request for 100 stocks of the market.
void QuotesOfHundredStocks(benchmark::State& state) {
    OfflineMarket market(MarketSize(state));
    std::string codes;
    for (std::size_t i = 0; i < 100 && i < market.Codes().size(); ++i) {
        // Spreads the picks evenly over the market: with 2000 stocks the index i * 2000 / 100
        // gives 0, 20, 40 and so on up to 1980.
        codes += Bytes(&market.Codes()[i * market.Codes().size() / 100], sizeof(StockCode));
    }
    const std::string request = Request(0x0201, 100, codes);
    for (auto _ : state) benchmark::DoNotOptimize(market.Send(request));
    ReportAnswers(state);
}
BENCHMARK(QuotesOfHundredStocks)->Arg(2000);

// One 0x0203 request: the top 50 of the whole market by change percent.
void RankingOfAMarket(benchmark::State& state) {
    OfflineMarket market(MarketSize(state));
    // The fields are copied to fixed offsets below, and bytes that are not set stay zero.
    std::string payload(24, '\0');
    // The same value that WriteQuotedMarket() gives each share as its market type, so the ranking
    // covers all of them.
    const WORD selector = 0x1101;
    const std::int16_t number = 50;
    const std::int16_t column = 10057;
    std::memcpy(payload.data(), &selector, sizeof selector);
    std::memcpy(payload.data() + 4, &number, sizeof number);
    payload[6] = 1;
    std::memcpy(payload.data() + 8, &column, sizeof column);
    const std::string request = Request(0x0203, 3, payload);
    for (auto _ : state) benchmark::DoNotOptimize(market.Send(request));
    ReportAnswers(state);
}
BENCHMARK(RankingOfAMarket)->Arg(2000);

// Appends of the argument's size queued to ten files, then written out by Stop.
void WriteQueueThroughput(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "jolenstar-bench-XXXXXX").string();
    const std::filesystem::path root = mkdtemp(pattern.data());
    setenv("JOLENSTAR_HOME", root.c_str(), 1);
    const std::string data(static_cast<std::size_t>(state.range(0)), 'w');
    constexpr int kWrites = 1000;
    std::vector<CString> files;
    for (int i = 0; i < 10; ++i) files.push_back(GetAppPath(kPathSetting) + CString(std::to_string(i) + ".dat"));
    CWriteDataManager manager;
    for (auto _ : state) {
        for (int i = 0; i < kWrites; ++i) {
            // Writes go round the files in turn, number 23 to file 3, so each file gets 100
            // appends per iteration.
            manager.QueueWrite(files[static_cast<std::size_t>(i % 10)], CWriteDataManager::kAppend, data.data(),
                               static_cast<int>(data.size()));
        }
        // Stop() is inside the timed loop so that the writing itself is measured and not just the
        // queuing. The same manager takes new writes in the next iteration, so it has to accept
        // them after a stop.
        manager.Stop();
    }
    state.SetBytesProcessed(state.iterations() * kWrites * static_cast<std::int64_t>(data.size()));
    state.counters["writes"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kWrites), benchmark::Counter::kIsRate);
    std::filesystem::remove_all(root);
}
// Real time is used because the processor time of the calling thread would leave out the waiting
// for the disk.
BENCHMARK(WriteQueueThroughput)->Arg(256)->Arg(4096)->UseRealTime();

}  // namespace providerbench
