/*
 * Creates a docking bar and sends its window messages through virtual hooks, so that a derived bar
 * changes creation, sizing or layout without a message map entry of its own. CreateDocked makes
 * the window before it docks the bar; after a false result the caller must not touch the object
 * again.
 */
#include "info/CExtControlBarZel.h"

#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/gdi/CDC.h"
#include "platform/win/WinMessages.h"


IMPLEMENT_DYNAMIC(CExtControlBarZel, CExtControlBar)

BEGIN_MESSAGE_MAP(CExtControlBarZel, CExtControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

bool CExtControlBarZel::CreateDocked(CFrameWnd* frame, UINT barId, DWORD style, DWORD sides, UINT dockBarId) {
    // Until its window stands the bar is deleted here and never by its
    // window's end, so a failed creation leaves exactly one bar to delete.
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    if (!Create(nullptr, frame, barId, style)) {
        delete this;
        return false;
    }
    m_bAutoDelete = autoDelete;
    EnableDocking(sides);
    frame->DockControlBar(this, dockBarId);
    return true;
}

COLORREF CExtControlBarZel::InfoColour(int item, COLORREF fallback) {
    const ColorItem* colour = GetPublicData()->GetColorItem(item);
    return colour ? colour->GetColor() : fallback;
}

int CExtControlBarZel::OnCreate(LPCREATESTRUCT lpCreateStruct) { return OnCreateHook(lpCreateStruct); }

int CExtControlBarZel::OnCreateHook(LPCREATESTRUCT lpCreateStruct) { return CExtControlBar::OnCreate(lpCreateStruct); }

void CExtControlBarZel::OnSize(UINT nType, int cx, int cy) { OnSizeHook(nType, cx, cy); }

void CExtControlBarZel::OnSizeHook(UINT nType, int cx, int cy) {
    CExtControlBar::OnSize(nType, cx, cy);
    // An override of the size hook that does not call this body must run the layout hook itself.
    OnLayoutHook();
}

BOOL CExtControlBarZel::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, InfoColour(kInfoBackgroundItem, RGB(0, 0, 0)));
    // TRUE tells Windows the background is done, so it does not erase again over the fill.
    return TRUE;
}
