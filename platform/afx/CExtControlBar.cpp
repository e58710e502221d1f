/*
 * Implements a resizable docking bar that draws its own caption, close and options buttons, and
 * splitter edges inside its client area. PartRect is the single source of that geometry: painting,
 * hit testing, tool tips and content layout all use it, so they agree. Mouse presses go through
 * HitPart to a button, the dock context or an EdgeTracker. The tracker runs its own message loop
 * and, on release, stores new docked sizes and has the frame lay out again. CalcDynamicLayout then
 * reports those sizes to the layout.
 */
#include "platform/afx/CExtControlBar.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CDockBar.h"
#include "platform/afx/CDockContext.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/MenuStructs.h"
#include "platform/afx/MessageMap.h"
#include "platform/afx/detail/BarLookMenu.h"
#include "platform/afx/detail/BarsMenu.h"
#include "platform/controls/ToolTipConstants.h"
#include "platform/controls/ToolTipStructs.h"
#include "platform/gdi/BarLookPainter.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/HookApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/SysCommands.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"

IMPLEMENT_DYNAMIC(CExtControlBar, CControlBar)

BEGIN_MESSAGE_MAP(CExtControlBar, CControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_SETCURSOR()
    ON_WM_CAPTURECHANGED()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace plat {
namespace {

constexpr char kCloseTip[] = "关闭";
constexpr char kOptionsTip[] = "配置...";
// The inverted line that follows a dragged edge.
constexpr int kTrackerWidth = 2;
// What a resized bar leaves of the frame's client area.
constexpr int kFrameRoomLeft = 32;

CExtControlBar::CommandDelivery& Delivery() {
    // One delivery serves the whole program; until it is set it is empty, and DeliverCommand posts
    // messages instead.
    static CExtControlBar::CommandDelivery delivery;
    return delivery;
}

// The length of a rectangle along a row (horz) or across it.
int Along(const CRect& rect, bool horz) { return horz ? rect.Width() : rect.Height(); }

}  // namespace
}  // namespace plat

// Drags an edge: the splitter edge towards the frame's middle (the bar's
// thickness) or the one between two resizable bars of a row (their
// lengths), showing an inverted line on the frame where it would go.
class CExtControlBar::EdgeTracker {
public:
    // The dock site is dereferenced here, so the bar must have one. The tracker is started only
    // from an edge hit, and edges exist only while the bar is docked.
    EdgeTracker(CExtControlBar& bar, Part part) : bar_(bar), part_(part), frame_(*bar.m_pDockSite) {}

    // Takes a screen point and returns when the drag is over. All positions are then kept in the
    // frame's client coordinates, where the line is drawn.
    void Run(CPoint start) {
        const DWORD side = bar_.m_dwStyle & CBRS_ALIGN_ANY;
        const bool rowHorz = (side & CBRS_ORIENT_HORZ) != 0;
        // The line is vertical while x moves it.
        vertical_ = part_ == Part::Edge ? !rowHorz : rowHorz;
        bar_.GetWindowRect(&barRect_);
        frame_.ScreenToClient(&barRect_);
        frame_.ScreenToClient(&start);
        start_ = vertical_ ? start.x : start.y;
        Limits(side, rowHorz);
        pos_ = start_;
        Invert(pos_);
        const std::optional<int> end = Track();
        // Inverting at the last position removes the line, whether the drag was completed or given
        // up.
        Invert(pos_);
        // A cancelled drag, or one that ends where it began, changes no size and causes no layout.
        if (end && *end != start_) Apply(side, rowHorz, *end - start_);
    }

private:
    // How far the line may go: the bar keeps its least size and leaves
    // the frame some room.
    void Limits(DWORD side, bool rowHorz) {
        CRect client;
        frame_.GetClientRect(&client);
        if (part_ == Part::Edge) {
            const int across = vertical_ ? barRect_.Width() : barRect_.Height();
            const int least = vertical_ ? bar_.m_sizeMin.cx : bar_.m_sizeMin.cy;
            // Taking the larger value keeps most from falling below least in a small frame, so
            // low_ never passes high_ and the clamp in Track stays valid.
            const int most = std::max(least, (vertical_ ? client.Width() : client.Height()) - plat::kFrameRoomLeft);
            // Growing moves the edge right or down for a left or top bar.
            const bool growsForward = side == CBRS_ALIGN_LEFT || side == CBRS_ALIGN_TOP;
            const int shrink = across - least;
            const int grow = most - across;
            // A left bar 200 wide with a least width of 50, in a client area 800 wide, can shrink
            // by 150 and grow by 568. Dragged from x = 200, its edge may go from 50 to 768. For a
            // right or bottom bar the two distances change sides.
            low_ = start_ - (growsForward ? shrink : grow);
            high_ = start_ + (growsForward ? grow : shrink);
            return;
        }
        // Not null here: PartRect gives a row edge only when there is a next bar.
        CExtControlBar* next = bar_.NextInRow();
        CRect nextRect;
        next->GetWindowRect(&nextRect);
        frame_.ScreenToClient(&nextRect);
        const int least = rowHorz ? bar_.m_sizeMin.cx : bar_.m_sizeMin.cy;
        const int nextLeast = rowHorz ? next->m_sizeMin.cx : next->m_sizeMin.cy;
        // With lengths of 300 and 200 and least lengths of 50, the line may move 250 back and 150
        // forward. A bar already below its least length gives nothing, and max keeps the range
        // from turning inside out.
        low_ = start_ - std::max(0, plat::Along(barRect_, rowHorz) - least);
        high_ = start_ + std::max(0, plat::Along(nextRect, rowHorz) - nextLeast);
    }

    // Follows the mouse until the button is released (the last place) or
    // the drag is given up.
    std::optional<int> Track() {
        // Capture brings the mouse messages here wherever the pointer goes; losing it for whatever
        // reason ends the loop.
        bar_.SetCapture();
        MSG msg;
        while (::GetCapture() == bar_.m_hWnd) {
            // GetMessage returns zero for WM_QUIT. The quit message is posted again so that the
            // program's outer loop sees it too.
            if (!::GetMessage(&msg, HWND(), 0, 0)) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            // Message filter hooks see each message first and may consume it.
            if (::CallMsgFilter(&msg, MSGF_BARDRAG)) continue;
            if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
                // msg.pt is in screen coordinates, whichever window the message was meant for.
                CPoint point(msg.pt);
                frame_.ScreenToClient(&point);
                const int pos = std::clamp<int>(vertical_ ? point.x : point.y, low_, high_);
                if (pos != pos_) {
                    // The line must be erased at the old place before pos_ changes, since
                    // inverting only undoes itself at the same position.
                    Invert(pos_);
                    pos_ = pos;
                    Invert(pos_);
                }
                if (msg.message == WM_LBUTTONUP) {
                    ::ReleaseCapture();
                    return pos_;
                }
            } else if ((msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) || msg.message == WM_RBUTTONDOWN) {
                ::ReleaseCapture();
            } else {
                ::DispatchMessage(&msg);
            }
        }
        // Escape, the right button, lost capture and a quit all end up here, with no position to
        // apply.
        return std::nullopt;
    }

    // Draws the line or, called again with the same position, restores the pixels. The line runs
    // the length of the bar and straddles pos: at 100 it covers 99 and 100.
    void Invert(int pos) const {
        const HDC hdc = ::GetDC(frame_.m_hWnd);
        if (vertical_) {
            ::PatBlt(hdc, pos - plat::kTrackerWidth / 2, barRect_.top, plat::kTrackerWidth, barRect_.Height(), DSTINVERT);
        } else {
            ::PatBlt(hdc, barRect_.left, pos - plat::kTrackerWidth / 2, barRect_.Width(), plat::kTrackerWidth, DSTINVERT);
        }
        ::ReleaseDC(frame_.m_hWnd, hdc);
    }

    // A new thickness for every resizable bar of the row, or length moved
    // from the next bar of the row to this one.
    void Apply(DWORD side, bool rowHorz, int delta) {
        // Only bars of this class have the docked sizes set below; others in the row are left out.
        std::vector<CExtControlBar*> row;
        for (CControlBar* bar : bar_.m_pDockBar->RowOf(&bar_)) {
            if (bar->IsKindOf(RUNTIME_CLASS(CExtControlBar))) row.push_back(static_cast<CExtControlBar*>(bar));
        }
        if (part_ == Part::Edge) {
            const bool growsForward = side == CBRS_ALIGN_LEFT || side == CBRS_ALIGN_TOP;
            // Dragging a right bar's edge 30 to the left gives delta = -30, so a width of 200
            // becomes 230. The same movement narrows a left bar to 170.
            const int across = (vertical_ ? barRect_.Width() : barRect_.Height()) + (growsForward ? delta : -delta);
            // The row shares one splitter position, so its bars all take the same thickness.
            for (CExtControlBar* bar : row) (rowHorz ? bar->m_sizeDockedH.cy : bar->m_sizeDockedV.cx) = across;
        } else {
            // The row's lengths as they are become the wishes, then the
            // two neighbours trade.
            for (CExtControlBar* bar : row) {
                // The window's real length is used because the layout may have given the bar
                // something other than its stored wish. From real lengths of 300 and 200, a delta
                // of 40 gives 340 and 160, and the sum stays 500.
                CRect rect;
                bar->GetWindowRect(&rect);
                (rowHorz ? bar->m_sizeDockedH.cx : bar->m_sizeDockedV.cy) = plat::Along(rect, rowHorz);
            }
            CExtControlBar* next = bar_.NextInRow();
            (rowHorz ? bar_.m_sizeDockedH.cx : bar_.m_sizeDockedV.cy) += delta;
            (rowHorz ? next->m_sizeDockedH.cx : next->m_sizeDockedV.cy) -= delta;
        }
        // Up to here only wishes have changed; the layout is what moves the windows.
        frame_.RecalcLayout();
    }

    CExtControlBar& bar_;
    Part part_;
    CFrameWnd& frame_;
    bool vertical_ = false;
    CRect barRect_;
    // These four are positions along the drag: x in the frame's client area when vertical_ is set,
    // otherwise y.
    int start_ = 0;
    int pos_ = 0;
    int low_ = 0;
    int high_ = 0;
};

