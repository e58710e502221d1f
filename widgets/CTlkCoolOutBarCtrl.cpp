/*
 * Draws and runs a bar of stacked folder headers in which one folder is open, showing either its
 * icon items or a child window. The selected folder, the first visible item and the maximized
 * state decide the layout, and most rectangles are worked out from them on demand, so painting and
 * hit testing agree. The scroll buttons are the exception: painting stores their rectangles for
 * the mouse and timer code. A press runs from OnLButtonDown through TrackMove to OnLButtonUp,
 * which acts on it and tells the owner window.
 */
#include "widgets/CTlkCoolOutBarCtrl.h"

#include <algorithm>

#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MenuStructs.h"
#include "platform/afx/MessageMap.h"
#include "platform/afx/PopupMenuConstants.h"
#include "platform/base/WinTypes.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/FrameControlApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/ImageResources.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "widgets/CMemDC.h"

IMPLEMENT_DYNCREATE(CTlkCoolOutBarCtrl, CWnd)

BEGIN_MESSAGE_MAP(CTlkCoolOutBarCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_OUTBAR_NOTIFY, &CTlkCoolOutBarCtrl::OnRenameRequest)
    ON_COMMAND_RANGE(CTlkCoolOutBarCtrl::kCmdOpenFolder, CTlkCoolOutBarCtrl::kCmdLast,
                     &CTlkCoolOutBarCtrl::OnMenuCommand)
    ON_UPDATE_COMMAND_UI_RANGE(CTlkCoolOutBarCtrl::kCmdOpenFolder, CTlkCoolOutBarCtrl::kCmdLast,
                               &CTlkCoolOutBarCtrl::OnUpdateMenuCommand)
END_MESSAGE_MAP()

namespace {

constexpr UINT kHeaderButtonBitmap = 28619;
constexpr UINT kRestoreButtonBitmap = 28618;
// DrawTransparentBitmap leaves pixels of this colour in the header button bitmaps undrawn.
constexpr COLORREF kOutBarTransparent = RGB(214, 211, 206);

// FromHandle may return a temporary wrapper, so the font is fetched anew for each use and the
// pointer is not stored. A stock font needs no deleting.
CFont* OutBarFont() { return CFont::FromHandle(HFONT(GetStockObject(DEFAULT_GUI_FONT))); }

}  // namespace

CTlkCoolOutBarCtrl::CTlkCoolOutBarCtrl()
    : m_crWindow(GetSysColor(COLOR_WINDOW)),
      m_crFace(GetSysColor(COLOR_BTNFACE)),
      m_cr3dLight(GetSysColor(COLOR_3DLIGHT)),
      m_crHighlight(GetSysColor(COLOR_BTNHIGHLIGHT)),
      m_crShadow(GetSysColor(COLOR_BTNSHADOW)),
      m_crDarkShadow(GetSysColor(COLOR_3DDKSHADOW)) {
    m_borderPen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
}

CTlkCoolOutBarCtrl::~CTlkCoolOutBarCtrl() = default;

