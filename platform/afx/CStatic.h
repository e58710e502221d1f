#pragma once
// A static control ("Static" class): a label, frame, icon or picture.
// Its members only send the control its messages. An owner-drawn static
// (SS_OWNERDRAW) draws itself in DrawItem, reached through the parent's
// reflected WM_DRAWITEM.

#include "platform/afx/CWnd.h"
#include "platform/controls/StaticConstants.h"

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    CStatic() = default;

    virtual BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);

    // The previous image.
    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const;
    HBITMAP SetBitmap(HBITMAP hBitmap);
    HBITMAP GetBitmap() const;

    // Owner-drawn statics override it; nothing here.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
