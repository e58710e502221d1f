/*
 * Takes a strip of the frame's room for a bar, paints its edges and hands what happens in it to
 * the frame. OnCreate enters the bar in the frame's list; from then on WM_SIZEPARENT places it and
 * WM_IDLEUPDATECMDUI updates its items. Layout and non-client sizing share CalcInsideRect, so the
 * size asked for and the room left inside follow the same rules. Mouse messages of children are
 * watched in PreTranslateInFrames, those of the bar itself in its handlers; m_nFlyby, written by
 * ShowFlyby, keeps the two paths from setting the same prompt again.
 */
#include "platform/afx/CControlBar.h"

#include <algorithm>

#include "platform/afx/CCmdUI.h"
#include "platform/afx/CDockBar.h"
#include "platform/afx/CDockContext.h"
#include "platform/afx/CWindowDC.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/FrameworkMessages.h"
#include "platform/afx/detail/FrameworkThreadState.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogNavigationApi.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/controls/ToolTipConstants.h"
#include "platform/controls/ToolTipStructs.h"
#include "platform/gdi/BarLookPainter.h"
#include "platform/gdi/FrameControlApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_MESSAGE(WM_SIZEPARENT, &CControlBar::OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CControlBar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

namespace {
// A border side the style names takes this many pixels.
constexpr int kBarEdge = 2;
// The length of a stretched bar, cut to the room there is.
constexpr int kStretchedLength = 32767;
}  // namespace

CControlBar::CControlBar() = default;

// A bar whose window outlives it leaves its frame's list here.
CControlBar::~CControlBar() {
    // OnDestroy clears m_pDockSite, so a bar destroyed in the normal order is not removed a second
    // time.
    if (m_hWnd && m_pDockSite) m_pDockSite->RemoveControlBar(this);
}

void CControlBar::EnableDocking(DWORD dwDockStyle) {
    // Bits other than the alignment edges are dropped.
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
    // The context is made once and kept, so a later call changes the allowed edges without
    // replacing an object that may be in use. It holds a pointer back to this bar, which owns it.
    if (!m_pDockContext) m_pDockContext = std::make_unique<CDockContext>(this);
}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom) {
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
}

void CControlBar::SetBarStyle(DWORD dwStyle) {
    m_dwStyle = dwStyle & CBRS_ALL;
    // This asks for a repaint only; a new edge or size takes effect when the frame next sends
    // WM_SIZEPARENT.
    if (m_hWnd) Invalidate();
}

// The bar's own style: a bar in a hidden frame counts as shown.
BOOL CControlBar::IsVisible() const { return m_hWnd && (GetStyle() & WS_VISIBLE); }

// m_pDockSite comes first because a floating bar's parent frame is the small floating one, while
// its commands and prompts belong to the frame it was made for.
CFrameWnd* CControlBar::GetDockingFrame() const { return m_pDockSite ? m_pDockSite : GetParentFrame(); }

void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const {
    // A floating bar shows no gripper, so it reserves no room for one; OnNcPaint tests the same
    // condition.
    if ((m_dwStyle & CBRS_GRIPPER) && !IsFloating()) {
        (bHorz ? rect.left : rect.top) += plat::BarLookPainter::kGripperSize;
    }
    const int left = (m_dwStyle & CBRS_BORDER_LEFT) ? kBarEdge : 0;
    const int top = (m_dwStyle & CBRS_BORDER_TOP) ? kBarEdge : 0;
    const int right = (m_dwStyle & CBRS_BORDER_RIGHT) ? kBarEdge : 0;
    const int bottom = (m_dwStyle & CBRS_BORDER_BOTTOM) ? kBarEdge : 0;
    // A vertical bar turns its margins with it.
    const int alongStart = bHorz ? m_cxLeftBorder : m_cyTopBorder;
    const int alongEnd = bHorz ? m_cxRightBorder : m_cyBottomBorder;
    const int acrossStart = bHorz ? m_cyTopBorder : m_cxLeftBorder;
    const int acrossEnd = bHorz ? m_cyBottomBorder : m_cxRightBorder;
    rect.left += left + (bHorz ? alongStart : acrossStart);
    rect.top += top + (bHorz ? acrossStart : alongStart);
    rect.right -= right + (bHorz ? alongEnd : acrossEnd);
    rect.bottom -= bottom + (bHorz ? acrossEnd : alongEnd);
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CRect inside(0, 0, 0, 0);
    // Starting from an empty rectangle, the insets come out as a negative width and height. With
    // margins of 6 at both ends, 1 above and below and no borders or gripper, a horizontal bar
    // gives left 6, right -6, so Width() is -12 and Height() is -2. The bar is then at least 12 by
    // 2, even when m_sizeDefault is 0 by 0.
    CalcInsideRect(inside, bHorz);
    CSize size(std::max<int>(m_sizeDefault.cx, -inside.Width()), std::max<int>(m_sizeDefault.cy, -inside.Height()));
    if (bStretch) Stretch(size, bHorz);
    return size;
}

