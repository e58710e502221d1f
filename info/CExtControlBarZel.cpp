#include "info/CExtControlBarZel.h"

#include "platform/win/WinMessages.h"

IMPLEMENT_DYNAMIC(CExtControlBarZel, CExtControlBar)

BEGIN_MESSAGE_MAP(CExtControlBarZel, CExtControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

int CExtControlBarZel::OnCreate(LPCREATESTRUCT lpCreateStruct) { return OnCreateHook(lpCreateStruct); }

int CExtControlBarZel::OnCreateHook(LPCREATESTRUCT lpCreateStruct) { return CExtControlBar::OnCreate(lpCreateStruct); }

void CExtControlBarZel::OnSize(UINT nType, int cx, int cy) { OnSizeHook(nType, cx, cy); }

void CExtControlBarZel::OnSizeHook(UINT nType, int cx, int cy) {
    CExtControlBar::OnSize(nType, cx, cy);
    OnLayoutHook();
}
