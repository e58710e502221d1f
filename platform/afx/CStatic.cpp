/*
 * Handles cross to the control as integers: each setter puts a handle's value into a message
 * parameter, and setters and getters alike rebuild a handle from the low 32 bits of the result.
 */
#include "platform/afx/CStatic.h"

#include "platform/gdi/ImageDrawingApi.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_STATIC, lpszText, dwStyle, rect, pParentWnd, nID);
}

HICON CStatic::SetIcon(HICON hIcon) { return HICON(static_cast<DWORD>(SendMessage(STM_SETICON, hIcon.value))); }

HICON CStatic::GetIcon() const { return HICON(static_cast<DWORD>(SendMessage(STM_GETICON))); }

HBITMAP CStatic::SetBitmap(HBITMAP hBitmap) {
    // The image type in wParam has to match the one GetBitmap asks with.
    return HBITMAP(static_cast<DWORD>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, hBitmap.value)));
}

HBITMAP CStatic::GetBitmap() const { return HBITMAP(static_cast<DWORD>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP))); }

void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Only WM_DRAWITEM ends here; pResult is left unset for it.
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}