void CControlBar::Stretch(CSize& size, BOOL bHorz) { (bHorz ? size.cx : size.cy) = kStretchedLength; }

// The length is ignored here; a bar that can wrap its items overrides this.
CSize CControlBar::CalcDynamicLayout(int, DWORD dwMode) {
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
}

void CControlBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

INT_PTR CControlBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    // The call gives null for a point outside the client area, such as the gripper, and the bar
    // itself where no child lies; both mean no item. Disabled children still count, so their
    // prompts and tips can show.
    const HWND child = ::ChildWindowFromPointEx(m_hWnd, point, CWP_SKIPINVISIBLE);
    if (!child || child == m_hWnd) return -1;
    // Labels carry no id (-1) and stand for no command.
    const auto id = static_cast<UINT>(::GetDlgCtrlID(child)) & 0xFFFF;
    if (id == 0 || id == 0xFFFF) return -1;
    if (pTI) {
        pTI->hwnd = m_hWnd;
        // With TTF_IDISHWND the tool is known by its window instead of its command;
        // RelayToChildTips turns this value back into a handle.
        pTI->uId = child.value;
        pTI->uFlags |= TTF_IDISHWND;
        pTI->lpszText = LPSTR_TEXTCALLBACK;
    }
    return id;
}

// The frames translate keys first (their accelerators), then the bar's
// children take the dialog keys; IsDialogMessage takes every key meant
// for them.
BOOL CControlBar::PreTranslateMessage(MSG* pMsg) {
    if (PreTranslateInFrames(pMsg)) return TRUE;
    // IsDialogMessage dispatches what it takes, so TRUE here tells the caller not to dispatch the
    // message again. The range check keeps mouse, paint and other messages out of it.
    return pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && ::IsDialogMessage(m_hWnd, pMsg);
}

