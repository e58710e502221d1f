/*
 * Holds a window's whole-window device context from construction to destruction.
 */
#include "platform/afx/CWindowDC.h"

#include "platform/afx/CWnd.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/PaintApi.h"

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->GetSafeHwnd() : HWND()) { Attach(GetWindowDC(m_hWnd)); }

CWindowDC::~CWindowDC() { ReleaseDC(m_hWnd, Detach()); }

CRect CWindowDC::ExcludeClientArea() {
    CRect window;
    ::GetWindowRect(m_hWnd, &window);
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    POINT origin{0, 0};
    ::ClientToScreen(m_hWnd, &origin);
    // Both rectangles become relative to the window's corner: with the window at (100, 50) and its
    // client area at (104, 73), the excluded part starts at (4, 23).
    client.OffsetRect(origin.x - window.left, origin.y - window.top);
    window.OffsetRect(-window.left, -window.top);
    ExcludeClipRect(&client);
    return window;
}
