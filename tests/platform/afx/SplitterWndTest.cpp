/*
 * Tests splitter windows from creation and layout to hit testing, dragging, keyboard use, hiding
 * and painting. The fixture makes an active frame, and Build or BuildNested fills a splitter with
 * coloured views. Input goes through the backend as screen coordinates and is pumped, so it
 * reaches the splitter as real messages do; results are read from pane rectangles, row and column
 * sizes, the active view and the focus. Drag tests also compare screen pixels taken before and
 * during the drag, so pending painting has to be settled before the first capture.
 */
#include <memory>
#include <set>
#include <vector>

#include "platform/afx/CCreateContext.h"
#include "platform/afx/CSplitterWnd.h"
#include "platform/afx/CView.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/platform/afx/MdiFixture.h"

namespace afxtest {

// A view filled with a colour of its own, so that trackers drawn over it
// show; Tab moves to the next pane of its splitter, Shift+Tab back.
class SplitPaneView : public CView {
    DECLARE_DYNCREATE(SplitPaneView)
public:
    void OnDraw(CDC* pDC) override {
        CRect client;
        GetClientRect(&client);
        const int id = GetDlgCtrlID();
        // A pane's id ends in one hex digit for the row and one for the column, so neighbouring
        // panes differ in colour: id 0xE911 gives RGB(40, 40, 200), and 0xE910 gives RGB(0, 40,
        // 200).
        pDC->FillSolidRect(&client, RGB(40 * (id & 0xF), 40 * ((id >> 4) & 0xF), 200));
    }

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
        CWnd* parent = GetParent();
        if (nChar == VK_TAB && parent->IsKindOf(RUNTIME_CLASS(CSplitterWnd))) {
            // GetKeyState is negative while the key is down, so Shift asks for the previous pane.
            // The Tab ends here and does not reach the base class.
            static_cast<CSplitterWnd*>(parent)->ActivateNext(GetKeyState(VK_SHIFT) < 0);
            return;
        }
        CView::OnKeyDown(nChar, nRepCnt, nFlags);
    }

    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(SplitPaneView, CView)
BEGIN_MESSAGE_MAP(SplitPaneView, CView)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

// A splitter with bars (and gaps) of a chosen width and pane borders;
// it notes what OnDrawSplitter draws.
class TestSplitter : public CSplitterWnd {
public:
    struct Drawn {
        ESplitType type;
        CRect rect;
    };

    explicit TestSplitter(int bar = 6, int border = 0) {
        // The gap between panes equals the bar, so hit testing and layout can be computed from one
        // width.
        m_cxSplitter = m_cySplitter = m_cxSplitterGap = m_cySplitterGap = bar;
        m_cxBorder = m_cyBorder = border;
    }

    void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) override {
        // A call without a DC paints nothing, so it is not noted; the base class still gets it.
        if (pDC) drawn.push_back({nType, rect});
        CSplitterWnd::OnDrawSplitter(pDC, nType, rect);
    }

    std::vector<Drawn> drawn;
};

