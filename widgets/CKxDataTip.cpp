/*
 * Shows a small popup with a title strip, a read-out of text and lock and close buttons, one tip
 * at a time. ShowTip stores the anchor and the text, sizes the window and starts a timer; when
 * that fires, Show places the window and makes it the current tip. Thread-wide keyboard and mouse
 * hooks, shared by all tips, pass input to the current one, which hides on a key or when the
 * pointer leaves its hover zone. A locked tip ignores the mouse and keeps its place when its text
 * changes. CreateTip must come before ShowTip, since measuring the text needs the window.
 */
#include "widgets/CKxDataTip.h"

#include <algorithm>

#include "messages/RegisteredMessages.h"
#include "messages/StartupColours.h"
#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MessageMap.h"
#include "platform/core/CResourceException.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/HookApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "widgets/CZelButton.h"

IMPLEMENT_DYNCREATE(CKxDataTip, CWnd)

BEGIN_MESSAGE_MAP(CKxDataTip, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_CTLCOLOR()
    ON_COMMAND_RANGE(4096, 4352, &CKxDataTip::OnCommandButton)
    ON_REGISTERED_MESSAGE(g_msgOpenDataTip, &CKxDataTip::OnOpenDataTip)
END_MESSAGE_MAP()

namespace {

constexpr char kDataTipClass[] = "CKxDataTip";
constexpr int kTipMinWidth = 130;
constexpr int kTipButtonSize = 14;
constexpr UINT kAnchoredDelayMs = 250;
// How far the pointer may stray left of and above a tip, and beside an
// anchored tip on the point's side.
constexpr int kHoverSlack = 15;
constexpr int kAnchoredSlack = 20;
constexpr UINT kLockedBitmap = 28594;
constexpr UINT kUnlockedBitmap = 28595;
constexpr UINT kCloseBitmap = 140;
constexpr char kLockTip[] = "打开总是显示锁定";
constexpr char kUnlockTip[] = "取消总是显示锁定";
constexpr char kCloseTip[] = "关闭提示";

// What all tips share.
struct DataTipShared {
    int maxLines = 8;
    UINT showDelayMs = 800;
    // The tip on show, set by Show and cleared by Hide or the destructor; the hooks act on it.
    CKxDataTip* current = nullptr;
    // Live tips, counted so that the hooks exist from the first to the last.
    int instances = 0;
    HHOOK keyHook;
    HHOOK mouseHook;
};

DataTipShared& TipShared() {
    static DataTipShared shared;
    return shared;
}

// Watches without swallowing: the key goes on to the next hook whether or not it hid the tip.
LRESULT DataTipKeyHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        if (CKxDataTip* tip = CKxDataTip::Current()) tip->OnHookedKey(wParam);
    }
    return CallNextHookEx(TipShared().keyHook, code, wParam, lParam);
}

LRESULT DataTipMouseHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && lParam != 0) {
        if (CKxDataTip* tip = CKxDataTip::Current()) {
            // The hook structure gives the point in screen coordinates, as HoverZone and
            // GetWindowRect do.
            tip->OnHookedMouse(static_cast<UINT>(wParam), reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam)->pt);
        }
    }
    return CallNextHookEx(TipShared().mouseHook, code, wParam, lParam);
}

void RegisterDataTipClass() {
    WNDCLASS cls;
    cls.style = CS_SAVEBITS | CS_DBLCLKS;
    cls.lpfnWndProc = DefWindowProc;
    cls.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    cls.hbrBackground = GetSysColorBrush(COLOR_INFOBK);
    cls.lpszClassName = kDataTipClass;
    // Runs for each tip created; AfxRegisterClass also succeeds when the class is registered
    // already.
    if (!AfxRegisterClass(&cls)) AfxThrowResourceException();
}

// Builds a font of the tip's own from the description, so the caller may delete the source
// afterwards.
void CopyFont(CFont& target, CFont* source) {
    LOGFONT font{};
    source->GetLogFont(&font);
    target.DeleteObject();
    target.CreateFontIndirect(&font);
}

