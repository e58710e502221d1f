#include "shell/CMainFrame.h"

#include "platform/afx/CWinApp.h"
#include "platform/core/CResourceException.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

namespace {

BOOL g_programClosing = FALSE;

void RegisterMainFrameClass() {
    WNDCLASS cls;
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = DefWindowProc;
    cls.hInstance = AfxGetInstanceHandle();
    cls.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    cls.lpszClassName = kMainFrameClass;
    if (!RegisterClass(&cls)) AfxThrowResourceException();
}

}  // namespace

CMainFrame::CMainFrame() {
    static const bool registered = (RegisterMainFrameClass(), true);
    (void)registered;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    cs.lpszClass = kMainFrameClass;
    return CMDIFrameWnd::PreCreateWindow(cs);
}

BOOL IsProgramClosing() { return g_programClosing; }

void SetProgramClosing(BOOL closing) { g_programClosing = closing; }
