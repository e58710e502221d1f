/*
 * Keeps a dialog bar docked at one edge of a frame with a size across that edge, which menu
 * commands, page changes and dragging alter. Commands and page changes end in OnBarCommand, which
 * updates the edge bits and m_sizeDefault and has the frame lay out again; a drag sets the size
 * itself in TrackEdge. The edge must be set before a size is read or written, since it decides
 * whether height or width counts. Painting, hit tests and the cursor share GetEdgeRect. Destroying
 * the window removes the bar from its table, then deletes the object.
 */
#include "shell/CDlgToolBarBase.h"

#include <algorithm>
#include <cstring>

#include "comm/StockCode.h"
#include "formula/PublicFormulaObjects.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MenuStructs.h"
#include "platform/afx/PopupMenuConstants.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "shell/FrameBarHost.h"
#include "shell/FrameBarTable.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/SettingsColourApi.h"

IMPLEMENT_DYNAMIC(CDlgToolBarBase, CDialogBarBase)

BEGIN_MESSAGE_MAP(CDlgToolBarBase, CDialogBarBase)
    ON_WM_LBUTTONDOWN()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_CREATE()
    ON_WM_MOUSEMOVE()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_COMMAND_RANGE(CDlgToolBarBase::kCollapse, CDlgToolBarBase::kRelayout, &CDlgToolBarBase::OnBarCommand)
    ON_COMMAND(CDlgToolBarBase::kCloseButton, &CDlgToolBarBase::OnCloseButton)
END_MESSAGE_MAP()

namespace {

constexpr int kCornerImage = 68;
constexpr int kSizingStrip = 5;

// The edge a creation style names.
DWORD EdgeOfStyle(UINT style) {
    // The border bit names the side facing the frame's content, so it is opposite to the edge. One
    // bit is enough and the first match wins: CBRS_ALIGN_LEFT with CBRS_BORDER_BOTTOM gives the
    // top edge.
    if (style & (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)) return CDlgToolBarBase::kEdgeTop;
    if (style & (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)) return CDlgToolBarBase::kEdgeBottom;
    if (style & (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)) return CDlgToolBarBase::kEdgeLeft;
    if (style & (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)) return CDlgToolBarBase::kEdgeRight;
    return 0;
}

struct DockCommand {
    UINT command;
    DWORD edge;
};
constexpr DockCommand kDockCommands[] = {
    {CDlgToolBarBase::kDockTop, CDlgToolBarBase::kEdgeTop},
    {CDlgToolBarBase::kDockBottom, CDlgToolBarBase::kEdgeBottom},
    {CDlgToolBarBase::kDockLeft, CDlgToolBarBase::kEdgeLeft},
    {CDlgToolBarBase::kDockRight, CDlgToolBarBase::kEdgeRight},
};

DWORD EdgeOfCommand(UINT command) {
    for (const DockCommand& dock : kDockCommands) {
        if (dock.command == command) return dock.edge;
    }
    return 0;
}

UINT CommandOfEdge(DWORD edge) {
    for (const DockCommand& dock : kDockCommands) {
        if (dock.edge == edge) return dock.command;
    }
    return 0;
}

}  // namespace

CDlgToolBarBase::CDlgToolBarBase() { m_sizeDefault = CSize(1, 1); }

int& CDlgToolBarBase::LastPageKind() {
    static int kind = 0;
    return kind;
}

BOOL CDlgToolBarBase::Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID) {
    // The framework's Create replaces m_sizeDefault with the size of the dialog template, so the
    // value set by the constructor is kept aside and put back.
    const CSize size = m_sizeDefault;
    if (!CDialogBar::Create(pParentWnd, lpszTemplateName, nStyle, nID)) return FALSE;
    m_sizeDefault = size;
    // Set after the window exists, so message handlers that run during creation still find no edge
    // and no resizable flag.
    m_dwBarFlags = EdgeOfStyle(nStyle) | (nStyle & kResizable);
    return TRUE;
}

// Sizes.