// The start of a tip `extent` long placed at `at` by the alignment bits.
int AlignedStart(int at, int extent, DWORD flags, DWORD endsAt, DWORD centredOn) {
    // For 200 and an extent of 130 the start is 70 when the tip ends there, 135 when it is
    // centred, else 200. The ending bit wins if both are set.
    if (flags & endsAt) return at - extent;
    if (flags & centredOn) return at - extent / 2;
    return at;
}

// The offset that keeps [start, start + extent) inside [low, high).
int OffsetInside(int start, int extent, int low, int high) {
    // Leaves 2 pixels to the edge: a start of 700 with extent 130 and a limit of 800 gives -32, so
    // the tip ends at 798. The low side is tested first and wins when the extent is too long for
    // both.
    if (start < low) return low - start + 2;
    if (start + extent > high) return -(start + extent - high + 2);
    return 0;
}

// Where a tip may lie: the main window's client area on the screen, or
// the screen.
CRect MainClientArea() {
    CRect area(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) {
        main->GetClientRect(&area);
        main->ClientToScreen(&area);
    }
    return area;
}

}  // namespace

CKxDataTip::CKxDataTip() {
    DataTipShared& shared = TipShared();
    if (shared.instances++ == 0) {
        // The hooks cover the thread that constructs the first tip, not the whole process.
        shared.keyHook = SetWindowsHookEx(WH_KEYBOARD, &DataTipKeyHook, HINSTANCE(), GetCurrentThreadId());
        shared.mouseHook = SetWindowsHookEx(WH_MOUSE, &DataTipMouseHook, HINSTANCE(), GetCurrentThreadId());
    }
}

CKxDataTip::~CKxDataTip() {
    DataTipShared& shared = TipShared();
    // Without this the hooks would call into a destroyed tip on the next key or mouse move.
    if (shared.current == this) shared.current = nullptr;
    if (--shared.instances == 0) {
        UnhookWindowsHookEx(shared.keyHook);
        UnhookWindowsHookEx(shared.mouseHook);
    }
    // Done here while the members still exist, because destroying the window needs the timer
    // state.
    if (m_hWnd) DestroyWindow();
}

CKxDataTip* CKxDataTip::Current() { return TipShared().current; }

void CKxDataTip::SetShowLimits(int nMaxLines, int nShowDelayMs) {
    TipShared().maxLines = nMaxLines;
    // A delay of zero or less keeps the present one. Both limits apply to every tip.
    if (nShowDelayMs > 0) TipShared().showDelayMs = static_cast<UINT>(nShowDelayMs);
}

// The window is created hidden, without an owner and with no text height; SetText gives it its
// real size. The parent argument is ignored.
BOOL CKxDataTip::CreateTip(CWnd*, DWORD dwFlags) {
    m_dwFlags = dwFlags;
    m_nWidth = kTipMinWidth;
    m_nHeight = 0;
    // A text font already set through SetStyle before creation is kept.
    if (!m_textFont.m_hObject) {
        m_textFont.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
        m_titleFont.CreateFont(12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
    }
    m_textBackBrush.DeleteObject();
    m_textBackBrush.CreateSolidBrush(*GetTextBackColor());
    RegisterDataTipClass();
    if (!CreateEx(WS_EX_TOOLWINDOW, kDataTipClass, "", WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER, 0, 0, kTipMinWidth, 0,
                  HWND(), HMENU())) {
        return FALSE;
    }
    const CRect area(0, kTitleHeight, kTipMinWidth, kTitleHeight);
    m_textArea.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, area, this,
                      kTextArea);
    m_textArea.SendMessage(WM_SETFONT, static_cast<WPARAM>(m_textFont.m_hObject.value), FALSE);
    GetButton(kLockButton);
    GetButton(kCloseButton);
    return TRUE;
}

