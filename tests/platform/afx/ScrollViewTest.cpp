/*
 * Checks how a scroll view turns its content size into scroll bars, positions and a drawing
 * origin. The fixture puts a small view over larger content; the tests then scroll, resize or
 * change the mapping mode and compare the bar state with the reported position. Expected ends are
 * computed from the current client area, since showing or hiding a bar changes it.
 */
#include "platform/afx/CCreateContext.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CScrollView.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/win/ScrollBarApi.h"
#include "tests/platform/afx/AfxTest.h"

namespace afxtest {
namespace {

// Shows 600 x 1000 pixels with lines of 20 and pages of 200.
class TallView : public CScrollView {
    DECLARE_DYNCREATE(TallView)
public:
    // The viewport origin of the latest paint; it is stale until the view draws again.
    CPoint originSeen;

    void OnDraw(CDC* pDC) override { originSeen = pDC->GetViewportOrg(); }
};

IMPLEMENT_DYNCREATE(TallView, CScrollView)

class ScrollViewTest : public AfxTest {
protected:
    // The view gets its size before its scroll sizes, as the bars follow from comparing the two.
    void SetUp() override {
        AfxTest::SetUp();
        frame_ = MakeFrame(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300});
        ASSERT_TRUE(frame_);
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(TallView);
        view_ = static_cast<TallView*>(frame_->CreateView(&context));
        ASSERT_TRUE(view_);
        view_->MoveWindow(0, 0, 300, 200);
        view_->SetScrollSizes(MM_TEXT, CSize(600, 1000), CSize(200, 200), CSize(20, 20));
    }

    SCROLLINFO Bar(int bar) const {
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        ::GetScrollInfo(view_->m_hWnd, bar, &info);
        return info;
    }

    CFrameWnd* frame_ = nullptr;
    TallView* view_ = nullptr;
};

TEST_F(ScrollViewTest, BarsShowWhereTheContentDoesNotFitWithTheWindowAsPage) {
    EXPECT_TRUE(view_->GetStyle() & WS_VSCROLL);
    EXPECT_TRUE(view_->GetStyle() & WS_HSCROLL);
    CRect client;
    view_->GetClientRect(&client);
    // The maximum is inclusive: 1000 pixels are numbered 0 to 999.
    EXPECT_EQ(Bar(SB_VERT).nMax, 999);
    EXPECT_EQ(Bar(SB_VERT).nPage, static_cast<UINT>(client.Height()));
    EXPECT_EQ(Bar(SB_HORZ).nPage, static_cast<UINT>(client.Width()));
    // Wide enough for the content: the horizontal bar goes.
    view_->MoveWindow(0, 0, 600 + GetSystemMetrics(SM_CXVSCROLL) + 4, 200);
    EXPECT_FALSE(view_->GetStyle() & WS_HSCROLL);
    EXPECT_TRUE(view_->GetStyle() & WS_VSCROLL);
}

TEST_F(ScrollViewTest, ScrollingMovesByLinesAndPagesWithinTheRange) {
    struct Step {
        UINT code;
        LONG y;
    };
    // Each step starts from the last one's result: 0 + 20, then + 200, then - 20. The -1 stands
    // for the end, known only once the client height is read.
    const Step steps[] = {{SB_LINEDOWN, 20}, {SB_PAGEDOWN, 220}, {SB_LINEUP, 200}, {SB_BOTTOM, -1}, {SB_TOP, 0}};
    CRect client;
    view_->GetClientRect(&client);
    const LONG last = 1000 - client.Height();
    for (const Step& step : steps) {
        // The high byte holds the vertical code; 0xFF in the low byte matches no horizontal one.
        view_->OnScroll(MAKEWORD(0xFF, step.code), 0);
        EXPECT_EQ(view_->GetScrollPosition().y, step.y < 0 ? last : step.y) << step.code;
    }
    view_->ScrollToPosition(CPoint(50, 5000));
    // 5000 is beyond the range and is cut to the last position, while 50 fits and stays.
    EXPECT_EQ(view_->GetScrollPosition(), CPoint(50, last));
    // Drawing sees the viewport moved by the position.
    view_->Invalidate();
    view_->UpdateWindow();
    EXPECT_EQ(view_->originSeen, CPoint(-50, -last));
    // A taller window keeps the position inside the smaller range.
    view_->MoveWindow(0, 0, 300, 250);
    view_->GetClientRect(&client);
    EXPECT_EQ(view_->GetScrollPosition().y, 1000 - client.Height());
}

TEST_F(ScrollViewTest, TheWheelScrollsThreeLinesANotch) {
    // A negative delta turns the wheel towards the user, which scrolls down: 3 lines of 20 pixels.
    view_->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(view_->GetScrollPosition().y, 60);
}

TEST_F(ScrollViewTest, FixedMappingModesScrollInTheirOwnUnits) {
    // Hundredths of an inch at 96 pixels per inch.
    view_->SetScrollSizes(MM_LOENGLISH, CSize(1000, 1000));
    int mode = 0;
    SIZE total;
    SIZE page;
    SIZE line;
    view_->GetDeviceScrollSizes(mode, total, page, line);
    EXPECT_EQ(mode, MM_LOENGLISH);
    // 1000 hundredths are 10 inches, or 960 pixels. With no page or line given, a page is a tenth
    // of that, 96, and a line a tenth of a page, 9.6 cut to 9.
    EXPECT_EQ(CSize(total), CSize(960, 960));
    EXPECT_EQ(CSize(page), CSize(96, 96));
    EXPECT_EQ(CSize(line), CSize(9, 9));
    // The y axis of the mode points up.
    view_->ScrollToPosition(CPoint(100, -100));
    // One inch along each axis is 96 device pixels, counted downwards, while the logical y stays
    // negative.
    EXPECT_EQ(view_->GetDeviceScrollPosition(), CPoint(96, 96));
    EXPECT_EQ(view_->GetScrollPosition(), CPoint(100, -100));
}

}  // namespace
}  // namespace afxtest
