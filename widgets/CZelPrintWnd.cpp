/*
 * Ends a preview in a fixed order: Escape only posts the close, and the destruction that follows
 * clears the owner's pointer, notifies, and returns the focus.
 */
#include "widgets/CZelPrintWnd.h"

#include "messages/RegisteredMessages.h"
#include "platform/afx/MessageMap.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"

IMPLEMENT_DYNCREATE(CZelPrintWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CZelPrintWnd, CFrameWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CZelPrintWnd::CZelPrintWnd() = default;

CZelPrintWnd::CZelPrintWnd(CWnd* pFocusBack, CZelPrintWnd** pSlot, CWnd* pNotify)
    : m_pFocusBack(pFocusBack), m_pSlot(pSlot), m_pNotify(pNotify) {}

BOOL CZelPrintWnd::PreTranslateMessage(MSG* pMsg) {
    // Caught here, before dispatch, Escape works whichever child window has the focus.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        PostMessage(WM_CLOSE);
        return TRUE;
    }
    return CFrameWnd::PreTranslateMessage(pMsg);
}

// The owner forgets the frame, hears that the preview is over and gets
// the focus back.
void CZelPrintWnd::OnDestroy() {
    // Cleared before the notice, so a handler that looks at the owner's pointer already finds
    // null.
    if (m_pSlot) *m_pSlot = nullptr;
    CFrameWnd::OnDestroy();
    if (m_pNotify && ::IsWindow(m_pNotify->m_hWnd)) m_pNotify->SendMessage(g_msgPrintOnPrint, 0, 0);
    if (m_pFocusBack && ::IsWindow(m_pFocusBack->m_hWnd)) m_pFocusBack->SetFocus();
}
