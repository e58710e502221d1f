/*
 * Works out only a new top-left corner from the two windows' screen rectangles, so the moved
 * window's size, stacking order and activation stay as they are.
 */
#include "frame/MainWindowPlacement.h"

#include "platform/afx/CWinThread.h"
#include "platform/afx/CWnd.h"
#include "platform/base/CRect.h"
#include "platform/win/WinStyles.h"

BOOL PlaceOnMainWindow(CWnd* window, int where) {
    CWnd* main = AfxGetMainWnd();
    if (window == nullptr || main == nullptr || window->GetSafeHwnd() == nullptr || main->GetSafeHwnd() == nullptr) {
        return FALSE;
    }
    CRect mainRect;
    CRect rect;
    main->GetWindowRect(&mainRect);
    window->GetWindowRect(&rect);
    int x = mainRect.left;
    int y = mainRect.top;
    switch (where) {
    case 0:
        break;
    case 1:
        // Left 100, main width 1000 and window width 400 give 100 + 300 = 400; a wider window
        // overhangs both sides.
        x += (mainRect.Width() - rect.Width()) / 2;
        y += (mainRect.Height() - rect.Height()) / 2;
        break;
    case 2:
        x = mainRect.right - rect.Width();
        y = mainRect.bottom - rect.Height();
        break;
    default:
        return FALSE;
    }
    return window->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
