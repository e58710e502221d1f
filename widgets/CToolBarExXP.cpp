/*
 * Paints a tool bar's buttons by hand and decides, by docking direction, whether the separators
 * that carry a control take part in the layout. CalcDynamicLayout sets a mode, runs the base
 * layout and clears the mode again; during that time LayoutButton changes the hidden state of
 * those separators according to the mode. Painting runs apart from this: OnPaint reads the buttons
 * in their own state and hands the visible ones to PaintButton. Shades are derived from the system
 * colours at each paint, so a changed colour scheme needs no stored value refreshed.
 */
#include "widgets/CToolBarExXP.h"

#include "platform/afx/CPaintDC.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageDrawingApi.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "widgets/CMemDC.h"
#include "widgets/ColorTransformApi.h"

BEGIN_MESSAGE_MAP(CToolBarExXP, CGripperToolBar)
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// The arrow part of a drop-down button, and where its body ends.
constexpr int kArrowWidth = 14;
constexpr int kArrowPressWidth = 13;

COLORREF FaceShade(int lightness) { return HLSTransform(GetSysColor(COLOR_BTNFACE), lightness, 0); }
COLORREF HighlightShade(int lightness, int saturation) {
    return HLSTransform(GetSysColor(COLOR_HIGHLIGHT), lightness, saturation);
}

// The old pen and brush go back in before the local ones are destroyed, because GDI cannot delete
// an object that is still selected. Rectangle leaves out its right and bottom coordinates, so the
// outline's last column is rect.right - 1.
void DrawBox(CDC* pDC, const CRect& rect, COLORREF fill) {
    CPen pen(PS_SOLID, 1, GetSysColor(COLOR_HIGHLIGHT));
    CBrush brush(fill);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    pDC->Rectangle(&rect);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void DrawLine(CDC* pDC, COLORREF colour, POINT from, POINT to) {
    CPen pen(PS_SOLID, 1, colour);
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(from);
    pDC->LineTo(to);
    pDC->SelectObject(old);
}

}  // namespace

CToolBarExXP::CToolBarExXP() = default;