namespace {

// The ideal size given to each view; the last row and column take what is left instead.
constexpr CSize kPaneSize(100, 80);

// The screen's pixels over a window's client area.
struct Shot {
    int width = 0;
    std::vector<COLORREF> pixels;
    // Pixels lie row by row, so the width is needed to find one. The point must be inside the
    // captured area.
    COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

class SplitterTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        frame_ = MakeFrame(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 500, 400});
        ASSERT_TRUE(frame_);
        ::SetActiveWindow(frame_->m_hWnd);
    }

    // A splitter filling the frame, a view in every cell with kPaneSize.
    void Build(CSplitterWnd& splitter, int rows, int cols) {
        ASSERT_TRUE(splitter.CreateStatic(frame_, rows, cols));
        FillWithViews(splitter);
        frame_->RecalcLayout();
        Settle();
    }

    // Two columns, the first split into two rows.
    void BuildNested(CSplitterWnd& outer, CSplitterWnd& inner) {
        ASSERT_TRUE(outer.CreateStatic(frame_, 1, 2));
        ASSERT_TRUE(inner.CreateStatic(&outer, 2, 1, WS_CHILD | WS_VISIBLE, outer.IdFromRowCol(0, 0)));
        FillWithViews(inner);
        CCreateContext context;
        ASSERT_TRUE(outer.CreateView(0, 1, RUNTIME_CLASS(SplitPaneView), kPaneSize, &context));
    }

    // Each context is empty, so the views are made without a document.
    static void FillWithViews(CSplitterWnd& splitter) {
        for (int row = 0; row < splitter.GetRowCount(); ++row) {
            for (int col = 0; col < splitter.GetColumnCount(); ++col) {
                CCreateContext context;
                ASSERT_TRUE(splitter.CreateView(row, col, RUNTIME_CLASS(SplitPaneView), kPaneSize, &context));
            }
        }
    }

    // Lets everything pending paint.
    void Settle() {
        Pump();
        frame_->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }

    // Where a pane lies in its splitter.
    static CRect Placed(const CWnd* pane) {
        CRect rect;
        pane->GetWindowRect(&rect);
        ::MapWindowPoints(HWND(), ::GetParent(pane->m_hWnd), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    static CSize ClientSize(const CWnd& wnd) {
        CRect client;
        wnd.GetClientRect(&client);
        return client.Size();
    }

    // Gives the laid-out width and drops the minimum, which GetColumnInfo returns along with it.
    static int CurrentColumn(const CSplitterWnd& splitter, int col) {
        int cur = 0;
        int min = 0;
        splitter.GetColumnInfo(col, cur, min);
        return cur;
    }

    static int CurrentRow(const CSplitterWnd& splitter, int row) {
        int cur = 0;
        int min = 0;
        splitter.GetRowInfo(row, cur, min);
        return cur;
    }

    // Reads the screen itself, so trackers drawn over the child views are included, which asking
    // the views to paint would miss.
    Shot Capture(const CWnd& wnd) const {
        Shot shot;
        const CSize size = ClientSize(wnd);
        shot.width = size.cx;
        for (int y = 0; y < size.cy; ++y) {
            for (int x = 0; x < size.cx; ++x) shot.pixels.push_back(ScreenPixel(wnd.m_hWnd, {x, y}));
        }
        return shot;
    }

    // Whether the screen shows `before` with the trackers inverted in the
    // halftone pattern (where two cross, inverted twice): every pixel is
    // as before or inverted, those inverted lie in a tracker, and each
    // tracker has some.
    static ::testing::AssertionResult ShowsTrackers(const Shot& before, const Shot& now,
                                                    const std::vector<CRect>& trackers) {
        std::vector<int> inverted(trackers.size(), 0);
        const int height = static_cast<int>(before.pixels.size()) / before.width;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < before.width; ++x) {
                const COLORREF was = before.At(x, y);
                const COLORREF is = now.At(x, y);
                if (is == was) continue;
                // Inverting a colour flips its 24 bits: RGB(0, 40, 200) becomes RGB(255, 215, 55).
                // Any other change means something besides a tracker was drawn.
                if (is != (was ^ 0xFFFFFF)) return ::testing::AssertionFailure() << "changed at " << x << "," << y;
                int inside = -1;
                for (std::size_t i = 0; i < trackers.size(); ++i) {
                    // -1 means in no tracker, 0 or more the one it lies in, and -2 more than one.
                    // An inverted pixel where trackers cross is accepted but counts for neither.
                    if (trackers[i].PtInRect({x, y})) inside = inside == -1 ? static_cast<int>(i) : -2;
                }
                if (inside == -1) return ::testing::AssertionFailure() << "inverted outside at " << x << "," << y;
                if (inside >= 0) ++inverted[static_cast<std::size_t>(inside)];
            }
        }
        for (std::size_t i = 0; i < trackers.size(); ++i) {
            // The halftone pattern leaves some pixels alone, so one inverted pixel is enough to
            // show that a tracker is there.
            if (inverted[i] == 0) return ::testing::AssertionFailure() << "tracker " << i << " not shown";
        }
        return ::testing::AssertionSuccess();
    }

    // The backend takes screen coordinates. The point is passed by value, so converting it leaves
    // the caller's copy as it was.
    void MouseDownAt(const CWnd& wnd, POINT client) {
        ::ClientToScreen(wnd.m_hWnd, &client);
        backend_->MouseDown(client);
        Pump();
    }

    void MouseMoveTo(const CWnd& wnd, POINT client) {
        ::ClientToScreen(wnd.m_hWnd, &client);
        backend_->MouseMove(client);
        Pump();
    }

    void MouseUpAt(const CWnd& wnd, POINT client) {
        ::ClientToScreen(wnd.m_hWnd, &client);
        backend_->MouseUp(client);
        Pump();
    }

    // The modifier is released after the key has been pressed, so the handler sees both down.
    void PressWith(int modifier, int vk) {
        backend_->KeyDown(modifier);
        PressKey(vk);
        backend_->KeyUp(modifier);
        Pump();
    }

    CView* ActiveView() const { return frame_->GetActiveView(); }

    CFrameWnd* frame_ = nullptr;
};