// No borders, because PartRect takes the room for edges and caption out of the client area itself.
CExtControlBar::CExtControlBar() { SetBorders(0, 0, 0, 0); }

CExtControlBar::~CExtControlBar() = default;

BOOL CExtControlBar::Create(LPCTSTR lpszWindowName, CWnd* pParentWnd, UINT nID, DWORD dwStyle) {
    SetBarStyle(dwStyle & CBRS_ALL);
    // The CBRS_ bits belong to the bar style set above; left in, they would be read as window
    // style bits.
    const DWORD windowStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    // Without CS_DBLCLKS the window would get no double-clicks, and the caption could not toggle
    // docking. The rectangle is empty because the layout sizes the bar later.
    return CWnd::Create(AfxRegisterWndClass(CS_DBLCLKS), lpszWindowName, windowStyle, CRect(), pParentWnd, nID);
}

void CExtControlBar::SetCommandDelivery(CommandDelivery delivery) { plat::Delivery() = std::move(delivery); }

// Sends a command to a window through the program's delivery or, without one, as a posted message.
// When posting, true means only that the message was queued, and lpszText is not passed on. A null
// target answers false.
bool CExtControlBar::DeliverCommand(HWND target, UINT nID, LPCTSTR lpszText) {
    if (!target) return false;
    if (const auto& delivery = plat::Delivery()) return delivery(target, nID, lpszText);
    // Identifiers from SC_SIZE to 0xF1EF are posted as system commands, whose lParam carries the
    // pointer's screen position.
    if (nID >= SC_SIZE && nID <= 0xF1EF) {
        const DWORD cursor = ::GetMessagePos();
        return ::PostMessage(target, WM_SYSCOMMAND, nID, static_cast<LPARAM>(cursor)) != FALSE;
    }
    return ::PostMessage(target, WM_COMMAND, nID, 0) != FALSE;
}

