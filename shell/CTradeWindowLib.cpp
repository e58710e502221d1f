/*
 * Loads the trading library once, then looks its entry point up; without that entry point, window
 * creation yields 0.
 */
#include "shell/CTradeWindowLib.h"

BOOL CTradeWindowLib::Load() {
    if (m_library.IsLoaded()) return TRUE;
    if (!m_library.Load()) return FALSE;
    m_createJyWindow = m_library.Find<CreateJyWindowProc>("CreateJyWindow");
    return TRUE;
}

HWND CTradeWindowLib::CreateJyWindow(HWND host, LONG_PTR value) {
    m_hWndTrade = m_createJyWindow ? m_createJyWindow(host, value) : HWND();
    return m_hWndTrade;
}
