/*
 * Shows a frame's menu in a child window and turns mouse and key input on it into menu tracking
 * and a delivered command. Painting, hit testing and tracking each measure the frame's current
 * menu anew through MeasureBar, so no layout is kept between messages. OnCreate enters the bar in
 * a table shared by all bars and keyed by frame; Release takes it out again and must run before
 * the bar goes. Input on an item ends in Track, which blocks until a choice is made; input on the
 * free part goes to the hooks.
 */
#include "platform/afx/CExtMenuControlBar.h"

#include <mutex>
#include <unordered_map>

#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CMDIChildWnd.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/FrameworkMessages.h"
#include "platform/afx/MenuApi.h"
#include "platform/afx/MenuCommandDeliveryApi.h"
#include "platform/afx/MenuResources.h"
#include "platform/afx/detail/MenuBarLayout.h"
#include "platform/afx/detail/MenuBarPainter.h"
#include "platform/afx/detail/MenuBarSite.h"
#include "platform/afx/detail/MenuTracker.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MenuHooks.h"
#include "platform/win/MessageApi.h"
#include "platform/win/SysCommands.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "platform/afx/detail/SystemCommands.h"

namespace {

// Room around the items.
constexpr int kBarMargin = 2;
// The last of the system commands a menu may hold.

struct BarsByFrame {
    // Guards the table only, not the life of the bars in it: a pointer from FromFrame is good only
    // as long as that bar exists.
    std::mutex lock;
    std::unordered_map<DWORD, CExtMenuControlBar*> bars;
};

BarsByFrame& Bars() {
    static BarsByFrame bars;
    return bars;
}

// Item rectangles come out in the bar's client coordinates. The margin comes off all sides: a
// client area of 800 by 24 leaves 796 by 20, starting at (2, 2).
plat::detail::MenuBarLayout MeasureBar(HWND bar, HWND frame) {
    CRect client;
    ::GetClientRect(bar, &client);
    client.DeflateRect(kBarMargin, kBarMargin);
    plat::detail::MenuBarLayout layout;
    const HDC hdc = ::CreateCompatibleDC(HDC());
    layout.Measure(::GetMenu(frame), frame, hdc, client);
    ::DeleteDC(hdc);
    return layout;
}

// An item's rectangle on the screen, empty when it does not show.
RECT ScreenRect(HWND bar, const plat::detail::MenuBarLayout& layout, int item) {
    const auto& entries = layout.Entries();
    // An item may be -1 or lie past the end of a menu that has shrunk, so the range is checked
    // before the entry is read.
    if (item < 0 || item >= static_cast<int>(entries.size()) || !entries[static_cast<std::size_t>(item)].Shown()) return {};
    RECT rect = entries[static_cast<std::size_t>(item)].rect;
    ::MapWindowPoints(bar, HWND(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

// What menu tracking sees of the bar.
class CExtMenuControlBar::Site : public plat::detail::MenuBarSite {
public:
    // Measured once per tracking run: item rectangles come from this snapshot, while BarMenu asks
    // the frame each time.
    explicit Site(CExtMenuControlBar& bar) : bar_(bar), layout_(MeasureBar(bar.m_hWnd, bar.Frame())) {}

    HMENU BarMenu() const override { return ::GetMenu(bar_.Frame()); }
    RECT BarItemRect(int item) const override { return ScreenRect(bar_.m_hWnd, layout_, item); }
    // The only place that writes the tracked state, so the bar returns to its hot look only when
    // this is called with a negative item. UpdateWindow paints at once instead of waiting for the
    // queue.
    void ShowBarState(int item, bool open, bool cues) override {
        bar_.m_nTracked = item;
        bar_.m_bOpen = open;
        bar_.m_bCues = cues;
        bar_.Invalidate(FALSE);
        bar_.UpdateWindow();
    }

private:
    CExtMenuControlBar& bar_;
    plat::detail::MenuBarLayout layout_;
};

IMPLEMENT_DYNAMIC(CExtMenuControlBar, CControlBar)

BEGIN_MESSAGE_MAP(CExtMenuControlBar, CControlBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(WM_SIZEPARENT, &CExtMenuControlBar::OnSizeParent)
END_MESSAGE_MAP()

CExtMenuControlBar::CExtMenuControlBar() { SetBorders(0, 0, 0, 0); }

BOOL CExtMenuControlBar::Create(LPCTSTR lpszWindowName, CWnd* pParentWnd, UINT nID, DWORD dwStyle) {
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and the double-click hook would
    // stay silent.
    const LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(HINSTANCE(), IDC_ARROW));
    // dwStyle mixes two sets of flags: the CBRS_ bits go to the bar style and are masked out of
    // the window style below.
    SetBarStyle((dwStyle & CBRS_ALL) | CBRS_ALIGN_TOP);
    return CWnd::Create(cls, lpszWindowName, (dwStyle & ~CBRS_ALL) | WS_CHILD, CRect(), pParentWnd, nID);
}

// The parent remembered at creation, not asked for anew, because docking can put the bar under
// another parent.
HWND CExtMenuControlBar::Frame() const { return m_hWndFrame; }

// The bar paints all of itself: it keeps no border.
void CExtMenuControlBar::CalcInsideRect(CRect&, BOOL) const {}

// As high as a menu row; docked, as long as its row allows.
CSize CExtMenuControlBar::CalcFixedLayout(BOOL, BOOL) {
    // The margins added here are what MeasureBar takes off, so items keep the full menu height:
    // with SM_CYMENU at 20 the bar is 24 high.
    return {32767, ::GetSystemMetrics(SM_CYMENU) + 2 * kBarMargin};
}

void CExtMenuControlBar::SetHooks(Hooks hooks) {
    // Replaces all four hooks together; a hook left empty is skipped where it would be called.
    m_hooks = std::move(hooks);
    Invalidate();
}

int CExtMenuControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CControlBar::OnCreate(lpCreateStruct) == -1) return -1;
    m_hWndFrame = ::GetParent(m_hWnd);
    const HWND frame = Frame();
    {
        // The inner scope drops the lock before the frame is touched: the mutex is not recursive,
        // so a FromFrame call arriving on this thread under the lock would hang.
        BarsByFrame& bars = Bars();
        std::lock_guard guard(bars.lock);
        bars.bars[frame.value] = this;
    }
    plat::MenuHooks::ShowBarElsewhere(frame, true);
    return 0;
}

void CExtMenuControlBar::OnDestroy() {
    Release();
    CControlBar::OnDestroy();
}

// A bar deleted with its window alive sees no WM_DESTROY of its own.
CExtMenuControlBar::~CExtMenuControlBar() {
    if (m_hWnd) Release();
}

void CExtMenuControlBar::Release() {
    const HWND frame = Frame();
    {
        BarsByFrame& bars = Bars();
        std::lock_guard guard(bars.lock);
        const auto it = bars.bars.find(frame.value);
        // The table entry decides who may clean up: a second call, or one after another bar has
        // taken over the frame, ends here and leaves the frame's menu row as it is.
        if (it == bars.bars.end() || it->second != this) return;
        bars.bars.erase(it);
    }
    if (::IsWindow(frame)) plat::MenuHooks::ShowBarElsewhere(frame, false);
    // A menu the frame still shows stays with it.
    if (m_hMenuLoaded && ::GetMenu(frame) != m_hMenuLoaded) ::DestroyMenu(m_hMenuLoaded);
    m_hMenuLoaded = HMENU();
}

CExtMenuControlBar* CExtMenuControlBar::FromFrame(HWND hWndFrame) {
    BarsByFrame& bars = Bars();
    std::lock_guard guard(bars.lock);
    const auto it = bars.bars.find(hWndFrame.value);
    return it == bars.bars.end() ? nullptr : it->second;
}

// The order matters: the new menu is on the frame before the old one is destroyed, so the frame
// never holds a dead handle. When loading fails, the old menu stays.
BOOL CExtMenuControlBar::LoadMenuBar(UINT nResourceID) {
    const HMENU menu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(nResourceID));
    if (!menu) return FALSE;
    CWnd* frame = CWnd::FromHandle(Frame());
    auto* mdi = dynamic_cast<CMDIFrameWnd*>(frame);
    if (mdi && mdi->m_hWndMDIClient) {
        // An MDI frame's menu is set through its client window, which also gets the popup that
        // lists the open windows.
        mdi->MDISetMenu(CMenu::FromHandle(menu), CMenu::FromHandle(mdi->GetWindowMenuPopup(menu)));
    } else {
        ::SetMenu(Frame(), menu);
    }
    if (m_hMenuLoaded && ::IsMenu(m_hMenuLoaded)) ::DestroyMenu(m_hMenuLoaded);
    m_hMenuLoaded = menu;
    UpdateMenuBar();
    return TRUE;
}

CMenu* CExtMenuControlBar::GetMenu() const { return CMenu::FromHandle(::GetMenu(Frame())); }

// Repainting is enough, since OnPaint measures the menu again.
void CExtMenuControlBar::UpdateMenuBar() { Invalidate(); }

CRect CExtMenuControlBar::GetTitleButtonArea() const { return CRect(MeasureBar(m_hWnd, Frame()).FreeArea()); }

BOOL CExtMenuControlBar::GetItemRect(int nItem, LPRECT lpRect) const {
    const RECT rect = ScreenRect(m_hWnd, MeasureBar(m_hWnd, Frame()), nItem);
    if (!lpRect || rect.right <= rect.left) return FALSE;
    *lpRect = rect;
    return TRUE;
}

// Takes a strip off the top of the space the frame is sharing out. With a rectangle of (0, 0, 800,
// 600) and a height of 24, the bar gets (0, 0, 800, 24) and the next bar starts at 24. A hidden
// bar takes nothing.
LRESULT CExtMenuControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if (!(GetStyle() & WS_VISIBLE)) return 0;
    const int height = CalcFixedLayout(TRUE, TRUE).cy;
    const CRect strip(layout->rect.left, layout->rect.top, layout->rect.right, layout->rect.top + height);
    AfxRepositionWindow(layout, m_hWnd, &strip);
    layout->rect.top += height;
    layout->sizeTotal.cy += height;
    return 0;
}