// A floating bar may have a dock bar too, so having one is not enough.
bool CExtControlBar::Docked() const { return m_pDockBar && !IsFloating(); }

bool CExtControlBar::HorizontalEdge() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }

// The next visible bar of this class after this one in its row, skipping hidden bars and other
// kinds. Null when the bar is not docked, is last or is not found in the row.
CExtControlBar* CExtControlBar::NextInRow() const {
    if (!Docked()) return nullptr;
    const std::vector<CControlBar*> row = m_pDockBar->RowOf(this);
    const auto self = std::find(row.begin(), row.end(), this);
    for (auto it = self == row.end() ? row.end() : self + 1; it != row.end(); ++it) {
        if ((*it)->IsVisible() && (*it)->IsKindOf(RUNTIME_CLASS(CExtControlBar))) return static_cast<CExtControlBar*>(*it);
    }
    return nullptr;
}

// Cuts the client area up from the outside in: splitter edge, row edge, caption with its buttons,
// then content. Each step works on what the earlier ones left, so their order sets the layout. A
// part that does not exist comes back empty and can be neither hit nor painted.
CRect CExtControlBar::PartRect(Part part) const {
    CRect client;
    GetClientRect(&client);
    // A floating bar draws no caption or edges of its own, so its content fills the client area.
    if (!Docked()) return part == Part::Content ? client : CRect();
    using plat::BarLookPainter;
    const DWORD side = m_dwStyle & CBRS_ALIGN_ANY;
    CRect edge = client;
    // The splitter lies on the side facing the frame's middle: the bottom of a top bar, the right
    // of a left bar.
    switch (side) {
    case CBRS_ALIGN_TOP: edge.top = edge.bottom - BarLookPainter::kSplitterSize; break;
    case CBRS_ALIGN_BOTTOM: edge.bottom = edge.top + BarLookPainter::kSplitterSize; break;
    case CBRS_ALIGN_LEFT: edge.left = edge.right - BarLookPainter::kSplitterSize; break;
    default: edge.right = edge.left + BarLookPainter::kSplitterSize; break;
    }
    if (part == Part::Edge) return edge;
    CRect inner = client;
    // The edge spans a full side, so what remains is still one rectangle.
    inner.SubtractRect(&client, &edge);
    CRect rowEdge;
    if (NextInRow()) {
        rowEdge = inner;
        if (HorizontalEdge()) {
            rowEdge.left = rowEdge.right - BarLookPainter::kSplitterSize;
        } else {
            rowEdge.top = rowEdge.bottom - BarLookPainter::kSplitterSize;
        }
        // The source is a copy because inner also receives the result.
        inner.SubtractRect(CRect(inner), &rowEdge);
    }
    if (part == Part::RowEdge) return rowEdge;
    CRect caption = inner;
    // In a bar lower than a caption, the caption takes what height there is and the content is
    // left with none.
    caption.bottom = std::min<LONG>(caption.bottom, caption.top + BarLookPainter::kCaptionHeight);
    if (part == Part::Caption) return caption;
    const int button = BarLookPainter::kCaptionButtonSize;
    const int top = caption.top + (caption.Height() - button) / 2;
    // If a button were 12 wide and the caption ended at 200, the close button would span 186 to
    // 198 and the options button 173 to 185.
    const CRect close(caption.right - 2 - button, top, caption.right - 2, top + button);
    if (part == Part::CloseButton) return close;
    if (part == Part::OptionsButton) return {close.left - 1 - button, top, close.left - 1, top + button};
    inner.top = caption.bottom;
    return part == Part::Content ? inner : CRect();
}