TEST_F(SplitterTest, StaticSplittersPlaceTheirViewsByIdealSizesWithTheRestToTheLast) {
    struct Case {
        int rows;
        int cols;
        int bar;
    };
    for (const Case c : {Case{2, 1, 6}, Case{1, 2, 6}, Case{2, 2, 6}, Case{2, 1, 1}, Case{1, 2, 1}, Case{2, 2, 1}}) {
        SCOPED_TRACE(testing::Message() << c.rows << "x" << c.cols << " bar " << c.bar);
        TestSplitter splitter(c.bar);
        Build(splitter, c.rows, c.cols);
        // This is the id by which a frame finds the pane that fills its client area, so the
        // splitter must match the frame's size.
        ASSERT_EQ(splitter.GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
        const CSize size = ClientSize(splitter);
        EXPECT_EQ(size, ClientSize(*frame_));
        for (int row = 0; row < c.rows; ++row) {
            for (int col = 0; col < c.cols; ++col) {
                CWnd* pane = splitter.GetPane(row, col);
                ASSERT_TRUE(pane);
                EXPECT_TRUE(pane->IsKindOf(RUNTIME_CLASS(SplitPaneView)));
                EXPECT_EQ(pane->GetDlgCtrlID(), 0xE900 + row * 16 + col);
                EXPECT_EQ(splitter.IdFromRowCol(row, col), 0xE900 + row * 16 + col);
                int paneRow = -1;
                int paneCol = -1;
                EXPECT_TRUE(splitter.IsChildPane(pane, &paneRow, &paneCol));
                EXPECT_EQ(paneRow * 16 + paneCol, row * 16 + col);
                // With a bar of 6, column 1 starts at 1 * (100 + 6) = 106. As the last column it
                // runs on to the client edge, whatever its ideal width.
                const int left = col * (kPaneSize.cx + c.bar);
                const int top = row * (kPaneSize.cy + c.bar);
                const int right = col + 1 == c.cols ? size.cx : left + kPaneSize.cx;
                const int bottom = row + 1 == c.rows ? size.cy : top + kPaneSize.cy;
                EXPECT_EQ(Placed(pane), CRect(left, top, right, bottom));
                EXPECT_EQ(CurrentColumn(splitter, col), right - left);
                EXPECT_EQ(CurrentRow(splitter, row), bottom - top);
            }
        }
        // A row or column just past the end gives null.
        EXPECT_FALSE(splitter.GetPane(c.rows, 0));
        EXPECT_FALSE(splitter.GetPane(0, c.cols));
        // A cell takes one view.
        EXPECT_FALSE(splitter.CreateView(0, 0, RUNTIME_CLASS(SplitPaneView), kPaneSize, nullptr));
        // The splitter leaves the frame before the next case creates another with the same id.
        splitter.DestroyWindow();
    }
}

TEST_F(SplitterTest, CreateStaticTakesOneToSixteenRowsAndColumns) {
    // Each pair breaks one limit, just below 1 or just above 16, and no window may be left behind.
    for (auto [rows, cols] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{17, 1}, std::pair{1, 17}}) {
        CSplitterWnd splitter;
        EXPECT_FALSE(splitter.CreateStatic(frame_, rows, cols)) << rows << "x" << cols;
        EXPECT_FALSE(splitter.m_hWnd);
    }
    CSplitterWnd splitter;
    EXPECT_TRUE(splitter.CreateStatic(frame_, 16, 16));
    // A splitter that already has its panes refuses to be created again.
    EXPECT_FALSE(splitter.CreateStatic(frame_, 2, 2));
    // Rows are numbered 0 to 15, so 16 is one too many.
    EXPECT_FALSE(splitter.CreateView(16, 0, RUNTIME_CLASS(SplitPaneView), kPaneSize, nullptr));
}

TEST_F(SplitterTest, AViewMadeWithoutAContextJoinsTheActivePanesDocumentAndIsUpdated) {
    CSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(frame_, 1, 2));
    CCreateContext context;
    ASSERT_TRUE(splitter.CreateView(0, 0, RUNTIME_CLASS(NoteView), kPaneSize, &context));
    auto* first = static_cast<NoteView*>(splitter.GetPane(0, 0));
    auto* document = new NoteDoc;
    // The empty context gave the first view no document, so it is attached by hand and the view
    // made active. The second view, created with a null context, takes its document from there.
    document->AddView(first);
    frame_->SetActiveView(first);
    ASSERT_TRUE(splitter.CreateView(0, 1, RUNTIME_CLASS(NoteView), kPaneSize, nullptr));
    auto* second = static_cast<NoteView*>(splitter.GetPane(0, 1));
    EXPECT_EQ(second->GetDocument(), document);
    // The new view gets its first update, while the one already there is not updated again.
    EXPECT_EQ(second->updates.size(), 1u);
    EXPECT_TRUE(first->updates.empty());
    // The document goes with its last view.
    splitter.DestroyWindow();
}

