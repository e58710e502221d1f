/*
 * Docks, floats, drags, saves and paints control bars in a frame window and compares the resulting
 * rectangles, states and pixels. SetUp builds the frame with its bars around a pane and lets the
 * layout settle before a test measures anything. Simulated mouse and key events are queued, and
 * the drag itself runs inside Pump, so a whole gesture has to be queued before pumping. What shows
 * only during a drag or an open menu is read by a LoopWatch from within that loop, while a modal
 * hook answers popup menus in other tests.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CDockBar.h"
#include "platform/afx/CDockContext.h"
#include "platform/afx/CDockState.h"
#include "platform/afx/CExtControlBar.h"
#include "platform/afx/CExtMenuControlBar.h"
#include "platform/afx/CExtToolControlBar.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMiniDockFrameWnd.h"
#include "platform/afx/CToolBar.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MenuApi.h"
#include "platform/afx/MenuStructs.h"
#include "platform/afx/MessageMap.h"
#include "platform/afx/detail/DragFrame.h"
#include "platform/afx/detail/FrameworkThreadState.h"
#include "platform/controls/ToolTipConstants.h"
#include "platform/controls/ToolTipStructs.h"
#include "platform/core/CArchive.h"
#include "platform/core/CArchiveException.h"
#include "platform/gdi/BarLookPainter.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/sys/CMemFile.h"
#include "platform/sys/Clock.h"
#include "platform/win/HookApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/platform/afx/AfxTest.h"
#include "tests/platform/afx/MenuFixture.h"

namespace afxtest {
namespace {

// Saved layouts name a bar by its id, so the bars of one frame need different ones.
constexpr UINT kLeftBarId = 4101;
constexpr UINT kBottomBarId = 4103;
constexpr UINT kDrawBarId = AFX_IDW_TOOLBAR + 2;
constexpr UINT kOpenCommand = 61012;

// A frame of 600 x 400 with docking on every edge: a tool bar "标准"
// docked at the top, a toolkit tool bar "画线" hidden and not docked, a
// resizable bar "资讯" on the left (200 wide) and one "下单" at the bottom
// (100 high), each with a content window, and a pane. It counts the open
// command.
class DockFrame : public CFrameWnd {
public:
    CToolBar m_toolBar;
    CExtToolControlBar m_drawBar;
    CExtControlBar m_leftBar;
    CExtControlBar m_bottomBar;
    int m_openCount = 0;

protected:
    // Runs while the frame is being created; FALSE makes that creation fail. The order matters:
    // bars first, then docking enabled, then the bars docked, and the pane last.
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext*) override {
        const DWORD toolStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS;
        if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, toolStyle) || !m_toolBar.LoadToolBar(61001)) return FALSE;
        // Created without WS_VISIBLE and left out of the DockControlBar calls below, so the top
        // row starts with the standard bar alone. It needs an id of its own, because CreateEx
        // gives a bar the standard tool bar id by default.
        if (!m_drawBar.CreateEx(this, TBSTYLE_FLAT, toolStyle & ~WS_VISIBLE, CRect(), kDrawBarId) ||
            !m_drawBar.LoadToolBar(61001)) {
            return FALSE;
        }
        m_toolBar.SetWindowText("标准");
        m_drawBar.SetWindowText("画线");
        if (!m_leftBar.Create("资讯", this, kLeftBarId, WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_SIZE_DYNAMIC) ||
            !m_bottomBar.Create("下单", this, kBottomBarId, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | CBRS_SIZE_DYNAMIC)) {
            return FALSE;
        }
        const LPCTSTR windowClass = AfxRegisterWndClass(0);
        leftContent_.Create(windowClass, nullptr, WS_CHILD | WS_VISIBLE, CRect(), &m_leftBar, 1);
        bottomContent_.Create(windowClass, nullptr, WS_CHILD | WS_VISIBLE, CRect(), &m_bottomBar, 1);
        // The frame's own call comes first, because it makes the four dock sites that
        // DockControlBar looks up by id.
        EnableDocking(CBRS_ALIGN_ANY);
        m_toolBar.EnableDocking(CBRS_ALIGN_ANY);
        // These masks limit the edges a bar may dock at: the drawing bar only lies horizontally,
        // the left bar only stands upright.
        m_drawBar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
        m_leftBar.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
        m_bottomBar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
        // Set before docking, so the first layout already uses it. A resizable bar keeps separate
        // sizes for lying docked (m_sizeDockedH), standing docked (m_sizeDockedV) and floating
        // (m_sizeFloat).
        m_bottomBar.m_sizeDockedH.cy = 100;
        DockControlBar(&m_toolBar, AFX_IDW_DOCKBAR_TOP);
        DockControlBar(&m_leftBar, AFX_IDW_DOCKBAR_LEFT);
        DockControlBar(&m_bottomBar, AFX_IDW_DOCKBAR_BOTTOM);
        // AFX_IDW_PANE_FIRST marks the window to which the frame's layout gives the room the dock
        // sites leave over.
        return pane_.Create(windowClass, nullptr, WS_CHILD | WS_VISIBLE, CRect(), this, AFX_IDW_PANE_FIRST);
    }
    void OnOpen() { ++m_openCount; }

    DECLARE_MESSAGE_MAP()

private:
    CWnd leftContent_;
    CWnd bottomContent_;
    CWnd pane_;
};

BEGIN_MESSAGE_MAP(DockFrame, CFrameWnd)
    ON_COMMAND(kOpenCommand, &DockFrame::OnOpen)
END_MESSAGE_MAP()

// What a message filter hook sees of a loop (a bar drag, a menu): just
// before the loop takes the message given, the drag frame, and a probe
// runs.
struct LoopWatch {
    // A hook procedure gets no pointer of its own, so the watch is reached through this static.
    // There can be one at a time: a second would replace the first.
    static LoopWatch*& Current() {
        static LoopWatch* watch = nullptr;
        return watch;
    }
    static LRESULT Filter(int code, WPARAM wParam, LPARAM lParam) {
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        LoopWatch* watch = Current();
        // The hook hears several kinds of loops and messages, so both must match. It runs before
        // the loop handles the message; at a button release the drag frame is therefore still
        // showing in its final place.
        if (watch && code == watch->loop && msg->message == watch->message) {
            watch->frame = plat::detail::DragFrame::Showing();
            if (watch->probe) watch->probe();
        }
        return CallNextHookEx(HHOOK(), code, wParam, lParam);
    }

    // Without arguments it watches a bar drag just before the button comes up. Current is set
    // before the hook is installed, so the filter finds its watch from the first call.
    explicit LoopWatch(int watched = MSGF_BARDRAG, UINT before = WM_LBUTTONUP) : loop(watched), message(before) {
        Current() = this;
        hook = SetWindowsHookEx(WH_MSGFILTER, &LoopWatch::Filter, HINSTANCE(), 0);
    }
    ~LoopWatch() {
        UnhookWindowsHookEx(hook);
        Current() = nullptr;
    }

    int loop;
    UINT message;
    HHOOK hook;
    // Overwritten at each match, so after two drags it holds the frame of the second.
    CRect frame;
    std::function<void()> probe;
};

class DockingTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        // Not deleted in this fixture: a CFrameWnd frees itself once its window is destroyed.
        frame_ = new DockFrame;
        ASSERT_TRUE(frame_->Create(nullptr, "行情", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
        frame_->RecalcLayout();
        Pump();
    }
    void TearDown() override {
        if (::IsWindow(frame_->m_hWnd)) frame_->DestroyWindow();
        AfxTest::TearDown();
    }

    // The cast is unchecked, so the id must be that of a dock site.
    CDockBar* Site(UINT id) const { return static_cast<CDockBar*>(frame_->GetControlBar(id)); }
    // Gives a window's rectangle in its parent's client coordinates. For a docked bar the parent
    // is the dock site, not the frame. The mapping treats the rectangle as two points, hence the
    // count of 2.
    static CRect InParent(const CWnd& wnd) {
        CRect rect;
        wnd.GetWindowRect(&rect);
        ::MapWindowPoints(HWND(), ::GetParent(wnd.m_hWnd), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    // Measured from the frame's client area whatever the direct parent is, so bars in different
    // sites can be compared.
    CRect InFrame(const CWnd& wnd) const {
        CRect rect;
        wnd.GetWindowRect(&rect);
        frame_->ScreenToClient(&rect);
        return rect;
    }
    CRect Client() const {
        CRect client;
        frame_->GetClientRect(&client);
        return client;
    }
    // A point of a bar's gripper, in the bar's client coordinates.
    static CPoint Gripper(const CControlBar& bar) { return bar.IsHorz() ? CPoint(-4, 8) : CPoint(8, -4); }
    // Takes a client point, which may be negative: grippers and captions lie outside the client
    // area, left of it or above it.
    CPoint Screen(const CWnd& wnd, CPoint point) const {
        wnd.ClientToScreen(&point);
        return point;
    }
    // Presses far enough apart in time are never a double click.
    void Press(CPoint at) {
        plat::Clock::Advance(1000);
        backend_->MouseDown(at);
    }
    // Queues press, a move halfway, the move to the end and the release, then pumps; the drag loop
    // takes the later events itself. With equal ends there is no real movement, and the bar stays
    // docked.
    void DragScreen(CPoint from, CPoint to) {
        Press(from);
        backend_->MouseMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
        backend_->MouseMove(to);
        backend_->MouseUp(to);
        Pump();
    }
    // Null while the bar is docked, since its nearest parent frame is then the main frame and not
    // a mini frame.
    static CMiniDockFrameWnd* FloatingFrame(const CControlBar& bar) {
        CFrameWnd* frame = bar.GetParentFrame();
        return frame && frame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)) ? static_cast<CMiniDockFrameWnd*>(frame)
                                                                           : nullptr;
    }

    DockFrame* frame_ = nullptr;
};

TEST_F(DockingTest, BarsDockAtTheirEdgesInRowsAroundThePane) {
    // All four sites exist although no bar docks at the right; an empty site just has no width.
    for (const UINT id : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT, AFX_IDW_DOCKBAR_BOTTOM}) {
        ASSERT_TRUE(frame_->GetControlBar(id) && frame_->GetControlBar(id)->IsDockBar()) << id;
    }
    EXPECT_EQ(frame_->m_toolBar.GetParent(), Site(AFX_IDW_DOCKBAR_TOP));
    EXPECT_EQ(frame_->m_leftBar.m_pDockBar, Site(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_FALSE(frame_->m_leftBar.IsHorz());
    const CRect client = Client();
    // Measured instead of written as a number, since the height comes from the tool bar's
    // resources.
    const int toolHeight = InParent(frame_->m_toolBar).Height();
    // The top and bottom sites span the whole width and the left site fits between them. The pane
    // takes the rest, from x = 200 and from below the tool bar down to 100 above the client's
    // bottom.
    EXPECT_EQ(InParent(*Site(AFX_IDW_DOCKBAR_TOP)), CRect(0, 0, client.right, toolHeight));
    EXPECT_EQ(InParent(*Site(AFX_IDW_DOCKBAR_BOTTOM)), CRect(0, client.bottom - 100, client.right, client.bottom));
    EXPECT_EQ(InParent(*Site(AFX_IDW_DOCKBAR_LEFT)), CRect(0, toolHeight, 200, client.bottom - 100));
    EXPECT_EQ(InParent(*Site(AFX_IDW_DOCKBAR_RIGHT)).Width(), 0);
    EXPECT_EQ(InParent(*frame_->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE)),
              CRect(200, toolHeight, client.right, client.bottom - 100));
    // The gripper lies outside the client area.
    CRect barClient;
    frame_->m_toolBar.GetClientRect(&barClient);
    EXPECT_LT(barClient.Width(), InParent(frame_->m_toolBar).Width() - 8);

    // Dropped beside the first tool bar the second shares its row;
    // docked without a place it gets a row of its own.
    CRect beside;
    frame_->m_toolBar.GetWindowRect(&beside);
    // Moved right by the bar's width plus 10, so the drop place lies in the same row with a gap of
    // 10, the gap checked below.
    beside.OffsetRect(beside.Width() + 10, 0);
    frame_->ShowControlBar(&frame_->m_drawBar, TRUE, TRUE);
    frame_->DockControlBar(&frame_->m_drawBar, AFX_IDW_DOCKBAR_TOP, &beside);
    EXPECT_EQ(Site(AFX_IDW_DOCKBAR_TOP)->GetRows().size(), 1U);
    EXPECT_EQ(InParent(*Site(AFX_IDW_DOCKBAR_TOP)).Height(), toolHeight);
    EXPECT_EQ(InParent(frame_->m_drawBar).left, InParent(frame_->m_toolBar).right + 10);
    // No rectangle is given this time, so the bar leaves the shared row for a second one and the
    // site becomes twice as high.
    frame_->DockControlBar(&frame_->m_drawBar, AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(Site(AFX_IDW_DOCKBAR_TOP)->GetRows().size(), 2U);
    EXPECT_EQ(InParent(*Site(AFX_IDW_DOCKBAR_TOP)).Height(), 2 * toolHeight);
    EXPECT_EQ(InParent(frame_->m_drawBar).top, toolHeight);

    // A hidden bar takes no room.
    frame_->ShowControlBar(&frame_->m_leftBar, FALSE, FALSE);
    EXPECT_EQ(InParent(*Site(AFX_IDW_DOCKBAR_LEFT)).Width(), 0);
}

TEST_F(DockingTest, DraggingABarFloatsItAndDraggingItOverAnEdgeDocksItThere) {
    CToolBar& bar = frame_->m_toolBar;
    LoopWatch watch;
    // The target lies over the pane, clear of the dock sites, so the bar floats instead of
    // docking.
    DragScreen(Screen(bar, Gripper(bar)), Screen(*frame_, CPoint(350, 150)));
    ASSERT_TRUE(bar.IsFloating());
    CMiniDockFrameWnd* floating = FloatingFrame(bar);
    ASSERT_TRUE(floating);
    EXPECT_TRUE(floating->IsWindowVisible());
    EXPECT_TRUE(floating->GetExStyle() & WS_EX_TOOLWINDOW);
    CString title;
    floating->GetWindowText(title);
    EXPECT_EQ(title, "标准");
    // The frame that followed the pointer is where the floating frame is.
    CRect window;
    floating->GetWindowRect(&window);
    // The preview and the final window must agree, or the bar would jump when it is dropped.
    EXPECT_EQ(watch.frame, window);
    EXPECT_EQ(InParent(*Site(AFX_IDW_DOCKBAR_TOP)).Height(), 0);

    // Dragged by its caption over the left edge it docks there, lying
    // along the edge.
    const CPoint caption(window.left + 20, window.top + 5);
    // x = 3 falls inside the left site, which is 200 wide at this moment.
    const CPoint leftEdge = Screen(*frame_, CPoint(3, 150));
    DragScreen(caption, leftEdge);
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(bar.m_pDockBar, Site(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_FALSE(bar.IsHorz());
    // The preview already stands upright over the left edge, before the button is released.
    EXPECT_GT(watch.frame.Height(), watch.frame.Width());
    // Dropped over the resizable bar, it shares its row, its buttons in a
    // column.
    EXPECT_EQ(Site(AFX_IDW_DOCKBAR_LEFT)->RowOf(&bar).size(), 2U);
    EXPECT_GT(InParent(bar).Height(), InParent(bar).Width());
}

TEST_F(DockingTest, CtrlKeepsADraggedBarFloatingAndEscapeLeavesItWhereItWas) {
    CToolBar& bar = frame_->m_toolBar;
    const CRect before = InParent(bar);
    const CPoint grip = Screen(bar, Gripper(bar));
    // Escape: nothing moves.
    Press(grip);
    backend_->MouseMove(grip + CSize(100, 100));
    // Queued before the release, so the drag ends here and the button coming up later no longer
    // drops the bar.
    backend_->PressKey(VK_ESCAPE);
    backend_->MouseUp(grip + CSize(100, 100));
    Pump();
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(InParent(bar), before);
    // A press that does not move leaves the bar too.
    DragScreen(grip, grip);
    EXPECT_EQ(InParent(bar), before);
    // Over the bottom edge, with Ctrl held, the bar floats.
    backend_->KeyDown(VK_CONTROL);
    // Three pixels above the client's bottom lies the bottom site, where this bar may dock; only
    // the held Ctrl keeps it floating. Ctrl goes up after the drag has been pumped.
    DragScreen(grip, Screen(*frame_, CPoint(300, Client().bottom - 3)));
    backend_->KeyUp(VK_CONTROL);
    Pump();
    EXPECT_TRUE(bar.IsFloating());
}

TEST_F(DockingTest, DoubleClicksFloatADockedBarAndDockItBackWhereItWas) {
    CToolBar& bar = frame_->m_toolBar;
    const CRect docked = InParent(bar);
    DoubleClick(bar.m_hWnd, Gripper(bar));
    ASSERT_TRUE(bar.IsFloating());
    CMiniDockFrameWnd* floating = FloatingFrame(bar);
    ASSERT_TRUE(floating);
    CRect window;
    floating->GetWindowRect(&window);
    // Client coordinates again: y = -5 is above the client area, in the floating frame's caption.
    DoubleClick(floating->m_hWnd, CPoint(20, -5));
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(bar.m_pDockBar, Site(AFX_IDW_DOCKBAR_TOP));
    EXPECT_EQ(InParent(bar), docked);
    // Floating again, it goes back where it floated.
    DoubleClick(bar.m_hWnd, Gripper(bar));
    CRect again;
    FloatingFrame(bar)->GetWindowRect(&again);
    // The frame is made anew, so its position must have been remembered while the bar was docked.
    EXPECT_EQ(again.TopLeft(), window.TopLeft());
}

TEST_F(DockingTest, AFloatingFramesCloseButtonHidesItsBarAndShowControlBarBringsItBack) {
    CToolBar& bar = frame_->m_toolBar;
    frame_->FloatControlBar(&bar, CPoint(300, 200));
    CMiniDockFrameWnd* floating = FloatingFrame(bar);
    ASSERT_TRUE(floating);
    CRect window;
    floating->GetWindowRect(&window);
    EXPECT_EQ(window.TopLeft(), CPoint(300, 200));
    // Closing only hides: the floating frame and its bar stay alive, which is why ShowControlBar
    // can show the same window again.
    floating->SendMessage(WM_CLOSE);
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_FALSE(floating->IsWindowVisible());
    frame_->ShowControlBar(&bar, TRUE, FALSE);
    EXPECT_TRUE(floating->IsWindowVisible());
    // Docked again, the empty floating frame goes.
    const HWND floatingWindow = floating->m_hWnd;
    // The window handle was read beforehand, because the mini frame's object goes together with
    // its window and may not be used after this call.
    frame_->DockControlBar(&bar, AFX_IDW_DOCKBAR_BOTTOM);
    EXPECT_FALSE(::IsWindow(floatingWindow));
    EXPECT_EQ(bar.m_pDockBar, Site(AFX_IDW_DOCKBAR_BOTTOM));
}

TEST_F(DockingTest, AFloatingResizableBarFillsAFrameTheUserSizes) {
    CExtControlBar& left = frame_->m_leftBar;
    left.m_sizeFloat = CSize(150, 180);
    frame_->FloatControlBar(&left, CPoint(300, 120));
    CMiniDockFrameWnd* floating = FloatingFrame(left);
    ASSERT_TRUE(floating);
    EXPECT_TRUE(floating->GetStyle() & WS_THICKFRAME);
    CRect client;
    floating->GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(150, 180));
    // Floating, the bar has no caption band of its own: its content fills it.
    EXPECT_TRUE(left.PartRect(CExtControlBar::Part::Caption).IsRectEmpty());
    EXPECT_EQ(InParent(*left.GetWindow(GW_CHILD)), CRect(0, 0, 150, 180));
    CRect window;
    floating->GetWindowRect(&window);
    // The borders keep their size, so the growth goes wholly to the client area: 150 + 60 = 210
    // and 180 + 20 = 200. The bar follows and stores the new size in m_sizeFloat.
    floating->SetWindowPos(nullptr, 0, 0, window.Width() + 60, window.Height() + 20, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(left.m_sizeFloat, CSize(210, 200));
    EXPECT_EQ(InParent(left), CRect(0, 0, 210, 200));
}

TEST_F(DockingTest, DraggingAResizableBarsEdgeResizesItBehindAnInvertedLine) {
    CExtControlBar& left = frame_->m_leftBar;
    const CRect edge = left.PartRect(CExtControlBar::Part::Edge);
    ASSERT_EQ(edge.Width(), 4);
    const CPoint grab = Screen(left, edge.CenterPoint());
    // The point in the frame that the line will cover: the middle of the edge moved by the 40
    // pixels of the drag, 60 pixels down from the bar's top.
    const CPoint onFrame = InFrame(left).TopLeft() + CSize(edge.CenterPoint().x + 40, 60);
    const COLORREF before = ScreenPixel(frame_->m_hWnd, onFrame);
    // Given up with Escape: the line showed inverted and left no trace.
    {
        LoopWatch watch;
        std::optional<COLORREF> during;
        // Runs just before the release is handled, the last moment at which the line is still
        // drawn.
        watch.probe = [&] { during = ScreenPixel(frame_->m_hWnd, onFrame); };
        Press(grab);
        backend_->MouseMove(grab + CSize(40, 0));
        backend_->MouseUp(grab + CSize(40, 0));
        // It arrives after the release has already ended the drag, so it cancels nothing and the
        // width becomes 200 + 40 = 240.
        backend_->PressKey(VK_ESCAPE);
        // The button comes up before Escape: the drag is taken.
        Pump();
        ASSERT_TRUE(during);
        // XOR with white flips every bit of the three colour channels, which also lets a second
        // XOR restore them.
        EXPECT_EQ(*during, before ^ RGB(255, 255, 255));
    }
    EXPECT_EQ(InFrame(left).Width(), 240);
    EXPECT_EQ(left.m_sizeDockedV.cx, 240);

    // The edge is asked for again, since it moved with the new width. Here Escape is queued before
    // the release, so the width stays at 240.
    Press(Screen(left, left.PartRect(CExtControlBar::Part::Edge).CenterPoint()));
    backend_->MouseMove(Screen(left, left.PartRect(CExtControlBar::Part::Edge).CenterPoint()) + CSize(-30, 0));
    backend_->PressKey(VK_ESCAPE);
    backend_->MouseUp(Screen(left, left.PartRect(CExtControlBar::Part::Edge).CenterPoint()) + CSize(-30, 0));
    Pump();
    EXPECT_EQ(InFrame(left).Width(), 240);
    EXPECT_EQ(ScreenPixel(frame_->m_hWnd, InFrame(left).TopLeft() + CSize(200, 60)),
              ScreenPixel(frame_->m_hWnd, InFrame(left).TopLeft() + CSize(200, 61)));

    // Never narrower than its least width.
    DragScreen(Screen(left, left.PartRect(CExtControlBar::Part::Edge).CenterPoint()), Screen(*frame_, CPoint(1, 60)));
    // The pointer went nearly to the frame's left side, so the width is held by m_sizeMin and not
    // by the pointer.
    EXPECT_EQ(InFrame(left).Width(), left.m_sizeMin.cx);
}

TEST_F(DockingTest, ResizableBarsOfOneRowShareItsLengthAndTheSplitterBetweenThemMovesLength) {
    CExtControlBar second;
    ASSERT_TRUE(second.Create("分时", frame_, 4104, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | CBRS_SIZE_DYNAMIC));
    second.EnableDocking(CBRS_ALIGN_BOTTOM);
    // The docked lengths act as shares of the row: 200 and 600 give one quarter and three
    // quarters.
    second.m_sizeDockedH = CSize(600, 100);
    frame_->m_bottomBar.m_sizeDockedH.cx = 200;
    CRect beside;
    frame_->m_bottomBar.GetWindowRect(&beside);
    // Starts 100 pixels right of the first bar's left end but overlaps its row, so the new bar is
    // placed after it and not in a row of its own.
    beside.left += 100;
    frame_->DockControlBar(&second, AFX_IDW_DOCKBAR_BOTTOM, &beside);
    ASSERT_EQ(Site(AFX_IDW_DOCKBAR_BOTTOM)->GetRows().size(), 1U);
    // One quarter and three quarters of the row.
    const int width = Client().Width();
    EXPECT_EQ(InFrame(frame_->m_bottomBar).Width(), width / 4);
    // The last bar takes the remainder, so rounding leaves no gap: a width of 590 would give 147
    // and 443.
    EXPECT_EQ(InFrame(second).Width(), width - width / 4);
    EXPECT_EQ(InFrame(second).left, InFrame(frame_->m_bottomBar).right);

    const CRect splitter = frame_->m_bottomBar.PartRect(CExtControlBar::Part::RowEdge);
    ASSERT_FALSE(splitter.IsRectEmpty());
    const CPoint grab = Screen(frame_->m_bottomBar, splitter.CenterPoint());
    // The splitter only moves length from one bar to the other; their sum stays the width of the
    // row.
    DragScreen(grab, grab + CSize(50, 0));
    EXPECT_EQ(InFrame(frame_->m_bottomBar).Width(), width / 4 + 50);
    EXPECT_EQ(InFrame(second).Width(), width - width / 4 - 50);
    // The bar is a local that ends before the frame does, so its window has to go first.
    second.DestroyWindow();
}

TEST_F(DockingTest, CaptionButtonsCloseTheBarAndListTheFramesBarsWithChineseTips) {
    CExtControlBar& left = frame_->m_leftBar;
    // The buttons' tips.
    for (const auto& [id, text] : {std::pair{CExtControlBar::kCloseButtonId, "关闭"},
                                   std::pair{CExtControlBar::kOptionsButtonId, "配置..."}}) {
        // The tip control finds a tool by the pair of window and id, and writes its text into the
        // buffer given in lpszText.
        TOOLINFO tool;
        tool.hwnd = left.m_hWnd;
        tool.uId = id;
        char buffer[32] = {};
        tool.lpszText = buffer;
        ::SendMessage(left.GetToolTips(), TTM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(&tool));
        EXPECT_STREQ(buffer, text);
    }

    // Options: the bars of the frame, checked while they show; choosing
    // one hides it.
    std::vector<std::pair<std::string, bool>> listed;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
        // The first entry of the options menu is a submenu; the list of bars is inside it.
        const HMENU bars = GetSubMenu(request.menu, 0);
        char name[16] = {};
        GetMenuString(request.menu, 0, name, sizeof name, MF_BYPOSITION);
        EXPECT_STREQ(name, "显示/隐藏");
        // Despite its name it receives the id of the "标准" entry, which is then returned as the
        // choice. The id is read from the menu, not assumed.
        UINT hideDraw = 0;
        for (int i = 0; i < GetMenuItemCount(bars); ++i) {
            GetMenuString(bars, static_cast<UINT>(i), name, sizeof name, MF_BYPOSITION);
            listed.emplace_back(name, (GetMenuState(bars, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0);
            if (listed.back().first == "标准") hideDraw = GetMenuItemID(bars, i);
        }
        return hideDraw;
    });
    Click(left.m_hWnd, left.PartRect(CExtControlBar::Part::OptionsButton).CenterPoint());
    const std::vector<std::pair<std::string, bool>> expected = {
        {"标准", true}, {"画线", false}, {"资讯", true}, {"下单", true}};
    // The order is that in which the frame created its bars; the dock sites, bars themselves, are
    // not listed.
    EXPECT_EQ(listed, expected);
    EXPECT_FALSE(frame_->m_toolBar.IsVisible());

    // Close.
    Click(left.m_hWnd, left.PartRect(CExtControlBar::Part::CloseButton).CenterPoint());
    EXPECT_FALSE(left.IsVisible());
    EXPECT_EQ(InParent(*Site(AFX_IDW_DOCKBAR_LEFT)).Width(), 0);
    // The tip window belongs to the frame, yet goes with the bar.
    const HWND tips = left.GetToolTips();
    // The tip window's handle was read first, while the bar could still be asked for it.
    left.DestroyWindow();
    EXPECT_FALSE(::IsWindow(tips));
}

TEST_F(DockingTest, TheToolkitsMenusAreDrawnInTheBarsLook) {
    CExtControlBar& left = frame_->m_leftBar;
    // The menu opens on the press, so the release of the same click is taken by the menu's own
    // loop, where this watch catches it.
    LoopWatch watch(MSGF_MENU, WM_LBUTTONUP);
    std::unique_ptr<plat::RecordingDC> painted;
    CRect item;
    UINT type = 0;
    // Click does not return while the menu is open, so everything about the popup has to be read
    // in here.
    watch.probe = [&] {
        const HMENU menu = plat::detail::FrameworkThreadState::Current().trackingMenu;
        MENUITEMINFO info;
        info.fMask = MIIM_FTYPE;
        GetMenuItemInfo(menu, 0, TRUE, &info);
        type = info.fType;
        const HWND popup = PopupOf(menu);
        // The rectangle comes in screen coordinates and is mapped to the popup's own, those of the
        // recorded painting.
        GetMenuItemRect(HWND(), menu, 0, &item);
        ::MapWindowPoints(HWND(), popup, reinterpret_cast<POINT*>(&item), 2);
        painted = PaintRecorded(popup);
        // Closes the menu, which lets its loop end and Click return.
        EndMenu();
    };
    Click(left.m_hWnd, left.PartRect(CExtControlBar::Part::OptionsButton).CenterPoint());
    ASSERT_TRUE(painted);
    EXPECT_TRUE(type & MFT_OWNERDRAW);
    // The mark column shades like the bars; the text keeps its place.
    EXPECT_EQ(painted->GetPixel(item.left, item.top + 2), RGB(221, 236, 254));
    const auto texts = painted->RecordsOf(plat::DrawOp::Text);
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_EQ(texts[0].text, "显示/隐藏");
    EXPECT_GE(texts[0].rect.left, item.left + plat::BarLookPainter::kMenuMarkColumn);
}

TEST_F(DockingTest, AToolBarTooShortForItsRowShowsAChevronOfItsHiddenButtons) {
    CExtToolControlBar& bar = frame_->m_drawBar;
    frame_->ShowControlBar(&bar, TRUE, TRUE);
    CRect beside;
    frame_->m_toolBar.GetWindowRect(&beside);
    beside.OffsetRect(beside.Width(), 0);
    frame_->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP, &beside);
    EXPECT_FALSE(bar.HasChevron());
    const int full = InParent(bar).Width();
    // Narrow the frame until the bar, after the first one in its row,
    // loses its last buttons.
    CRect window;
    frame_->GetWindowRect(&window);
    // First the free room right of the bar goes, then half of the bar itself. If the client is 590
    // wide and a bar of 90 ends at 200, the frame loses 390 + 45 = 435 and 45 pixels remain for
    // the bar.
    frame_->SetWindowPos(nullptr, 0, 0, window.Width() - (Client().Width() - InParent(bar).right) - full / 2,
                         window.Height(), SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(bar.HasChevron());
    const std::vector<int> hidden = bar.GetHiddenButtons();
    ASSERT_FALSE(hidden.empty());
    // Buttons are given up from the right end, so the last index is among the hidden ones however
    // many there are.
    EXPECT_EQ(hidden.back(), 3);

    std::vector<UINT> offered;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        for (int i = 0; i < GetMenuItemCount(request.menu); ++i) offered.push_back(GetMenuItemID(request.menu, i));
        return 61013;
    });
    std::vector<std::pair<UINT, std::string>> delivered;
    // A static setting shared by the toolkit's bars. The function refers to locals of this test,
    // so it is taken out again right after the click.
    CExtControlBar::SetCommandDelivery([&](HWND target, UINT id, LPCTSTR text) {
        EXPECT_EQ(target, frame_->m_hWnd);
        delivered.emplace_back(id, text);
        return true;
    });
    Click(bar.m_hWnd, bar.GetChevronRect().CenterPoint());
    CExtControlBar::SetCommandDelivery({});
    // The hidden buttons are followed by two more entries, the separator and the submenu of bars.
    ASSERT_EQ(offered.size(), hidden.size() + 2);
    EXPECT_EQ(offered[hidden.size() - 1], 61013U);
    EXPECT_EQ(offered[hidden.size()], 0U);  // the separator before the bars' list
    // The button's name: its tip, else its prompt.
    EXPECT_EQ(delivered, (std::vector<std::pair<UINT, std::string>>{{61013, "打印当前页面"}}));
}

TEST_F(DockingTest, TheLayoutIsSavedToTheProfileAndRestored) {
    // Constructed only for its profile: SaveBarState and LoadBarState work through the current
    // application object.
    CWinApp app;
    app.m_pszProfileName = "C:\\JolenStar\\JolenStar.INI";
    // One change of each kind follows: a floating place, a docked width, a hidden bar and a bar at
    // another edge.
    frame_->FloatControlBar(&frame_->m_toolBar, CPoint(320, 240));
    CRect beside;
    frame_->m_bottomBar.GetWindowRect(&beside);
    frame_->m_leftBar.m_sizeDockedV.cx = 260;
    frame_->ShowControlBar(&frame_->m_bottomBar, FALSE, TRUE);
    frame_->DockControlBar(&frame_->m_drawBar, AFX_IDW_DOCKBAR_BOTTOM);
    CDockState saved;
    frame_->GetDockState(saved);
    frame_->SaveBarState("工具");
    EXPECT_EQ(app.GetProfileInt("工具-Summary", "Bars", 0), saved.m_arrBarInfo.size());

    // Each change is undone before loading, so the checks after LoadBarState can only succeed with
    // values from the profile.
    frame_->DockControlBar(&frame_->m_toolBar, AFX_IDW_DOCKBAR_RIGHT);
    frame_->DockControlBar(&frame_->m_drawBar, AFX_IDW_DOCKBAR_TOP);
    frame_->m_leftBar.m_sizeDockedV.cx = 200;
    frame_->ShowControlBar(&frame_->m_bottomBar, TRUE, FALSE);
    frame_->LoadBarState("工具");
    EXPECT_TRUE(frame_->m_toolBar.IsFloating());
    CRect floating;
    FloatingFrame(frame_->m_toolBar)->GetWindowRect(&floating);
    EXPECT_EQ(floating.TopLeft(), CPoint(320, 240));
    EXPECT_EQ(frame_->m_drawBar.m_pDockBar, Site(AFX_IDW_DOCKBAR_BOTTOM));
    EXPECT_EQ(InFrame(frame_->m_leftBar).Width(), 260);
    EXPECT_FALSE(frame_->m_bottomBar.IsVisible());
    CDockState restored;
    frame_->GetDockState(restored);
    // Compares the complete lists, which also covers fields that the single checks above leave
    // out.
    EXPECT_EQ(restored.m_arrBarInfo, saved.m_arrBarInfo);

    // A floating bar stays within reach, and no bigger than the screen,
    // whatever a state from another screen or a damaged one says.
    app.WriteProfileInt("远处-Summary", "Bars", 1);
    // Written by hand under the keys LoadBarState reads: "Bars" in the summary section gives the
    // count, and each bar has a section numbered from 0. The place lies far to the right of and
    // above the screen, and the floating width is larger than it.
    app.WriteProfileInt("远处-Bar0", "BarID", static_cast<int>(kLeftBarId));
    app.WriteProfileInt("远处-Bar0", "Visible", 1);
    app.WriteProfileInt("远处-Bar0", "Floating", 1);
    app.WriteProfileInt("远处-Bar0", "XPos", 50000);
    app.WriteProfileInt("远处-Bar0", "YPos", -4000);
    app.WriteProfileInt("远处-Bar0", "DockedHorzCX", 200);
    app.WriteProfileInt("远处-Bar0", "FloatCX", 100000);
    app.WriteProfileInt("远处-Bar0", "FloatCY", 150);
    frame_->LoadBarState("远处");
    ASSERT_TRUE(frame_->m_leftBar.IsFloating());
    CRect far;
    FloatingFrame(frame_->m_leftBar)->GetWindowRect(&far);
    const CRect screen(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    // Only the top left corner has to be on the screen; the size is limited separately below.
    EXPECT_TRUE(screen.PtInRect(far.TopLeft())) << far.left << "," << far.top;
    EXPECT_LE(frame_->m_leftBar.m_sizeFloat.cx, screen.Width());

    // Through an archive too; a damaged count is refused.
    CMemFile file;
    {
        // The block closes the archive, which flushes its buffer into the file; reading has to
        // wait for that and for the rewind.
        CArchive ar(&file, CArchive::store);
        saved.Serialize(ar);
    }
    file.SeekToBegin();
    CDockState read;
    {
        CArchive ar(&file, CArchive::load);
        read.Serialize(ar);
    }
    EXPECT_EQ(read.m_arrBarInfo, saved.m_arrBarInfo);
    // The first value in the archive is the number of bars, here 2147483647 with no data behind
    // it. badIndex shows that the count itself is refused, instead of reading on until the data
    // ends.
    const DWORD hostile[] = {0x7FFFFFFF};
    CMemFile bad(reinterpret_cast<const BYTE*>(hostile), sizeof hostile);
    CArchive ar(&bad, CArchive::load);
    // Starts as none, so the check fails as well if nothing is thrown.
    int cause = CArchiveException::none;
    try {
        read.Serialize(ar);
    } catch (CArchiveException* e) {
        cause = e->m_cause;
        // These exceptions are caught by pointer and have to be released with Delete.
        e->Delete();
    }
    EXPECT_EQ(cause, CArchiveException::badIndex);
}

TEST_F(DockingTest, AProgramMayPaintTheDockSitesBackground) {
    CRect painted;
    // The hook serves every dock site, but only the top one is redrawn while it is set, so painted
    // holds that site's rectangle.
    CDockBar::SetBackgroundHook([&](CDC& dc, const CRect& rect) {
        dc.FillSolidRect(&rect, RGB(1, 2, 3));
        painted = rect;
        return true;
    });
    CDockBar* top = Site(AFX_IDW_DOCKBAR_TOP);
    top->RedrawWindow();
    Pump();
    // Removed before the locals it refers to go out of scope.
    CDockBar::SetBackgroundHook({});
    CRect client;
    top->GetClientRect(&client);
    EXPECT_EQ(painted, client);
    // Near the right end the site is not covered by the tool bar, so its own background shows
    // there.
    EXPECT_EQ(ScreenPixel(top->m_hWnd, {client.right - 2, 2}), RGB(1, 2, 3));
}

TEST_F(DockingTest, TheMenuBarDocksAboveTheToolBarsAndStillDropsItsMenus) {
    CExtMenuControlBar menuBar;
    const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS | CBRS_SIZE_FIXED |
                        CBRS_SIZE_DYNAMIC;
    ASSERT_TRUE(menuBar.Create(nullptr, frame_, AFX_IDW_MENUBAR, style));
    ASSERT_TRUE(menuBar.LoadMenuBar(9001));
    menuBar.EnableDocking(CBRS_ALIGN_TOP);
    CRect above;
    Site(AFX_IDW_DOCKBAR_TOP)->GetWindowRect(&above);
    // Moved up by the site's whole height, the rectangle lies above the first row, so the menu bar
    // gets a new row in front of the tool bars.
    above.OffsetRect(0, -above.Height());
    frame_->DockControlBar(&menuBar, AFX_IDW_DOCKBAR_TOP, &above);
    EXPECT_EQ(menuBar.GetParent(), Site(AFX_IDW_DOCKBAR_TOP));
    EXPECT_EQ(CExtMenuControlBar::FromFrame(frame_->m_hWnd), &menuBar);
    const int menuHeight = InParent(menuBar).Height();
    // Unlike a tool bar, the menu bar stretches over the full width of the frame.
    EXPECT_EQ(InParent(menuBar), CRect(0, 0, Client().right, menuHeight));
    EXPECT_EQ(InParent(frame_->m_toolBar).top, menuHeight);

    std::optional<plat::ModalRequest> asked;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        asked = request;
        // Zero means that no command was chosen; the request is recorded without a menu opening.
        return 0;
    });
    CRect item;
    ASSERT_TRUE(menuBar.GetItemRect(0, &item));
    // GetItemRect answers in screen coordinates, while Click expects the window's own.
    menuBar.ScreenToClient(&item);
    Click(menuBar.m_hWnd, item.CenterPoint());
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->kind, plat::ModalKind::PopupMenu);
    // The request carries the frame's whole menu, not just the popup below the clicked item.
    EXPECT_EQ(asked->menu, ::GetMenu(frame_->m_hWnd));
    // The bar is a local and the frame lives on until TearDown, so its window is destroyed here.
    menuBar.DestroyWindow();
}

}  // namespace
}  // namespace afxtest
