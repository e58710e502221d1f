/*
 * Keeps one data tip window behind a static pointer and passes show and style requests to it.
 * ShowDataTip and SetDataTipStyle both get the window through GetDataTip, so either may be the
 * call that makes it. The two hosted functions adapt these calls to the signatures DataTipHost
 * holds.
 */
#include "widgets/DataTipApi.h"

#include <memory>

#include "foundation/DataTipHost.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/CWnd.h"
#include "platform/sys/CException.h"
#include "widgets/CKxDataTip.h"
#include "widgets/ControlTip.h"
#include "widgets/DataTipFlags.h"

namespace {

CKxDataTip*& SharedDataTip() {
    static CKxDataTip* tip = nullptr;
    return tip;
}

void ShowHostedDataTip(POINT point, const CString& title, const CString& text, int flags, HWND window, bool hide) {
    ShowDataTip(point.x, point.y, title, text, static_cast<DWORD>(flags), CWnd::FromHandle(window), hide);
}

void StyleHostedDataTip(CFont* textFont, CFont* titleFont, const COLORREF* textBack, const COLORREF* textFore,
                        const COLORREF* titleBack, const COLORREF* titleFore) {
    SetDataTipStyle(textFont, titleFont, textBack, textFore, titleBack, titleFore);
}

}  // namespace

const DataTipHost& WidgetDataTipHost() {
    static const DataTipHost host{&ShowHostedDataTip, &StyleHostedDataTip};
    return host;
}

CKxDataTip* GetDataTip() {
    CKxDataTip*& tip = SharedDataTip();
    // The object can outlast its window, so one without a handle is deleted here and a new one
    // made below.
    if (tip && !tip->m_hWnd) {
        delete tip;
        tip = nullptr;
    }
    if (tip) return tip;
    // On either failure path the unique_ptr frees the new object and the shared pointer stays
    // null, so the next call tries again.
    auto made = std::make_unique<CKxDataTip>();
    try {
        if (!made->CreateTip(AfxGetMainWnd(), 0)) return nullptr;
    } catch (CException* exception) {
        exception->Delete();
        return nullptr;
    }
    tip = made.release();
    return tip;
}

CKxDataTip* ShowDataTip(int x, int y, CString title, CString text, DWORD dwFlags, CWnd* pWnd, BOOL bHide) {
    if (bHide) {
        // Reads the pointer directly because GetDataTip would make a window just to hide it.
        if (CKxDataTip* tip = SharedDataTip(); tip && tip->m_hWnd) tip->Hide();
        return nullptr;
    }
    CKxDataTip* tip = GetDataTip();
    if (!tip) return nullptr;
    if (dwFlags & kDataTipControlTip) {
        if (!LookupControlTip(pWnd, title, text)) return nullptr;
        // With no text nothing is shown, yet the tip is still returned.
        if (!text.IsEmpty()) tip->ShowTip(x, y, title, text, AfxGetMainWnd(), dwFlags);
    } else {
        tip->ShowTip(x, y, title, text, pWnd, dwFlags);
    }
    return tip;
}

void SetDataTipStyle(CFont* pTextFont, CFont* pTitleFont, const COLORREF* pTextBack, const COLORREF* pTextColor,
                     const COLORREF* pTitleBack, const COLORREF* pTitleColor) {
    if (CKxDataTip* tip = GetDataTip()) {
        tip->SetStyle(pTextFont, pTitleFont, pTextBack, pTextColor, pTitleBack, pTitleColor);
    }
}