TEST_F(SplitterTest, NestedSplittersLayOutInsideTheirCell) {
    TestSplitter outer(1);
    TestSplitter inner(1);
    BuildNested(outer, inner);
    // The outer splitter has not been laid out yet, so this width takes effect with the next
    // layout. Column 1 then starts at 150 + 1 for the bar.
    outer.SetColumnInfo(0, 150, 0);
    frame_->RecalcLayout();
    const CSize size = ClientSize(outer);
    EXPECT_EQ(outer.GetPane(0, 0), &inner);
    EXPECT_EQ(Placed(&inner), CRect(0, 0, 150, size.cy));
    EXPECT_EQ(Placed(outer.GetPane(0, 1)), CRect(151, 0, size.cx, size.cy));
    EXPECT_EQ(Placed(inner.GetPane(0, 0)), CRect(0, 0, 150, kPaneSize.cy));
    EXPECT_EQ(Placed(inner.GetPane(1, 0)), CRect(0, kPaneSize.cy + 1, 150, size.cy));
    // Sizing the frame sizes both levels.
    frame_->SetWindowPos(nullptr, 0, 0, 600, 500, SWP_NOZORDER | SWP_NOMOVE);
    const CSize larger = ClientSize(outer);
    EXPECT_GT(larger.cy, size.cy);
    EXPECT_EQ(Placed(outer.GetPane(0, 1)), CRect(151, 0, larger.cx, larger.cy));
    EXPECT_EQ(Placed(inner.GetPane(1, 0)), CRect(0, kPaneSize.cy + 1, 150, larger.cy));
}

// Every point of a 16 x 16 splitter: its borders and panes are no bar,
// the gaps between rows are 101-115, between columns 201-215, and where
// they cross 301 + row bar * 15 + column bar.
TEST_F(SplitterTest, EveryPointHitsItsBarCrossingOrNothing) {
    constexpr int kBorder = 3;
    constexpr int kGap = 2;
    constexpr int kCell = 10;
    constexpr int kPitch = kCell + kGap;
    TestSplitter splitter(kGap, kBorder);
    // With an id of 1 the splitter is not the frame's main pane, so its size is the one given by
    // MoveWindow below.
    ASSERT_TRUE(splitter.CreateStatic(frame_, 16, 16, WS_CHILD | WS_VISIBLE, 1));
    for (int i = 0; i < 16; ++i) {
        splitter.SetRowInfo(i, kCell, 0);
        splitter.SetColumnInfo(i, kCell, 0);
    }
    // 160 pixels of cells, 30 of gaps and 6 of borders make 196.
    constexpr int kSide = 16 * kCell + 15 * kGap + 2 * kBorder;
    splitter.MoveWindow(0, 0, kSide, kSide);
    // The bar of a coordinate inside the borders, or -1.
    const auto barAt = [](int pos) {
        const int inside = pos - kBorder;
        return inside % kPitch >= kCell ? inside / kPitch : -1;
    };
    const auto insideAt = [](int pos) { return pos >= kBorder && pos < kSide - kBorder; };
    std::set<int> seen;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            int expected = CSplitterWnd::noHit;
            const int row = barAt(y);
            const int col = barAt(x);
            // The borders are ruled out first because barAt is not meaningful there: at 193, just
            // past the last cell, it would return 15, a bar that does not exist.
            if (!insideAt(x) || !insideAt(y)) {
                expected = CSplitterWnd::noHit;
            } else if (row >= 0 && col >= 0) {
                // The last crossing, row bar 14 with column bar 14, gives 301 + 210 + 14 = 525.
                expected = 301 + row * 15 + col;
            } else if (col >= 0) {
                expected = 201 + col;
            } else if (row >= 0) {
                expected = 101 + row;
            }
            ASSERT_EQ(splitter.HitTest({x, y}), expected) << x << "," << y;
            seen.insert(expected);
        }
    }
    // The 0 is the no-hit value. Comparing the sets shows that each bar and each of the 225
    // crossings was hit somewhere.
    std::set<int> all{0};
    for (int code = 101; code <= 115; ++code) all.insert(code);
    for (int code = 201; code <= 215; ++code) all.insert(code);
    for (int code = 301; code <= 525; ++code) all.insert(code);
    EXPECT_EQ(seen, all);
}

TEST_F(SplitterTest, TheCursorOverABarShowsWhichWayItMoves) {
    TestSplitter splitter;
    Build(splitter, 2, 2);
    // Halfway into a bar 6 pixels wide, at 103 across and 83 down.
    const int barX = kPaneSize.cx + 3;
    const int barY = kPaneSize.cy + 3;
    struct Case {
        POINT at;
        LPCSTR cursor;
    };
    for (const Case& c : {Case{{barX, 20}, IDC_SIZEWE}, Case{{20, barY}, IDC_SIZENS}, Case{{barX, barY}, IDC_SIZEALL}}) {
        MouseMoveTo(splitter, c.at);
        EXPECT_EQ(backend_->Cursor(), LoadCursor(HINSTANCE(), c.cursor)) << c.at.x << "," << c.at.y;
    }
}

