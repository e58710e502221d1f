/*
 * Draws a header control itself and, while locked, keeps the user from sizing its columns. OnPaint
 * fills the face colour, asks for the items' display order and lets DrawHeaderItem draw each one
 * in its rectangle. The mouse handlers use OnDivider to stop divider clicks before the base
 * control sees them. The system colours are cached by ReadColours, so a colour change has to read
 * them again before repainting.
 */
#include "widgets/CPmwHeaderCtrl.h"

#include <vector>

#include "platform/afx/CPaintDC.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/HeaderConstants.h"
#include "platform/controls/HeaderStructs.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/CursorApi.h"
#include "platform/win/WinStyles.h"
#include "widgets/WindowFont.h"

BEGIN_MESSAGE_MAP(CPmwHeaderCtrl, CHeaderCtrl)
    ON_WM_PAINT()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(HDM_LAYOUT, &CPmwHeaderCtrl::OnLayout)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kPmwHeaderText = RGB(0, 0, 255);
// Pixels kept free at both sides of an item, and also after its image and its bitmap.
constexpr int kPmwHeaderPad = 2;

}  // namespace

CPmwHeaderCtrl::CPmwHeaderCtrl() { ReadColours(); }

void CPmwHeaderCtrl::ReadColours() {
    m_highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    m_shadow = GetSysColor(COLOR_BTNSHADOW);
    m_face = GetSysColor(COLOR_BTNFACE);
    m_text = GetSysColor(COLOR_BTNTEXT);
}

void CPmwHeaderCtrl::OnSysColorChange() {
    CHeaderCtrl::OnSysColorChange();
    ReadColours();
    Invalidate();
}

bool CPmwHeaderCtrl::OnDivider(CPoint point) {
    HDHITTESTINFO hit;
    hit.pt = point;
    HitTest(&hit);
    return (hit.flags & HHT_ONDIVIDER) != 0;
}

BOOL CPmwHeaderCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (!m_locked) return CHeaderCtrl::OnSetCursor(pWnd, nHitTest, message);
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    // TRUE ends the cursor handling here, so the base control does not set its sizing cursor over
    // a divider.
    return TRUE;
}

void CPmwHeaderCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    // The base control starts the sizing on this press, so leaving it out is enough to stop it;
    // presses elsewhere still go through.
    if (m_locked && OnDivider(point)) return;
    CHeaderCtrl::OnLButtonDown(nFlags, point);
}

void CPmwHeaderCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // A list view answers a double click on a divider by fitting the column to its contents, which
    // would get round the lock.
    if (m_locked && OnDivider(point)) return;
    CHeaderCtrl::OnLButtonDblClk(nFlags, point);
}

LRESULT CPmwHeaderCtrl::OnLayout(WPARAM, LPARAM lParam) {
    // The default handling fills in the header's position and the room left below it, so it has to
    // run before either is changed.
    const LRESULT result = Default();
    auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
    if (layout != nullptr && layout->pwpos != nullptr && (GetExStyle() & WS_EX_STATICEDGE) != 0) {
        // Makes room for the static edge: with a border of 1 pixel the header grows by 2 and the
        // area below it starts 2 lower.
        const int borders = 2 * GetSystemMetrics(SM_CYBORDER);
        layout->pwpos->cy += borders;
        if (layout->prc != nullptr) layout->prc->top += borders;
    }
    return result;
}

void CPmwHeaderCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_face);
    const int count = GetItemCount();
    // The count can be -1 on failure; the array is then empty and no item is drawn.
    std::vector<int> order(static_cast<std::size_t>(count > 0 ? count : 0));
    if (count > 0) GetOrderArray(order.data(), count);
    CFont* font = WindowFont(this);
    CFont* oldFont = font != nullptr ? dc.SelectObject(font) : nullptr;
    for (int index : order) {
        CRect rect;
        GetItemRect(index, &rect);
        DrawHeaderItem(dc, index, rect);
        if (!m_locked) {
            // The divider is two lines side by side, a dark one on the item's last pixel column
            // and a light one on the first column after it, both 2 pixels short at top and bottom.
            // DrawHeaderItem fills no background, so the next item does not wipe the light line.
            dc.FillSolidRect(rect.right - 1, rect.top + 2, 1, rect.Height() - 4, m_shadow);
            dc.FillSolidRect(rect.right, rect.top + 2, 1, rect.Height() - 4, m_highlight);
        }
    }
    if (oldFont != nullptr) dc.SelectObject(oldFont);
}

void CPmwHeaderCtrl::DrawHeaderItem(CDC& dc, int index, const CRect& rect) {
    // Holds 255 characters and the terminator; longer item texts are cut.
    char text[256] = {};
    HDITEM item;
    item.mask = HDI_FORMAT | HDI_TEXT | HDI_IMAGE | HDI_BITMAP | HDI_LPARAM;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    if (!GetItem(index, &item)) return;
    // Such an item is left wholly to DrawItem, which gets the item's lParam as itemData; nothing
    // below is drawn for it.
    if (item.fmt & HDF_OWNERDRAW) {
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_HEADER;
        draw.CtlID = static_cast<UINT>(GetDlgCtrlID());
        draw.itemID = static_cast<UINT>(index);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.hwndItem = m_hWnd;
        draw.hDC = dc.GetSafeHdc();
        draw.rcItem = rect;
        draw.itemData = static_cast<ULONG_PTR>(item.lParam);
        DrawItem(&draw);
        return;
    }
    // What is still free in the item. Image and bitmap each move its left edge on, so the text is
    // centred in what they leave and not in the whole item.
    CRect room = rect;
    room.DeflateRect(kPmwHeaderPad, 0);
    CImageList* images = GetImageList();
    if ((item.fmt & HDF_IMAGE) && images != nullptr && item.iImage >= 0) {
        int width = 0;
        int height = 0;
        ImageList_GetIconSize(images->GetSafeHandle(), &width, &height);
        // Centred vertically: a 16 pixel icon in a 20 pixel item starts 2 pixels down.
        images->Draw(&dc, item.iImage, CPoint(room.left, room.top + (room.Height() - height) / 2), ILD_TRANSPARENT);
        room.left += width + kPmwHeaderPad;
    }
    if ((item.fmt & HDF_BITMAP) && item.hbm) {
        BITMAP bitmap{};
        CBitmap* picture = CBitmap::FromHandle(item.hbm);
        picture->GetBitmap(&bitmap);
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap* old = memory.SelectObject(picture);
        dc.BitBlt(room.left, room.top + (room.Height() - bitmap.bmHeight) / 2, bitmap.bmWidth, bitmap.bmHeight, &memory, 0, 0,
                  SRCCOPY);
        // The bitmap belongs to the header item and can be selected into only one DC at a time, so
        // it is released before the memory DC goes.
        memory.SelectObject(old);
        room.left += bitmap.bmWidth + kPmwHeaderPad;
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kPmwHeaderText);
    // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
    dc.DrawText(text, -1, &room, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}
