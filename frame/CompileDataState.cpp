/*
 * Keeps the channel's one shared state and wraps window access so that a handle is checked with
 * IsWindow before it is used.
 */
#include "frame/CompileDataState.h"

#include "messages/RegisteredMessages.h"
#include "platform/afx/CWnd.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "widgets/CDlgProgress.h"

CompileDataState& GetCompileDataState() {
    static CompileDataState state;
    return state;
}

HWND RequestWindow(LPARAM lParam) {
    const auto* window = reinterpret_cast<const CWnd*>(lParam);
    return window != nullptr ? window->m_hWnd : HWND();
}

LRESULT SendCompileData(HWND window, WPARAM code, LPARAM lParam) {
    return ::IsWindow(window) ? ::SendMessage(window, g_msgCompileData, code, lParam) : 0;
}

// FromHandlePermanent makes no temporary object, so a window without a CWnd of its own also gives
// null.
CWnd* LiveWindow(HWND window) { return ::IsWindow(window) ? CWnd::FromHandlePermanent(window) : nullptr; }

bool IsLiveDialog(const CDlgProgress* dialog) { return dialog != nullptr && ::IsWindow(dialog->m_hWnd); }