CExtControlBar::Part CExtControlBar::HitPart(CPoint point) const {
    // The buttons lie within the caption, so they must be tested before it; otherwise the caption
    // would take their clicks.
    for (const Part part : {Part::CloseButton, Part::OptionsButton, Part::Caption, Part::Edge, Part::RowEdge,
                            Part::Content}) {
        if (PartRect(part).PtInRect(point)) return part;
    }
    return Part::None;
}

// Docked: the thickness its edge asks and, along, its wish for its share
// of the row; floating: its floating size.
CSize CExtControlBar::CalcDynamicLayout(int, DWORD dwMode) {
    // The mode picks the stored size, and the requested length is ignored. The least size applies
    // in both directions: a stored width of 30 with a minimum of 50 gives 50.
    CSize size = (dwMode & LM_VERTDOCK) ? m_sizeDockedV : (dwMode & LM_HORZDOCK) ? m_sizeDockedH : m_sizeFloat;
    size.cx = std::max<int>(size.cx, m_sizeMin.cx);
    size.cy = std::max<int>(size.cy, m_sizeMin.cy);
    return size;
}

CSize CExtControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CSize size = CalcDynamicLayout(-1, bHorz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK);
    if (bStretch) Stretch(size, bHorz);
    return size;
}

// Caption and edges lie in the client area.
void CExtControlBar::CalcInsideRect(CRect&, BOOL) const {}