int& CDlgToolBarBase::SizeAcross(CSize& size) const { return HasHorizontalEdge() ? size.cy : size.cx; }

int CDlgToolBarBase::SizeAcross() const { return HasHorizontalEdge() ? m_sizeDefault.cy : m_sizeDefault.cx; }

SIZE* CDlgToolBarBase::GetParentClientSize(SIZE* out, CWnd* pParent) {
    CWnd* parent = pParent ? pParent : GetParent();
    *out = SIZE{0, 0};
    if (parent && dynamic_cast<CFrameWnd*>(parent)) {
        CRect client;
        parent->GetClientRect(&client);
        *out = client.Size();
    }
    return out;
}

SIZE* CDlgToolBarBase::GetDefaultSize(SIZE* out) { return GetParentClientSize(out, nullptr); }

int CDlgToolBarBase::CommandSize(UINT nID, const CSize& parent) const {
    // The product is cut to whole pixels: for a top bar under a parent 605 high, 30% gives 181.
    // kRestore and kScale100 fall to the default and take the whole extent.
    const int extent = HasHorizontalEdge() ? parent.cy : parent.cx;
    switch (nID) {
    case kScale30: return static_cast<int>(extent * 0.3);
    case kScale50: return static_cast<int>(extent * 0.5);
    case kScale75: return static_cast<int>(extent * 0.75);
    default: return extent;
    }
}

void CDlgToolBarBase::RelayoutParent() {
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
    if (auto* frame = dynamic_cast<CFrameWnd*>(GetParent())) frame->RecalcLayout();
}

void CDlgToolBarBase::InsetSizingSide(RECT* rect) const {
    switch (GetEdge()) {
    case kEdgeLeft: rect->right -= 1; break;
    case kEdgeTop: rect->bottom -= 1; break;
    case kEdgeRight: rect->left += 1; break;
    case kEdgeBottom: rect->top += 1; break;
    default: break;
    }
}

// Commands.

FrameBarTable* CDlgToolBarBase::ParentBarTable() const {
    auto* host = dynamic_cast<FrameBarHost*>(GetParent());
    return host ? &host->GetBarTable() : nullptr;
}

CDlgToolBarBase* CDlgToolBarBase::SiblingBar(UINT nID) const {
    FrameBarTable* table = ParentBarTable();
    return table ? table->Find(nID) : nullptr;
}

// Sibling and hide-all commands work through the bar table and return early; the rest need a frame
// as parent. kRelayout matches no branch and goes straight to the layout at the end.
void CDlgToolBarBase::OnBarCommand(UINT nID) {
    if (!m_hWnd || nID == kNoCommand) return;
    if (nID >= kSwitchInfoBar && nID <= kSwitchSecondStatusBar) {
        // The commands run in the order of the bar ids: 113 gives 4097 + 113 - 111 = 4099, the
        // status bar.
        if (CDlgToolBarBase* sibling = SiblingBar(kInfoBarId + nID - kSwitchInfoBar)) {
            sibling->ToggleBar(-1);
        } else if (PageFrame* page = nID == kSwitchInfoBar ? GetActiveChildFrame() : nullptr) {
            page->GetFrameWnd()->SendMessage(WM_COMMAND, kInfoMinesCommand);
        }
        return;
    }
    if (nID == kHideAllBars) {
        if (FrameBarTable* table = ParentBarTable()) {
            for (UINT id : table->Ids()) {
                CDlgToolBarBase* bar = table->Find(id);
                if (bar->m_pDockSite) bar->m_pDockSite->ShowControlBar(bar, FALSE, FALSE);
            }
        }
        return;
    }
    auto* parent = dynamic_cast<CFrameWnd*>(GetParent());
    if (!parent) return;
    if (nID <= kScale100) {
        CSize parentSize;
        GetParentClientSize(&parentSize, parent);
        // A resizable bar collapses to one pixel, any other bar to none.
        int size = nID == kCollapse ? ((m_dwBarFlags & kResizable) ? 1 : 0) : CommandSize(nID, parentSize);
        if (nID == kRestore) {
            CSize restored;
            GetDefaultSize(&restored);
            size = SizeAcross(restored);
            // Shown before the size test below, so a hidden bar that already has the restored size
            // still appears.
            parent->ShowControlBar(this, TRUE, FALSE);
        }
        if (SizeAcross() == size) return;
        SizeAcross(m_sizeDefault) = size;
    } else if (const DWORD edge = EdgeOfCommand(nID)) {
        CSize size = m_sizePrevious;
        if (!(m_dwBarFlags & kRestorePrevious)) GetDefaultSize(&size);
        parent->ShowControlBar(this, TRUE, FALSE);
        // The kEdge values equal the CBRS_ALIGN_ bits, so the edge can be passed as a bar style.
        SetBarStyle(edge);
        // The edge is replaced before the sizes are read, so both SizeAcross calls use the new
        // direction: a left bar moved to the top takes size.cy, and its old width stays in
        // m_sizeDefault.cx. The other flags, such as kResizable, are kept.
        m_dwBarFlags = (m_dwBarFlags & ~kEdgeMask) | edge;
        SizeAcross(m_sizeDefault) = SizeAcross(size);
    }
    RelayoutParent();
    m_sizePrevious = m_sizeDefault;
    LayoutContent();
}

