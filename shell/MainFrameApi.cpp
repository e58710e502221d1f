/*
 * Serves callers that know only the program's main window, which is looked up on each call and
 * cast to the frame type needed. Without such a frame the calls fall back to a neutral answer.
 * Closing the other frames builds on the frame list and raises a shared flag while the close
 * messages are being handled.
 */
#include "shell/MainFrameApi.h"

#include <algorithm>
#include <iterator>

#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MenuApi.h"
#include "platform/afx/MenuStructs.h"
#include "platform/afx/PopupMenuApi.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/SystemParametersApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/CMainFrame.h"
#include "widgets/HistoryWindowApi.h"

namespace {

// Raised only inside CloseOtherFrames. SendMessage returns after the receiver has handled
// WM_CLOSE, so the handlers run while it is set.
BOOL g_closingOtherFrames = FALSE;
// The docking toolkit's popup flag that keeps the owner from hearing of
// the menu (0xE81 has it, 0x801 has not).
constexpr UINT kToolkitNoNotify = 0x80;

CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

}  // namespace

WORD GetFrameMode(WORD bits) {
    const CMainFrame* main = MainFrame();
    // The answer is the masked bits, not 1: mode 0xA asked for 0x8 gives 0x8. Test it for
    // non-zero.
    return main ? static_cast<WORD>(main->GetFrameMode() & bits) : 0;
}

void SetFrameMode(WORD value) {
    if (CMainFrame* main = MainFrame()) main->SetFrameMode(value);
}

CRect GetPagesArea() {
    const auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!main || !main->m_hWndMDIClient) return CRect(plat::WorkArea());
    // The client rectangle starts at 0,0; mapping it as two points to the null window turns both
    // corners into screen coordinates.
    CRect area;
    ::GetClientRect(main->m_hWndMDIClient, &area);
    ::MapWindowPoints(main->m_hWndMDIClient, HWND(), reinterpret_cast<POINT*>(&area), 2);
    return area;
}

std::vector<HWND> ListFrameWindows() {
    std::vector<HWND> frames;
    // Only windows that already have a permanent CWnd object can pass; for others the lookup gives
    // null and the cast fails.
    const auto keepFrame = [&frames](HWND window) {
        if (dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(window))) frames.push_back(window);
    };
    if (auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd())) {
        for (HWND child = GetWindow(main->m_hWndMDIClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            keepFrame(child);
        }
    }
    // The thread's top-level windows are collected first and filtered after the enumeration. The
    // main frame is one of them, so callers must expect it in the list.
    std::vector<HWND> windows;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    for (const HWND window : windows) keepFrame(window);
    return frames;
}

int CloseOtherFrames(CFrameWnd* keep) {
    g_closingOtherFrames = TRUE;
    // The main window, keep and the history window may each be null; the test below skips null
    // entries.
    const CWnd* spared[] = {AfxGetMainWnd(), keep, GetHistoryWindow()};
    for (const HWND frame : ListFrameWindows()) {
        const bool kept = std::any_of(std::begin(spared), std::end(spared),
                                      [frame](const CWnd* window) { return window && window->m_hWnd == frame; });
        // The list is a snapshot, and closing one frame may destroy another, so each handle is
        // checked again before the message is sent.
        if (IsWindow(frame) && !kept) SendMessage(frame, WM_CLOSE, 0, 0);
    }
    g_closingOtherFrames = FALSE;
    return 1;
}

BOOL IsClosingOtherFrames() { return g_closingOtherFrames; }

int ShowWindowIfChanged(HWND window, int show) {
    if (!window) return 0;
    const BOOL visible = IsWindowVisible(window);
    // Only SW_HIDE and SW_SHOW are cut short; codes such as SW_MAXIMIZE go to ShowWindow even for
    // a visible window.
    if ((show == SW_HIDE && !visible) || (show == SW_SHOW && visible)) return show;
    return ShowWindow(window, show);
}

UINT TrackFramePopupMenu(HWND owner, HMENU menu, int x, int y, UINT flags) {
    if (!owner || !menu) return 0;
    if (const HMENU first = GetSubMenu(menu, 0)) menu = first;
    // Without the toolkit's no-notification bit the owner hears of every
    // popup it opens, so its command updates grey, tick and rename items.
    const UINT notify = (flags & kToolkitNoNotify) != 0 ? TPM_NONOTIFY : 0;
    // TPM_RETURNCMD makes the call return the chosen command instead of posting WM_COMMAND, so the
    // caller must carry it out.
    return static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | notify, x, y, owner, nullptr));
}