BOOL CTlkCoolOutBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwBarStyle) {
    // The bar's own flags, such as kSmallIcons and kAnimate, are kept apart from the window style,
    // which goes to CreateEx.
    m_dwStyle = dwBarStyle;
    return CreateEx(WS_EX_STATICEDGE, nullptr, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

CImageList* CTlkCoolOutBarCtrl::SetImageList(CImageList* pList, int nKind) {
    // An unknown kind finds no slot and changes nothing. The bar stores just the pointer, so a
    // list must stay alive for as long as it is set here.
    CImageList** slot = nKind == kSmallImageList ? &m_pSmallImages : nKind == kLargeImageList ? &m_pLargeImages : nullptr;
    if (!slot) return nullptr;
    CImageList* previous = *slot;
    *slot = pList;
    return previous;
}

void CTlkCoolOutBarCtrl::SetSmallIconView(BOOL bSmall) {
    const DWORD style = bSmall ? (m_dwStyle | kSmallIcons) : (m_dwStyle & ~kSmallIcons);
    if (style == m_dwStyle) return;
    m_dwStyle = style;
    // Item heights differ between the two views, so the old scroll position would mean another
    // place in the list; the view starts at the top again.
    m_nFirstItem = 0;
    if (GetSafeHwnd()) {
        const CRect inside = GetInsideRect();
        InvalidateRect(&inside, FALSE);
    }
}

int CTlkCoolOutBarCtrl::AddFolder(LPCTSTR lpszName, int nData) {
    // Folders are held by pointer, so a Folder keeps its address when the vector grows. Adding one
    // neither selects it nor repaints the bar.
    auto folder = std::make_unique<Folder>();
    folder->name = lpszName;
    folder->data = nData;
    m_folders.push_back(std::move(folder));
    return GetFolderCount() - 1;
}

int CTlkCoolOutBarCtrl::AddFolderBar(LPCTSTR lpszName, CWnd* pChild, int nData) {
    const int index = AddFolder(lpszName, nData);
    m_folders.back()->child = pChild;
    // The child can be adopted only when both windows exist. It gets its place later from
    // PlaceChild, when its folder is selected or the bar is resized.
    if (pChild && pChild->GetSafeHwnd() && GetSafeHwnd()) pChild->SetParent(this);
    return index;
}

int CTlkCoolOutBarCtrl::AddItem(int nFolder, LPCTSTR lpszText, int nImage) {
    // This takes a folder index and so can fill a folder that is not open, whereas GetItemText and
    // SetItemText work on the selected one.
    if (nFolder < 0 || nFolder >= GetFolderCount()) return -1;
    auto& items = m_folders[static_cast<std::size_t>(nFolder)]->items;
    items.push_back({nImage, lpszText});
    return static_cast<int>(items.size()) - 1;
}

CWnd* CTlkCoolOutBarCtrl::GetFolderChild(int nIndex) const {
    // -1 stands for the selected folder. The range check comes after the replacement, so it also
    // covers the case that no folder is selected.
    if (nIndex == -1) nIndex = m_nSelFolder;
    if (nIndex < 0 || nIndex >= GetFolderCount()) return nullptr;
    return m_folders[static_cast<std::size_t>(nIndex)]->child;
}

int CTlkCoolOutBarCtrl::GetFolderData(int nIndex) const {
    if (nIndex == -1) nIndex = m_nSelFolder;
    if (nIndex < 0 || nIndex >= GetFolderCount()) return 0;
    return m_folders[static_cast<std::size_t>(nIndex)]->data;
}

CString CTlkCoolOutBarCtrl::GetFolderText(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetFolderCount()) return CString();
    return m_folders[static_cast<std::size_t>(nIndex)]->name;
}

const CTlkCoolOutBarCtrl::Folder* CTlkCoolOutBarCtrl::SelectedFolder() const {
    // The item methods reach their data through this check, so with no valid selection they see no
    // folder instead of indexing out of range.
    if (m_nSelFolder < 0 || m_nSelFolder >= GetFolderCount()) return nullptr;
    return m_folders[static_cast<std::size_t>(m_nSelFolder)].get();
}

int CTlkCoolOutBarCtrl::GetItemCount() const {
    const Folder* folder = SelectedFolder();
    // -1, unlike 0, tells that no folder is selected. Loops up to the count still do not run, and
    // index checks against it still fail.
    return folder ? static_cast<int>(folder->items.size()) : -1;
}

CString CTlkCoolOutBarCtrl::GetItemText(int nItem) const {
    const Folder* folder = SelectedFolder();
    if (!folder || nItem < 0 || nItem >= static_cast<int>(folder->items.size())) return CString();
    return folder->items[static_cast<std::size_t>(nItem)].label;
}

void CTlkCoolOutBarCtrl::SetFolderText(int nIndex, LPCTSTR lpszText) {
    if (nIndex < 0 || nIndex >= GetFolderCount()) return;
    m_folders[static_cast<std::size_t>(nIndex)]->name = lpszText;
}

void CTlkCoolOutBarCtrl::SetItemText(int nItem, LPCTSTR lpszText) {
    // With no folder selected the count is -1, so each index is turned away here and m_nSelFolder
    // is valid in the next line.
    if (GetItemCount() <= nItem || nItem < 0) return;
    m_folders[static_cast<std::size_t>(m_nSelFolder)]->items[static_cast<std::size_t>(nItem)].label = lpszText;
}

CWnd* CTlkCoolOutBarCtrl::OwnerWindow() const {
    // The owner is kept as a handle, so one that has been destroyed is noticed here and the parent
    // window takes its place.
    if (m_hOwner && IsWindow(m_hOwner)) return CWnd::FromHandle(m_hOwner);
    return GetParent();
}

void CTlkCoolOutBarCtrl::SetOwnerWindow(CWnd* pOwner) { m_hOwner = pOwner ? pOwner->GetSafeHwnd() : HWND(); }

LRESULT CTlkCoolOutBarCtrl::Notify(WPARAM wParam, LPARAM lParam) const {
    CWnd* owner = OwnerWindow();
    // The message is sent, so the owner's answer comes back at once. Having no owner counts as the
    // answer 0, which OnRenameRequest takes as a refusal.
    return owner ? owner->SendMessage(WM_OUTBAR_NOTIFY, wParam, lParam) : 0;
}

// --- Geometry -------------------------------------------------------------

CRect CTlkCoolOutBarCtrl::GetFolderRect(int nIndex) const {
    CRect client;
    GetClientRect(&client);
    const int n = GetFolderCount();
    const int h = m_nHeaderHeight;
    // Maximized, there is one header place at the top, and index and selection both become 0 to
    // reach it.
    const int i = m_bAllHeaders ? nIndex : 0;
    const int s = m_bAllHeaders ? m_nSelFolder : 0;
    // Headers up to the selected one stack from the top, the rest from the bottom. With 4 folders,
    // folder 1 selected, a header height of 22 and a client height of 400, the headers lie at -1
    // to 21, 21 to 43, 356 to 378 and 378 to 400.
    if (i <= s) return CRect(client.left, client.top + i * h - 1, client.right, client.top + (i + 1) * h - 1);
    return CRect(client.left, client.bottom - (n - i) * h, client.right, client.bottom - (n - i - 1) * h);
}

CRect CTlkCoolOutBarCtrl::GetInsideRect() const {
    CRect client;
    GetClientRect(&client);
    const int h = m_nHeaderHeight;
    if (!m_bAllHeaders) return CRect(client.left, client.top + h, client.right, client.bottom);
    const int n = GetFolderCount();
    // The room between the two stacks of headers. In the example of GetFolderRect (4 folders,
    // folder 1 selected, height 22, client 400) it runs from 43 to 400 - 2 * 22 = 356.
    return CRect(client.left, client.top + (m_nSelFolder + 1) * h - 1, client.right,
                 client.bottom - (n - m_nSelFolder - 1) * h);
}

CRect CTlkCoolOutBarCtrl::GetHeaderButtonRect(const CRect& header) {
    // A box of 14 by 14 pixels near the right end. A header with its right edge at 150 and its top
    // at 21 has it from 129 to 143 across and from 26 to 40 down.
    return CRect(header.right - 21, header.top + 5, header.right - 7, header.top + 19);
}

CImageList* CTlkCoolOutBarCtrl::ViewImageList() const {
    const Folder* folder = SelectedFolder();
    // A folder's own image list goes before the bar's list for the same view. The result can be
    // null when neither is set.
    if (IsSmallIconView()) return folder && folder->smallImages ? folder->smallImages : m_pSmallImages;
    return folder && folder->largeImages ? folder->largeImages : m_pLargeImages;
}

CSize CTlkCoolOutBarCtrl::IconSize() const {
    CImageList* list = ViewImageList();
    // The sizes start at 0, so without an image list the layout goes on with an empty icon.
    int width = 0;
    int height = 0;
    if (list) ImageList_GetIconSize(list->GetSafeHandle(), &width, &height);
    return CSize(width, height);
}

CSize CTlkCoolOutBarCtrl::LabelSize(CDC* pDC, int nItem) const {
    const CString label = GetItemText(nItem);
    CFont* old = pDC->SelectObject(OutBarFont());
    CSize size;
    if (IsSmallIconView()) {
        // Small view keeps the label on one line, so its plain text extent is enough.
        size = pDC->GetTextExtent(label);
    } else {
        CRect area(0, 0, GetInsideRect().Width(), 0);
        // DT_CALCRECT draws nothing: it breaks the text at the width of the inside area and
        // stretches the rectangle down to the height needed. The flags must match the wrapping in
        // DrawItem, or the label would not fit its rectangle.
        pDC->DrawText(label, &area, DT_CALCRECT | DT_CENTER | DT_WORDBREAK);
        size = CSize(area.Width(), area.Height());
    }
    pDC->SelectObject(old);
    return size;
}

CSize CTlkCoolOutBarCtrl::ItemSize(CDC* pDC, int nItem) const {
    const CSize icon = IconSize();
    const CSize label = LabelSize(pDC, nItem);
    // Small view sets icon and label side by side, so the widths add up and the taller one gives
    // the height. Large view stacks them, so the heights add up instead.
    if (IsSmallIconView()) return CSize(label.cx + m_nSmallGap + icon.cx, std::max(label.cy, icon.cy));
    return CSize(std::max(label.cx, icon.cx), m_nLargeSpacing + m_nLargeGap + label.cy + icon.cy);
}

CRect CTlkCoolOutBarCtrl::ItemRect(CDC* pDC, int nItem) const {
    const CRect inside = GetInsideRect();
    const int spacing = IsSmallIconView() ? m_nSmallSpacing : m_nLargeSpacing;
    int offset = 0;
    // Items can differ in height, so a position is the sum of all items before it. The scroll is
    // the same sum up to the first visible item. With heights of 40, a spacing of 10 and
    // m_nFirstItem 2, item 3 has offset 150 and scroll 100, and so starts 50 below the top margin.
    for (int k = 0; k < nItem; ++k) offset += ItemSize(pDC, k).cy + spacing;
    int scroll = 0;
    for (int k = 0; k < m_nFirstItem; ++k) scroll += ItemSize(pDC, k).cy + spacing;
    const CSize size = ItemSize(pDC, nItem);
    const int top = inside.top + m_nTopMargin + offset - scroll;
    if (IsSmallIconView()) {
        const int left = inside.left + m_nLeftMargin;
        return CRect(left, top, left + size.cx, top + size.cy);
    }
    // In large view the block spans the whole width, and IconRect and LabelRect centre their parts
    // in it.
    return CRect(inside.left, top, inside.right, top + size.cy);
}

CRect CTlkCoolOutBarCtrl::IconRect(CDC* pDC, int nItem) const {
    const CRect block = ItemRect(pDC, nItem);
    const CSize icon = IconSize();
    if (IsSmallIconView()) {
        // The icon is centred on the height of the block, which is the label's height when the
        // label is taller.
        const int top = block.top + (block.Height() - icon.cy) / 2;
        return CRect(block.left + 2, top, block.left + 2 + icon.cx, top + icon.cy);
    }
    const int left = block.left + (block.Width() - icon.cx) / 2;
    return CRect(left, block.top, left + icon.cx, block.top + icon.cy);
}

CRect CTlkCoolOutBarCtrl::LabelRect(CDC* pDC, int nItem) const {
    const CRect block = ItemRect(pDC, nItem);
    const CRect icon = IconRect(pDC, nItem);
    const CSize label = LabelSize(pDC, nItem);
    // The label hangs on the icon's rectangle: to its right in small view, below it in large view.
    // Moving the icon therefore moves the label too.
    if (IsSmallIconView()) {
        const int top = block.top + (block.Height() - label.cy) / 2;
        return CRect(icon.right + m_nSmallGap, top, icon.right + m_nSmallGap + label.cx, top + label.cy);
    }
    const int left = block.left + (block.Width() - label.cx) / 2;
    const int top = icon.bottom + m_nLargeGap;
    return CRect(left, top, left + label.cx, top + label.cy);
}

BOOL CTlkCoolOutBarCtrl::HasItemsBelow(CDC* pDC) const {
    const int count = GetItemCount();
    if (count <= 0) return FALSE;
    // ItemRect already takes the scroll off, so this turns false once the last item has been
    // scrolled fully into view.
    return ItemRect(pDC, count - 1).bottom > GetInsideRect().bottom;
}

CRect CTlkCoolOutBarCtrl::UpButtonRect() const {
    const CRect inside = GetInsideRect();
    // The button is a square as wide as a vertical scroll bar, set 5 pixels in from the corner of
    // the inside area.
    const int size = GetSystemMetrics(SM_CXVSCROLL);
    return CRect(inside.right - 5 - size, inside.top + 5, inside.right - 5, inside.top + 5 + size);
}

CRect CTlkCoolOutBarCtrl::DownButtonRect() const {
    const CRect inside = GetInsideRect();
    const int size = GetSystemMetrics(SM_CXVSCROLL);
    return CRect(inside.right - 5 - size, inside.bottom - 5 - size, inside.right - 5, inside.bottom - 5);
}

int CTlkCoolOutBarCtrl::HitTest(CPoint point, int* pIndex) const {
    int index = -1;
    int kind = kHitNone;
    // The scroll buttons lie on top of the items and are tried first. Their rectangles count only
    // while the last painting showed the buttons.
    if (m_bUpShown && m_rcUp.PtInRect(point)) {
        kind = kHitScrollUp;
    } else if (m_bDownShown && m_rcDown.PtInRect(point)) {
        kind = kHitScrollDown;
    }
    for (int i = 0; kind == kHitNone && i < GetFolderCount(); ++i) {
        // Maximized, every header lies at the one place the selected
        // folder's header is shown.
        if (!m_bAllHeaders && i != m_nSelFolder) continue;
        const CRect header = GetFolderRect(i);
        // The button lies within its header, so it has to be tried before the header as a whole.
        if (GetHeaderButtonRect(header).PtInRect(point)) {
            kind = kHitHeaderButton;
        } else if (header.PtInRect(point)) {
            kind = kHitFolder;
        }
        if (kind != kHitNone) index = i;
    }
    const Folder* folder = SelectedFolder();
    // A folder with a child window has no items to hit. Measuring items needs a DC, so the window
    // must exist as well.
    if (kind == kHitNone && folder && !folder->child && GetSafeHwnd()) {
        CClientDC dc(const_cast<CTlkCoolOutBarCtrl*>(this));
        const int bottom = GetInsideRect().bottom;
        for (int k = m_nFirstItem; k < GetItemCount(); ++k) {
            // Items run downwards, so the first one starting below the inside area ends the
            // search.
            if (ItemRect(&dc, k).top > bottom) break;
            // A large item's block covers the full width of the bar, so just its icon and its
            // label react; the blank space beside them does not.
            const bool hit = IsSmallIconView() ? ItemRect(&dc, k).PtInRect(point)
                                               : (IconRect(&dc, k).PtInRect(point) || LabelRect(&dc, k).PtInRect(point));
            if (hit) {
                kind = kHitItem;
                index = k;
                break;
            }
        }
    }
    if (pIndex) *pIndex = index;
    return kind;
}

// --- Painting -------------------------------------------------------------

BOOL CTlkCoolOutBarCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CTlkCoolOutBarCtrl::OnPaint() {
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    {
        CMemDC dc(&paint, &client);
        const Folder* folder = SelectedFolder();
        const CRect inside = GetInsideRect();
        if (!folder || !folder->child) dc.FillSolidRect(&inside, m_crItemBackground);
        for (int i = 0; i < GetFolderCount(); ++i) {
            if (m_bAllHeaders || i == m_nSelFolder) DrawFolderHeader(&dc, i, GetFolderRect(i), FALSE);
        }
        // Items are drawn only for a folder without a child window, down to the lower edge of the
        // area to be repainted.
        if (folder && !folder->child) DrawItems(&dc, paint.m_ps.rcPaint);
    }
    // The hover marks go straight to the window's DC, after the memory DC's scope has ended.
    DrawHotMarks(&paint);
}

void CTlkCoolOutBarCtrl::DrawItems(CDC* pDC, const CRect& clip) {
    const CRect inside = GetInsideRect();
    // HitTest, TrackMove and the scroll timer use these flags and rectangles until the next
    // painting, so they are set here even when no button is needed.
    m_bUpShown = m_nFirstItem > 0;
    m_bDownShown = HasItemsBelow(pDC);
    m_rcUp = m_bUpShown ? UpButtonRect() : CRect();
    m_rcDown = m_bDownShown ? DownButtonRect() : CRect();
    const int saved = pDC->SaveDC();
    if (m_bUpShown) {
        pDC->DrawFrameControl(&m_rcUp, DFC_SCROLL, DFCS_SCROLLUP | (m_bUpPushed ? DFCS_PUSHED : 0));
        // Taking the button out of the clip area keeps the items drawn later from covering it.
        pDC->ExcludeClipRect(&m_rcUp);
    }
    if (m_bDownShown) {
        pDC->DrawFrameControl(&m_rcDown, DFC_SCROLL, DFCS_SCROLLDOWN | (m_bDownPushed ? DFCS_PUSHED : 0));
        pDC->ExcludeClipRect(&m_rcDown);
    }
    // A partly scrolled item would otherwise run over the headers. RestoreDC lifts all of these
    // clip limits again.
    pDC->IntersectClipRect(&inside);
    for (int k = m_nFirstItem; k < GetItemCount(); ++k) {
        if (ItemRect(pDC, k).top > clip.bottom) break;
        DrawItem(pDC, k, CPoint(0, 0));
    }
    pDC->RestoreDC(saved);
}

void CTlkCoolOutBarCtrl::DrawItem(CDC* pDC, int nItem, CPoint offset) {
    CImageList* list = ViewImageList();
    // Without an image list the item is skipped altogether, label included.
    if (!list) return;
    CRect icon = IconRect(pDC, nItem);
    CRect label = LabelRect(pDC, nItem);
    // The offset turns client coordinates into those of another DC. Painting passes 0, 0, while
    // DrawFolderContent passes the way back to the area's corner.
    icon.OffsetRect(offset);
    label.OffsetRect(offset);
    const Folder* folder = SelectedFolder();
    list->Draw(pDC, folder->items[static_cast<std::size_t>(nItem)].image, icon.TopLeft(), ILD_TRANSPARENT);
    CFont* old = pDC->SelectObject(OutBarFont());
    const int mode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF colour = pDC->SetTextColor(m_crWindow);
    pDC->DrawText(GetItemText(nItem), &label,
                  IsSmallIconView() ? DT_LEFT | DT_SINGLELINE | DT_VCENTER : DT_CENTER | DT_WORDBREAK);
    pDC->SetTextColor(colour);
    pDC->SetBkMode(mode);
    pDC->SelectObject(old);
    // The frame marks the item clicked last when the bar style asks for it. SetSelFolder resets
    // the index to -1, so a newly opened folder starts without one.
    if ((m_dwStyle & kFrameLastClicked) && nItem == m_nLastClicked) {
        icon.InflateRect(1, 1);
        pDC->Draw3dRect(&icon, m_crDarkShadow, m_crFace);
    }
}

void CTlkCoolOutBarCtrl::DrawItemIcon(int dx, int dy, int nItem) {
    CImageList* list = ViewImageList();
    if (!list || nItem < 0 || nItem >= GetItemCount()) return;
    CClientDC dc(this);
    CRect icon = IconRect(&dc, nItem);
    icon.OffsetRect(dx, dy);
    // The image is drawn transparent, so the place it lands on is cleared first.
    dc.FillSolidRect(&icon, m_crItemBackground);
    list->Draw(&dc, SelectedFolder()->items[static_cast<std::size_t>(nItem)].image, icon.TopLeft(), ILD_TRANSPARENT);
}

void CTlkCoolOutBarCtrl::DrawFolderHeader(CDC* pDC, int nFolder, CRect rect, BOOL bPushed) {
    pDC->FillSolidRect(&rect, GetSysColor(COLOR_SCROLLBAR));
    // The top row of the header is a separate line, so the frame starts one pixel lower. The hover
    // code skips the same row.
    pDC->FillSolidRect(rect.left + (bPushed ? 1 : 0), rect.top, rect.Width() - (bPushed ? 1 : 0), 1, m_crHeaderLine);
    CRect frame(rect.left, rect.top + 1, rect.right, rect.bottom);
    if (bPushed) {
        // Pushed, the header gets two nested frames with the dark colour on the outer top and left
        // edges, which makes it look sunken; otherwise a single raised frame is drawn.
        pDC->Draw3dRect(&frame, m_crDarkShadow, m_cr3dLight);
        frame.DeflateRect(1, 1);
        pDC->Draw3dRect(&frame, m_crHighlight, m_crFace);
    } else {
        pDC->Draw3dRect(&frame, m_crHighlight, m_cr3dLight);
    }
    CFont* old = pDC->SelectObject(OutBarFont());
    const int mode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(GetFolderText(nFolder), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetBkMode(mode);
    pDC->SelectObject(old);
    CBitmap button;
    const UINT id = m_bAllHeaders ? kHeaderButtonBitmap : kRestoreButtonBitmap;
    // Attach fails when the bitmap cannot be loaded, and the header then stays without its button.
    // On success the local CBitmap owns the handle and frees it on leaving the function.
    if (button.Attach(LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(id)))) {
        const CRect box = GetHeaderButtonRect(rect);
        DrawTransparentBitmap(pDC, &button, box.left, box.top, kOutBarTransparent);
    }
}

void CTlkCoolOutBarCtrl::DrawTransparentBitmap(CDC* pDC, CBitmap* pBitmap, int x, int y, COLORREF crTransparent) {
    BITMAP info{};
    pBitmap->GetBitmap(&info);
    CDC image;
    CDC mask;
    image.CreateCompatibleDC(pDC);
    mask.CreateCompatibleDC(pDC);
    CBitmap maskBitmap;
    // One plane of one bit per pixel makes this a monochrome bitmap, which the mask depends on.
    maskBitmap.CreateBitmap(info.bmWidth, info.bmHeight, 1, 1, nullptr);
    CBitmap* oldImage = image.SelectObject(pBitmap);
    CBitmap* oldMask = mask.SelectObject(&maskBitmap);
    image.SetBkColor(crTransparent);
    // Copying colour to monochrome turns pixels of the source's background colour to 1 and all
    // others to 0, so the mask is 1 where the picture is see-through.
    mask.BitBlt(0, 0, info.bmWidth, info.bmHeight, &image, 0, 0, SRCCOPY);
    // Black text on a white background makes the mask's 0 bits arrive as black and its 1 bits as
    // white when it is copied to the colour DC.
    const COLORREF text = pDC->SetTextColor(RGB(0, 0, 0));
    const COLORREF back = pDC->SetBkColor(RGB(255, 255, 255));
    // Two XORs with an AND between them. For a screen value of 0x0F and an image value of 0x33 the
    // first gives 0x3C. Where the mask is white this stays, and the second XOR brings back 0x0F;
    // where it is black it becomes 0, and the second XOR leaves 0x33.
    pDC->BitBlt(x, y, info.bmWidth, info.bmHeight, &image, 0, 0, SRCINVERT);
    pDC->BitBlt(x, y, info.bmWidth, info.bmHeight, &mask, 0, 0, SRCAND);
    pDC->BitBlt(x, y, info.bmWidth, info.bmHeight, &image, 0, 0, SRCINVERT);
    pDC->SetTextColor(text);
    pDC->SetBkColor(back);
    // Both bitmaps must be out of the DCs before they are deleted. maskBitmap is destroyed before
    // the DC that held it, as it was declared later.
    image.SelectObject(oldImage);
    mask.SelectObject(oldMask);
}

// --- Hover ----------------------------------------------------------------

BOOL CTlkCoolOutBarCtrl::FocusInChild() const {
    CWnd* focus = GetFocus();
    return focus && focus != this && IsChild(focus);
}

void CTlkCoolOutBarCtrl::DrawHotMarks(CDC* pDC) {
    // No marks are drawn while a window inside the bar has the focus. The bar's own focus does not
    // count.
    if (FocusInChild()) return;
    if (m_nHotFolder >= 0 && m_nHotFolder < GetFolderCount()) {
        CRect header = GetFolderRect(m_nHotFolder);
        // The top row is the header's line, which the mark leaves alone.
        header.top += 1;
        pDC->Draw3dRect(&header, m_crHighlight, m_crShadow);
    }
    // The item clicked last already has its frame when the style shows one, and a hover frame
    // would paint over it.
    if (m_nHotItem >= 0 && m_nHotItem < GetItemCount() &&
        !((m_dwStyle & kFrameLastClicked) && m_nHotItem == m_nLastClicked)) {
        CRect icon = IconRect(pDC, m_nHotItem);
        icon.InflateRect(1, 1);
        if (m_bHotPushed) {
            pDC->Draw3dRect(&icon, m_crDarkShadow, m_crFace);
        } else {
            pDC->Draw3dRect(&icon, m_crFace, m_crDarkShadow);
        }
    }
}

void CTlkCoolOutBarCtrl::SetHot(int nFolder, int nItem) {
    // Mouse moves within the same part end here, which spares the redrawing and avoids flicker.
    if (nFolder == m_nHotFolder && nItem == m_nHotItem) return;
    CClientDC dc(this);
    if (m_nHotFolder >= 0 && m_nHotFolder != nFolder && m_nHotFolder < GetFolderCount()) {
        CRect header = GetFolderRect(m_nHotFolder);
        header.top += 1;
        // A mark is wiped by drawing the same frame again in the plain colour: the face colour for
        // a header, the item background for an icon.
        dc.Draw3dRect(&header, m_crFace, m_crFace);
    }
    if (m_nHotItem >= 0 && m_nHotItem != nItem && m_nHotItem < GetItemCount()) {
        CRect icon = IconRect(&dc, m_nHotItem);
        icon.InflateRect(1, 1);
        dc.Draw3dRect(&icon, m_crItemBackground, m_crItemBackground);
    }
    // DrawHotMarks reads these members, so they change after the old marks are wiped and before
    // the new ones are drawn.
    m_nHotFolder = nFolder;
    m_nHotItem = nItem;
    m_bHotPushed = 0;
    DrawHotMarks(&dc);
    // No mouse move arrives once the pointer is outside the window, so a 100 ms timer watches for
    // its leaving and OnTimer then clears the mark.
    if (nFolder >= 0 || nItem >= 0) SetTimer(kHoverTimer, 100);
}

void CTlkCoolOutBarCtrl::OnMouseMove(UINT nFlags, CPoint point) {
    // While a part is pressed the moves belong to that press, and hover marks wait until it ends.
    if (m_nPressKind != kHitNone) {
        TrackMove(point);
        return;
    }
    int index = -1;
    const int kind = HitTest(point, &index);
    if (kind == kHitFolder || kind == kHitHeaderButton) {
        // Folder and item are never hot together: each call names one and passes -1 for the other.
        SetHot(index, -1);
    } else if (kind == kHitItem) {
        SetHot(-1, index);
    } else {
        SetHot(-1, -1);
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CTlkCoolOutBarCtrl::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kScrollTimer) {
        if (m_bScrolling && m_nPressKind != kHitNone) {
            CPoint cursor;
            GetCursorPos(&cursor);
            ScreenToClient(&cursor);
            const CRect button = m_nPressKind == kHitScrollUp ? m_rcUp : m_rcDown;
            // Holding a scroll button moves one item with each tick. When the cursor leaves the
            // button the steps pause but the timer goes on, so coming back resumes them; reaching
            // the end of the list stops it.
            if (button.PtInRect(cursor) && !ScrollStep(m_nPressKind)) KillTimer(kScrollTimer);
        }
        return;
    }
    if (nIDEvent != kHoverTimer) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    CPoint cursor;
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(&client);
    // The timer runs only as long as the pointer is over the bar; the next SetHot on a folder or
    // item starts it again.
    if (!client.PtInRect(cursor)) {
        SetHot(-1, -1);
        KillTimer(kHoverTimer);
    }
}

// --- Pressing -------------------------------------------------------------

void CTlkCoolOutBarCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    // Taking the focus out of a child window also lets the hover marks appear again, since
    // FocusInChild is then false.
    SetFocus();
    int index = -1;
    const int kind = HitTest(point, &index);
    switch (kind) {
    case kHitHeaderButton:
        // The header button acts on the press itself and starts no tracking, so the release that
        // follows finds no press and goes to the base class.
        ToggleMaximize(index);
        break;
    case kHitFolder:
    case kHitItem:
    case kHitScrollUp:
    case kHitScrollDown:
        m_nPressKind = kind;
        m_nPressIndex = index;
        // With the mouse captured, the moves and the release reach the bar even when the pointer
        // is outside it.
        SetCapture();
        if (kind == kHitScrollUp || kind == kHitScrollDown) {
            m_bScrolling = 1;
            // Scrolling starts with the first tick after 300 ms. A shorter click gets its one step
            // from OnLButtonUp.
            SetTimer(kScrollTimer, 300);
        }
        // Shows the part pushed at once, without waiting for the first mouse move.
        TrackMove(point);
        break;
    default:
        CWnd::OnLButtonDown(nFlags, point);
        break;
    }
}

