#pragma once
// Gets reports from a network thread onto the owner window's thread
// without ever waiting for that thread: each thread that owns connections
// (or transfers) has a message-only sink window; the network thread posts
// to it, and the sink's procedure (given by the transport, or the HTTP
// worker pool) then reports to the owner on its own thread. Posted
// messages carry a connection handle and an event id, never an address,
// so a message that is dropped leaks nothing. A sink lives while
// connections use it, so a thread that ends after closing its connections
// leaves no window behind.

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "platform/win/WinMessages.h"
#include "platform/win/WindowStructs.h"

namespace plat::detail {

class EventDelivery {
public:
    // wParam: the connection handle; lParam: the newest event id.
    static constexpr UINT kDeliverMessage = WM_APP;

    // Sinks are windows of the class, made on first use; one class per
    // delivery.
    EventDelivery(LPCSTR sinkClass, WNDPROC sinkProc) : sinkClass_(sinkClass), sinkProc_(sinkProc) {}

    // The sink of the owner's thread for one more connection, made on that
    // thread when it has none (a cross-thread call from another thread);
    // null for a dead owner.
    HWND Acquire(HWND owner);
    // A connection is done with its sink; the last one destroys it.
    void Release(HWND sink);
    // Any thread; false when the sink's thread is gone.
    static bool Post(HWND sink, DWORD connection, std::uint64_t eventId);

private:
    struct Sink {
        HWND hwnd;
        int users = 0;
    };

    HWND MakeSink();
    // With the lock held: one more user of the thread's live sink, if any.
    HWND UseLiveSink(DWORD thread);

    LPCSTR sinkClass_;
    WNDPROC sinkProc_;
    std::once_flag classRegistered_;
    std::mutex lock_;
    std::unordered_map<DWORD, Sink> sinks_;
};

}  // namespace plat::detail