LRESULT CExtControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The tool tip window learns of the pointer only through these relayed messages. Relaying
    // comes before handling because a press on an edge does not return until the drag ends.
    if (m_hWndTips && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
        MSG msg;
        msg.hwnd = m_hWnd;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        ::SendMessage(m_hWndTips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    }
    return CControlBar::WindowProc(message, wParam, lParam);
}

int CExtControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CControlBar::OnCreate(lpCreateStruct) == -1) return -1;
    m_hWndTips = ::CreateWindowEx(0, TOOLTIPS_CLASS, "", WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, m_hWnd, HMENU(),
                                  HINSTANCE(), nullptr);
    const std::pair<UINT, const char*> tools[] = {{kCloseButtonId, plat::kCloseTip},
                                                  {kOptionsButtonId, plat::kOptionsTip}};
    // The tools are added without setting their places; UpdateTips supplies the rectangles when
    // the bar is sized.
    for (const auto& [id, text] : tools) {
        TOOLINFO tool;
        tool.hwnd = m_hWnd;
        tool.uId = id;
        tool.lpszText = const_cast<LPSTR>(text);
        ::SendMessage(m_hWndTips, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
    }
    return 0;
}

void CExtControlBar::OnDestroy() {
    if (m_hWndTips) ::DestroyWindow(m_hWndTips);
    CControlBar::OnDestroy();
}

