/*
 * Worker threads claim stock indexes from a shared counter, store each outcome and then raise its
 * ready flag. The job thread walks the flags in order and sleeps on the change counter while the
 * next one is down. An outcome may be read only once its flag is up.
 */
#include "formula/StockTestPool.h"

#include "formula/CalcEngine.h"
#include "formula/StockHitCounter.h"

StockTestPool::StockTestPool(const std::vector<CalcEngine*>& engines, const std::vector<const CStockInfo*>& range,
                             DWORD option)
    : range_(range),
      option_(option),
      outcomes_(std::make_unique<Outcome[]>(range.size())),
      working_(static_cast<int>(engines.size())) {
    for (CalcEngine* engine : engines) threads_.emplace_back([this, engine] { Work(*engine); });
}

StockTestPool::~StockTestPool() {
    stop_.store(true);
    for (std::thread& thread : threads_) thread.join();
}

std::size_t StockTestPool::AwaitReady(std::size_t first) {
    for (;;) {
        // Read before the flags are checked: a stock that finishes after the check changes the
        // counter, so the wait returns at once and no wake-up is lost.
        const std::uint32_t seen = changes_.load();
        if (const std::size_t end = ReadyEnd(first); end > first) return end;
        // Every thread's outcomes are stored before its end is counted.
        if (working_.load() == 0) return ReadyEnd(first);
        changes_.wait(seen);
    }
}

std::size_t StockTestPool::ReadyEnd(std::size_t first) const {
    while (first < range_.size() && outcomes_[first].ready.load(std::memory_order_acquire)) ++first;
    return first;
}

void StockTestPool::Work(CalcEngine& engine) {
    try {
        StockHitCounter counter(engine, option_);
        while (!stop_.load() && engine.Running()) {
            const std::size_t stock = next_.fetch_add(1);
            if (stock >= range_.size()) break;
            Outcome& outcome = outcomes_[stock];
            outcome.hits = counter.Count(*range_[stock], outcome.kept);
            // Pairs with the acquire load in ReadyEnd: whoever sees the flag also sees the hits
            // and the kept list.
            outcome.ready.store(true, std::memory_order_release);
            Signal();
        }
    } catch (...) {
        // Nothing may leave the thread: the job ends after the stocks before this one, as if it had finished.
        stop_.store(true);
    }
    working_.fetch_sub(1);
    Signal();
}

void StockTestPool::Signal() {
    changes_.fetch_add(1);
    changes_.notify_one();
}