BOOL CDlgToolBarBase::IsBarOpen() {
    if (!m_hWnd || !IsWindowVisible() || !GetEdge()) return FALSE;
    const int size = SizeAcross();
    return size > 0 && size != 1;
}

int CDlgToolBarBase::ToggleBar(int mode) {
    const BOOL open = IsBarOpen();
    switch (mode) {
    case -1: OnBarCommand(open ? kCollapse : kRestore); return mode;
    case 0:
        if (open) OnBarCommand(kCollapse);
        return mode;
    case 5:
        if (open) return open;
        OnBarCommand(kRestore);
        return mode;
    default: return mode;
    }
}

// Opens the bar by running the docking command of the edge it already has. LastPageKind is shared,
// so once one bar has stored a new kind, the next bar asked with it finds it unchanged.
void CDlgToolBarBase::ShowForPageKind(int mode, int kind, const StockCode*) {
    const UINT dock = CommandOfEdge(GetEdge());
    if (!dock) return;
    const int size = SizeAcross();
    const bool sameKind = kind == LastPageKind();
    LastPageKind() = kind;
    if (mode == 0) {
        if (!sameKind || size != 1) OnBarCommand(kCollapse);
        return;
    }
    if (sameKind && size > 1) return;
    // A bar 200 wide is docked again with its previous size when the page kind changes; one
    // collapsed to 1 takes the default size instead. The flag serves this one command and is
    // cleared after it.
    if (size != 1) m_dwBarFlags |= kRestorePrevious;
    OnBarCommand(dock);
    m_dwBarFlags &= ~kRestorePrevious;
}

UINT CDlgToolBarBase::GetMenuItemCheck(UINT nID) {
    if (nID >= kCollapse && nID <= kScale100) {
        CSize parentSize;
        GetParentClientSize(&parentSize, nullptr);
        return SizeAcross() == CommandSize(nID, parentSize) ? MF_CHECKED : 0;
    }
    if (const DWORD edge = EdgeOfCommand(nID)) return GetEdge() == edge ? MF_CHECKED : 0;
    if (nID >= kSwitchInfoBar && nID <= kSwitchSecondStatusBar) {
        CDlgToolBarBase* sibling = SiblingBar(kInfoBarId + nID - kSwitchInfoBar);
        return sibling && sibling->IsBarOpen() ? MF_CHECKED : 0;
    }
    return 0;
}