BOOL CControlBar::PreTranslateInFrames(MSG* pMsg) {
    const UINT message = pMsg->message;
    const bool mouse = (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_MOUSELEAVE;
    // This runs before the frames are asked, so prompts and tips follow the pointer even when a
    // frame then takes the message.
    if (mouse && pMsg->hwnd != m_hWnd) FollowPointerOverChild(*pMsg);
    // The walk goes outward from the bar's frame, so an inner frame's accelerators win over those
    // of the frame around it.
    for (CFrameWnd* frame = GetDockingFrame(); frame && frame->m_hWnd; frame = frame->GetParentFrame()) {
        if (frame->PreTranslateMessage(pMsg)) return TRUE;
    }
    return FALSE;
}

// The bar's own mouse messages show its prompts in OnMouseMove; these are
// its children's. A child tracked for leaving tells when the pointer
// goes: to another child, the bar or away.
void CControlBar::FollowPointerOverChild(MSG& msg) {
    // Without either style the hit test would serve nothing.
    if (!(m_dwStyle & (CBRS_FLYBY | CBRS_TOOLTIPS))) return;
    // The screen position is used because lParam is relative to the window that got the message,
    // which may be a child or a window inside one.
    CPoint point(msg.pt);
    ScreenToClient(&point);
    TOOLINFO tool;
    const INT_PTR hit = OnToolHitTest(point, &tool);
    if ((m_dwStyle & CBRS_FLYBY) && hit != m_nFlyby) {
        // The leave message is requested only over an item. When it arrives, the hit test runs
        // again and the changed result updates or clears the prompt.
        if (hit >= 0) {
            TRACKMOUSEEVENT track;
            track.dwFlags = TME_LEAVE;
            track.hwndTrack = msg.hwnd;
            ::TrackMouseEvent(&track);
        }
        ShowFlyby(hit);
    }
    // A leave message carries no pointer position in lParam and is not relayed. The flag check
    // lets through only tools that name a child window, as RelayToChildTips needs.
    if ((m_dwStyle & CBRS_TOOLTIPS) && hit >= 0 && msg.message != WM_MOUSELEAVE && (tool.uFlags & TTF_IDISHWND)) {
        RelayToChildTips(msg, tool);
    }
}

// The tip asks the bar for its text (TTN_NEEDTEXT), which the frame
// answers. A message of a child's own child is relayed as its.
void CControlBar::RelayToChildTips(MSG& msg, const TOOLINFO& tool) {
    // The tip window is made at first use, so bars whose tips are never needed have none.
    if (!m_hWndChildTips) {
        m_hWndChildTips = ::CreateWindowEx(0, TOOLTIPS_CLASS, "", WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, m_hWnd,
                                           HMENU(), HINSTANCE(), nullptr);
    }
    // A tool is identified by its hwnd and uId together. Asking for it first keeps a child from
    // being added again at each mouse move.
    TOOLINFO known;
    known.hwnd = tool.hwnd;
    known.uId = tool.uId;
    if (!::SendMessage(m_hWndChildTips, TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&known))) {
        ::SendMessage(m_hWndChildTips, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
    }
    // The copy is changed and the caller's message is left alone, since it still has to be
    // translated and dispatched.
    MSG relayed = msg;
    relayed.hwnd = HWND(static_cast<DWORD>(tool.uId));
    CPoint point(msg.pt);
    ::ScreenToClient(relayed.hwnd, &point);
    // lParam has to be relative to the window now named in the message, so the point is converted
    // again from screen coordinates.
    relayed.lParam = MAKELPARAM(point.x, point.y);
    ::SendMessage(m_hWndChildTips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

// Handlers of the bar itself come first. Only push buttons are disabled
// for want of a handler: lists, edits and self-checking boxes keep
// working without one.
void CControlBar::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    CCmdUI state;
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        const auto id = static_cast<UINT>(::GetDlgCtrlID(child));
        if (id == 0 || id == 0xFFFF) continue;
        state.m_nID = id;
        state.m_pOther = FromHandle(child);
        // This asks the bar's own handlers; when one of them takes the update, the frame is not
        // asked about that child.
        if (CWnd::OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr)) continue;
        bool disable = bDisableIfNoHndler != FALSE;
        // Controls that do not report DLGC_BUTTON are never disabled here. The style is read only
        // after this test, because its low bits name a button kind only in a button.
        if (disable && (::SendMessage(child, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) {
            const DWORD kind = static_cast<DWORD>(::GetWindowLong(child, GWL_STYLE)) & BS_TYPEMASK;
            disable = kind != BS_AUTOCHECKBOX && kind != BS_AUTO3STATE && kind != BS_GROUPBOX &&
                      kind != BS_AUTORADIOBUTTON;
        } else {
            disable = false;
        }
        state.DoUpdate(pTarget, disable);
    }
}

void CControlBar::PostNcDestroy() {
    // Such a bar must have been made with new, and nothing may touch the object after this call.
    if (m_bAutoDelete) delete this;
}

int CControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // A frame set before the window was created is kept; otherwise the parent frame is used. Its
    // list refers to this object, so the bar has to leave it again in OnDestroy or the destructor.
    if (!m_pDockSite) m_pDockSite = GetParentFrame();
    if (m_pDockSite) m_pDockSite->AddControlBar(this);
    return 0;
}

// Tip windows belong to the top-level window: they go with the bar.
void CControlBar::OnDestroy() {
    if (m_hWndChildTips) ::DestroyWindow(m_hWndChildTips);
    // The prompt is reset while m_pDockSite is still set, because ShowFlyby finds the frame
    // through it.
    if (m_nFlyby >= 0) ShowFlyby(-1);
    if (m_pDockBar) m_pDockBar->RemoveControlBar(this);
    if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
    // Cleared so that the destructor does not remove the bar from the list again.
    m_pDockSite = nullptr;
    CWnd::OnDestroy();
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    // Returning early leaves the layout untouched, so a hidden or unaligned bar, which covers a
    // floating one without an edge, costs the other bars no room.
    if (!layout || !(GetStyle() & WS_VISIBLE) || !(m_dwStyle & CBRS_ALIGN_ANY)) return 0;
    const bool horz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    CSize size = (m_dwStyle & CBRS_SIZE_DYNAMIC)
                     ? CalcDynamicLayout(-1, horz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK)
                     : CalcFixedLayout(layout->bStretch, horz);
    // Bars are served one after another from the same rectangle, so each gets what those before it
    // left. With room 300 by 200 at 0,0, a stretched top bar 26 high is cut from 32767 to 300 wide
    // and takes 0,0 to 300,26; layout->rect.top becomes 26 for the next bar.
    CRect room(layout->rect);
    size.cx = std::min<int>(size.cx, room.Width());
    size.cy = std::min<int>(size.cy, room.Height());
    CRect strip = room;
    if (m_dwStyle & CBRS_ALIGN_TOP) {
        strip.bottom = strip.top + size.cy;
        layout->rect.top += size.cy;
    } else if (m_dwStyle & CBRS_ALIGN_BOTTOM) {
        strip.top = strip.bottom - size.cy;
        layout->rect.bottom -= size.cy;
    } else if (m_dwStyle & CBRS_ALIGN_LEFT) {
        strip.right = strip.left + size.cx;
        layout->rect.left += size.cx;
    } else {
        strip.left = strip.right - size.cx;
        layout->rect.right -= size.cx;
    }
    if (horz) {
        strip.right = strip.left + size.cx;
        // Thicknesses along an edge add up, while the length is the longest of any bar. Two top
        // bars of 200 by 26 and 300 by 20 add 46 to the height and need a width of 300.
        layout->sizeTotal.cy += size.cy;
        layout->sizeTotal.cx = std::max<int>(layout->sizeTotal.cx, size.cx);
    } else {
        strip.bottom = strip.top + size.cy;
        layout->sizeTotal.cx += size.cx;
        layout->sizeTotal.cy = std::max<int>(layout->sizeTotal.cy, size.cy);
    }
    // The move goes through the shared layout, so it can be carried out together with those of the
    // other bars.
    AfxRepositionWindow(layout, m_hWnd, &strip);
    return 0;
}

// The frame routes the updates; a bar outside any frame has none.
LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    if (!(GetStyle() & WS_VISIBLE)) return 0;
    // wParam is the flag that says whether items without a handler are disabled.
    if (CFrameWnd* target = GetDockingFrame()) OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
    return 0;
}