TEST_F(SplitterTest, DraggingABarInvertsItsTrackerAndRestoresEveryPixelItPassed) {
    TestSplitter splitter(1);
    Build(splitter, 1, 2);
    // The pane made active here is the one that must get the focus back after the drag.
    frame_->SetActiveView(static_cast<CView*>(splitter.GetPane(0, 1)));
    const CSize size = ClientSize(splitter);
    const Shot before = Capture(splitter);
    // The bar is the pixel after column 0; its tracker is two pixels wide.
    const int bar = kPaneSize.cx;
    MouseDownAt(splitter, {bar, 50});
    // The capture keeps mouse messages coming to the splitter when the pointer is over a pane or
    // outside the window.
    EXPECT_EQ(CWnd::GetCapture(), &splitter);
    EXPECT_TRUE(ShowsTrackers(before, Capture(splitter), {CRect(bar, 0, bar + 2, size.cy)}));
    MouseMoveTo(splitter, {bar + 40, 60});
    // Compared with the picture from before the drag, so a trace left at the first position would
    // fail. The panes do not move yet; just the tracker does.
    EXPECT_TRUE(ShowsTrackers(before, Capture(splitter), {CRect(bar + 40, 0, bar + 42, size.cy)}));
    MouseMoveTo(splitter, {bar - 30, 60});
    EXPECT_TRUE(ShowsTrackers(before, Capture(splitter), {CRect(bar - 30, 0, bar - 28, size.cy)}));
    MouseUpAt(splitter, {bar - 30, 60});
    EXPECT_FALSE(CWnd::GetCapture());
    EXPECT_EQ(CurrentColumn(splitter, 0), kPaneSize.cx - 30);
    // Column 0 is now 70 wide and the bar is pixel 70, so the second pane starts at 71.
    EXPECT_EQ(Placed(splitter.GetPane(0, 1)), CRect(bar - 29, 0, size.cx, size.cy));
    // The pane active before has the focus again, and the bar shows at its new place.
    EXPECT_EQ(CWnd::GetFocus(), splitter.GetPane(0, 1));
    Settle();
    EXPECT_EQ(ScreenPixel(splitter.m_hWnd, {bar - 30, 60}), GetSysColor(COLOR_3DFACE));
}

TEST_F(SplitterTest, EscapeOrALostCaptureCancelsADragLeavingEveryPixelAsItWas) {
    TestSplitter splitter(1);
    Build(splitter, 2, 2);
    frame_->SetActiveView(static_cast<CView*>(splitter.GetPane(1, 1)));
    const CSize size = ClientSize(splitter);
    const Shot before = Capture(splitter);
    // The bars are one pixel wide, so the pixel at (100, 80) belongs to both, and a drag from it
    // moves both.
    const CPoint crossing(kPaneSize.cx, kPaneSize.cy);
    MouseDownAt(splitter, crossing);
    MouseMoveTo(splitter, {crossing.x + 30, crossing.y + 20});
    EXPECT_TRUE(ShowsTrackers(before, Capture(splitter),
                              {CRect(0, crossing.y + 20, size.cx, crossing.y + 22),
                               CRect(crossing.x + 30, 0, crossing.x + 32, size.cy)}));
    PressKey(VK_ESCAPE);
    EXPECT_FALSE(CWnd::GetCapture());
    EXPECT_EQ(CWnd::GetFocus(), splitter.GetPane(1, 1));
    // The button comes up after the drag has been cancelled, so this release must not move the
    // bars.
    MouseUpAt(splitter, {crossing.x + 30, crossing.y + 20});
    EXPECT_TRUE(Capture(splitter).pixels == before.pixels);
    EXPECT_EQ(CurrentColumn(splitter, 0), kPaneSize.cx);
    EXPECT_EQ(CurrentRow(splitter, 0), kPaneSize.cy);
    // Another window taking the capture ends the drag too.
    MouseDownAt(splitter, {crossing.x, 30});
    ::SetCapture(frame_->m_hWnd);
    ::ReleaseCapture();
    MouseUpAt(splitter, {crossing.x, 30});
    EXPECT_TRUE(Capture(splitter).pixels == before.pixels);
    EXPECT_EQ(CurrentColumn(splitter, 0), kPaneSize.cx);
}