// Draws the pressed part pushed while the cursor stays over it.
void CTlkCoolOutBarCtrl::TrackMove(CPoint point) {
    int index = -1;
    const int kind = HitTest(point, &index);
    // Kind and index must both match, so sliding from one item to the next lets the first one go.
    const bool over = kind == m_nPressKind && index == m_nPressIndex;
    CClientDC dc(this);
    switch (m_nPressKind) {
    case kHitFolder:
        DrawFolderHeader(&dc, m_nPressIndex, GetFolderRect(m_nPressIndex), over);
        break;
    case kHitItem: {
        CRect icon = IconRect(&dc, m_nPressIndex);
        icon.InflateRect(1, 1);
        if (over) {
            dc.Draw3dRect(&icon, m_crDarkShadow, m_crFace);
        } else {
            // Drawing the frame in the background colour removes it without repainting the item.
            dc.Draw3dRect(&icon, m_crItemBackground, m_crItemBackground);
        }
        break;
    }
    default: {
        BYTE& pushed = m_nPressKind == kHitScrollUp ? m_bUpPushed : m_bDownPushed;
        const bool overButton = (m_nPressKind == kHitScrollUp ? m_rcUp : m_rcDown).PtInRect(point);
        // The button is repainted only when its state changes. The flag is set first, because
        // DrawItems reads it during the repaint.
        if (pushed != overButton) {
            pushed = overButton;
            const CRect button = m_nPressKind == kHitScrollUp ? m_rcUp : m_rcDown;
            InvalidateRect(&button, FALSE);
        }
        break;
    }
    }
}

void CTlkCoolOutBarCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
    const int pressKind = m_nPressKind;
    const int pressIndex = m_nPressIndex;
    if (pressKind == kHitNone) {
        CWnd::OnLButtonUp(nFlags, point);
        return;
    }
    // The press is cleared before anything is done about it, so code run from SetSelFolder or
    // Notify finds no press in progress. The copies above carry the values on.
    m_nPressKind = kHitNone;
    m_nPressIndex = -1;
    if (GetCapture() == this) ReleaseCapture();
    int index = -1;
    const int kind = HitTest(point, &index);
    switch (pressKind) {
    case kHitFolder: {
        CClientDC dc(this);
        // The pushed look is taken back wherever the mouse was released.
        DrawFolderHeader(&dc, pressIndex, GetFolderRect(pressIndex), FALSE);
        if (kind == kHitFolder && index != m_nSelFolder) SetSelFolder(index);
        break;
    }
    case kHitItem: {
        // A click counts only when it is released on the item it began on, so dragging away
        // cancels it.
        if (kind == kHitItem && index == pressIndex) {
            m_nLastClicked = index;
            Notify(kOutBarItemClicked, index);
        }
        const CRect inside = GetInsideRect();
        InvalidateRect(&inside, TRUE);
        break;
    }
    default: {
        const CRect button = pressKind == kHitScrollUp ? m_rcUp : m_rcDown;
        // The release adds a step of its own if the cursor is still on the button. Held for about
        // 700 ms, the button scrolls at 300, at 600 and on release: three items, if there are that
        // many.
        if (button.PtInRect(point)) ScrollStep(pressKind);
        KillTimer(kScrollTimer);
        m_bScrolling = 0;
        m_bUpPushed = 0;
        m_bDownPushed = 0;
        const CRect inside = GetInsideRect();
        InvalidateRect(&inside, TRUE);
        break;
    }
    }
}