// The choice comes back to this window as WM_COMMAND and reaches OnBarCommand by the command range
// of the message map.
void CDlgToolBarBase::ShowBarMenu(UINT, CPoint) {
    CMenu menu;
    menu.CreatePopupMenu();
    const auto add = [this, &menu](UINT nID, LPCTSTR text) {
        menu.AppendMenu(MF_STRING | GetMenuItemCheck(nID), nID, text);
    };
    if (IsBarOpen()) {
        add(kCollapse, "关闭");
    } else {
        add(kRestore, "打开");
    }
    menu.AppendMenu(MF_SEPARATOR);
    if (m_dwBarFlags & kResizable) {
        add(kScale30, "放大到30%");
        add(kScale50, "放大到50%");
        add(kScale75, "放大到75%");
        add(kScale100, "放大到100%");
        menu.AppendMenu(MF_SEPARATOR);
    }
    add(kDockTop, "位于上部");
    add(kDockBottom, "位于下部");
    // The status bar stays at the top or the bottom.
    if (std::strcmp(GetRuntimeClass()->m_lpszClassName, "CDlgToolBarStatus") != 0) {
        // The test uses the name of the object's own runtime class: after a rename, or for a
        // subclass with its own IMPLEMENT_DYNAMIC, these two items appear.
        add(kDockLeft, "位于左边");
        add(kDockRight, "位于右边");
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
}

void CDlgToolBarBase::OnCloseButton() { ToggleBar(-1); }

void CDlgToolBarBase::OnMarketChanged(int) {}

LRESULT CDlgToolBarBase::OnSettingsChanged(WPARAM, LPARAM) { return 0; }

// Window messages.

int CDlgToolBarBase::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDialogBarBase::OnCreate(lpCreateStruct) == -1) return -1;
    if (!HasCloseButton()) return 0;
    return m_closeButton.Create("X", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, kCloseButton)
               ? 0
               : -1;
}

void CDlgToolBarBase::OnSize(UINT, int cx, int cy) {
    Default();
    if (cx == 0 && cy == 0) return;
    if (m_closeButton.m_hWnd) m_closeButton.MoveWindow(cx - 18, 2, 16, 15);
    LayoutContent();
}

void CDlgToolBarBase::OnMouseMove(UINT, CPoint point) {
    Default();
    if (!(m_dwBarFlags & kResizable) || !GetEdge()) return;
    CRect strip;
    GetClientRect(&strip);
    const HCURSOR cursor = GetEdgeRect(&strip, kSizingStrip, 1);
    if (strip.PtInRect(point)) ::SetCursor(cursor);
}

BOOL CDlgToolBarBase::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    const COLORREF colour = SettingsColour(kInfoBackgroundColourItem);
    pDC->FillSolidRect(&client, colour);
    // The inverted colour is masked to 24 bits because the high byte of a COLORREF must be zero:
    // 0x202020 gives 0xDFDFDF. A bar of height 1 has no room for the frame.
    if (client.Height() > 1) pDC->Draw3dRect(&client, ~colour & 0xFFFFFF, ~colour & 0xFFFFFF);
    return TRUE;
}

void CDlgToolBarBase::OnPaint() {
    CPaintDC dc(this);
    dc.SetBkMode(TRANSPARENT);
    CRect client;
    GetClientRect(&client);
    DrawBarBackground(&dc, client.left, client.top, client.right, client.bottom);
    CImageList* images = GetPublicFormulaObjects().GetImageList();
    if (!images || images->GetImageCount() <= kCornerImage) return;
    GetEdgeRect(&client, kCornerSquare, 0);
    images->Draw(&dc, kCornerImage, client.TopLeft(), ILD_TRANSPARENT);
}

void CDlgToolBarBase::DrawBarBackground(CDC*, int, int, int, int) {}

void CDlgToolBarBase::OnDestroy() {
    m_imageList.DeleteImageList();
    if (m_closeButton.m_hWnd) m_closeButton.DestroyWindow();
    // When RemoveBar destroys the bar, this call is the second one, so overrides must accept that
    // their windows are already gone.
    OnDestroyContent();
    // The object deletes itself once the window is gone, so the table must drop its pointer before
    // that.
    if (m_pBarTable) m_pBarTable->Forget(this);
    m_pBarTable = nullptr;
    CDialogBarBase::OnDestroy();
}