TEST_F(SplitterTest, DraggingACrossingResizesTheRowAndTheColumn) {
    TestSplitter splitter;
    Build(splitter, 2, 2);
    // Grabbed anywhere on the bars, they move with the mouse.
    const CPoint grab(kPaneSize.cx + 4, kPaneSize.cy + 2);
    Drag(splitter.m_hWnd, grab, {grab.x + 25, grab.y - 15});
    EXPECT_EQ(CurrentColumn(splitter, 0), kPaneSize.cx + 25);
    EXPECT_EQ(CurrentRow(splitter, 0), kPaneSize.cy - 15);
    // The bars move by the distance of the mouse, not to its position: column 0 becomes 125 and
    // row 0 becomes 65, and a bar of 6 after each puts the last pane at (131, 71).
    EXPECT_EQ(Placed(splitter.GetPane(1, 1)).TopLeft(), CPoint(kPaneSize.cx + 31, kPaneSize.cy - 9));
}

// A pane shows at least at its minimum size or not at all.
TEST_F(SplitterTest, DraggedBarsAndSizingKeepPanesAtTheirMinimumsOrHideThem) {
    TestSplitter splitter(1);
    Build(splitter, 1, 2);
    const CSize size = ClientSize(splitter);
    struct Case {
        int dropAt;
        int column0;
        int column1;
    };
    const Case cases[] = {
        {120, 120, size.cx - 121},     // both above their minimums
        {30, 0, size.cx - 1},          // column 0 below its 50
        {size.cx - 40, size.cx - 1, 0},  // column 1 below its 60
        {size.cx + 50, size.cx - 1, 0},  // dragged past the end
        {0, 0, size.cx - 1},
    };
    for (const Case& c : cases) {
        // Each case starts again from 100 pixels, as the case before may have hidden a column. The
        // layout must run before the drag so that the bar is at 100.
        splitter.SetColumnInfo(0, kPaneSize.cx, 50);
        splitter.SetColumnInfo(1, 0, 60);
        splitter.RecalcLayout();
        Drag(splitter.m_hWnd, {kPaneSize.cx, 40}, {c.dropAt, 40});
        EXPECT_EQ(CurrentColumn(splitter, 0), c.column0) << "dropped at " << c.dropAt;
        EXPECT_EQ(CurrentColumn(splitter, 1), c.column1) << "dropped at " << c.dropAt;
    }
    // A frame too narrow for the second pane's minimum leaves it out.
    splitter.SetColumnInfo(0, 150, 50);
    frame_->SetWindowPos(nullptr, 0, 0, 210, 300, SWP_NOZORDER | SWP_NOMOVE);
    const int width = ClientSize(splitter).cx;
    // Checks the premise: 150 for column 0 and 1 for the bar must leave the second pane less than
    // its minimum of 60.
    ASSERT_LT(width - 151, 60);
    EXPECT_EQ(CurrentColumn(splitter, 1), 0);
    EXPECT_EQ(CurrentColumn(splitter, 0), width - 1);
}

TEST_F(SplitterTest, KeyboardTrackingMovesTheBarByArrowsUntilEnterOrEscape) {
    TestSplitter splitter(1);
    Build(splitter, 2, 1);
    frame_->SetActiveView(static_cast<CView*>(splitter.GetPane(0, 0)));
    ASSERT_TRUE(splitter.DoKeyboardSplit());
    EXPECT_EQ(CWnd::GetCapture(), &splitter);
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    PressKey(VK_LEFT);  // a row bar moves only up and down
    PressWith(VK_CONTROL, VK_UP);
    PressKey(VK_RETURN);
    EXPECT_FALSE(CWnd::GetCapture());
    // Two plain steps down and one Ctrl step up come to 31, which fits steps of 16 and 1; the left
    // arrow adds nothing.
    EXPECT_EQ(CurrentRow(splitter, 0), kPaneSize.cy + 31);
    EXPECT_EQ(CWnd::GetFocus(), splitter.GetPane(0, 0));

    ASSERT_TRUE(splitter.DoKeyboardSplit());
    PressKey(VK_UP);
    PressKey(VK_ESCAPE);
    // Escape drops the step up, so the row keeps the height set by the first run.
    EXPECT_EQ(CurrentRow(splitter, 0), kPaneSize.cy + 31);

    CSplitterWnd single;
    // A single pane has no bar to move, so tracking does not start. The id differs from that of
    // the splitter already filling the frame.
    ASSERT_TRUE(single.CreateStatic(frame_, 1, 1, WS_CHILD | WS_VISIBLE, 1));
    EXPECT_FALSE(single.DoKeyboardSplit());
}