// One item up or down; FALSE when the end was reached.
BOOL CTlkCoolOutBarCtrl::ScrollStep(int nKind) {
    if (nKind == kHitScrollUp) {
        if (m_nFirstItem <= 0) return FALSE;
        --m_nFirstItem;
    } else {
        CClientDC dc(this);
        // Scrolling down stops once the last item is fully in view, and not when it has become the
        // first one shown.
        if (!HasItemsBelow(&dc)) return FALSE;
        ++m_nFirstItem;
    }
    const CRect inside = GetInsideRect();
    // Items, scroll buttons and their stored rectangles all follow from m_nFirstItem, so the whole
    // inside area is repainted.
    InvalidateRect(&inside, TRUE);
    return TRUE;
}

// --- Folders --------------------------------------------------------------

void CTlkCoolOutBarCtrl::PlaceChild() {
    CWnd* child = GetFolderChild(-1);
    if (!child || !child->GetSafeHwnd()) return;
    // The child fills the inside area exactly, so this has to run again whenever the selection,
    // the maximized state or the size of the bar changes.
    const CRect inside = GetInsideRect();
    child->SetWindowPos(nullptr, inside.left, inside.top, inside.Width(), inside.Height(), SWP_NOZORDER);
}

void CTlkCoolOutBarCtrl::SetSelFolder(int nIndex) {
    if (nIndex < 0 || nIndex >= GetFolderCount()) return;
    // The old child is hidden first, as it would otherwise cover the area in which the animation
    // draws.
    if (CWnd* old = GetFolderChild(-1); old && old->GetSafeHwnd()) old->ShowWindow(SW_HIDE);
    if (nIndex != m_nSelFolder && (m_dwStyle & kAnimate) && m_nAnimationDelay >= 0 && GetSafeHwnd() &&
        IsWindowVisible()) {
        // The animation must run while m_nSelFolder still names the old folder, because the
        // geometry and the items it draws are those of the selected folder.
        AnimateFolderChange(m_nSelFolder, nIndex);
    }
    m_nSelFolder = nIndex;
    // Scroll position and last click are item indexes of the old folder and mean nothing in the
    // new one.
    m_nFirstItem = 0;
    m_nLastClicked = -1;
    // The child is moved into place before it is shown, so it does not appear at its old position
    // first.
    PlaceChild();
    if (CWnd* child = GetFolderChild(-1); child && child->GetSafeHwnd()) child->ShowWindow(SW_SHOW);
    // The owner hears of the change when the selection and the child are already in place.
    // Selecting the open folder again sends the message too.
    Notify(kOutBarFolderChanged, nIndex);
    if (GetSafeHwnd()) Invalidate();
}

