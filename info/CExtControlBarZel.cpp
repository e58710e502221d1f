#include "info/CExtControlBarZel.h"

#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "platform/gdi/CDC.h"
#include "platform/win/WinMessages.h"

namespace {

constexpr int kInfoBackgroundItem = 83;

}  // namespace

IMPLEMENT_DYNAMIC(CExtControlBarZel, CExtControlBar)

BEGIN_MESSAGE_MAP(CExtControlBarZel, CExtControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

COLORREF CExtControlBarZel::InfoColour(int item, COLORREF fallback) {
    const ColorItem* colour = GetPublicData()->GetColorItem(item);
    return colour ? colour->GetColor() : fallback;
}

int CExtControlBarZel::OnCreate(LPCREATESTRUCT lpCreateStruct) { return OnCreateHook(lpCreateStruct); }

int CExtControlBarZel::OnCreateHook(LPCREATESTRUCT lpCreateStruct) { return CExtControlBar::OnCreate(lpCreateStruct); }

void CExtControlBarZel::OnSize(UINT nType, int cx, int cy) { OnSizeHook(nType, cx, cy); }

void CExtControlBarZel::OnSizeHook(UINT nType, int cx, int cy) {
    CExtControlBar::OnSize(nType, cx, cy);
    OnLayoutHook();
}

BOOL CExtControlBarZel::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, InfoColour(kInfoBackgroundItem, RGB(0, 0, 0)));
    return TRUE;
}