// Bars must be created with new, and a pointer to one is dead once its DestroyWindow returns.
void CDlgToolBarBase::PostNcDestroy() { delete this; }

// Take a left bar with a client area of 200 by 600. Kind 1 with margin 5 leaves x 195 to 200 over
// the full height, kind 0 with margin 12 the square from (188, 588) to (200, 600), kind 2 with
// margin 0 x 0 to 199. The corner is bottom right for left and top bars, bottom left for right
// bars and top right for bottom bars.
HCURSOR CDlgToolBarBase::GetEdgeRect(RECT* rect, int margin, int kind) {
    const DWORD edge = GetEdge();
    const bool across = edge == kEdgeLeft || edge == kEdgeRight;
    switch (edge) {
    case kEdgeLeft:
        if (kind == 2) {
            rect->bottom -= margin;
            rect->right -= 1;
        } else {
            rect->left = rect->right - margin;
            if (kind == 0) rect->top = rect->bottom - margin;
        }
        break;
    case kEdgeTop:
        if (kind == 2) {
            rect->right -= margin;
            rect->bottom -= 1;
        } else {
            rect->top = rect->bottom - margin;
            if (kind == 0) rect->left = rect->right - margin;
        }
        break;
    case kEdgeRight:
        if (kind == 2) {
            rect->bottom -= margin;
            rect->left += 1;
        } else {
            rect->right = rect->left + margin;
            if (kind == 0) rect->top = rect->bottom - margin;
        }
        break;
    case kEdgeBottom:
        if (kind == 2) {
            rect->right -= margin;
            rect->top += 1;
        } else {
            rect->bottom = rect->top + margin;
            if (kind == 0) rect->left = rect->right - margin;
        }
        break;
    default: return kind == 1 ? ::LoadCursor(HINSTANCE(), IDC_ARROW) : HCURSOR();
    }
    if (kind != 1) return HCURSOR();
    const HCURSOR sizing = ::LoadCursor(HINSTANCE(), across ? IDC_SIZEWE : IDC_SIZENS);
    return sizing ? sizing : ::LoadCursor(HINSTANCE(), IDC_ARROW);
}

// Dragging the inner edge.

void CDlgToolBarBase::OnLButtonDown(UINT nFlags, CPoint point) {
    CDialogBarBase::OnLButtonDown(nFlags, point);
    CRect corner;
    GetClientRect(&corner);
    GetEdgeRect(&corner, kCornerSquare, 0);
    // Tested before the drag because the corner square covers one end of the sizing strip. Without
    // an edge GetEdgeRect leaves the whole client area, so a press anywhere opens the menu.
    if (corner.PtInRect(point)) {
        ShowBarMenu(nFlags, point);
        return;
    }
    if (!(m_dwBarFlags & kResizable) || !GetEdge() || !GetActiveChildFrame()) return;
    TrackEdge(point);
}

