#include "platform/afx/CScrollBar.h"

#include "platform/afx/detail/HandleWrapperMap.h"

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

CScrollBar* CScrollBar::FromHandle(HWND hWnd) {
    CWnd* permanent = CWnd::FromHandlePermanent(hWnd);
    if (permanent && permanent->IsKindOf(RUNTIME_CLASS(CScrollBar))) return static_cast<CScrollBar*>(permanent);
    return plat::detail::HandleWrapperMap<CScrollBar>::Find(hWnd.value, [hWnd] {
        auto* bar = new CScrollBar;
        bar->m_hWnd = hWnd;
        return bar;
    });
}
