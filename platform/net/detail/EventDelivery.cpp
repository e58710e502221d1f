/*
 * Keeps one sink window per thread, counted by its users. Acquire finds or makes the sink of the
 * owner's thread, Post sends it event ids, and Release gives up one use. Each successful Acquire
 * needs one Release. The map is guarded by lock_, which is not held while a window is made or
 * destroyed.
 */
#include "platform/net/detail/EventDelivery.h"

#include <algorithm>

#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"

namespace plat::detail {

HWND EventDelivery::Acquire(HWND owner) {
    const DWORD thread = IsWindow(owner) ? GetWindowThreadProcessId(owner, nullptr) : 0;
    if (thread == 0) return HWND();
    {
        std::lock_guard guard(lock_);
        if (HWND sink = UseLiveSink(thread)) return sink;
    }
    // Made outside the lock: it may be a call across threads.
    const HWND made = thread == GetCurrentThreadId()
                          ? MakeSink()
                          : HWND(static_cast<DWORD>(RunOnWindowThread(owner, [this] {
                                return static_cast<LRESULT>(MakeSink().value);
                            })));
    if (!made) return HWND();
    std::lock_guard guard(lock_);
    // Another connection of the thread may have made one meanwhile.
    if (HWND sink = UseLiveSink(thread)) {
        // The sink registered first wins, so the thread keeps a single one; the surplus window,
        // perhaps another thread's, is asked to close by message.
        PostMessage(made, WM_CLOSE, 0, 0);
        return sink;
    }
    // This also replaces an entry whose window has died. The count starts at 1 for the caller.
    sinks_[thread] = Sink{made, 1};
    return made;
}

void EventDelivery::Release(HWND sink) {
    {
        std::lock_guard guard(lock_);
        // By window: the sink of a thread that ended is found too.
        auto it = std::find_if(sinks_.begin(), sinks_.end(), [sink](const auto& entry) {
            return entry.second.hwnd == sink;
        });
        // An unknown sink is ignored; otherwise this use is taken off, and only the last one goes
        // on to remove the window.
        if (it == sinks_.end() || --it->second.users > 0) return;
        sinks_.erase(it);
    }
    // DestroyWindow works only on the thread that owns the window, so any other thread posts
    // WM_CLOSE.
    if (GetWindowThreadProcessId(sink, nullptr) == GetCurrentThreadId()) {
        DestroyWindow(sink);
    } else {
        PostMessage(sink, WM_CLOSE, 0, 0);
    }
}

bool EventDelivery::Post(HWND sink, DWORD connection, std::uint64_t eventId) {
    return PostMessage(sink, kDeliverMessage, connection, static_cast<LPARAM>(eventId)) != FALSE;
}

HWND EventDelivery::UseLiveSink(DWORD thread) {
    auto it = sinks_.find(thread);
    // An entry can outlast its window when the thread ended; it counts as no sink.
    if (it == sinks_.end() || !IsWindow(it->second.hwnd)) return HWND();
    ++it->second.users;
    return it->second.hwnd;
}

HWND EventDelivery::MakeSink() {
    // Sinks may be made on several threads at once, yet the class must be registered once and
    // before the first window.
    std::call_once(classRegistered_, [this] {
        WNDCLASS cls;
        cls.lpfnWndProc = sinkProc_;
        cls.lpszClassName = sinkClass_;
        RegisterClass(&cls);
    });
    return CreateWindowEx(0, sinkClass_, "", 0, 0, 0, 0, 0, HWND_MESSAGE, HMENU(), HINSTANCE(), nullptr);
}

}  // namespace plat::detail
