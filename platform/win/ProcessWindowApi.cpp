/*
 * Brings a process's main window to the front, searching its own windows for the current process
 * and asking the desktop for another one.
 */
#include "platform/win/ProcessWindowApi.h"

#include "platform/core/ProcessApi.h"
#include "platform/win/Desktop.h"
#include "platform/win/InputApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"

namespace plat {
namespace {

HWND FirstActivatableWindow() {
    HWND found;
    EnumWindows(
        [](HWND hwnd, LPARAM found) {
            // TRUE continues the enumeration and FALSE ends it at the first match, which is
            // written through the pointer in the LPARAM.
            if (GetWindow(hwnd, GW_OWNER) || !IsWindowVisible(hwnd) || GetWindowTextLength(hwnd) == 0) return TRUE;
            *reinterpret_cast<HWND*>(found) = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace

bool ActivateProcessWindow(DWORD processId) {
    if (processId != GetCurrentProcessId()) return Desktop::Current()->ActivateProcess(processId);
    const HWND hwnd = FirstActivatableWindow();
    if (!hwnd) return false;
    // A minimised window is restored first, so that it is showing when it gets the focus.
    if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
    SetForegroundWindow(hwnd);
    SetActiveWindow(hwnd);
    SetFocus(hwnd);
    return true;
}

}  // namespace plat
