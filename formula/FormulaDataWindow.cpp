/*
 * Keeps the data window's handle in an atomic and sends it requests synchronously. SendMessage
 * returns only after the window has handled the message, so argument need only live for the call.
 */
#include "formula/FormulaDataWindow.h"

#include <atomic>

#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"

namespace {

// Calculation threads ask the window too, so the handle is shared.
std::atomic<HWND>& FormulaDataWindowHandle() {
    static std::atomic<HWND> window{HWND()};
    return window;
}

}  // namespace

void SetFormulaDataWindow(HWND window) { FormulaDataWindowHandle().store(window); }

HWND GetFormulaDataWindow() { return FormulaDataWindowHandle().load(); }

bool HasFormulaDataWindow() { return IsWindow(GetFormulaDataWindow()); }

LRESULT RequestFormulaData(WPARAM code, const void* argument) {
    static const UINT compileData = RegisterWindowMessage("Compile Data");
    // One copy of the handle is both tested and used, even if another thread sets a new one
    // meanwhile.
    const HWND window = GetFormulaDataWindow();
    if (!IsWindow(window)) return 0;
    return SendMessage(window, compileData, code, reinterpret_cast<LPARAM>(argument));
}
