/*
 * Window and thread timers go into one shared TimerTable, keyed by window, owning thread and id.
 * Setting one settles the thread first, stores the timer, then wakes that thread's queue; killing
 * passes the calling thread's id.
 */
#include "platform/win/TimerApi.h"

#include "platform/sys/ThreadApi.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/WinErrors.h"
#include "platform/win/WindowTable.h"
#include "platform/win/detail/TimerTable.h"

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    DWORD threadId = GetCurrentThreadId();
    if (hwnd) {
        // The timer belongs to the window's thread, whichever thread sets it.
        auto& table = plat::WindowTable::Instance();
        std::shared_lock lock(table.Mutex());
        threadId = table.ThreadOf(hwnd);
        if (threadId == 0) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
    } else {
        // Only the effect of the call counts here; its result is dropped.
        plat::ThreadQueue::Current();
    }
    const UINT_PTR result = plat::detail::TimerTable::Instance().Set(hwnd, threadId, id, elapseMs, proc);
    // A thread already waiting for messages must look at its timers again.
    if (auto queue = plat::ThreadQueue::Find(threadId)) queue->Wake();
    return result;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    return plat::detail::TimerTable::Instance().Kill(hwnd, GetCurrentThreadId(), id) ? TRUE : FALSE;
}