// Makes the lock or close button on first request and returns the same one later; other ids give
// null. If creation fails nothing is stored, so a later call tries again.
CZelButton* CKxDataTip::GetButton(UINT nID) {
    if (auto it = m_buttons.find(nID); it != m_buttons.end()) return it->second.get();
    if (nID != kLockButton && nID != kCloseButton) return nullptr;
    CRect client;
    GetClientRect(&client);
    const int left = nID == kLockButton ? 0 : client.right - kTipButtonSize;
    auto button = std::make_unique<CZelButton>();
    button->m_nBorderStyle = CZelButton::kBorderFlat;
    if (!button->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(left, 0, left + kTipButtonSize, kTipButtonSize),
                        this, nID)) {
        return nullptr;
    }
    button->LoadBitmaps(nID == kLockButton ? kUnlockedBitmap : kCloseBitmap);
    button->SetTooltipText(nID == kLockButton ? kLockTip : kCloseTip);
    return (m_buttons[nID] = std::move(button)).get();
}

void CKxDataTip::DeleteButtons() { m_buttons.clear(); }

void CKxDataTip::Lock(BOOL bLock) {
    // The toggle and the flag bit must change together: OnButton reads the former, ShowTip carries
    // the latter over to the next request.
    m_bLockToggle = bLock;
    if (bLock) {
        m_dwFlags |= kDataTipLocked;
    } else {
        m_dwFlags &= ~kDataTipLocked;
    }
    if (CZelButton* button = GetButton(kLockButton)) {
        button->LoadBitmaps(bLock ? kLockedBitmap : kUnlockedBitmap);
        // The picture shows the present state, the tooltip what a click will do.
        button->SetTooltipText(bLock ? kUnlockTip : kLockTip);
        button->Invalidate();
    }
}

void CKxDataTip::OnButton(UINT nID) {
    if (nID == kLockButton) {
        Lock(!m_bLockToggle);
    } else if (nID == kCloseButton) {
        Lock(FALSE);
        Hide();
    }
}

void CKxDataTip::OnCommandButton(UINT nID) { OnButton(nID); }

BOOL CKxDataTip::DestroyWindow() {
    // The timer belongs to the window and must be stopped while the handle is valid.
    KillShowTimer();
    return CWnd::DestroyWindow();
}

void CKxDataTip::KillShowTimer() {
    if (m_bShowTimer && m_hWnd) KillTimer(ShowTimerId());
    m_bShowTimer = FALSE;
}

void CKxDataTip::StartShowTimer(UINT nElapse) {
    m_bShowTimer = SetTimer(ShowTimerId(), nElapse) != 0;
}

void CKxDataTip::ShowTip(int x, int y, const CString& title, const CString& text, CWnd* pOwner, DWORD dwFlags) {
    // Of the former flags only the lock survives; placement bits come from this request alone.
    const DWORD flags = dwFlags | (m_dwFlags & kDataTipLocked);
    m_dwFlags = flags;
    if ((flags & kDataTipShowNow) && !m_bLockToggle) Lock(TRUE);
    const bool anchored = (flags & kDataTipAnchored) != 0;
    CPoint anchor(x, y);
    // Without an anchor, or with x below 1, the pointer's position serves.
    if (!anchored || x < 1) {
        if (!GetCursorPos(&anchor)) return;
    }
    // A repeated request for the same spot changes nothing, not even the text, so it doesn't
    // restart the delay.
    if (anchor == m_ptAnchor && !(flags & kDataTipShowNow)) return;
    // Must precede SetText, which moves an unanchored tip relative to this point.
    m_ptAnchor = anchor;
    m_strTitle = title;
    SetText(text);
    if (flags & kDataTipShowNow) {
        Show();
        return;
    }
    // A locked tip on show has its new text in place already and needs no delay.
    if (IsWindowVisible() && IsLocked()) return;
    KillShowTimer();
    if (!anchored) {
        CRect bounds;
        if (pOwner && pOwner->m_hWnd) {
            pOwner->GetWindowRect(&bounds);
        } else {
            GetDesktopWindow()->GetWindowRect(&bounds);
        }
        CRect reach(anchor, CSize(m_nWidth + 14, m_nHeight + 14));
        reach.InflateRect(4, 2);
        const bool pastRight = reach.right > bounds.right;
        // Normally the tip lies 14 pixels right of and below the pointer. At x 700 with width 130,
        // reach ends at 848; if the owner ends at 800 the offset is -60, and MoveTo puts the tip
        // at 636 to 774.
        m_nOffsetX = pastRight ? bounds.right - reach.right - 12 : 14;
        // A tip pushed back from an edge gets 10 pixels more hover room on that side.
        m_nHoverMarginX = pastRight ? 10 : 0;
        const bool pastBottom = reach.bottom > bounds.bottom;
        m_nOffsetY = pastBottom ? bounds.bottom - reach.bottom - 12 : 14;
        m_nHoverMarginY = pastBottom ? 10 : 0;
    }
    StartShowTimer(anchored ? kAnchoredDelayMs : TipShared().showDelayMs);
}