// What the bar's children tell their parent goes on to the frame unless
// the bar takes it itself.
LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: {
        // Menu items come first, otherwise their owner-draw messages would go on to the frame,
        // which does not own that menu.
        if (DrawsOwnMenuItem(message, wParam, lParam)) return TRUE;
        LRESULT result = 0;
        // The bar's message map has the first say, and its result goes back to the child that sent
        // the message.
        if (OnWndMsg(message, wParam, lParam, &result)) return result;
        CFrameWnd* frame = GetDockingFrame();
        return frame && frame->m_hWnd ? frame->SendMessage(message, wParam, lParam) : 0;
    }
    default: return CWnd::WindowProc(message, wParam, lParam);
    }
}

// A menu the bar tracks itself (the toolkit's) has its items measured and
// drawn by its menu object, not by the frame.
bool CControlBar::DrawsOwnMenuItem(UINT message, WPARAM wParam, LPARAM lParam) {
    // The thread records which window is tracking a menu; unless it is this bar, the message takes
    // the usual way.
    if (plat::detail::FrameworkThreadState::Current().trackingWindow != m_hWnd) return false;
    if (message == WM_MEASUREITEM) {
        auto* item = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
        // The same message also comes from owner-drawn controls, which are left to the message map
        // and the frame.
        if (item->CtlType != ODT_MENU) return false;
        OnMeasureItem(static_cast<int>(wParam), item);
        return true;
    }
    if (message != WM_DRAWITEM) return false;
    auto* item = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
    if (item->CtlType != ODT_MENU) return false;
    OnDrawItem(static_cast<int>(wParam), item);
    return true;
}

void CControlBar::OnMouseMove(UINT nFlags, CPoint point) {
    CWnd::OnMouseMove(nFlags, point);
    if (!(m_dwStyle & CBRS_FLYBY)) return;
    const INT_PTR command = OnToolHitTest(point, nullptr);
    // Mouse moves come in quick succession; stopping while the command is unchanged avoids setting
    // the same text again and again.
    if (command == m_nFlyby) return;
    // Leave tracking ends once WM_MOUSELEAVE has been sent, so it is asked for anew when the
    // command changes.
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_hWnd;
    ::TrackMouseEvent(&track);
    ShowFlyby(command);
}

