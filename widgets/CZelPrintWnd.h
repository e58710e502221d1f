#pragma once
// The frame of a print preview (CZelNewsPreView). Its owner keeps a
// pointer to it, which the frame clears when it is destroyed; the window
// to notify then hears "ZEL PRINT ONPRINT" (wParam 0, lParam 0), and the
// focus goes back to the window it came from. Escape closes it.

#include "platform/afx/CFrameWnd.h"

class CZelPrintWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CZelPrintWnd)
public:
    // Each may be null.
    CZelPrintWnd(CWnd* pFocusBack, CZelPrintWnd** pSlot, CWnd* pNotify);

protected:
    CZelPrintWnd();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_pFocusBack = nullptr;
    CZelPrintWnd** m_pSlot = nullptr;
    CWnd* m_pNotify = nullptr;
};
