#pragma once
// How windows reach their CWnd objects: the framework's window procedure,
// the creation hook that attaches a window to its object before its first
// message, and the window classes the framework registers.

#include "platform/win/WindowStructs.h"

class CWnd;

// The procedure of every window a CWnd created or subclassed: hands the
// message to the CWnd attached to the handle (default processing when
// there is none).
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Calls pWnd->WindowProc with the message as the thread's current one
// (Default and GetCurrentMessage read it). A framework exception escaping
// a handler goes to the thread's ProcessWndProcException, whose answer
// becomes the result. pWnd is not touched after the handler returns, so a
// handler may delete its window object.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0);

// The next window created on this thread is attached to pWnd and
// subclassed before it gets any message.
void AfxHookWindowCreate(CWnd* pWnd);
// FALSE when no window was attached since AfxHookWindowCreate.
BOOL AfxUnhookWindowCreate();

// A class with these properties and DefWindowProc as its procedure,
// registered on first use; its name ("Afx:..."), valid for the run.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = HCURSOR(), HBRUSH hbrBackground = HBRUSH(),
                            HICON hIcon = HICON());
// Registers the class unless a class of its name exists.
BOOL AfxRegisterClass(WNDCLASS* lpWndClass);

namespace plat {

// The framework's own classes: plain windows; frames and views (on the
// window colour); MDI frames (their client covers them).
inline constexpr LPCSTR kAfxWndClass = "AfxWnd";
inline constexpr LPCSTR kAfxFrameOrViewClass = "AfxFrameOrView";
inline constexpr LPCSTR kAfxMdiFrameClass = "AfxMDIFrame";

// Registers one of the framework's classes on first use; the name.
LPCSTR FrameworkClass(LPCSTR name);

}  // namespace plat
