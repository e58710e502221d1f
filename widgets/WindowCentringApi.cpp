/*
 * Centres a window by subtracting half its size from the middle of the screen area.
 */
#include "widgets/WindowCentringApi.h"

#include "platform/afx/CWnd.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowPosApi.h"

void CenterWindowOnScreen(CWnd* window) {
    if (window == nullptr || !::IsWindow(window->m_hWnd)) return;
    const int centreX = GetSystemMetrics(SM_CXFULLSCREEN) / 2;
    const int centreY = GetSystemMetrics(SM_CYFULLSCREEN) / 2;
    RECT rect{};
    ::GetWindowRect(window->m_hWnd, &rect);
    // With an area 1920 wide and a window 401 wide, the half is 200 and the left edge 960 - 200 =
    // 760. The doubled halves lose the odd pixel, but SWP_NOSIZE makes the call ignore them.
    const int halfWidth = (rect.right - rect.left) / 2;
    const int halfHeight = (rect.bottom - rect.top) / 2;
    ::SetWindowPos(window->m_hWnd, HWND(), centreX - halfWidth, centreY - halfHeight, 2 * halfWidth, 2 * halfHeight,
                   SWP_NOSIZE);
}
