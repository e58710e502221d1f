/*
 * Paints a tab strip as overlapping trapezoids when all five colour hooks give a colour, and
 * otherwise leaves the painting to the base class. OnCreate turns on the owner-draw style, which
 * OnPaint and PlaceScroller both test before doing their own work. OnPaint hands a memory DC to
 * PaintTabs, which draws the background and top line, then the unpressed tabs, then the pressed
 * one. DrawTab relies on the border pen, font and background mode that PaintTabs has selected.
 * OnSize narrows the scroller after the base has handled the size.
 */
#include "widgets/CZelDrawTabCtrl.h"

#include <array>

#include "platform/afx/CPaintDC.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/controls/TabStructs.h"
#include "platform/controls/UpDownConstants.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowTreeApi.h"
#include "widgets/CMemDC.h"
#include "widgets/WindowFont.h"

IMPLEMENT_DYNCREATE(CZelDrawTabCtrl, CZelTabCtrl)

BEGIN_MESSAGE_MAP(CZelDrawTabCtrl, CZelTabCtrl)
    ON_NOTIFY_REFLECT(TCN_SELCHANGE, &CZelDrawTabCtrl::OnSelChange)
END_MESSAGE_MAP()

namespace {

// Each side runs from 7 pixels outside the item's rectangle at the top to 5 inside it at the
// bottom, so two tabs whose rectangles touch overlap by 14 pixels at the top.
constexpr int kTabSlant = 7;
constexpr int kTabFoot = 5;
constexpr int kTabTextMax = 128;
constexpr int kTabImageLeft = 6;
constexpr int kTabImageWidth = 16;
constexpr int kTabTextSlack = 2;
constexpr int kScrollerInsetX = 8;
constexpr int kScrollerInsetY = 2;

bool IsPressed(const TCITEM& item) { return (item.dwState & TCIS_BUTTONPRESSED) != 0; }

// The border pen again, in another colour.
void MakePenLike(CPen& border, COLORREF colour, CPen* pPen) {
    LOGPEN look{PS_SOLID, POINT{1, 0}, colour};
    if (border.m_hObject) border.GetLogPen(&look);
    look.lopnColor = colour;
    pPen->CreatePenIndirect(&look);
}

}  // namespace

CZelDrawTabCtrl::CZelDrawTabCtrl() = default;

CZelDrawTabCtrl::~CZelDrawTabCtrl() = default;

// OnPaint tests these five for null, and the painting then dereferences them with no further test,
// so an override must keep giving a colour throughout one paint.
COLORREF* CZelDrawTabCtrl::GetTextColor() { return nullptr; }
COLORREF* CZelDrawTabCtrl::GetTabColor() { return nullptr; }
COLORREF* CZelDrawTabCtrl::GetBkColor() { return nullptr; }
COLORREF* CZelDrawTabCtrl::GetSelTextColor() { return nullptr; }
COLORREF* CZelDrawTabCtrl::GetSelTabColor() { return nullptr; }
void CZelDrawTabCtrl::GetBorderPen(CPen*) {}
CFont* CZelDrawTabCtrl::GetTabFont() { return nullptr; }
CImageList* CZelDrawTabCtrl::GetImageList() { return nullptr; }

void CZelDrawTabCtrl::OnSelChange(NMHDR*, LRESULT* pResult) { *pResult = 0; }

int CZelDrawTabCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CZelTabCtrl::OnCreate(lpCreateStruct) == -1) return -1;
    ModifyStyle(0, TCS_OWNERDRAWFIXED);
    return 0;
}

void CZelDrawTabCtrl::OnSize(UINT nType, int cx, int cy) {
    CZelTabCtrl::OnSize(nType, cx, cy);
    PlaceScroller();
}

void CZelDrawTabCtrl::PlaceScroller() {
    if (!(GetStyle() & TCS_OWNERDRAWFIXED) || GetItemCount() == 0) return;
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetNextWindow()) {
        char name[32] = {};
        ::GetClassName(child->m_hWnd, name, sizeof name);
        if (CString(name).CompareNoCase(UPDOWN_CLASS) != 0) continue;
        CRect place;
        child->GetWindowRect(&place);
        ScreenToClient(&place);
        // Deflating by 8 and shifting right by 8 keeps the right edge and takes 16 from the left:
        // 100 to 140 becomes 108 to 132, then 116 to 140. Only the x of the scroller offset is
        // added.
        place.DeflateRect(kScrollerInsetX, kScrollerInsetY);
        POINT offset{0, 0};
        GetScrollerOffset(&offset);
        place.OffsetRect(offset.x + kScrollerInsetX, 0);
        child->MoveWindow(&place, TRUE);
        return;
    }
}

// Without the colours a subclass gives, the plain tab control paints.
void CZelDrawTabCtrl::OnPaint() {
    if (!(GetStyle() & TCS_OWNERDRAWFIXED) || !GetBkColor() || !GetTabColor() || !GetSelTabColor() ||
        !GetTextColor() || !GetSelTextColor()) {
        CZelTabCtrl::OnPaint();
        return;
    }
    CPaintDC paint(this);
    CMemDC dc(&paint);
    CRect client;
    GetClientRect(&client);
    PaintTabs(&dc, client);
}

