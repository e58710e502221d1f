/*
 * Builds real splitters on the fixture's page and checks how they move the focus, answer drags,
 * share out widths, hide panes and pass messages on. Build fills the cells with views that record
 * their calls; a test then presses keys, drags a bar or sends a message, and reads the focus view,
 * the column widths or the recorded calls. Tests that loop destroy their splitter at the end of
 * each pass, because the next one is built on the same page.
 */
#include <string>
#include <vector>

#include "messages/RegisteredMessages.h"
#include "platform/afx/CCreateContext.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "shell/CKxSplitterWnd.h"
#include "shell/PaneKeyGrid.h"
#include "shell/ST_SplitterWnd.h"
#include "tests/shell/PageFrameFixture.h"

namespace shelltest {

// A grid that takes the page's focus by itself when it is willing to.
class KeyGridView : public CView, public PaneKeyGrid {
    DECLARE_DYNCREATE(KeyGridView)
public:
    // Static because the splitter creates the view from its runtime class. The value outlives a
    // test, so set it before each key.
    static bool s_accept;
    void OnDraw(CDC*) override {}
    // Only gives the answer and sets no focus, so a focus that moves to the grid was moved by the
    // caller.
    BOOL TakePaneFocus(CWnd*, UINT) override { return s_accept; }
};
bool KeyGridView::s_accept = false;
IMPLEMENT_DYNCREATE(KeyGridView, CView)

namespace {

class SplitterTest : public PageFrameTest {
protected:
    // The splitter over the page, with a view of the class in each cell
    // of kPaneSize.
    void Build(CKxSplitterWnd& splitter, int rows, int cols, CRuntimeClass* lower = nullptr) {
        ASSERT_TRUE(splitter.CreateStatic(page_, rows, cols));
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < cols; ++col) {
                CCreateContext context;
                // Only the last row takes the other class.
                CRuntimeClass* cls = lower && row == rows - 1 ? lower : RUNTIME_CLASS(RecordingPageView);
                ASSERT_TRUE(splitter.CreateView(row, col, cls, CSize(150, 100), &context));
            }
        }
        page_->RecalcLayout();
        Pump();
    }

    // Null when the pane is of another class, such as KeyGridView.
    static RecordingPageView* View(CSplitterWnd& splitter, int row, int col) {
        return dynamic_cast<RecordingPageView*>(splitter.GetPane(row, col));
    }

    static int ColumnWidth(const CSplitterWnd& splitter, int col) {
        int cur = 0;
        int min = 0;
        splitter.GetColumnInfo(col, cur, min);
        return cur;
    }

    // A key the window got, told to the splitter as the page views tell it.
    static LRESULT KeyFrom(CSplitterWnd& splitter, CWnd* from, UINT vk) {
        // The message must be sent, not posted: the splitter gets the address of this local, which
        // is valid only until the call returns.
        MSG key{from->m_hWnd, WM_KEYDOWN, vk, 0, 0, {}};
        return splitter.SendMessage(g_msgParent, static_cast<WPARAM>(from->m_hWnd.value),
                                    reinterpret_cast<LPARAM>(&key));
    }

    void DragColumnBar(CSplitterWnd& splitter, int from, int to) {
        // The start must lie on the bar, so from is the current width of the first column.
        Drag(splitter.m_hWnd, {from, 40}, {to, 40});
        Pump();
    }
};

TEST_F(SplitterTest, TabFromTheLastPaneGoesToTheFirstAndShiftTabBackToTheLast) {
    CKxSplitterWnd splitter;
    Build(splitter, 2, 1);
    page_->SetFocusView(View(splitter, 1, 0));
    PressKey(VK_TAB);
    EXPECT_EQ(page_->GetFocusView(), View(splitter, 0, 0));
    // Shift is held through the backend so that the Tab sees it down; its own key press is the
    // "key 16" in the list below.
    backend_->KeyDown(VK_SHIFT);
    PressKey(VK_TAB);
    backend_->KeyUp(VK_SHIFT);
    EXPECT_EQ(page_->GetFocusView(), View(splitter, 1, 0));
    // The Tab's character reaches the pane the key left.
    EXPECT_EQ(View(splitter, 0, 0)->calls, (std::vector<std::string>{"gained", "key 16", "key 9", "lost", "char 9"}));
}

TEST_F(SplitterTest, ArrowsLeaveAPageViewOnlyWithShiftAndReachAGridThatTakesThem) {
    struct Case {
        bool shift;
        bool gridAccepts;
        LRESULT result;
        bool moved;
    };
    // Shift and a willing grid are both needed: either one alone returns 0 and leaves the focus on
    // top.
    for (const Case& c : {Case{false, true, 0, false}, Case{true, false, 0, false}, Case{true, true, 1, true}}) {
        SCOPED_TRACE(testing::Message() << "shift " << c.shift << " accepts " << c.gridAccepts);
        CKxSplitterWnd splitter;
        Build(splitter, 2, 1, RUNTIME_CLASS(KeyGridView));
        CWnd* top = splitter.GetPane(0, 0);
        CWnd* grid = splitter.GetPane(1, 0);
        page_->SetFocusView(top);
        KeyGridView::s_accept = c.gridAccepts;
        if (c.shift) backend_->KeyDown(VK_SHIFT);
        // Lets the Shift press arrive first, as KeyFrom sends its key past the input queue.
        Pump();
        EXPECT_EQ(KeyFrom(splitter, top, VK_DOWN), c.result);
        if (c.shift) backend_->KeyUp(VK_SHIFT);
        Pump();
        EXPECT_EQ(page_->GetFocusView(), c.moved ? grid : top);
        splitter.DestroyWindow();
    }
}

