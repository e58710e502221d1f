/*
 * Ties window handles to CWnd objects and runs window messages through them. AfxHookWindowCreate
 * leaves an object in the per-thread framework state, and the creation hook takes it from there
 * and attaches it to the next window created on that thread. From then on AfxWndProc finds the
 * object by handle and AfxCallWndProc runs its WindowProc, keeping the thread's current message up
 * to date. Window classes go through one locked set of names shared by all threads.
 */
#include "platform/afx/AfxWindowProc.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "platform/afx/CWinThread.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/detail/FrameworkThreadState.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/sys/CException.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/HookApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"

namespace plat {
namespace {

// The pending object is taken out of the state before SubclassWindow runs, so another window
// created meanwhile cannot be attached to it too. For HCBT_CREATEWND, wParam carries the new
// window's handle.
LRESULT CreationHook(int code, WPARAM wParam, LPARAM lParam) {
    auto& state = detail::FrameworkThreadState::Current();
    if (code == HCBT_CREATEWND && state.windowBeingCreated) {
        CWnd* wnd = std::exchange(state.windowBeingCreated, nullptr);
        wnd->SubclassWindow(HWND(static_cast<DWORD>(wParam)));
    }
    return CallNextHookEx(state.createHook, code, wParam, lParam);
}

// Takes ownership of the exception: it is deleted once the result is known, so a
// ProcessWndProcException override must not keep the pointer.
LRESULT HandleException(CException* exception, const MSG& msg) {
    CWinThread* thread = AfxGetThread();
    const LRESULT result =
        thread ? thread->ProcessWndProcException(exception, &msg) : CWinThread::DefaultExceptionResult(msg);
    exception->Delete();
    return result;
}

struct ClassNames {
    std::mutex lock;
    std::set<std::string> names;
};

// Names are only ever added, and set elements do not move, so the c_str() pointers handed out stay
// valid.
ClassNames& FrameworkClassNames() {
    static ClassNames names;
    return names;
}

// Registers a DefWindowProc class once per name; the stored name.
LPCSTR RegisterOnce(const std::string& name, UINT style, HCURSOR cursor, HBRUSH background, HICON icon) {
    auto& registered = FrameworkClassNames();
    // Held through the registration as well, so a second thread asking for the same name gets it
    // only after the first has finished registering.
    std::lock_guard guard(registered.lock);
    auto [it, added] = registered.names.insert(name);
    if (added) {
        WNDCLASS wc;
        wc.style = style;
        wc.lpfnWndProc = DefWindowProc;
        wc.hCursor = cursor;
        wc.hbrBackground = background;
        wc.hIcon = icon;
        wc.lpszClassName = it->c_str();
        AfxRegisterClass(&wc);
    }
    return it->c_str();
}

}  // namespace

// Only the frame and view class gets a background brush. The + 1 is the Win32 convention for a
// system colour used as a class brush, which keeps colour 0 distinct from no brush.
LPCSTR FrameworkClass(LPCSTR name) {
    const std::string kind = name;
    if (kind == kAfxFrameOrViewClass) {
        return RegisterOnce(name, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, HCURSOR(),
                            HBRUSH(static_cast<DWORD>(COLOR_WINDOW + 1)), HICON());
    }
    return RegisterOnce(name, CS_DBLCLKS, HCURSOR(), HBRUSH(), HICON());
}

}  // namespace plat

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (!wnd) return DefWindowProc(hwnd, message, wParam, lParam);
    return AfxCallWndProc(wnd, hwnd, message, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    auto& state = plat::detail::FrameworkThreadState::Current();
    // Handlers can send further messages and re-enter this function. Each level puts back what it
    // found, so the outer handler sees its own message again after a nested send.
    const MSG saved = state.currentMessage;
    // Field by field: a whole MSG built on the stack first is read back
    // wider than it was written, which stalls every message.
    MSG& current = state.currentMessage;
    current.hwnd = hWnd;
    current.message = nMsg;
    current.wParam = wParam;
    current.lParam = lParam;
    current.time = 0;
    current.pt = {};
    LRESULT result = 0;
    try {
        result = pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (CException* exception) {
        result = plat::HandleException(exception, state.currentMessage);
    }
    state.currentMessage = saved;
    return result;
}

// The hook is installed once per thread and reused; only the pending object changes with each
// call.
void AfxHookWindowCreate(CWnd* pWnd) {
    auto& state = plat::detail::FrameworkThreadState::Current();
    if (!state.createHook) {
        state.createHook = SetWindowsHookEx(WH_CBT, plat::CreationHook, HINSTANCE(), GetCurrentThreadId());
    }
    state.windowBeingCreated = pWnd;
}

// Also drops an object that no window took, so that a later, unrelated window is not attached to
// it.
BOOL AfxUnhookWindowCreate() {
    auto& state = plat::detail::FrameworkThreadState::Current();
    return std::exchange(state.windowBeingCreated, nullptr) == nullptr;
}

// The name spells out the properties in hex, so equal requests share one class: style 0xB with
// handle values 0, 5 and 0 gives "Afx:b:0:5:0".
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    char name[64];
    std::snprintf(name, sizeof name, "Afx:%x:%x:%x:%x", nClassStyle, static_cast<unsigned>(hCursor.value),
                  static_cast<unsigned>(hbrBackground.value), static_cast<unsigned>(hIcon.value));
    return plat::RegisterOnce(name, nClassStyle, hCursor, hbrBackground, hIcon);
}

// An existing class of that name counts as success, even if its properties differ.
BOOL AfxRegisterClass(WNDCLASS* lpWndClass) {
    WNDCLASS existing;
    if (GetClassInfo(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing)) return TRUE;
    return RegisterClass(lpWndClass) != 0;
}
