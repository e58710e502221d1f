/*
 * Writes a complete sample market to the local data folders. Generate and Update both end in
 * Write, which builds the model, lets SecurityWork produce and store each security's series on
 * several threads, and then writes the market-wide tables and side files from what that work left
 * in Outcome. A failed file doesn't stop the run: failures are gathered into one flag that decides
 * the result.
 */
#include "sample/SampleBrokers.h"
#include "sample/SampleMarket.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "disk/files/LocalDataPaths.h"
#include "platform/sys/UnsyncedWrites.h"
#include "sample/SampleDataFolders.h"
#include "sample/SampleDescription.h"
#include "sample/SampleIndexBook.h"
#include "sample/SampleMarketTables.h"
#include "sample/SampleModel.h"
#include "sample/SampleNews.h"
#include "sample/SampleSeriesFiles.h"
#include "sample/SampleSideFiles.h"

namespace {

constexpr int kMostJobs = 8;

// What the securities' work leaves for the files written afterwards.
struct Outcome {
    // Indexed by security number and sized before the threads start. Each slot is filled by the
    // one thread that handles the security, so the vectors need no lock; they are read once the
    // threads are joined.
    std::vector<SampleToday> today;
    std::vector<SampleQuote> closing;
    std::vector<std::vector<SampleExRights>> events;
    std::atomic<bool> written{true};

    explicit Outcome(std::size_t count) : today(count), closing(count), events(count) {}
};

class SecurityWork {
public:
    SecurityWork(const SampleModel& model, const SampleSideFiles& side, const SampleMarket::Progress& progress,
                 Outcome& outcome)
        : model_(model), files_(model.Universe()), side_(side), progress_(progress), outcome_(outcome) {
        for (std::size_t i = 0; i < model.Universe().Securities().size(); ++i) {
            if (model.Universe().Securities()[i].kind != SampleSecurity::Kind::kIndex) work_.push_back(static_cast<int>(i));
        }
        // Counts the indexes too, though work_ leaves them out, because their writes in the second
        // pass also report progress.
        total_ = static_cast<int>(model.Universe().Securities().size());
    }

    // Runs every security but the indexes on jobs threads, which share
    // the indexes' book, then the indexes from the book.
    void Run(int jobs) {
        const std::unique_ptr<SampleIndexBook> book = model_.NewIndexBook();
        // This pass must be over before the next begins: an index read from the book while
        // constituents are still being added would come out of partial sums.
        OnThreads(jobs, work_.size(),
                  [&](std::size_t i) { Write(work_[i], model_.History().Run(work_[i], book.get())); });
        const std::vector<SampleIndex>& indexes = model_.Universe().Indexes();
        OnThreads(jobs, indexes.size(), [&](std::size_t x) {
            Write(indexes[x].security, book->Series(static_cast<int>(x), model_.Dates()));
        });
    }

private:
    // Calls job with each number below count, on jobs threads.
    template <class Job>
    static void OnThreads(int jobs, std::size_t count, const Job& job) {
        // The shared counter hands out each number once, to whichever thread is free, so long and
        // short jobs even out. The calling thread works too: jobs 4 starts three threads, and jobs
        // 1 starts none.
        std::atomic<std::size_t> next{0};
        const auto work = [&] {
            for (std::size_t i = next++; i < count; i = next++) job(i);
        };
        std::vector<std::thread> threads;
        for (int j = 1; j < jobs; ++j) threads.emplace_back(work);
        work();
        for (std::thread& thread : threads) thread.join();
    }

    // Both files are attempted even if the first fails, and a failed security still counts as
    // done, so progress keeps advancing.
    void Write(int security, const SampleSeries& series) {
        if (!files_.Write(security, series)) outcome_.written = false;
        if (!side_.WriteInformation(security, series.quote, series.events)) outcome_.written = false;
        outcome_.events[security] = series.events;
        outcome_.today[security] = files_.Today(security, series);
        outcome_.closing[security] = series.quote;
        // Progress is reported under the lock, so calls come one at a time with a rising count,
        // though from different threads. A slow callback holds up the other threads as they finish
        // a security.
        const std::lock_guard guard(progressLock_);
        ++done_;
        if (progress_) progress_(done_, total_);
    }

