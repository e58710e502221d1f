#pragma once
// Tests the stocks of a stock selection's range on one thread per engine
// given and hands their outcomes to the job thread in range order. Each
// thread takes the next stock nobody has taken, so the outcomes become
// ready about in range order; the job thread sleeps only when the next
// outcome is not ready.

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "formula/SelectionHit.h"
#include "platform/base/WinTypes.h"

class CStockInfo;
class CalcEngine;

class StockTestPool {
public:
    struct Outcome {
        std::atomic<bool> ready{false};
        int hits = 0;
        SelectionHitList kept;
    };

    // Starts the threads; option goes to the bar reader.
    StockTestPool(const std::vector<CalcEngine*>& engines, const std::vector<const CStockInfo*>& range, DWORD option);
    // The threads take no further stock; waits for them.
    ~StockTestPool();
    StockTestPool(const StockTestPool&) = delete;
    StockTestPool& operator=(const StockTestPool&) = delete;

    // Waits until the stock at first is ready or every thread has ended
    // (the job stopped or a test failed); the end of the ready stocks from
    // first on, first itself when none will be.
    std::size_t AwaitReady(std::size_t first);
    const Outcome& At(std::size_t stock) const { return outcomes_[stock]; }

private:
    void Work(CalcEngine& engine);
    std::size_t ReadyEnd(std::size_t first) const;
    void Signal();

    const std::vector<const CStockInfo*>& range_;
    const DWORD option_;
    std::unique_ptr<Outcome[]> outcomes_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::atomic<int> working_;
    // Counts every outcome and every thread's end, for the job to wait on.
    std::atomic<std::uint32_t> changes_{0};
    std::vector<std::thread> threads_;
};
