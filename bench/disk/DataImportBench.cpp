/*
 * Times the installing of ".vtq" bar files, one job per file, against saving the same bars
 * directly with the bar-file writer. ImportFolder prepares a temporary program folder, registers a
 * market with the stocks and writes an input file for each from bars that it also keeps in memory.
 * Its two timed methods therefore handle the same stocks and bars, and SecondsOf() runs either of
 * them through a member pointer. Each iteration times both and adds up their seconds for the
 * ratios, but hands only the import's time to the benchmark library.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "disk/files/BarFiles.h"
#include "disk/jobs/DataJobDriver.h"
#include "disk/files/LocalDataPaths.h"
#include "disk/jobs/VtqFormat.h"

namespace dataimportbench {

// Day bars per file: ten years of trading days.
constexpr int kBarsPerFile = 10 * 250;

// The number of files and stocks: the benchmark's argument, or
// $JS_BENCH_IMPORT_FILES when set (1000 for the full run).
int FileCount(const benchmark::State& state) {
    // atoi returns 0 for text that is not a number, which then falls back to the argument just as
    // an unset variable does.
    const char* text = std::getenv("JS_BENCH_IMPORT_FILES");
    const int count = text != nullptr ? std::atoi(text) : 0;
    return count > 0 ? count : static_cast<int>(state.range(0));
}

// Appends the value's memory as it stands, in the machine's byte order and with any padding. T
// must be trivially copyable, and its exact type decides how many bytes are written.
template <class T>
void Put(std::string& bytes, const T& value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The seed shifts prices and amounts, so stocks differ from one another. Dates rise strictly with
// the index: bar 300 falls in year 2000 + 1, month 14 % 12 + 1 = 3 and day 6 + 1, which gives
// 20010307. The last bar, 2499, is 20091201.
KLineArray History(int seed) {
    KLineArray bars(kBarsPerFile);
    for (int i = 0; i < kBarsPerFile; ++i) {
        KLineRecord& bar = bars[static_cast<std::size_t>(i)];
        // Twelve months of 21 days a year, from 2000.
        bar.time = (2000 + i / 252) * 10000 + (i / 21 % 12 + 1) * 100 + i % 21 + 1;
        // With seed 5 the first opens are 1005, 1012 and 1019; the remainder keeps them from 1000
        // to 1299.
        bar.open = 1000 + (i * 7 + seed) % 300;
        bar.high = bar.open + 15;
        bar.low = bar.open - 12;
        bar.close = bar.open + 3;
        bar.amount = 500000 + seed;
        bar.volume = 20000u + static_cast<std::uint32_t>(i);
    }
    return bars;
}

// A program folder with a Shanghai market of count stocks and, for each
// stock, a ".vtq" file of its ten years.
class ImportFolder {
public:
    explicit ImportFolder(int count) {
        std::string pattern = (std::filesystem::temp_directory_path() / "jolenstar-bench-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        setenv("JOLENSTAR_HOME", root_.c_str(), 1);
        ResetLocalDataPaths();
        InitLocalDataPaths();
        std::filesystem::create_directories(root_ / "in");
        auto table = std::make_unique<CMarketTable>(kMarketShanghai);
        table->marketImage.header.subMarketCount = 2;
        table->ResizeStocks(static_cast<WORD>(count));
        for (int i = 0; i < count; ++i) {
            CStockInfo* stock = table->GetStock(i);
            stock->code.marketType = 0x1101;
            stock->code.SetCode(std::to_string(600000 + i));
            stocks_.push_back({stock->code, History(i)});
            const std::string name = std::to_string(600000 + i) + ".vtq";
            // The stream is a temporary that closes at the end of the statement, so the file is
            // complete before a job reads it.
            std::ofstream(root_ / "in" / name, std::ios::binary) << FileBytes(stocks_.back());
            // The file was written under its host path, while the job gets a Windows-style one.
            // Both spellings have to lead to the same file in the program folder.
            files_.push_back(CString("C:\\JolenStar\\in\\") + name.c_str());
        }
        // The registry takes the table over, after its stocks have been filled in. The destructor
        // gives it up again through DestroyAllMarketTables().
        RegisterMarketTable(std::move(table));
    }
    ~ImportFolder() {
        DestroyAllMarketTables();
        std::filesystem::remove_all(root_);
    }

    void Import() const {
        for (const CString& file : files_) {
            DataJobRequest request;
            request.flags = kDataJobInstall;
            request.path = file;
            RunDataJob(&request);
        }
    }
    void WritePlain() const {
        for (const Stock& stock : stocks_) {
            BarRequestSpec barQuery{};
            barQuery.period = 1;
            barQuery.kind = kBarKindDay;
            barQuery.code = stock.code;
            // History() makes each array exactly kBarsPerFile long, so the constant can serve as
            // the count.
            SaveAfterHoursData(&barQuery, stock.bars.data(), kBarsPerFile);
        }
    }
    std::int64_t Bars() const { return static_cast<std::int64_t>(stocks_.size()) * kBarsPerFile; }

private:
    struct Stock {
        StockCode code;
        KLineArray bars;
    };

    static std::string FileBytes(const Stock& stock) {
        // The records are encoded first because their total length in bytes is written ahead of
        // them.
        std::string records;
        for (const KLineRecord& bar : stock.bars) AppendVtqRecord(records, bar);
        std::string bytes;
        // The loop variable's type makes each value four bytes wide, so this header takes 16
        // bytes.
        for (const std::int32_t value : {kVtqMagic, 0, 1, kVtqHeaderLastValue}) Put(bytes, value);
        Put(bytes, kBlockMarker);
        Put(bytes, stock.code);
        for (const std::int32_t value : {0, 0, 0, static_cast<std::int32_t>(records.size())}) Put(bytes, value);
        bytes += records;
        Put(bytes, kBlockMarker);
        Put(bytes, std::int32_t{0});
        return bytes;
    }

    std::filesystem::path root_;
    std::vector<Stock> stocks_;
    std::vector<CString> files_;
};

// Wall and processor seconds of one run.
struct Seconds {
    double wall = 0;
    double cpu = 0;

    Seconds& operator+=(const Seconds& other) {
        wall += other.wall;
        cpu += other.cpu;
        return *this;
    }
};

// std::clock() counts the processor time of the whole process, including other threads, but not
// time spent waiting for the disk. Comparing the two figures shows how much of a run was waiting.
Seconds SecondsOf(void (ImportFolder::*run)() const, const ImportFolder& folder) {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    (folder.*run)();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC};
}

// Each file installed by its own job (as when the user picks many files),
// timed against writing the same bars with the plain bar-file writer.
// Both are bound by the disk, so the processor times are reported too.
void ImportVtqFilesAgainstPlainWriter(benchmark::State& state) {
    const ImportFolder folder(FileCount(state));
    // Both then replace existing bar files.
    folder.WritePlain();
    Seconds import;
    Seconds plain;
    for (auto _ : state) {
        plain += SecondsOf(&ImportFolder::WritePlain, folder);
        const Seconds once = SecondsOf(&ImportFolder::Import, folder);
        import += once;
        // With UseManualTime() this is the time the library reports and uses to choose the number
        // of iterations. The plain writer's run stays out of it.
        state.SetIterationTime(once.wall);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["bars"] =
        benchmark::Counter(static_cast<double>(state.iterations() * folder.Bars()), benchmark::Counter::kIsRate);
    state.counters["plain_s"] = plain.wall / iterations;
    // The ratio is taken from the sums over all iterations: 3 s of import against 2 s of plain
    // writing give 1.5. A sum of zero, possible for processor time when the clock is coarse,
    // reports 0 instead of dividing.
    state.counters["import_to_plain"] = plain.wall > 0 ? import.wall / plain.wall : 0;
    state.counters["cpu_import_to_plain"] = plain.cpu > 0 ? import.cpu / plain.cpu : 0;
}
BENCHMARK(ImportVtqFilesAgainstPlainWriter)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace dataimportbench