BOOL CToolBarExXP::LoadToolBar(UINT nIDResource) {
    if (!LoadToolBarEx(nIDResource)) return FALSE;
    SetBorders(0, 0, 0, 0);
    // A zero mask makes the control replace its whole extended style, so other extended styles set
    // earlier are dropped too.
    SendMessage(TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    return TRUE;
}

CSize CToolBarExXP::CalcDynamicLayout(int nLength, DWORD dwMode) {
    m_nLayoutMode = (dwMode & LM_VERTDOCK) ? 1 : 2;
    const CSize size = CGripperToolBar::CalcDynamicLayout(nLength, dwMode);
    // Back to 0 once the size is known, so that later calls of LayoutButton report the buttons
    // unchanged again.
    m_nLayoutMode = 0;
    return size;
}

// A separator with a nonzero command is the placeholder of a control. Only the returned copy gets
// the changed state; with mode 0 it passes through as the base gave it.
TBBUTTON CToolBarExXP::LayoutButton(int nIndex) const {
    TBBUTTON button = CGripperToolBar::LayoutButton(nIndex);
    const bool placeholder = (button.fsStyle & BTNS_SEP) && button.idCommand != 0;
    if (placeholder && m_nLayoutMode == 1) button.fsState = static_cast<BYTE>(button.fsState | TBSTATE_HIDDEN);
    if (placeholder && m_nLayoutMode == 2) button.fsState = static_cast<BYTE>(button.fsState & ~TBSTATE_HIDDEN);
    return button;
}

void CToolBarExXP::OnPaint() {
    CPaintDC paint(this);
    CRect clip;
    paint.GetClipBox(&clip);
    CMemDC dc(&paint, &clip);
    dc.FillSolidRect(&clip, FaceShade(20));
    dc.SetBkMode(TRANSPARENT);
    CGdiObject* oldFont = dc.SelectStockObject(DEFAULT_GUI_FONT);
    CPoint cursor;
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(&client);
    for (int index = 0; index < GetCount(); ++index) {
        // The base version is named directly, so the layout mode has no say in what is painted.
        const TBBUTTON button = CGripperToolBar::LayoutButton(index);
        CRect item;
        GetItemRect(index, &item);
        if ((button.fsState & TBSTATE_HIDDEN) || !CRect().IntersectRect(&item, &clip)) continue;
        PaintButton(&dc, index, button, client, cursor);
    }
    dc.SelectObject(oldFont);
}

void CToolBarExXP::PaintButton(CDC* pDC, int nIndex, const TBBUTTON& button, const CRect& client, CPoint cursor) {
    CRect item;
    GetItemRect(nIndex, &item);
    const bool enabled = (button.fsState & TBSTATE_ENABLED) != 0;
    const bool checked = (button.fsState & TBSTATE_CHECKED) != 0;
    const bool indeterminate = (button.fsState & TBSTATE_INDETERMINATE) != 0;
    const bool dropDown = (button.fsStyle & BTNS_DROPDOWN) != 0;
    // TB_GETHOTITEM answers -1 when no item is hot, which matches no index.
    bool hot = static_cast<int>(SendMessage(TB_GETHOTITEM)) == nIndex && enabled;
    bool pressed = false;
    if (indeterminate) {
        const POINT frame[] = {{item.left, item.bottom},
                               {item.left, item.top},
                               {item.right - 1, item.top},
                               {item.right - 1, item.bottom - 1},
                               {item.left, item.bottom - 1}};
        CPen pen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
        CPen* old = pDC->SelectObject(&pen);
        pDC->Polyline(frame, 5);
        pDC->SelectObject(old);
        // Lifts the icon further down although no highlight box is drawn; the arrow's colour tests
        // indeterminate separately for this reason.
        hot = true;
    } else if (hot || checked) {
        CRect body(item);
        // A press on the arrow part does not count as a press of the body. For an item from 0 to
        // 40 the body ends at 27 and the arrow's box starts at 26, so both outlines share column
        // 26. The dividing line of an unpressed button, at 40 - 14, falls on that same column.
        if (dropDown) body.right -= kArrowPressWidth;
        pressed = GetKeyState(VK_LBUTTON) < 0 && body.PtInRect(cursor);
        if (pressed && dropDown) {
            DrawBox(pDC, body, HighlightShade(50, -50));
            DrawBox(pDC, CRect(body.right - 1, item.top, body.right - 1 + kArrowWidth, item.bottom),
                    HighlightShade(70, -66));
        } else {
            // A hot button that is also checked looks the same as a pressed one; the last shade is
            // left for a checked button without the pointer.
            const COLORREF fill = (pressed || (hot && checked)) ? HighlightShade(50, -50)
                                  : hot                         ? HighlightShade(70, -57)
                                                                : HighlightShade(80, -66);
            DrawBox(pDC, item, fill);
            if (dropDown) {
                DrawLine(pDC, GetSysColor(COLOR_HIGHLIGHT), {item.right - kArrowWidth, item.top},
                         {item.right - kArrowWidth, item.bottom});
            }
        }
    }
    if (button.fsStyle & BTNS_SEP) {
        if (button.idCommand != 0) return;
        // A separator that ends a row becomes a horizontal line across the client area; otherwise
        // it is a vertical line in the middle of the item.
        if (button.fsState & TBSTATE_WRAP) {
            DrawLine(pDC, FaceShade(-15), {client.left + 2, item.bottom - 4}, {client.right - 2, item.bottom - 4});
        } else {
            const int x = (item.left + item.right) / 2 - 1;
            DrawLine(pDC, FaceShade(-15), {x, item.top + 2}, {x, item.bottom - 2});
        }
        return;
    }
    CRect face(item);
    if (dropDown) {
        const COLORREF arrow = (!hot || indeterminate) ? GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT)
                                                       : RGB(0, 0, 0);
        const int middle = (item.top + item.bottom) / 2;
        // LineTo leaves out its end point, so the arrow's rows are five, three and one pixels
        // wide: with item.right at 40 they cover columns 31 to 35, 32 to 34, and 33.
        DrawLine(pDC, arrow, {item.right - 9, middle - 1}, {item.right - 4, middle - 1});
        DrawLine(pDC, arrow, {item.right - 8, middle}, {item.right - 5, middle});
        pDC->SetPixel(item.right - 7, middle + 1, arrow);
        face.right -= kArrowWidth;
    }
    CImageList* images = CImageList::FromHandle(HIMAGELIST(static_cast<DWORD>(SendMessage(TB_GETIMAGELIST))));
    if (!images || button.iBitmap < 0) return;
    // A disabled button shows only the one-coloured shadow. A lifted one has its shadow at offset
    // 4 and the icon over it at 2; a pressed or merely checked one has the icon alone at 3.
    if (!enabled || (hot && !pressed)) {
        int width = 0;
        int height = 0;
        ImageList_GetIconSize(images->GetSafeHandle(), &width, &height);
        const int offset = hot ? 4 : 3;
        const COLORREF shadow = !hot ? FaceShade(-27) : indeterminate ? FaceShade(-20) : HighlightShade(50, -66);
        CBrush brush(shadow);
        // ExtractIcon makes a new icon that belongs to the caller, hence the DestroyIcon after
        // drawing.
        const HICON icon = images->ExtractIcon(button.iBitmap);
        pDC->DrawState(CPoint(face.left + offset, face.top + offset), CSize(width, height), icon, DST_ICON | DSS_MONO,
                       &brush);
        DestroyIcon(icon);
    }
    if (enabled) {
        const int offset = (hot && !pressed) ? 2 : 3;
        images->Draw(pDC, button.iBitmap, CPoint(face.left + offset, face.top + offset), ILD_TRANSPARENT);
    }
}
