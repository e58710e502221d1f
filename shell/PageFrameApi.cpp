/*
 * Finds page frames by asking the MDI main frame for its active child or by walking the MDI
 * client's child windows, and keeps two program-wide values: the last page frame and the idle
 * flag. The remembered frame is a plain pointer, neither owned nor checked here, so it has to be
 * cleared through SetLastPageFrame when a frame goes.
 */
#include "shell/PageFrameApi.h"

#include "platform/afx/CMDIChildWnd.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CWinThread.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/PageEntry.h"
#include "shell/PageFrame.h"

namespace {

BOOL g_pageIdle = TRUE;
PageFrame* g_lastPageFrame = nullptr;

CMDIFrameWnd* MainMdiFrame() { return dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd()); }

}  // namespace

PageFrame* AsPageFrame(CWnd* wnd) { return dynamic_cast<PageFrame*>(wnd); }

PageFrame* GetActiveChildFrame() {
    CMDIFrameWnd* main = MainMdiFrame();
    if (!main || !::IsWindow(main->m_hWnd)) return nullptr;
    CFrameWnd* active = main->GetActiveFrame();
    // An MDI frame returns itself when no child is active, so that answer is ruled out before the
    // cast.
    PageFrame* page = active && active != main ? AsPageFrame(active) : nullptr;
    return page && ::IsWindow(active->m_hWnd) ? page : g_lastPageFrame;
}

void SetLastPageFrame(PageFrame* frame) { g_lastPageFrame = frame; }

PageFrame* GetLastPageFrame() { return g_lastPageFrame; }

PageFrame* FindOpenPageFrame(LPCTSTR pageName) {
    CMDIFrameWnd* main = MainMdiFrame();
    if (!main || !pageName) return nullptr;
    for (HWND child = GetWindow(main->m_hWndMDIClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // The permanent lookup makes no temporary wrapper: a child without a lasting CWnd object
        // gives null and is passed over.
        PageFrame* page = AsPageFrame(CWnd::FromHandlePermanent(child));
        if (page && page->GetPageEntry().name.CompareNoCase(pageName) == 0) return page;
    }
    return nullptr;
}

void SetPageIdle(BOOL idle) { g_pageIdle = idle; }

BOOL IsPageIdle() { return g_pageIdle; }