void CTlkCoolOutBarCtrl::ToggleMaximize(int nIndex) {
    if (nIndex < 0 || nIndex >= GetFolderCount()) return;
    // Maximizing shows only the selected folder's header, so the folder whose button was pressed
    // has to be opened first.
    if (m_bAllHeaders && nIndex != m_nSelFolder) SetSelFolder(nIndex);
    m_bAllHeaders = !m_bAllHeaders;
    // The inside area depends on m_bAllHeaders, so the child is placed after the flag has changed.
    PlaceChild();
    if (CWnd* child = GetFolderChild(-1); child && child->GetSafeHwnd()) child->ShowWindow(SW_SHOW);
    if (GetSafeHwnd()) Invalidate();
}

// A folder's content drawn into an area of a memory DC: a child window
// paints itself there, items are drawn over the item background.
void CTlkCoolOutBarCtrl::DrawFolderContent(CDC* pDC, int nFolder, const CRect& area) {
    pDC->FillSolidRect(&area, m_crItemBackground);
    const Folder& folder = *m_folders[static_cast<std::size_t>(nFolder)];
    const int saved = pDC->SaveDC();
    // The origin moves to the corner of the area, so that the child and the items alike draw from
    // 0, 0. RestoreDC puts it back.
    pDC->SetViewportOrg(area.left, area.top);
    if (folder.child && folder.child->GetSafeHwnd()) {
        // The DC travels in wParam of both messages, so the child has to draw into the DC it is
        // given there and not into its own window.
        const WPARAM dc = pDC->GetSafeHdc().value;
        folder.child->SendMessage(WM_ERASEBKGND, dc);
        // The child is drawn this way even though SetSelFolder has just hidden it, as the message
        // is sent to it directly.
        folder.child->SendMessage(WM_PAINT, dc);
    } else if (nFolder == m_nSelFolder) {
        // With the inside area starting at 43, an item at client height 50 comes out 7 below the
        // top of the strip's area.
        const CPoint offset(-GetInsideRect().left, -GetInsideRect().top);
        for (int k = m_nFirstItem; k < GetItemCount(); ++k) DrawItem(pDC, k, offset);
    }
    pDC->RestoreDC(saved);
}

