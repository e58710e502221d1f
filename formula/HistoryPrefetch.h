#pragma once
// Reads the bars of the next stocks of a selection on a thread of its own
// while the job thread tests and reports the current one, so that the
// file reads overlap the job's sends to its window. The reader runs up to
// kSlots stocks ahead; a job that catches up watches a little while for
// the stock before it sleeps, as a wake-up costs more than a file read on
// a busy machine. Neither side wakes the other unless it sleeps, and a
// reader that ran out of slots sleeps until kRefill of them are free:
// woken while the job still holds most of the slots, it reads ahead
// before the job runs dry even when it waits long for a processor.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "disk/files/BarRequest.h"
#include "disk/files/KLineRecord.h"
#include "platform/base/WinTypes.h"

class CStockInfo;
class ConditionCalcState;

class HistoryPrefetch {
public:
    // The requests of the states as they are now; option goes to the reader.
    HistoryPrefetch(const std::vector<ConditionCalcState*>& states, const std::vector<const CStockInfo*>& range,
                    DWORD option);
    // Stops the reader and waits for it.
    ~HistoryPrefetch();
    HistoryPrefetch(const HistoryPrefetch&) = delete;
    HistoryPrefetch& operator=(const HistoryPrefetch&) = delete;

    // Waits for the bars of every state for the stock (in range order,
    // one after the other); a state without bars has none. Taking the
    // next stock frees this one's slot.
    const std::vector<std::optional<KLineArray>>& Take(std::size_t stock);

private:
    struct Request {
        std::uint8_t header[20];
        BarRequestSpec body;
    };
    static constexpr std::size_t kSlots = 64;
    static constexpr std::size_t kRefill = 16;
    static constexpr std::size_t kNobodyWaits = SIZE_MAX;

    void Read();
    // The reader's wait until the job holds the stock given (or a stop).
    bool AwaitTaken(std::size_t stock);
    // Wakes the side sleeping until the count reaches its mark.
    void WakeIfWaiting(const std::atomic<std::size_t>& mark, std::size_t count);

    std::vector<Request> requests_;
    const std::vector<const CStockInfo*>& range_;
    const DWORD option_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::optional<KLineArray>> slots_[kSlots];
    // Stocks read so far, and the stock the job holds; the counts at which
    // a sleeping reader or job is to be woken.
    std::atomic<std::size_t> read_{0};
    std::atomic<std::size_t> taken_{0};
    std::atomic<std::size_t> readerWaitsFor_{kNobodyWaits};
    std::atomic<std::size_t> jobWaitsFor_{kNobodyWaits};
    std::atomic<bool> stop_{false};
    std::thread reader_;
};
