/*
 * Validates hot key calls and hands them to the shared HotKeyTable. Checks and table calls both
 * yield an error code, which one helper turns into the BOOL and last error. The first failing
 * check decides the code, and the table is reached only when all have passed.
 */
#include "platform/win/HotKeyApi.h"

#include "platform/sys/ThreadApi.h"
#include "platform/win/WinErrors.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/detail/HotKeyTable.h"

namespace {

constexpr UINT kKnownModifiers = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;

// ERROR_SUCCESS for null or a window of the calling thread.
DWORD CheckHotKeyWindow(HWND hwnd) {
    if (!hwnd) return ERROR_SUCCESS;
    if (!IsWindow(hwnd)) return ERROR_INVALID_WINDOW_HANDLE;
    // Only the thread that owns a window may register or remove hot keys for it.
    if (GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) return ERROR_WINDOW_OF_OTHER_THREAD;
    return ERROR_SUCCESS;
}

BOOL ReportHotKeyResult(DWORD error) {
    if (error == ERROR_SUCCESS) return TRUE;
    SetLastError(error);
    return FALSE;
}

}  // namespace

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) {
    DWORD error = CheckHotKeyWindow(hwnd);
    // Masking out the known modifiers must leave nothing: 0x0006 (control and shift) passes,
    // 0x0016 leaves 0x0010 and fails. No modifiers at all is accepted, and the key must lie in 1
    // to 0xFE.
    if (error == ERROR_SUCCESS && ((modifiers & ~kKnownModifiers) || vk == 0 || vk > 0xFE)) {
        error = ERROR_INVALID_PARAMETER;
    }
    if (error == ERROR_SUCCESS) {
        error = plat::detail::HotKeyTable::Instance().Register(hwnd, GetCurrentThreadId(), id, modifiers, vk);
    }
    return ReportHotKeyResult(error);
}

BOOL UnregisterHotKey(HWND hwnd, int id) {
    DWORD error = CheckHotKeyWindow(hwnd);
    if (error == ERROR_SUCCESS) error = plat::detail::HotKeyTable::Instance().Unregister(hwnd, GetCurrentThreadId(), id);
    return ReportHotKeyResult(error);
}

namespace plat {

bool DeliverHotKey(UINT modifiers, UINT vk) { return detail::HotKeyTable::Instance().Deliver(modifiers, vk); }

}  // namespace plat
