/*
 * Checks hook requests and passes them to the one shared HookTable, which holds the hooks and runs
 * their chains. Installing and removing report failure through the last error; the two calling
 * functions only start or continue a chain.
 */
#include "platform/win/HookApi.h"

#include "platform/sys/ThreadApi.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/WinErrors.h"
#include "platform/win/detail/HookTable.h"

namespace plat {
namespace {

bool IsSupportedHook(int kind) {
    return kind == WH_MSGFILTER || kind == WH_KEYBOARD || kind == WH_CBT || kind == WH_MOUSE;
}

}  // namespace
}  // namespace plat

HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE, DWORD threadId) {
    if (!plat::IsSupportedHook(idHook)) {
        SetLastError(ERROR_INVALID_HOOK_FILTER);
        return HHOOK();
    }
    if (!proc) {
        SetLastError(ERROR_INVALID_FILTER_PROC);
        return HHOOK();
    }
    // Called for its effect, with the result ignored: it readies the calling thread's own queue,
    // so the lookup below finds it even if the thread has not used messages yet.
    if (threadId == GetCurrentThreadId()) plat::ThreadQueue::Current();
    // Thread id 0 stands for every thread and has no queue of its own to look up.
    if (threadId != 0 && !plat::ThreadQueue::Find(threadId)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HHOOK();
    }
    return plat::detail::HookTable::Instance().Add(idHook, proc, threadId);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    if (plat::detail::HookTable::Instance().Remove(hook)) return TRUE;
    SetLastError(ERROR_INVALID_HOOK_HANDLE);
    return FALSE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    return plat::detail::HookTable::Instance().CallNext(hook, code, wParam, lParam);
}

BOOL CallMsgFilter(MSG* msg, int code) {
    if (!msg) return FALSE;
    // A hook may return any nonzero value to claim the message; the comparison turns it into a
    // plain TRUE.
    return plat::detail::HookTable::Instance().CallFirst(WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(msg)) != 0
               ? TRUE
               : FALSE;
}
