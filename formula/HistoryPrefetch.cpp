#include "formula/HistoryPrefetch.h"

#include <cstdint>
#include <cstring>

#include "comm/CStockInfo.h"
#include "disk/BarFiles.h"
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
    {
        const std::lock_guard guard(lock_);
        taken_ = stock;
    }
    changed_.notify_all();
    if (!plat::WatchBriefly([&] { return read_.load(std::memory_order_acquire) > stock; }, kQuickReadWaitNs)) {
        std::unique_lock guard(lock_);
        changed_.wait(guard, [&] { return read_.load() > stock; });
    }
    return slots_[stock % kSlots];
}

void HistoryPrefetch::Read() {
    for (std::size_t stock = 0; stock < range_.size(); ++stock) {
        {
            // The slot is free once the job holds the stock before it.
            std::unique_lock guard(lock_);
            changed_.wait(guard, [&] { return stop_ || stock < taken_ + kSlots; });
            if (stop_) return;
        }
        std::vector<std::optional<KLineArray>> bars(requests_.size());
        for (std::size_t s = 0; s < requests_.size(); ++s) {
            requests_[s].body.code = range_[stock]->code;
            const KLineArray* read =
                ReadLocalHistoryData(requests_[s].header, &requests_[s].body, kReadAllRolled, option_);
            if (read != nullptr && !read->empty()) bars[s] = *read;
        }
        {
            const std::lock_guard guard(lock_);
            slots_[stock % kSlots] = std::move(bars);
            read_.fetch_add(1, std::memory_order_release);
        }
        changed_.notify_all();
    }
}
