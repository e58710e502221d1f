#include "formula/HistoryPrefetch.h"

#include <cstdint>
#include <cstring>

#include "comm/CStockInfo.h"
#include "disk/files/BarFiles.h"
#include "formula/ConditionCalcState.h"
#include "platform/sys/BriefWait.h"

namespace {

// How long the job watches for a stock the reader is reading before it
// sleeps, in real nanoseconds.
constexpr std::int64_t kQuickReadWaitNs = 100'000;

}  // namespace

HistoryPrefetch::HistoryPrefetch(const std::vector<ConditionCalcState*>& states,
                                 const std::vector<const CStockInfo*>& range, DWORD option)
    : range_(range), option_(option) {
    for (const ConditionCalcState* state : states) {
        Request& request = requests_.emplace_back();
        std::memcpy(request.header, state->RequestHeader(), sizeof request.header);
        request.body = state->body;
    }
    reader_ = std::thread([this] { Read(); });
}

HistoryPrefetch::~HistoryPrefetch() {
    {
        const std::lock_guard guard(lock_);
        stop_ = true;
    }
    changed_.notify_all();
    reader_.join();
}

const std::vector<std::optional<KLineArray>>& HistoryPrefetch::Take(std::size_t stock) {
    // The order of the stores and loads across the two sides (sequentially
    // consistent) makes sure a sleeper is always seen by the other side.
    taken_.store(stock);
    WakeIfWaiting(readerWaitsFor_, stock);
    if (!plat::WatchBriefly([&] { return read_.load(std::memory_order_acquire) > stock; }, kQuickReadWaitNs)) {
        std::unique_lock guard(lock_);
        jobWaitsFor_.store(stock + 1);
        changed_.wait(guard, [&] { return read_.load() > stock; });
        jobWaitsFor_.store(kNobodyWaits);
    }
    return slots_[stock % kSlots];
}

void HistoryPrefetch::WakeIfWaiting(const std::atomic<std::size_t>& mark, std::size_t count) {
    if (count < mark.load()) return;
    { const std::lock_guard guard(lock_); }
    changed_.notify_all();
}

bool HistoryPrefetch::AwaitTaken(std::size_t stock) {
    if (stop_.load()) return false;
    if (stock < kSlots || taken_.load() > stock - kSlots) return true;
    // Out of slots: sleep until a few of them are free again.
    const std::size_t mark = stock - kSlots + kRefill;
    std::unique_lock guard(lock_);
    readerWaitsFor_.store(mark);
    changed_.wait(guard, [&] { return stop_ || taken_.load() >= mark; });
    readerWaitsFor_.store(kNobodyWaits);
    return !stop_;
}

void HistoryPrefetch::Read() {
    for (std::size_t stock = 0; stock < range_.size(); ++stock) {
        if (!AwaitTaken(stock)) return;
        // The slot keeps its arrays, so their memory is reused.
        std::vector<std::optional<KLineArray>>& bars = slots_[stock % kSlots];
        bars.resize(requests_.size());
        for (std::size_t s = 0; s < requests_.size(); ++s) {
            requests_[s].body.code = range_[stock]->code;
            const KLineArray* read =
                ReadLocalHistoryData(requests_[s].header, &requests_[s].body, kReadAllRolled, option_);
            if (read != nullptr && !read->empty()) {
                bars[s] = *read;
            } else {
                bars[s].reset();
            }
        }
        read_.fetch_add(1);
        WakeIfWaiting(jobWaitsFor_, stock + 1);
    }
}