void CKxDataTip::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != ShowTimerId()) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    // Makes the timer fire once. If the pointer has left the anchor meanwhile, nothing shows until
    // another ShowTip.
    KillShowTimer();
    CPoint cursor;
    // A pointer that moved on delays the tip until it rests.
    if ((m_dwFlags & kDataTipAnchored) || (GetCursorPos(&cursor) && cursor == m_ptAnchor)) Show();
}

void CKxDataTip::SetText(CString text) {
    m_strText = text;
    CString longest;
    // Lines split at carriage returns: "ab\rcde" gives lengths 2 and 3, then start becomes 7 and
    // the loop ends. The longest is chosen by characters, not by pixels.
    for (int start = 0; start <= text.GetLength();) {
        int end = text.Find('\r', start);
        if (end < 0) end = text.GetLength();
        if (end - start > longest.GetLength()) longest = text.Mid(start, end - start);
        start = end + 1;
    }
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_textFont);
    const CSize extent = dc.GetTextExtent(longest);
    dc.SelectObject(old);
    m_nLineHeight = extent.cy;
    // A text 200 pixels wide gives 216, one of 50 gives the minimum of 130; half the screen width
    // is the upper bound.
    m_nWidth = std::max(kTipMinWidth, std::min<int>(extent.cx + 16, GetSystemMetrics(SM_CXSCREEN) / 2));
    CRect client;
    GetClientRect(&client);
    // The width is set before the text, since the line count below includes lines wrapped at that
    // width.
    m_textArea.SetWindowPos(nullptr, 0, 0, m_nWidth + 4, client.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_textArea.SetWindowText(text);
    const int lines = m_textArea.GetLineCount();
    const int maxLines = TipShared().maxLines;
    ShowScrollBar(m_textArea.m_hWnd, SB_VERT, lines > maxLines);
    // Twelve lines with a limit of 8 and a line height of 12 give 96 pixels plus the title; the
    // scroll bar reaches the rest.
    m_nHeight = std::min(lines, maxLines) * m_nLineHeight + kTitleHeight;
    // Anchored tips wait for PlaceAnchored, whose offsets depend on the size just computed.
    if (!(m_dwFlags & kDataTipAnchored)) MoveTo(m_ptAnchor.x, m_ptAnchor.y);
}