TEST_F(SplitterTest, HiddenColumnsAndRowsGiveWayAndComeBackWithTheirPanesAndSizes) {
    TestSplitter splitter(1);
    ASSERT_TRUE(splitter.CreateStatic(frame_, 1, 3));
    FillWithViews(splitter);
    // A width unlike the others shows later that a column comes back with its own size.
    splitter.SetColumnInfo(1, 120, 0);
    frame_->RecalcLayout();
    const CSize size = ClientSize(splitter);
    CWnd* a = splitter.GetPane(0, 0);
    CWnd* b = splitter.GetPane(0, 1);
    CWnd* c = splitter.GetPane(0, 2);
    frame_->SetActiveView(static_cast<CView*>(b));

    ASSERT_TRUE(splitter.HideColumn(1));
    EXPECT_EQ(splitter.GetColumnCount(), 2);
    EXPECT_FALSE(b->IsWindowVisible());
    EXPECT_EQ(splitter.GetPane(0, 1), c);
    // Panes are found by id, so those after the hidden column are renumbered to close the gap;
    // pane c takes the id that b had.
    EXPECT_EQ(c->GetDlgCtrlID(), splitter.IdFromRowCol(0, 1));
    EXPECT_FALSE(splitter.IsChildPane(b, nullptr, nullptr));
    EXPECT_EQ(Placed(c), CRect(kPaneSize.cx + 1, 0, size.cx, size.cy));
    // The pane that took the hidden one's place is active.
    EXPECT_EQ(ActiveView(), c);

    ASSERT_TRUE(splitter.ShowColumn(1));
    // The column is already shown, so the second call has nothing to bring back and fails.
    EXPECT_FALSE(splitter.ShowColumn(1));
    EXPECT_TRUE(b->IsWindowVisible());
    EXPECT_EQ(splitter.GetPane(0, 1), b);
    EXPECT_EQ(splitter.GetPane(0, 2), c);
    EXPECT_EQ(Placed(a), CRect(0, 0, kPaneSize.cx, size.cy));
    // Pane a takes 0 to 100, the bar 1, pane b its own 120 from 101 to 221, and c starts after the
    // next bar at 222.
    EXPECT_EQ(Placed(b), CRect(kPaneSize.cx + 1, 0, kPaneSize.cx + 121, size.cy));
    EXPECT_EQ(Placed(c), CRect(kPaneSize.cx + 122, 0, size.cx, size.cy));

    // The first and the last go too, but never the only one.
    ASSERT_TRUE(splitter.HideColumn(0));
    // Indexes count the visible columns: with a gone, b is 0 and c is 1, so this hides c and
    // leaves b alone.
    ASSERT_TRUE(splitter.HideColumn(1));
    EXPECT_EQ(splitter.GetPane(0, 0), b);
    EXPECT_FALSE(splitter.HideColumn(0));
    EXPECT_EQ(Placed(b), CRect(0, 0, size.cx, size.cy));
    // The columns come back in the reverse order of hiding, so each index means the same place as
    // when it was hidden.
    ASSERT_TRUE(splitter.ShowColumn(1));
    ASSERT_TRUE(splitter.ShowColumn(0));
    EXPECT_EQ(splitter.GetPane(0, 0), a);
    EXPECT_EQ(splitter.GetPane(0, 1), b);
    EXPECT_EQ(splitter.GetPane(0, 2), c);
    EXPECT_TRUE(a->IsWindowVisible() && c->IsWindowVisible());
}

TEST_F(SplitterTest, HidingARowOfTwoByTwoHidesBothItsPanes) {
    TestSplitter splitter(1);
    Build(splitter, 2, 2);
    const CSize size = ClientSize(splitter);
    CWnd* top[] = {splitter.GetPane(0, 0), splitter.GetPane(0, 1)};
    CWnd* bottom[] = {splitter.GetPane(1, 0), splitter.GetPane(1, 1)};
    ASSERT_TRUE(splitter.HideRow(0));
    EXPECT_EQ(splitter.GetRowCount(), 1);
    EXPECT_FALSE(top[0]->IsWindowVisible() || top[1]->IsWindowVisible());
    // The rows below move up, so row 0 now names the panes of the former bottom row.
    EXPECT_EQ(splitter.GetPane(0, 1), bottom[1]);
    EXPECT_EQ(Placed(bottom[0]), CRect(0, 0, kPaneSize.cx, size.cy));
    // A hidden row's panes follow when a column goes and comes back.
    ASSERT_TRUE(splitter.HideColumn(0));
    ASSERT_TRUE(splitter.ShowColumn(0));
    ASSERT_TRUE(splitter.ShowRow(0));
    EXPECT_EQ(splitter.GetPane(0, 0), top[0]);
    EXPECT_EQ(splitter.GetPane(0, 1), top[1]);
    EXPECT_EQ(splitter.GetPane(1, 0), bottom[0]);
    EXPECT_EQ(Placed(top[1]), CRect(kPaneSize.cx + 1, 0, size.cx, kPaneSize.cy));
}