void CControlBar::OnMouseLeave() {
    CWnd::OnMouseLeave();
    if (m_nFlyby >= 0) ShowFlyby(-1);
}

void CControlBar::ShowFlyby(INT_PTR nCommand) {
    // The state is stored before the frame is looked up, so it stays right even when there is no
    // frame to show the text.
    m_nFlyby = nCommand;
    CFrameWnd* frame = GetDockingFrame();
    if (!frame || !frame->m_hWnd) return;
    // Both -1 and 0 bring back the idle prompt, since neither names a command.
    frame->SetMessageText(nCommand > 0 ? static_cast<UINT>(nCommand) : AFX_IDS_IDLEMESSAGE);
}

void CControlBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp) {
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, IsHorz());
    RECT& rect = lpncsp->rgrc[0];
    rect.left += inside.left;
    rect.top += inside.top;
    // inside.right and inside.bottom are negative, so adding them moves the edge inward. The left
    // and top edges are moved first, and the limit keeps a window smaller than its insets at an
    // empty client area instead of an inverted one: from 0 to 10 with insets of 6 each, left is 6
    // and right would be 4, so right becomes 6.
    rect.right = std::max(rect.left, rect.right + inside.right);
    rect.bottom = std::max(rect.top, rect.bottom + inside.bottom);
}

void CControlBar::OnNcPaint() {
    CWindowDC dc(this);
    CRect window = dc.ExcludeClientArea();
    // The fill in DrawBorders covers the whole rectangle, so the gripper has to be drawn after it,
    // in what the borders leave.
    DrawBorders(&dc, window);
    if ((m_dwStyle & CBRS_GRIPPER) && !IsFloating()) DrawGripper(&dc, window);
}

// The face, then an etched line on each side the style names; rect
// shrinks by them.
void CControlBar::DrawBorders(CDC* pDC, CRect& rect) {
    pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_3DFACE));
    UINT sides = 0;
    if (m_dwStyle & CBRS_BORDER_LEFT) sides |= BF_LEFT;
    if (m_dwStyle & CBRS_BORDER_TOP) sides |= BF_TOP;
    if (m_dwStyle & CBRS_BORDER_RIGHT) sides |= BF_RIGHT;
    if (m_dwStyle & CBRS_BORDER_BOTTOM) sides |= BF_BOTTOM;
    // BF_ADJUST makes the edge drawing shrink rect, which is how the gripper ends up inside the
    // borders.
    if (sides) plat::LookPainter::Edge(pDC->m_hDC, rect, EDGE_ETCHED, sides | BF_ADJUST);
}

// At the start of the bar, across it.
void CControlBar::DrawGripper(CDC* pDC, const CRect& rect) {
    const bool horz = IsHorz() != FALSE;
    CRect grip = rect;
    if (horz) {
        // Only the thickness is cut; the grip keeps the bar's full extent across.
        grip.right = grip.left + plat::BarLookPainter::kGripperSize;
    } else {
        grip.bottom = grip.top + plat::BarLookPainter::kGripperSize;
    }
    // The dots run along the grip, that is across the bar.
    plat::BarLookPainter::Gripper(pDC->m_hDC, grip, horz);
}

// The gripper and borders lie outside the client rectangle, and without this answer a press there
// would arrive as a non-client message and never reach OnLButtonDown.
LRESULT CControlBar::OnNcHitTest(CPoint) { return HTCLIENT; }

void CControlBar::OnLButtonDown(UINT nFlags, CPoint point) {
    // A press on the gripper gives a point outside the client rectangle, which the hit test
    // reports as -1, so it starts a drag like empty space does. Without EnableDocking there is no
    // context and the press is handled normally.
    if (m_pDockContext && OnToolHitTest(point, nullptr) < 0) {
        // The drag works in screen coordinates, since the bar itself may move while it lasts.
        ClientToScreen(&point);
        m_pDockContext->StartDrag(point);
        return;
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CControlBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (m_pDockContext && OnToolHitTest(point, nullptr) < 0) {
        m_pDockContext->ToggleDocking();
        return;
    }
    CWnd::OnLButtonDblClk(nFlags, point);
}