void CDlgToolBarBase::TrackEdge(CPoint point) {
    CRect strip;
    GetClientRect(&strip);
    const HCURSOR cursor = GetEdgeRect(&strip, kSizingStrip, 1);
    CWnd* main = AfxGetMainWnd();
    if (!strip.PtInRect(point) || !main) return;
    SetCapture();
    ::SetCursor(cursor);
    CClientDC dc(main);
    CPen pen(PS_SOLID, 1, ~SettingsColour(kBackgroundColourItem) & 0xFFFFFF);
    CPen* oldPen = dc.SelectObject(&pen);
    // XOR drawing makes a second pass over the same line restore the pixels, so each line is
    // removed by drawing it again.
    const int oldRop = dc.SetROP2(R2_XORPEN);
    CRect bar;
    GetWindowRect(&bar);
    main->ScreenToClient(&bar);
    CPoint press(point);
    ClientToScreen(&press);
    const bool horizontal = HasHorizontalEdge();
    // The line shows at a position in the main window's client area.
    const auto invert = [&](int at) {
        // The argument is a screen coordinate; the other coordinate is 0 and is not used after the
        // conversion.
        CPoint spot = horizontal ? CPoint(0, at) : CPoint(at, 0);
        main->ScreenToClient(&spot);
        if (horizontal) {
            dc.MoveTo(bar.left, spot.y);
            dc.LineTo(bar.right, spot.y);
        } else {
            dc.MoveTo(spot.x, bar.top);
            dc.LineTo(spot.x, bar.bottom);
        }
    };
    CSize delta;
    bool moved = false;
    bool shown = false;
    int lineAt = 0;
    MSG msg;
    while (::GetCapture() == m_hWnd && ::GetMessage(&msg, HWND(), 0, 0)) {
        if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP ||
            (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)) {
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            CPoint cursorAt;
            ::GetCursorPos(&cursorAt);
            delta = cursorAt - press;
            moved = moved || delta.cx != 0 || delta.cy != 0;
            if (shown) invert(lineAt);
            lineAt = horizontal ? cursorAt.y : cursorAt.x;
            invert(lineAt);
            shown = true;
        } else if (msg.message != WM_LBUTTONDOWN && msg.message != WM_KEYDOWN) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // Removes the last line, which has to happen while the XOR mode and the pen are still
    // selected.
    if (shown) invert(lineAt);
    dc.SetROP2(oldRop);
    dc.SelectObject(oldPen);
    if (!moved) return;
    // The inner edge of a bottom or right bar faces up or left, so a negative movement enlarges
    // it: a bottom bar of 100 dragged from y 500 to 470 has delta.cy -30 and becomes 130.
    switch (GetEdge()) {
    case kEdgeBottom: m_sizeDefault.cy -= delta.cy; break;
    case kEdgeTop: m_sizeDefault.cy += delta.cy; break;
    case kEdgeLeft: m_sizeDefault.cx += delta.cx; break;
    default: m_sizeDefault.cx -= delta.cx; break;
    }
    // A drag past the outer edge ends at 1, the collapsed size, not at zero or below.
    m_sizeDefault.cx = std::max<int>(m_sizeDefault.cx, 1);
    m_sizeDefault.cy = std::max<int>(m_sizeDefault.cy, 1);
    m_sizePrevious = m_sizeDefault;
    RelayoutParent();
}

BOOL CDlgToolBarBase::PreTranslateMessage(MSG* pMsg) {
    const bool typed = pMsg->message == WM_CHAR ||
                       (pMsg->message == WM_KEYDOWN && pMsg->wParam != VK_UP && pMsg->wParam != VK_DOWN);
    PageFrame* page = typed ? GetActiveChildFrame() : nullptr;
    CWnd* view = page ? page->GetActivePageView() : nullptr;
    if (!view || !view->m_hWnd) return CDialogBarBase::PreTranslateMessage(pMsg);
    if (auto* asView = dynamic_cast<CView*>(view)) page->GetFrameWnd()->SetActiveView(asView);
    // The key's character follows it to the view, which opens the
    // keyboard spirit with it.
    if (pMsg->message == WM_KEYDOWN) ::TranslateMessage(pMsg);
    view->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
    // Marks the message as handled, so the message loop does not pass it to the bar as well.
    return TRUE;
}

// The bar tables.

void CDlgToolBarBase::RemoveBar(FrameBarTable& table, UINT nID, BOOL destroy) {
    // With destroy, the order matters: the table and the frame's list of bars let go first, then
    // the hosted windows, and DestroyWindow comes last because it deletes the object.
    CDlgToolBarBase* bar = table.Find(nID);
    table.Remove(nID);
    if (!destroy || !bar) return;
    if (bar->m_pDockSite) bar->m_pDockSite->RemoveControlBar(bar);
    bar->OnDestroyContent();
    if (bar->m_hWnd) bar->DestroyWindow();
}

void CDlgToolBarBase::DestroyAllBars(FrameBarTable& table, BOOL destroy) {
    // Each pass removes an id from the table, so Ids must give a list that Remove leaves intact.
    for (UINT id : table.Ids()) RemoveBar(table, id, destroy);
}