    const SampleModel& model_;
    const SampleSeriesFiles files_;
    const SampleSideFiles& side_;
    const SampleMarket::Progress& progress_;
    Outcome& outcome_;
    std::vector<int> work_;
    std::mutex progressLock_;
    int done_ = 0;
    int total_ = 0;
};

// Each security's series is built and freed in turn; a heap trimmed after
// every one is grown again page by page, which doubled the system time.
// The allocator's defaults come back when the market is written, and for
// a long-running server the freed heap goes back to the system.
class HeapKeptBetweenSecurities {
public:
    // These settings apply to the whole process, not just to the threads at work here.
    explicit HeapKeptBetweenSecurities(bool giveBack) : giveBack_(giveBack) {
        mallopt(M_TRIM_THRESHOLD, kTrimAbove);
        mallopt(M_TOP_PAD, kTopPad);
    }
    ~HeapKeptBetweenSecurities() {
        mallopt(M_TRIM_THRESHOLD, kDefaultTrimAbove);
        mallopt(M_TOP_PAD, 0);
        if (giveBack_) malloc_trim(0);
    }
    // A copy would put the thresholds back when it is destroyed, while the first object is still
    // in use.
    HeapKeptBetweenSecurities(const HeapKeptBetweenSecurities&) = delete;
    HeapKeptBetweenSecurities& operator=(const HeapKeptBetweenSecurities&) = delete;

private:
    static constexpr int kTrimAbove = 512 << 20;
    static constexpr int kTopPad = 64 << 20;
    static constexpr int kDefaultTrimAbove = 128 << 10;
    const bool giveBack_;
};

// A positive option is taken as it is, even above kMostJobs. Otherwise 16 processors give 8 jobs,
// and a processor count reported as 0 gives 1.
int JobsOf(const SampleOptions& options) {
    if (options.jobs > 0) return options.jobs;
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(processors, 1, kMostJobs);
}

}  // namespace

SampleMarket::Result SampleMarket::Generate(const SampleOptions& options, const Progress& progress) {
    // Checked before Write runs, so a refusal leaves the existing data untouched.
    if (SampleDataFolders::HoldsMarketData()) {
        Result result;
        result.error = "the program folder holds market data already";
        return result;
    }
    return Write(options, progress, true);
}

SampleMarket::Result SampleMarket::Update(const SampleOptions& options, const Progress& progress) {
    return Write(options, progress, false);
}

SampleMarket::Result SampleMarket::Write(const SampleOptions& options, const Progress& progress, bool withBlocks) {
    Result result;
    const plat::UnsyncedWrites regenerable;
    // Declared ahead of the model and the outcome, so it is destroyed after them and their memory
    // is already free when the heap is trimmed.
    const HeapKeptBetweenSecurities heap(options.giveMemoryBack);
    InitLocalDataPaths();
    bool written = SampleSideFiles::WritePinyinTable();
    const SampleModel model(options);
    const SampleUniverse& universe = model.Universe();
    const SampleMarketTables tables(universe, model.LastDate());
    Outcome outcome(universe.Securities().size());
    const SampleSideFiles side(model, tables);
    // The call stands left of the && here and below, so it still runs after an earlier failure;
    // the other way round, one failed file would skip the rest.
    written = side.WriteInformationPaths() && written;
    // Run returns with its threads joined, so the outcome is complete for the tables below, which
    // need the figures of all securities.
    SecurityWork(model, side, progress, outcome).Run(JobsOf(options));
    written = tables.WriteTables(outcome.today) && written;
    for (std::size_t i = 0; i < universe.Securities().size(); ++i) {
        written = tables.WriteRecord(static_cast<int>(i), outcome.today[i]) && written;
    }
    written = tables.WriteLargeTrades(outcome.today) && written;
    written = side.WriteFinance(outcome.closing) && written;
    written = side.WriteExRights(outcome.events) && written;
    // The user's own lists: written once, kept by later days.
    if (withBlocks) written = side.WriteBlocks() && side.WriteFuturesKinds() && written;
    written = SampleBrokers::WriteFile() && written;
    written = side.WriteHongKongStatic() && written;
    written = side.WriteValueTexts() && written;
    written = side.WriteDualListings() && written;
    written = side.WriteFormerNames() && written;
    written = SampleNews(model).Write() && written;
    written = SampleDescription::Write(options) && written;
    // Joins the failures from the threads with those of this function. The files that did succeed
    // stay in place, and the count and date below are filled in either way.
    result.written = written && outcome.written;
    if (!result.written) result.error = "some files could not be written (see the run log)";
    result.securities = static_cast<int>(universe.Securities().size());
    result.lastDate = model.LastDate();
    return result;
}
