/*
 * Holds one window pointer, cleared before the window is destroyed, so code run by the destruction
 * already finds null.
 */
#include "widgets/HistoryWindowApi.h"

#include <utility>

#include "platform/afx/CWnd.h"

namespace {

CWnd* g_historyWindow = nullptr;

}  // namespace

CWnd* GetHistoryWindow() { return g_historyWindow; }

void SetHistoryWindow(CWnd* pWnd) { g_historyWindow = pWnd; }

void DestroyHistoryWindow() {
    if (CWnd* window = std::exchange(g_historyWindow, nullptr); window && window->m_hWnd) window->DestroyWindow();
}