// Claims the erasing as done, because OnPaint covers the whole client area; erasing first would
// flicker.
BOOL CExtMenuControlBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CExtMenuControlBar::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (m_hooks.background) {
        m_hooks.background(dc, client, nullptr, nullptr);
    } else {
        plat::LookPainter::MenuBar(dc.m_hDC, client);
    }
    const plat::detail::MenuBarLayout layout = MeasureBar(m_hWnd, Frame());
    if (m_hooks.titleButtons) m_hooks.titleButtons(dc, CRect(layout.FreeArea()));
    const bool tracked = m_nTracked >= 0;
    // Tracking outranks the pointer: with item 2 tracked and item 5 hot, 2 is highlighted; with -1
    // tracked, 5 is, and never as open.
    plat::detail::MenuBarPainter::State state{tracked ? m_nTracked : m_nHot, tracked && m_bOpen, m_bCues};
    plat::detail::MenuBarPainter::PaintItems(dc.m_hDC, layout, Frame(), ::GetMenu(Frame()), state);
}

bool CExtMenuControlBar::HookMouse(UINT message, CPoint point) const {
    // The title-button hook has first say within its area; if it declines, the general hook still
    // gets the message.
    if (GetTitleButtonArea().PtInRect(point) && m_hooks.titleButtonMouse && m_hooks.titleButtonMouse(message, point)) {
        return true;
    }
    return m_hooks.mouse && m_hooks.mouse(message, point);
}