TEST_F(SplitterTest, TabAndShiftTabCycleTheActivePaneInRowOrder) {
    TestSplitter splitter;
    Build(splitter, 2, 2);
    frame_->SetActiveView(static_cast<CView*>(splitter.GetPane(0, 0)));
    ASSERT_EQ(CWnd::GetFocus(), splitter.GetPane(0, 0));
    // The order runs along each row and then down, and the last step wraps from the final pane to
    // the first.
    for (auto [row, col] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}, std::pair{0, 0}}) {
        PressKey(VK_TAB);
        EXPECT_EQ(ActiveView(), splitter.GetPane(row, col)) << row << "," << col;
        EXPECT_EQ(CWnd::GetFocus(), splitter.GetPane(row, col));
    }
    // Going back from the first pane wraps to the last.
    for (auto [row, col] : {std::pair{1, 1}, std::pair{1, 0}, std::pair{0, 1}}) {
        PressWith(VK_SHIFT, VK_TAB);
        EXPECT_EQ(ActiveView(), splitter.GetPane(row, col)) << row << "," << col;
    }
    EXPECT_TRUE(splitter.CanActivateNext());
}

TEST_F(SplitterTest, TabCyclesThroughTheViewsOfNestedSplitters) {
    TestSplitter outer(1);
    TestSplitter inner(1);
    BuildNested(outer, inner);
    frame_->RecalcLayout();
    // Depth first: both views of the inner splitter come before the outer one's second column.
    CWnd* order[] = {inner.GetPane(0, 0), inner.GetPane(1, 0), outer.GetPane(0, 1)};
    // Activating the nested cell activates its first view.
    outer.SetActivePane(0, 0);
    EXPECT_EQ(ActiveView(), order[0]);
    for (int step = 1; step <= 3; ++step) {
        PressKey(VK_TAB);
        // The remainder wraps the third step back to order[0], from which Shift+Tab then goes to
        // order[2].
        EXPECT_EQ(ActiveView(), order[step % 3]) << "step " << step;
    }
    PressWith(VK_SHIFT, VK_TAB);
    EXPECT_EQ(ActiveView(), order[2]);
    PressWith(VK_SHIFT, VK_TAB);
    EXPECT_EQ(ActiveView(), order[1]);
}

TEST_F(SplitterTest, BarsCrossingsAndBordersArePaintedInTheStandardLook) {
    TestSplitter splitter(6, 2);
    Build(splitter, 2, 2);
    const CSize size = ClientSize(splitter);
    // Building has already painted the splitter, so those notes are dropped to leave one paint to
    // count.
    splitter.drawn.clear();
    PaintRecorded(splitter.m_hWnd);
    // Panes begin inside the border; bars follow them across the whole window.
    const int barX = 2 + kPaneSize.cx;
    const int barY = 2 + kPaneSize.cy;
    const CRect columnBar(barX, 0, barX + 6, size.cy);
    const CRect rowBar(0, barY, size.cx, barY + 6);
    // One column bar, one row bar, their crossing and four pane borders, noted in the order they
    // are drawn.
    ASSERT_EQ(splitter.drawn.size(), 7u);
    EXPECT_EQ(splitter.drawn[0].type, CSplitterWnd::splitBar);
    EXPECT_EQ(splitter.drawn[0].rect, columnBar);
    EXPECT_EQ(splitter.drawn[1].type, CSplitterWnd::splitBar);
    EXPECT_EQ(splitter.drawn[1].rect, rowBar);
    EXPECT_EQ(splitter.drawn[2].type, CSplitterWnd::splitIntersection);
    EXPECT_EQ(splitter.drawn[2].rect, CRect(barX, barY, barX + 6, barY + 6));
    EXPECT_EQ(splitter.drawn[3].type, CSplitterWnd::splitBorder);
    // A pane's border lies around it, reaching 2 pixels over the bar on each side: the first ends
    // at 104 and the last begins at 106. Borders are drawn after the bars and so cover them there.
    EXPECT_EQ(splitter.drawn[3].rect, CRect(0, 0, barX + 2, barY + 2));
    EXPECT_EQ(splitter.drawn[6].rect, CRect(barX + 4, barY + 4, size.cx, size.cy));
    // On the screen: a raised bar with a face, the square where bars
    // cross, and the sunken border of a pane.
    struct Probe {
        POINT at;
        // An index for GetSysColor rather than a colour, so the check follows the system colours.
        int color;
    };
    for (const Probe& p : {Probe{{barX, 40}, COLOR_3DLIGHT}, Probe{{barX + 1, 40}, COLOR_3DHILIGHT},
                           Probe{{barX + 2, 40}, COLOR_3DFACE}, Probe{{barX + 5, 40}, COLOR_3DDKSHADOW},
                           Probe{{barX + 3, barY + 3}, COLOR_3DFACE}, Probe{{0, 40}, COLOR_3DSHADOW},
                           Probe{{1, 40}, COLOR_3DDKSHADOW}}) {
        EXPECT_EQ(ScreenPixel(splitter.m_hWnd, p.at), GetSysColor(p.color)) << p.at.x << "," << p.at.y;
    }
}

}  // namespace
}  // namespace afxtest
