/*
 * Keeps the timers in three collections that must agree: timers_ owns them by key, pending_ orders
 * those the clock has yet to report, and byThread_ orders them per thread. Arm and Disarm keep the
 * two ordered sets in step with a timer's due time, so that time must not be changed anywhere
 * else. OnTime only marks due timers and wakes their threads; TakeDue later builds the message and
 * arms the next period. The private helpers expect the lock to be held already.
 */
#include "platform/win/detail/TimerTable.h"

#include <algorithm>
#include <vector>

#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ThreadQueue.h"

namespace plat::detail {
namespace {

constexpr UINT kTimerMinimumMs = 10;
constexpr UINT kTimerMaximumMs = 0x7FFFFFFF;

}  // namespace

TimerTable& TimerTable::Instance() {
    // Never destroyed: the clock keeps a pointer to it.
    static auto* table = new TimerTable;
    return *table;
}

TimerTable::TimerTable() { Clock::AddScheduler(this); }

TimerTable::Key TimerTable::KeyOf(HWND hwnd, DWORD threadId, UINT_PTR id) {
    // A window's timers leave the thread at 0, so the window and id alone find them from whichever
    // thread asks.
    return hwnd ? Key{hwnd.value, 0, id} : Key{0, threadId, id};
}

void TimerTable::Arm(const Key& key, Timer& timer, std::uint64_t due) {
    timer.due = due;
    timer.signalled = false;
    pending_.insert({due, key});
    byThread_[timer.threadId].insert({due, key});
}

void TimerTable::Disarm(const Key& key, const Timer& timer) {
    // A signalled timer has already left pending_, but its byThread_ entry stays until it is taken
    // or killed.
    if (!timer.signalled) pending_.erase({timer.due, key});
    auto it = byThread_.find(timer.threadId);
    if (it == byThread_.end()) return;
    it->second.erase({timer.due, key});
    if (it->second.empty()) byThread_.erase(it);
}

void TimerTable::Erase(std::map<Key, Timer>::iterator it) {
    Disarm(it->first, it->second);
    timers_.erase(it);
}

UINT_PTR TimerTable::Set(HWND hwnd, DWORD threadId, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    std::lock_guard guard(lock_);
    // A thread timer keeps its id only when it replaces an existing one; a window timer keeps
    // whatever id was passed, 0 included.
    if (!hwnd && (id == 0 || !timers_.contains(KeyOf(hwnd, threadId, id)))) {
        while (timers_.contains(KeyOf(hwnd, threadId, nextThreadTimerId_))) ++nextThreadTimerId_;
        id = nextThreadTimerId_++;
    }
    const Key key = KeyOf(hwnd, threadId, id);
    // The old timer is erased first, because overwriting it in place would leave its old due time
    // behind in both ordered sets.
    if (auto it = timers_.find(key); it != timers_.end()) Erase(it);
    Timer& timer = timers_[key];
    timer.threadId = threadId;
    // An elapse of 0 or 1 becomes 10 ms.
    timer.elapse = std::clamp(elapse, kTimerMinimumMs, kTimerMaximumMs);
    timer.proc = proc;
    Arm(key, timer, Clock::Now() + timer.elapse);
    return id;
}

bool TimerTable::Kill(HWND hwnd, DWORD threadId, UINT_PTR id) {
    std::lock_guard guard(lock_);
    auto it = timers_.find(KeyOf(hwnd, threadId, id));
    if (it == timers_.end()) return false;
    Erase(it);
    return true;
}

void TimerTable::KillWindowTimers(HWND hwnd) {
    std::lock_guard guard(lock_);
    // Keys sort by window first, so the window's timers form one run that starts at its smallest
    // possible key.
    auto it = timers_.lower_bound(Key{hwnd.value, 0, 0});
    while (it != timers_.end() && it->first.hwnd == hwnd.value) Erase(it++);
}

void TimerTable::KillThreadTimers(DWORD threadId) {
    std::lock_guard guard(lock_);
    auto entries = byThread_.find(threadId);
    if (entries == byThread_.end()) return;
    // The keys are copied because Erase removes entries from the very set being walked, and drops
    // the set with its last entry.
    std::vector<Key> keys;
    for (const auto& entry : entries->second) keys.push_back(entry.second);
    for (const Key& key : keys) Erase(timers_.find(key));
}

bool TimerTable::TakeDue(DWORD threadId, const MessageFilter& filter, bool remove, MSG& out) {
    if (!filter.MatchesRange(WM_TIMER)) return false;
    std::lock_guard guard(lock_);
    auto entries = byThread_.find(threadId);
    if (entries == byThread_.end()) return false;
    const std::uint64_t now = Clock::Now();
    for (const auto& [due, key] : entries->second) {
        // Entries are in due order, so the first one still in the future ends the search.
        if (due > now) return false;
        if (!filter.MatchesWindow(HWND(key.hwnd))) continue;
        // Copied because Disarm erases the set entry that key refers to.
        const Key found = key;
        Timer& timer = timers_.at(found);
        out = MSG{};
        out.hwnd = HWND(found.hwnd);
        out.message = WM_TIMER;
        out.wParam = found.id;
        out.lParam = reinterpret_cast<LPARAM>(timer.proc);
        if (remove) {
            Disarm(found, timer);
            // The next period counts from now, so missed ones are not made up: a 50 ms timer due
            // at 100 and taken at 430 is next due at 480.
            Arm(found, timer, now + timer.elapse);
        }
        return true;
    }
    return false;
}

std::optional<std::uint64_t> TimerTable::NextDueOf(DWORD threadId) const {
    std::lock_guard guard(lock_);
    auto entries = byThread_.find(threadId);
    if (entries == byThread_.end() || entries->second.empty()) return std::nullopt;
    // This may lie in the past, when a due timer has not been taken yet.
    return entries->second.begin()->first;
}

bool TimerTable::HasProc(HWND hwnd, DWORD threadId, UINT_PTR id, TIMERPROC proc) const {
    std::lock_guard guard(lock_);
    auto it = timers_.find(KeyOf(hwnd, threadId, id));
    return it != timers_.end() && it->second.proc == proc;
}

bool TimerTable::NextDue(std::uint64_t& due) const {
    std::lock_guard guard(lock_);
    if (pending_.empty()) return false;
    due = pending_.begin()->first;
    return true;
}

void TimerTable::OnTime(std::uint64_t now) {
    // Threads are collected under the lock but woken and pumped after its release: a handler run
    // by the pump may set or kill a timer, which would deadlock on a lock still held.
    std::vector<DWORD> threads;
    {
        std::lock_guard guard(lock_);
        while (!pending_.empty() && pending_.begin()->first <= now) {
            const Key key = pending_.begin()->second;
            pending_.erase(pending_.begin());
            Timer& timer = timers_.at(key);
            timer.signalled = true;
            threads.push_back(timer.threadId);
        }
    }
    // Sorting brings duplicates together for unique: threads 7, 3, 7 become 3, 7, and each is
    // woken once.
    std::sort(threads.begin(), threads.end());
    threads.erase(std::unique(threads.begin(), threads.end()), threads.end());
    for (DWORD threadId : threads) {
        if (auto queue = ThreadQueue::Find(threadId)) queue->Wake();
    }
    if (ThreadQueue::Find(GetCurrentThreadId())) PumpWaitingMessages();
}

}  // namespace plat::detail