void CZelDrawTabCtrl::PaintTabs(CDC* pDC, const CRect& client) {
    pDC->SetBkMode(TRANSPARENT);
    CBrush background(*GetBkColor());
    CBrush* oldBrush = pDC->SelectObject(&background);
    pDC->Rectangle(&client);
    pDC->SelectObject(oldBrush);
    CPen border;
    GetBorderPen(&border);
    CPen* oldPen = border.m_hObject ? pDC->SelectObject(&border) : pDC->GetCurrentPen();
    pDC->MoveTo(client.left, client.top);
    pDC->LineTo(client.right, client.top);
    CFont* font = GetTabFont();
    if (!font) font = WindowFont(this);
    CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;

    const int count = GetItemCount();
    // The caller owns the text buffer because item.pszText points into it until DrawTab is done;
    // it has one byte more than the control is told of. The rectangle is stretched to the strip's
    // top, where DrawTab puts its top line.
    const auto readTab = [&](int index, TCITEM& item, std::array<char, kTabTextMax + 1>& text, CRect& rect) {
        item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_STATE;
        item.dwStateMask = TCIS_BUTTONPRESSED | TCIS_HIGHLIGHTED;
        item.pszText = text.data();
        item.cchTextMax = kTabTextMax;
        CTabCtrl::GetItem(index, &item);
        GetItemRect(index, &rect);
        rect.top = client.top;
    };
    CRect firstTab;
    bool firstPressed = false;
    for (int index = 0; index < count; ++index) {
        TCITEM item;
        std::array<char, kTabTextMax + 1> text{};
        CRect rect;
        readTab(index, item, text, rect);
        if (index == 0) {
            firstTab = rect;
            firstPressed = IsPressed(item);
        }
        if (IsPressed(item)) continue;
        DrawTab(pDC, &item, &rect);
        if (index == 0) DrawLeftEdge(pDC, client, rect);
    }
    // The pressed tab comes last so that its slanted sides cover the neighbours' edges; the pass
    // ends at the first one found.
    for (int index = 0; index < count; ++index) {
        TCITEM item;
        std::array<char, kTabTextMax + 1> text{};
        CRect rect;
        readTab(index, item, text, rect);
        if (!IsPressed(item)) continue;
        DrawTab(pDC, &item, &rect);
        break;
    }
    if (count > 0 && !firstPressed) DrawLeftEdge(pDC, client, firstTab);
    if (oldFont) pDC->SelectObject(oldFont);
    pDC->SelectObject(oldPen);
}

void CZelDrawTabCtrl::DrawLeftEdge(CDC* pDC, const CRect& client, const CRect& firstTab) {
    pDC->MoveTo(client.left, client.top);
    // A tab's side crosses 7 + 5 = 12 pixels over the tab's height and meets the rectangle's left
    // edge after 7 of them, so the line stops about there: height 24 gives 24 * 7 / 12 - 1 = 13.
    pDC->LineTo(client.left, client.top + firstTab.Height() * 7 / 12 - 1);
}

void CZelDrawTabCtrl::DrawTab(CDC* pDC, TCITEM* pItem, RECT* pRect) {
    const CRect tab(*pRect);
    const bool selected = IsPressed(*pItem);
    const POINT corners[] = {{tab.left - kTabSlant, tab.top + 1},
                             {tab.left + kTabFoot, tab.bottom - 1},
                             {tab.right - kTabFoot, tab.bottom - 1},
                             {tab.right + kTabSlant, tab.top + 1}};
    CBrush fill(*(selected ? GetSelTabColor() : GetTabColor()));
    CBrush* oldBrush = pDC->SelectObject(&fill);
    // The null pen limits Polygon to the fill; the open Polyline below then draws the two sides
    // and the foot with the caller's pen, leaving out the top edge.
    CGdiObject* oldPen = pDC->SelectStockObject(NULL_PEN);
    pDC->Polygon(corners, 4);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
    pDC->Polyline(corners, 4);
    CPen border;
    GetBorderPen(&border);
    CPen topPen;
    // In the tab's own colour the top line covers the strip's border there, which joins the
    // selected tab to the area above.
    if (selected) MakePenLike(border, *GetSelTabColor(), &topPen);
    CPen* previous = selected ? pDC->SelectObject(&topPen) : nullptr;
    pDC->MoveTo(tab.left - kTabSlant, tab.top);
    pDC->LineTo(tab.right + kTabSlant, tab.top);
    if (previous) pDC->SelectObject(previous);
    pDC->SetTextColor(*(selected ? GetSelTextColor() : GetTextColor()));

    CRect text(tab);
    CImageList* images = GetImageList();
    // An index outside the list, such as -1, means no image, and the text then keeps the full
    // width.
    if (images && pItem->iImage >= 0 && pItem->iImage < images->GetImageCount()) {
        int width = 0;
        int height = 0;
        ImageList_GetIconSize(images->GetSafeHandle(), &width, &height);
        const CPoint at(tab.left + kTabImageLeft, tab.top + (tab.Height() - height) / 2);
        images->Draw(pDC, pItem->iImage, at, ILD_TRANSPARENT);
        text.left = at.x + kTabImageWidth;
    }
    text.right += kTabTextSlack;
    pDC->DrawText(pItem->pszText ? pItem->pszText : "", -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