// Zero for both coordinates stands for the stored anchor.
void CKxDataTip::MoveTo(int x, int y) {
    if (x == 0 && y == 0) {
        x = m_ptAnchor.x;
        y = m_ptAnchor.y;
    }
    if (IsLocked()) {
        // A locked tip is resized but not moved, so it stays where the user dragged it.
        SetWindowPos(nullptr, 0, 0, m_nWidth, m_nHeight + 2, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        CRect place(x, y, x + m_nWidth, y + m_nHeight);
        place.InflateRect(4, 2);
        place.OffsetRect(m_nOffsetX, m_nOffsetY);
        SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    FitTextArea();
}

void CKxDataTip::FitTextArea() {
    CRect client;
    GetClientRect(&client);
    m_textArea.MoveWindow(0, kTitleHeight, client.Width(), std::max(0, client.Height() - kTitleHeight));
}

void CKxDataTip::PlaceAnchored() {
    const CRect area = MainClientArea();
    const int left = AlignedStart(m_ptAnchor.x, m_nWidth, m_dwFlags, kDataTipEndsAtX, kDataTipCentredOnX);
    const int top = AlignedStart(m_ptAnchor.y, m_nHeight, m_dwFlags, kDataTipEndsAtY, kDataTipCentredOnY);
    // Offsets are kept relative to the anchor, since MoveTo and Show add them to it. Centred on
    // 200 with width 130, the tip starts at 135 and the offset is -65.
    m_nOffsetX = left - m_ptAnchor.x + OffsetInside(left, m_nWidth, area.left, area.right);
    m_nOffsetY = top - m_ptAnchor.y + OffsetInside(top, m_nHeight, area.top, area.bottom);
    MoveTo(0, 0);
}

void CKxDataTip::Show() {
    if (!m_hWnd) return;
    // Hiding the former tip first keeps a single one on screen, and also unlocks it.
    if (CKxDataTip* shown = Current(); shown && shown != this) shown->Hide();
    if (m_dwFlags & kDataTipAnchored) PlaceAnchored();
    const CRect area = MainClientArea();
    // Subtracts the same 4 and 2 pixels by which MoveTo inflates the rectangle, so both agree on
    // the corner.
    int left = m_ptAnchor.x - 4 + m_nOffsetX;
    int top = m_ptAnchor.y - 2 + m_nOffsetY;
    if (left + m_nWidth + 2 > area.Width()) left = area.Width() - m_nWidth - 2;
    if (top + m_nHeight + 2 > area.Height()) top = area.Height() - m_nHeight - 2;
    ::SetWindowPos(m_hWnd, HWND_TOP, left, top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    Invalidate();
    UpdateWindow();
    // From here on the hooks can hide this tip.
    TipShared().current = this;
}

void CKxDataTip::Hide() {
    if (!m_hWnd) return;
    ShowWindow(SW_HIDE);
    KillShowTimer();
    // Otherwise the lock bit would pass into the next ShowTip and keep that tip from following its
    // anchor.
    if (IsLocked()) Lock(FALSE);
    if (TipShared().current == this) TipShared().current = nullptr;
}

// The screen area in which the pointer may move without hiding the tip.
CRect CKxDataTip::HoverZone() const {
    CRect zone;
    GetWindowRect(&zone);
    if (m_dwFlags & kDataTipAnchored) {
        // The zone grows towards the anchor: a tip ending at 300 above a point at 310 reaches to
        // 320, so a pointer on that point is still inside.
        if (zone.bottom <= m_ptAnchor.y) {
            zone.bottom += kAnchoredSlack;
        } else {
            zone.top -= kAnchoredSlack;
        }
    } else {
        zone.left -= kHoverSlack;
        zone.top -= kHoverSlack;
        zone.right += m_nHoverMarginX;
        zone.bottom += m_nHoverMarginY;
    }
    return zone;
}

void CKxDataTip::OnHookedKey(WPARAM vk) {
    // Applies to locked tips as well. The hook reports releases too, so letting go of a key also
    // hides the tip.
    if (vk != VK_F1 && vk != VK_SHIFT) Hide();
}

void CKxDataTip::OnHookedMouse(UINT message, POINT pt) {
    if (IsLocked() || (m_dwFlags & kDataTipShowNow)) return;
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        if (!HoverZone().PtInRect(pt)) Hide();
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN: {
        CRect window;
        GetWindowRect(&window);
        // Clicks are tested against the window itself: one in the slack around it hides the tip,
        // though a move there would not.
        if (!window.PtInRect(pt)) Hide();
        break;
    }
    default: break;
    }
}

// The four colours are held as pointers, with null meaning the default. The caller's values must
// outlive the tip.
const COLORREF* CKxDataTip::GetTextBackColor() const {
    return m_pTextBack ? m_pTextBack : &DataTipDefaultColours[0];
}

const COLORREF* CKxDataTip::GetTextColor() const {
    return m_pTextColor ? m_pTextColor : &DataTipDefaultColours[1];
}

const COLORREF* CKxDataTip::GetTitleBackColor() const {
    return m_pTitleBack ? m_pTitleBack : &DataTipDefaultColours[2];
}

const COLORREF* CKxDataTip::GetTitleColor() const {
    return m_pTitleColor ? m_pTitleColor : &DataTipDefaultColours[3];
}

// A null argument leaves that setting as it was. The tip's size isn't recomputed here; the next
// SetText does that.
void CKxDataTip::SetStyle(CFont* pTextFont, CFont* pTitleFont, const COLORREF* pTextBack, const COLORREF* pTextColor,
                          const COLORREF* pTitleBack, const COLORREF* pTitleColor) {
    if (pTextBack) m_pTextBack = pTextBack;
    if (pTextColor) m_pTextColor = pTextColor;
    if (pTitleBack) m_pTitleBack = pTitleBack;
    if (pTitleColor) m_pTitleColor = pTitleColor;
    if (pTitleFont) CopyFont(m_titleFont, pTitleFont);
    if (pTextFont) {
        CopyFont(m_textFont, pTextFont);
        if (m_hWnd) {
            const auto font = static_cast<WPARAM>(m_textFont.m_hObject.value);
            SendMessage(WM_SETFONT, font, FALSE);
            m_textArea.SendMessage(WM_SETFONT, font, TRUE);
            CClientDC dc(this);
            CFont* old = dc.SelectObject(&m_textFont);
            m_nLineHeight = dc.GetTextExtent(CString("A")).cy;
            dc.SelectObject(old);
        }
    }
    // OnCtlColor hands out this brush, so it must follow the text background.
    m_textBackBrush.DeleteObject();
    m_textBackBrush.CreateSolidBrush(*GetTextBackColor());
    if (m_hWnd) Invalidate();
}

void CKxDataTip::OnPaint() {
    CPaintDC dc(this);
    CRect strip;
    GetClientRect(&strip);
    // Only the title strip is painted here; the text area child draws the rest.
    strip.bottom = strip.top + kTitleHeight;
    dc.FillSolidRect(&strip, *GetTitleBackColor());
    CFont* old = dc.SelectObject(&m_titleFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(*GetTitleColor());
    dc.DrawText(m_strTitle, &strip, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(old);
}

void CKxDataTip::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // Looks in the map instead of calling GetButton, which would create the button: size messages
    // can arrive before CreateTip makes it.
    if (auto it = m_buttons.find(kCloseButton); it != m_buttons.end() && it->second->m_hWnd) {
        it->second->SetWindowPos(nullptr, cx - kTipButtonSize, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CKxDataTip::OnLButtonDown(UINT, CPoint) { StartDrag(); }

void CKxDataTip::StartDrag() {
    // Where the button went down, which the pointer may have left already.
    const DWORD pressedAt = GetMessagePos();
    // With the capture released, a simulated press on the caption starts the system's own window
    // dragging, which needs the press point in screen coordinates.
    ReleaseCapture();
    SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, static_cast<LPARAM>(pressedAt));
}

HBRUSH CKxDataTip::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (!pWnd || pWnd->m_hWnd != m_textArea.m_hWnd) return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    pDC->SetTextColor(*GetTextColor());
    pDC->SetBkColor(*GetTextBackColor());
    // The brush stays owned by the tip. The background colour set above covers the cells behind
    // the characters, the brush the remaining area.
    return HBRUSH(m_textBackBrush.m_hObject);
}

// Opens an unanchored tip at the pointer, with wParam as the window whose bounds limit it. Answers
// 0 for a missing request or empty text, else 1, even when ShowTip ignores a repeated position.
LRESULT CKxDataTip::OnOpenDataTip(WPARAM wParam, LPARAM lParam) {
    const auto* request = reinterpret_cast<const DataTipRequest*>(lParam);
    if (!request || request->text.IsEmpty()) return 0;
    ShowTip(0, 0, request->title, request->text, CWnd::FromHandle(HWND(static_cast<DWORD>(wParam))), 0);
    return 1;
}