// The old folder, the headers between and the new folder as one strip
// that slides across the screen one header height at a time.
void CTlkCoolOutBarCtrl::AnimateFolderChange(int nFrom, int nTo) {
    const CRect oldInside = GetInsideRect();
    const int h = m_nHeaderHeight;
    const int areaHeight = oldInside.Height();
    const int between = std::abs(nTo - nFrom);
    const int width = oldInside.Width();
    // With no room between the headers there is nothing to slide, and the change happens without
    // animation.
    if (areaHeight <= 0 || width <= 0) return;
    CClientDC screen(this);
    CDC strip;
    strip.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    // Room for both contents and the headers between them. An area height of 313, headers of 22
    // and two folders of distance make 2 * 313 + 44 = 670.
    bitmap.CreateCompatibleBitmap(&screen, width, 2 * areaHeight + between * h);
    CBitmap* old = strip.SelectObject(&bitmap);
    const bool down = nTo > nFrom;
    // The strip is laid out in folder order whichever way it moves: the upper folder's content,
    // the headers after it up to the lower folder's, then the lower folder's content.
    const int first = down ? nFrom : nTo;
    const int last = down ? nTo : nFrom;
    DrawFolderContent(&strip, first, CRect(0, 0, width, areaHeight));
    for (int i = first + 1; i <= last; ++i) {
        // With an area height of 313 and headers of 22, the headers lie at 313 and 335, and the
        // second content starts at 357.
        const int top = areaHeight + (i - first - 1) * h;
        DrawFolderHeader(&strip, i, CRect(0, top, width, top + h), FALSE);
    }
    DrawFolderContent(&strip, last, CRect(0, areaHeight + between * h, width, 2 * areaHeight + between * h));
    // The strip's window: where the moving part lies on the screen.
    const int windowTop = down ? oldInside.top : GetFolderRect(nTo).bottom;
    const int windowHeight = areaHeight + between * h;
    // The upper limit allows one last, shorter step. With an area height of 100 and headers of 22,
    // step runs 22, 44, 66, 88, 110, and shown ends at exactly 100; for a height of 88 it stops at
    // 88.
    for (int step = h; step <= areaHeight + h - 1; step += h) {
        const int shown = std::min(step, areaHeight);
        // Moving to a later folder the window slides down the strip from 0 to areaHeight; moving
        // to an earlier one it slides back up to 0.
        const int offset = down ? shown : areaHeight - shown;
        screen.BitBlt(oldInside.left, windowTop, width, windowHeight, &strip, 0, offset, SRCCOPY);
        if (m_nAnimationDelay > 0) Sleep(static_cast<DWORD>(m_nAnimationDelay));
    }
    // The bitmap must leave the DC before it is deleted, and it is destroyed ahead of the DC.
    strip.SelectObject(old);
}