void CExtControlBar::UpdateTips() {
    if (!m_hWndTips) return;
    const std::pair<UINT, Part> tools[] = {{kCloseButtonId, Part::CloseButton}, {kOptionsButtonId, Part::OptionsButton}};
    for (const auto& [id, part] : tools) {
        TOOLINFO tool;
        tool.hwnd = m_hWnd;
        // Window and identifier must match those used in OnCreate, since together they tell the
        // control which tool is meant.
        tool.uId = id;
        // Empty while the bar floats, so no tip appears over its content.
        tool.rect = PartRect(part);
        ::SendMessage(m_hWndTips, TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void CExtControlBar::OnSize(UINT nType, int cx, int cy) {
    CControlBar::OnSize(nType, cx, cy);
    // Every part depends on the client size, so the content, tips and painting are all brought up
    // to date together.
    LayoutContent(PartRect(Part::Content));
    UpdateTips();
    Invalidate();
}

void CExtControlBar::LayoutContent(const CRect& rect) {
    // Only the first child window is fitted to the content area; a class with several must
    // override this.
    if (CWnd* content = GetWindow(GW_CHILD)) content->MoveWindow(&rect);
}

BOOL CExtControlBar::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, ::GetSysColor(COLOR_3DFACE));
    return TRUE;
}

void CExtControlBar::OnPaint() {
    CPaintDC dc(this);
    if (!Docked()) return;
    for (const Part edge : {Part::Edge, Part::RowEdge}) {
        const CRect rect = PartRect(edge);
        if (!rect.IsRectEmpty()) plat::BarLookPainter::SplitterEdge(dc.m_hDC, rect);
    }
    DrawCaption(&dc, PartRect(Part::Caption));
    using Kind = plat::BarLookPainter::CaptionButtonKind;
    for (const auto& [part, kind] : {std::pair{Part::CloseButton, Kind::Close}, std::pair{Part::OptionsButton, Kind::Options}}) {
        // A pressed button looks pushed only while the pointer is over it. Moving off shows it
        // released, matching OnLButtonUp, which then does not close the bar.
        UINT state = m_hot == part ? UINT{plat::LookPainter::kHot} : 0u;
        if (m_pressed == part && m_hot == part) state |= plat::LookPainter::kPushed;
        plat::BarLookPainter::CaptionButton(dc.m_hDC, PartRect(part), kind, state);
    }
}

void CExtControlBar::DrawCaption(CDC* pDC, const CRect& rect) {
    CString title;
    GetWindowText(title);
    // A stock font needs no deletion, but the previous font must be selected back before the DC is
    // released.
    const HGDIOBJ old = ::SelectObject(pDC->m_hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    plat::BarLookPainter::Caption(pDC->m_hDC, rect, std::string_view(title, static_cast<std::size_t>(title.GetLength())),
                                  2, true);
    ::SelectObject(pDC->m_hDC, old);
}

void CExtControlBar::OnLButtonDown(UINT nFlags, CPoint point) {
    const Part part = HitPart(point);
    switch (part) {
    case Part::CloseButton:
        m_pressed = part;
        // With the capture, the release arrives here even when the pointer has left the bar.
        SetCapture();
        Invalidate();
        return;
    case Part::OptionsButton: ShowOptionsMenu(); return;
    case Part::Caption:
        if (m_pDockContext) {
            ClientToScreen(&point);
            m_pDockContext->StartDrag(point);
        }
        return;
    case Part::Edge:
    case Part::RowEdge:
        // Both the dock context and the tracker expect screen coordinates.
        ClientToScreen(&point);
        EdgeTracker(*this, part).Run(point);
        return;
    default: CControlBar::OnLButtonDown(nFlags, point);
    }
}

void CExtControlBar::OnLButtonUp(UINT nFlags, CPoint point) {
    if (m_pressed != Part::CloseButton) {
        CControlBar::OnLButtonUp(nFlags, point);
        return;
    }
    // Cleared before the capture is released, because ReleaseCapture calls OnCaptureChanged at
    // once, which then finds no press to cancel.
    m_pressed = Part::None;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    Invalidate();
    // Closing only hides the bar through its frame; the window is not destroyed.
    if (HitPart(point) == Part::CloseButton && m_pDockSite) m_pDockSite->ShowControlBar(this, FALSE, FALSE);
}

// Only the caption floats or docks the bar.
void CExtControlBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (HitPart(point) == Part::Caption && m_pDockContext) {
        m_pDockContext->ToggleDocking();
        return;
    }
    // Calls CWnd directly, passing over CControlBar, so a double-click elsewhere cannot float or
    // dock the bar.
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CExtControlBar::OnMouseMove(UINT nFlags, CPoint point) {
    CControlBar::OnMouseMove(nFlags, point);
    SetHot(HitPart(point));
}

void CExtControlBar::OnMouseLeave() {
    CControlBar::OnMouseLeave();
    SetHot(Part::None);
}

void CExtControlBar::SetHot(Part part) {
    // Only the buttons light up. Treating other parts as None avoids repainting as the pointer
    // moves between caption and content.
    if (part != Part::CloseButton && part != Part::OptionsButton) part = Part::None;
    if (part == m_hot) return;
    m_hot = part;
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_hWnd;
    ::TrackMouseEvent(&track);
    Invalidate(FALSE);
}

BOOL CExtControlBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (nHitTest == HTCLIENT) {
        // The halves are signed: on a monitor left of or above the primary one, screen coordinates
        // are negative.
        CPoint point(static_cast<LONG>(static_cast<short>(LOWORD(::GetMessagePos()))),
                     static_cast<LONG>(static_cast<short>(HIWORD(::GetMessagePos()))));
        ScreenToClient(&point);
        const Part part = HitPart(point);
        if (part == Part::Edge || part == Part::RowEdge) {
            // A left bar's splitter moves sideways and its row edge up and down; for a top bar it
            // is the reverse. Comparing the two conditions covers all four cases.
            const bool columns = (part == Part::Edge) != HorizontalEdge();
            ::SetCursor(::LoadCursor(HINSTANCE(), columns ? IDC_SIZEWE : IDC_SIZENS));
            // TRUE ends the handling, so the default does not put the arrow back.
            return TRUE;
        }
    }
    return CControlBar::OnSetCursor(pWnd, nHitTest, message);
}

void CExtControlBar::OnCaptureChanged(CWnd* pWnd) {
    // When something else takes the capture the press is forgotten, so a later release does not
    // close the bar.
    if (m_pressed != Part::None) {
        m_pressed = Part::None;
        Invalidate(FALSE);
    }
    CControlBar::OnCaptureChanged(pWnd);
}

// Under the options button: the "显示/隐藏" list of the frame's bars.
void CExtControlBar::ShowOptionsMenu() {
    if (!m_pDockSite) return;
    const plat::detail::BarsMenu bars(*m_pDockSite);
    plat::detail::BarLookMenu menu;
    menu.CreatePopupMenu();
    bars.AppendTo(menu);
    CRect button = PartRect(Part::OptionsButton);
    ClientToScreen(&button);
    // The menu opens at the button's lower left corner, in screen coordinates, and its result goes
    // to the same list that filled it.
    bars.Choose(menu.Track(this, CPoint(button.left, button.bottom)));
}