TEST_F(SplitterTest, APressOnABarWhileThePageIsBusyStartsNoDrag) {
    CKxSplitterWnd splitter;
    Build(splitter, 1, 2);
    page_->idle = FALSE;
    // The first column is 150 wide, so this point is on the bar. The same press after the page is
    // idle again does capture the mouse, which proves the spot was right.
    Press(splitter.m_hWnd, {150, 40});
    EXPECT_NE(::GetCapture(), splitter.m_hWnd);
    Release(splitter.m_hWnd, {150, 40});
    page_->idle = TRUE;
    Press(splitter.m_hWnd, {150, 40});
    EXPECT_EQ(::GetCapture(), splitter.m_hWnd);
    Release(splitter.m_hWnd, {150, 40});
}

TEST_F(SplitterTest, StyleFiveDoublesTheFirstColumnWithTheWidthOnlyWhenThePageZooms) {
    for (int autoZoom : {1, 0}) {
        SCOPED_TRACE(autoZoom);
        page_->m_entry.autoZoom = autoZoom;
        CKxSplitterWnd splitter;
        Build(splitter, 1, 2);
        splitter.SetSplitterStyle(5);
        splitter.MoveWindow(0, 0, 400, 300);
        splitter.RecalcLayout();
        // The layout at 400 is the base for the zoom: 150 * 800 / 400 = 300.
        ASSERT_EQ(ColumnWidth(splitter, 0), 150);
        splitter.MoveWindow(0, 0, 800, 300);
        splitter.RecalcLayout();
        EXPECT_EQ(ColumnWidth(splitter, 0), autoZoom ? 300 : 150);
        splitter.DestroyWindow();
    }
}

TEST_F(SplitterTest, ATwoPaneSplitterTogglesAPaneBackWithItsSizeAndMaximizesEither) {
    ST_SplitterWnd splitter(7, 1);
    Build(splitter, 1, 2);
    DragColumnBar(splitter, 150, 220);
    ASSERT_EQ(ColumnWidth(splitter, 0), 220);
    splitter.TogglePane(1);
    EXPECT_TRUE(splitter.IsHidden(1));
    EXPECT_EQ(splitter.GetColumnCount(), 1);
    EXPECT_FALSE(splitter.GetPaneChecked(0, 1));
    // Pane 0 is the only one left showing; toggling it must not bring pane 1 back.
    splitter.TogglePane(0);
    EXPECT_TRUE(splitter.IsHidden(1));
    splitter.TogglePane(1);
    EXPECT_FALSE(splitter.IsHidden(1));
    EXPECT_EQ(ColumnWidth(splitter, 0), 220);
    CWnd* second = splitter.GetPane(0, 1);
    splitter.MaximizePane(second);
    EXPECT_TRUE(splitter.IsHidden(0));
    // GetPane counts the visible columns, so with pane 0 hidden the second pane is found at column
    // 0.
    EXPECT_EQ(splitter.GetPane(0, 0), second);
    splitter.MaximizePane(second);
    EXPECT_EQ(splitter.GetColumnCount(), 2);
}

TEST_F(SplitterTest, StyleFiveKeepsTheShareOfTheFirstPaneThatADragSets) {
    ST_SplitterWnd splitter(0, 1);
    Build(splitter, 1, 2);
    splitter.SetSplitterStyle(5);
    splitter.MoveWindow(0, 0, 400, 300);
    // The panes start at half each, whatever size Build asked for. The drag to 100 of 400 makes
    // the share 0.25, which gives 200 of 800.
    EXPECT_EQ(ColumnWidth(splitter, 0), 200);
    DragColumnBar(splitter, 200, 100);
    EXPECT_FLOAT_EQ(*splitter.GetSplitRatio(), 0.25f);
    splitter.MoveWindow(0, 0, 800, 300);
    EXPECT_EQ(ColumnWidth(splitter, 0), 200);
}

TEST_F(SplitterTest, AnAnswerReachesEachViewOfATwoPaneSplitterOnce) {
    ST_SplitterWnd splitter(0, 0);
    Build(splitter, 2, 1);
    EXPECT_EQ(splitter.SendMessage(g_msgCommData, 3, 0), 0);
    // Comparing the whole list also catches a second delivery.
    for (int row : {0, 1}) EXPECT_EQ(View(splitter, row, 0)->calls, (std::vector<std::string>{"answer 3"}));
}

}  // namespace
}  // namespace shelltest