// --- Menus, renames, sizing -----------------------------------------------

void CTlkCoolOutBarCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
    m_nMenuHitKind = HitTest(point, &m_nMenuHitIndex);
    CMenu menu;
    menu.CreatePopupMenu();
    const bool openable = m_nMenuHitIndex != m_nSelFolder && m_bAllHeaders;
    menu.AppendMenu(MF_STRING | (openable ? 0 : MF_GRAYED | MF_DISABLED), kCmdOpenFolder, "打开");
    menu.AppendMenu(MF_STRING, kCmdToggleMaximize, m_bAllHeaders ? "最大化" : "还原");
    CPoint screen(point);
    ClientToScreen(&screen);
    // The choice comes back as a command message to this window, handled in OnMenuCommand, which
    // is why the hit is kept in a member.
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
    CWnd::OnRButtonDown(nFlags, point);
}

void CTlkCoolOutBarCtrl::OnMenuCommand(UINT nID) {
    if (m_folders.empty()) return;
    if (nID == kCmdOpenFolder) {
        SetSelFolder(m_nMenuHitIndex);
    } else if (nID == kCmdToggleMaximize) {
        ToggleMaximize(m_nMenuHitIndex);
    } else if (CWnd* owner = OwnerWindow()) {
        // Other commands of the range are not the bar's own and are passed on to the owner under
        // the same number.
        owner->SendMessage(WM_COMMAND, nID, 0);
    }
}

// Handling the update without changing anything leaves the item states as OnRButtonDown set them.
void CTlkCoolOutBarCtrl::OnUpdateMenuCommand(CCmdUI*) {}

LRESULT CTlkCoolOutBarCtrl::OnRenameRequest(WPARAM wParam, LPARAM lParam) {
    const auto* request = reinterpret_cast<const OutBarRename*>(lParam);
    // A request without data or a bar without folders is dropped. The result is 0 in all cases, so
    // the sender cannot tell from it whether the name changed.
    if (!request || m_folders.empty()) return 0;
    if (wParam == kOutBarFolderRename) {
        if (request->index < 0 || request->index >= GetFolderCount()) return 0;
        // The owner is asked first, with the same request, and its answer 0 keeps the old name.
        // The text must stay valid until that call is over, as it is copied into the folder
        // afterwards.
        if (!Notify(kOutBarFolderRename, lParam)) return 0;
        SetFolderText(request->index, request->text);
        const CRect header = GetFolderRect(request->index);
        InvalidateRect(&header, FALSE);
    } else if (wParam == kOutBarItemRename) {
        // An item's index refers to the selected folder.
        if (request->index < 0 || request->index >= GetItemCount()) return 0;
        if (!Notify(kOutBarItemRename, lParam)) return 0;
        SetItemText(request->index, request->text);
        // A new label may wrap to another number of lines and shift the items below it, so the
        // whole area is repainted, while a folder's new name needs only its header.
        const CRect inside = GetInsideRect();
        InvalidateRect(&inside, TRUE);
    }
    return 0;
}

void CTlkCoolOutBarCtrl::OnSize(UINT nType, int cx, int cy) {
    // The stored scroll button rectangles belong to the old size. Until the next painting sets
    // them anew, HitTest must not use them.
    m_bUpShown = 0;
    m_bDownShown = 0;
    CWnd::OnSize(nType, cx, cy);
    PlaceChild();
}

BOOL CTlkCoolOutBarCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    CPoint cursor;
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    int index = -1;
    const int kind = HitTest(cursor, &index);
    // TRUE ends the handling here, so the base class does not set the cursor and it stays as it is
    // over the headers.
    if (kind == kHitFolder || kind == kHitHeaderButton || m_nPressKind == kHitItem) return TRUE;
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}
