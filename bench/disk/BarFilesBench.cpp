/*
 * Measures reading, rolling and rewriting day-bar files, with plain system calls or plain rewrites
 * as the floor in some cases. A BarHistoryFolder first writes a temporary program folder with one
 * ten-year file per stock, and its codes and paths then drive the timed loops. The read cases
 * build up from bare read() calls to reading plus rolling into weeks and months, and two cases
 * roll bars already held in memory. The last two change the files, by appending a bar or by
 * merging received days. Setup lies outside the timed loops, and the folder is deleted when the
 * benchmark function returns.
 */
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "disk/files/BarFiles.h"
#include "disk/install/DownloadedBarFiles.h"
#include "disk/files/LocalDataPaths.h"
#include "disk/files/PeriodBuilding.h"
#include "platform/sys/FileSystem.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/MachineLoad.h"

namespace barfilesbench {

// Ten years of weekday bars.
constexpr int kYears = 10;
// 52 weeks of five weekdays and one day more make 261 a year, so a stock has 2610 bars.
constexpr int kBarsPerStock = kYears * 261;

// The number of securities: the benchmark's argument, or
// $JS_BENCH_DISK_STOCKS when set.
int StockCount(const benchmark::State& state) {
    // An unset variable, text that is not a number and a count of zero or less all fall back to
    // the argument.
    const char* text = std::getenv("JS_BENCH_DISK_STOCKS");
    const int count = text != nullptr ? std::atoi(text) : 0;
    return count > 0 ? count : static_cast<int>(state.range(0));
}

// Walks the calendar from 1 January 2003 and keeps the weekdays until there are kBarsPerStock of
// them. Holidays are not left out. The result is the same on each call, which lets ReceivedDays()
// produce dates that the stored files already hold.
KLineArray TenYearsOfDays() {
    KLineArray bars;
    std::tm day{};
    day.tm_year = 2003 - 1900;
    day.tm_mon = 0;
    day.tm_mday = 1;
    // At noon, an hour's shift for daylight saving cannot move the date.
    day.tm_hour = 12;
    while (static_cast<int>(bars.size()) < kBarsPerStock) {
        // mktime turns a day number past the month's end into a real date, 32 January into 1
        // February, and fills in tm_wday. It must therefore run before the weekday test and the
        // packing of the date.
        std::mktime(&day);
        if (day.tm_wday != 0 && day.tm_wday != 6) {
            KLineRecord bar{};
            // The date is packed as year, month and day in decimal: tm_year 103, tm_mon 0 and
            // tm_mday 1 give 20030101.
            bar.time = (day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday;
            // The size before the push is the bar's index, so opens run from 1000 to 1096 and
            // start over at the 98th bar. The first bar has open 1000, high 1020, low 980 and
            // close 1005, which keeps open and close between low and high.
            bar.open = 1000 + static_cast<int>(bars.size() % 97);
            bar.high = bar.open + 20;
            bar.low = bar.open - 20;
            bar.close = bar.open + 5;
            bar.volume = 50000;
            bar.amount = 900000;
            bars.push_back(bar);
        }
        ++day.tm_mday;
    }
    return bars;
}

// A program folder with the day-bar files of count Shanghai stocks.
class BarHistoryFolder {
public:
    explicit BarHistoryFolder(int count) {
        std::string pattern = (std::filesystem::temp_directory_path() / "jolenstar-bench-XXXXXX").string();
        // mkdtemp writes the unique name into pattern's own buffer and returns a pointer to it,
        // which is why pattern must be a writable string. root_ keeps a copy.
        root_ = mkdtemp(pattern.data());
        setenv("JOLENSTAR_HOME", root_.c_str(), 1);
        // Several folders are made in one process, one for each benchmark call, so the paths are
        // reset and set up again after the variable has changed and before a file is saved.
        ResetLocalDataPaths();
        InitLocalDataPaths();
        // The stocks share one series, so their files differ by code and not by content or length.
        const KLineArray bars = TenYearsOfDays();
        for (int i = 0; i < count; ++i) {
            StockCode code;
            code.marketType = 0x1101;
            code.SetCode(std::to_string(600000 + i));
            codes_.push_back(code);
            BarRequestSpec barQuery{};
            barQuery.period = 1;
            barQuery.kind = kBarKindDay;
            barQuery.code = code;
            SaveAfterHoursData(&barQuery, bars.data(), static_cast<int>(bars.size()));
            // Made from the same query as the save and turned into a host path, because
            // ReadPlainly() hands it to open().
            paths_.push_back(plat::HostPath(GetBarFilePath(barQuery).str()));
        }
    }
    ~BarHistoryFolder() { std::filesystem::remove_all(root_); }

    const std::vector<StockCode>& Codes() const { return codes_; }
    const std::vector<std::filesystem::path>& Paths() const { return paths_; }

private:
    std::filesystem::path root_;
    std::vector<StockCode> codes_;
    std::vector<std::filesystem::path> paths_;
};

void ReportRates(benchmark::State& state, std::int64_t barsPerIteration) {
    // Counts the bars' record size and not the bytes on disk, so the plain read and the rolling
    // cases report rates on the same basis.
    state.SetBytesProcessed(state.iterations() * barsPerIteration * kKLineRecordSize);
    state.counters["bars"] =
        benchmark::Counter(static_cast<double>(state.iterations() * barsPerIteration), benchmark::Counter::kIsRate);
}

// The floor: the files read with plain system calls into buffer.
void ReadPlainly(const BarHistoryFolder& folder, std::vector<char>& buffer) {
    for (const std::filesystem::path& path : folder.Paths()) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        // Each read overwrites the buffer from its start, as only the transfer matters. The loop
        // ends at the end of the file, where read() returns 0, or on an error, where it returns
        // -1.
        while (::read(fd, buffer.data(), buffer.size()) > 0) {
        }
        ::close(fd);
        benchmark::DoNotOptimize(buffer.data());
    }
}

// Room for a stock's 2610 records and 4096 bytes more, so one large read can take in the whole
// file.
std::vector<char> PlainReadBuffer() { return std::vector<char>(kBarsPerStock * kKLineRecordSize + 4096); }

void PlainSequentialRead(benchmark::State& state) {
    const BarHistoryFolder folder(StockCount(state));
    std::vector<char> buffer = PlainReadBuffer();
    for (auto _ : state) ReadPlainly(folder, buffer);
    ReportRates(state, static_cast<std::int64_t>(folder.Codes().size()) * kBarsPerStock);
}
BENCHMARK(PlainSequentialRead)->Arg(20);

void ReadDayBars(benchmark::State& state) {
    const BarHistoryFolder folder(StockCount(state));
    for (auto _ : state) {
        for (const StockCode& code : folder.Codes()) benchmark::DoNotOptimize(ReadLocalDayData(code));
    }
    ReportRates(state, static_cast<std::int64_t>(folder.Codes().size()) * kBarsPerStock);
}
BENCHMARK(ReadDayBars)->Arg(20);

// Weeks and months rolled one after the other, each by itself.
void RollWeeksThenMonths(const KLineArray& days, const StockCode& code) {
    BarRequestSpec week{};
    week.kind = kBarKindDay;
    week.period = 7;
    week.code = code;
    BarRequestSpec month = week;
    month.period = 30;
    // Both calls name the same roll buffer, so the week result is used up before the months are
    // rolled.
    benchmark::DoNotOptimize(BuildPeriodKLines(days.data(), static_cast<int>(days.size()), &week, kRollBufferA));
    benchmark::DoNotOptimize(BuildPeriodKLines(days.data(), static_cast<int>(days.size()), &month, kRollBufferA));
}

// Weeks and months rolled in one pass.
void RollWeeksAndMonths(const KLineArray& days) {
    // Kept from call to call, so the two arrays are not constructed anew for each stock.
    thread_local KLineArray weeks;
    thread_local KLineArray months;
    BuildWeeksAndMonths(days.data(), static_cast<int>(days.size()), weeks, months);
    benchmark::DoNotOptimize(weeks.data());
    benchmark::DoNotOptimize(months.data());
}

void ReadAndBuildAll(const BarHistoryFolder& folder) {
    // The read result is dereferenced at once, which relies on the folder's constructor having
    // saved a file for each code.
    for (const StockCode& code : folder.Codes()) RollWeeksAndMonths(*ReadLocalDayData(code));
}

void ReadDayBarsAndBuildWeeksAndMonths(benchmark::State& state) {
    const BarHistoryFolder folder(StockCount(state));
    for (auto _ : state) ReadAndBuildAll(folder);
    ReportRates(state, static_cast<std::int64_t>(folder.Codes().size()) * kBarsPerStock);
}
BENCHMARK(ReadDayBarsAndBuildWeeksAndMonths)->Arg(20);

// The goal as one figure from runs taken in turns: the plain read's time
// over the read and rolling's, which is the share of the plain read's speed
// that they reach.
void ReadAndBuildAgainstPlainRead(benchmark::State& state) {
    const BarHistoryFolder folder(StockCount(state));
    std::vector<char> buffer = PlainReadBuffer();
    auto plain = [&folder, &buffer] { ReadPlainly(folder, buffer); };
    auto ours = [&folder] { ReadAndBuildAll(folder); };
    // Each side runs once before the ratio is taken, so the costs of a first run, such as filling
    // the file cache, stay out of it.
    plain();
    ours();
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(plain, ours);
    // Higher is better here: 30 ms for the plain read and 40 ms for reading and rolling give 0.75.
    state.counters["share_of_plain"] = ratio.Median();
    state.counters["share_of_plain_min"] = ratio.Min();
    state.counters["load"] = testsupport::MachineLoad();
}
BENCHMARK(ReadAndBuildAgainstPlainRead)->Arg(20);

// The rolling alone, from bars already in memory: both periods in one
// pass, and each period by itself.
void BuildWeeksAndMonthsInMemory(benchmark::State& state) {
    const KLineArray days = TenYearsOfDays();
    for (auto _ : state) RollWeeksAndMonths(days);
    ReportRates(state, kBarsPerStock);
}
BENCHMARK(BuildWeeksAndMonthsInMemory);

void BuildWeeksThenMonthsInMemory(benchmark::State& state) {
    const KLineArray days = TenYearsOfDays();
    StockCode code;
    code.marketType = 0x1101;
    code.SetCode("600000");
    for (auto _ : state) RollWeeksThenMonths(days, code);
    ReportRates(state, kBarsPerStock);
}
BENCHMARK(BuildWeeksThenMonthsInMemory);

// Today's bar appended to every stock's file, each file replaced whole.
void AppendTodaysBars(benchmark::State& state) {
    const BarHistoryFolder folder(StockCount(state));
    std::int64_t bars = 0;
    KLineArray history;
    for (auto _ : state) {
        for (const StockCode& code : folder.Codes()) {
            // Works on a copy that is then saved, so the files grow from one iteration to the
            // next. The first one turns 2610 bars into 2611, and for that reason the bars are
            // counted from each history's size and not from kBarsPerStock.
            history = *ReadLocalDayData(code);
            history.push_back(history.back());
            // Adding one to the packed date makes the copy later than the bar before it. This does
            // not follow the calendar: 20121231 would become 20121232.
            ++history.back().time;
            BarRequestSpec barQuery{};
            barQuery.period = 1;
            barQuery.kind = kBarKindDay;
            barQuery.code = code;
            SaveAfterHoursData(&barQuery, history.data(), static_cast<int>(history.size()));
            bars += static_cast<std::int64_t>(history.size());
        }
    }
    state.SetBytesProcessed(bars * kKLineRecordSize);
    state.counters["bars"] = benchmark::Counter(static_cast<double>(bars), benchmark::Counter::kIsRate);
    state.counters["appends"] = benchmark::Counter(
        static_cast<double>(state.iterations() * static_cast<std::int64_t>(folder.Codes().size())),
        benchmark::Counter::kIsRate);
}
BENCHMARK(AppendTodaysBars)->Arg(20);

// The last 250 days of the history, received again with other prices.
std::string ReceivedDays() {
    constexpr int kReceivedDays = 250;
    KLineArray days = TenYearsOfDays();
    // Drops the first 2360 of the 2610 bars.
    days.erase(days.begin(), days.end() - kReceivedDays);
    // The dates match bars already in the files, so the merge has to deal with duplicates. The new
    // open stays inside the bar's range, since the high lies 20 above the old one.
    for (KLineRecord& bar : days) bar.open += 7;
    return EncodeBars(days.data(), static_cast<int>(days.size()));
}

std::vector<CString> DayFiles(const BarHistoryFolder& folder) {
    std::vector<CString> paths;
    for (const StockCode& code : folder.Codes()) paths.push_back(DownloadedDataFilePath(code, kBarKindDay, CString()));
    return paths;
}

// 250 downloaded days merged into every stock's ten-year file, against the
// floor of reading each file and writing it again the same safe way
// (goal: at most 1.2).
void MergeDownloadedDaysAgainstPlainRewrite(benchmark::State& state) {
    const BarHistoryFolder folder(StockCount(state));
    const std::vector<CString> paths = DayFiles(folder);
    const std::string received = ReceivedDays();
    bool merged = true;
    auto ours = [&] {
        // The merge comes before the &&, so the remaining files are still merged after a failure
        // and the timed work stays the same.
        for (const CString& path : paths) merged = MergeDownloadedBars(path, received) && merged;
    };
    auto plain = [&] {
        for (const CString& path : paths) {
            const std::optional<std::string> bytes = plat::ReadFileContents(path.str());
            // A failed read skips the rewrite and clears the flag, which both sides share.
            merged = bytes && plat::ReplaceFileContents(path.str(), *bytes) && merged;
        }
    };
    testsupport::AlternatingRatio ratio(CLOCK_MONOTONIC);
    for (auto _ : state) ratio.Run(ours, plain);
    if (!merged) state.SkipWithError("a file was not merged");
    // Lower is better: 1.2 means that merging took a fifth longer than the plain rewrite.
    state.counters["ratio"] = ratio.Median();
    ReportRates(state, static_cast<std::int64_t>(paths.size()) * kBarsPerStock);
}
BENCHMARK(MergeDownloadedDaysAgainstPlainRewrite)->Arg(50)->UseRealTime();

}  // namespace barfilesbench