void CExtMenuControlBar::ShowHot(int item) {
    if (item == m_nHot) return;
    m_nHot = item;
    Invalidate(FALSE);
}

void CExtMenuControlBar::OnMouseMove(UINT, CPoint point) {
    // A leave request is used up by one WM_MOUSELEAVE, so each move asks again; otherwise the last
    // hot item would stay lit.
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_hWnd;
    ::TrackMouseEvent(&track);
    const int item = MeasureBar(m_hWnd, Frame()).ItemAt(point);
    ShowHot(item);
    if (item < 0) HookMouse(WM_MOUSEMOVE, point);
}

void CExtMenuControlBar::OnMouseLeave() {
    ShowHot(-1);
    if (m_hooks.titleButtonMouse) m_hooks.titleButtonMouse(WM_MOUSELEAVE, CPoint(-1, -1));
}

void CExtMenuControlBar::OnLButtonDown(UINT, CPoint point) {
    const int item = MeasureBar(m_hWnd, Frame()).ItemAt(point);
    if (item >= 0) {
        Track(item, false, 0);
    } else {
        HookMouse(WM_LBUTTONDOWN, point);
    }
}

void CExtMenuControlBar::OnLButtonDblClk(UINT, CPoint point) {
    if (MeasureBar(m_hWnd, Frame()).ItemAt(point) < 0) HookMouse(WM_LBUTTONDBLCLK, point);
}

void CExtMenuControlBar::TrackFromKeys(LPARAM key) {
    // The key is cut to its low byte, the mnemonic character: 'f' arrives as 102, and 0 means no
    // letter was given.
    if (IsWindowVisible()) Track(-1, true, static_cast<BYTE>(key));
}

void CExtMenuControlBar::Track(int item, bool byKey, BYTE mnemonic) {
    const HMENU menu = ::GetMenu(Frame());
    // Refuses to start without a menu, with an empty one, or while another tracking run is active.
    if (!::IsMenu(menu) || ::GetMenuItemCount(menu) <= 0 || plat::detail::MenuTracker::Current()) return;
    // Cleared so that the item under the pointer before tracking does not light up again
    // afterwards.
    m_nHot = -1;
    Site site(*this);
    plat::detail::MenuTracker::BarStart start;
    start.item = item;
    // A mouse press opens the popup at once; the keyboard starts with the bar active but nothing
    // opened.
    start.open = !byKey;
    start.byKey = byKey;
    start.mnemonic = mnemonic;
    const UINT chosen = plat::detail::MenuTracker::TrackBar(site, Frame(), start);
    if (!chosen) return;
    // Zeroed, so the text is empty if the command is not found in the frame's menu; longer texts
    // are cut to 255 characters.
    char text[256] = {};
    ::GetMenuString(menu, chosen, text, sizeof text, MF_BYCOMMAND);
    DeliverMenuCommand(CommandTarget(chosen), chosen, text, TRUE);
}

HWND CExtMenuControlBar::CommandTarget(UINT id) const {
    if (!plat::detail::IsSystemCommand(id)) return Frame();
    // Looks only for an existing frame object; a frame that is not an MDI frame gives null and
    // receives the command itself.
    auto* mdi = dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(Frame()));
    BOOL maximised = FALSE;
    CMDIChildWnd* child = mdi ? mdi->MDIGetActive(&maximised) : nullptr;
    return child && maximised ? child->m_hWnd : Frame();
}
