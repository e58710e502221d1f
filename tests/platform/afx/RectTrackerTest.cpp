// The rectangle tracker: what a point hits, how a drag moves or resizes
// the rectangle (inverted or not) and how Escape restores it, and how it
// is drawn.

#include <gtest/gtest.h>

#include "platform/afx/CRectTracker.h"
#include "platform/afx/CWnd.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "tests/platform/afx/AfxTest.h"

namespace afxtest {
namespace {

constexpr UINT kResizable = CRectTracker::solidLine | CRectTracker::resizeInside;

class RectTrackerTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        // A popup at the screen's origin: client and screen points agree.
        wnd_.Attach(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 400, 300}));
    }
    void TearDown() override {
        wnd_.DestroyWindow();
        AfxTest::TearDown();
    }
    // The mouse goes to `to` and lets go; Track then runs from `from`.
    BOOL Drag(CRectTracker& tracker, CPoint from, CPoint to, BOOL allowInvert, bool escape = false) {
        backend_->MouseMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
        backend_->MouseMove(to);
        if (escape) backend_->KeyDown(VK_ESCAPE);
        backend_->MouseUp(to);
        const BOOL tracked = tracker.Track(&wnd_, from, allowInvert);
        Pump();
        return tracked;
    }

    CWnd wnd_;
};

TEST_F(RectTrackerTest, APointHitsAHandleTheInsideOrNothing) {
    const CRect rect(100, 100, 200, 180);
    CRectTracker tracker(&rect, kResizable);
    struct Case {
        CPoint point;
        int hit;
    };
    const Case cases[] = {
        {{101, 101}, CRectTracker::hitTopLeft},   {{198, 102}, CRectTracker::hitTopRight},
        {{199, 179}, CRectTracker::hitBottomRight}, {{100, 175}, CRectTracker::hitBottomLeft},
        {{150, 101}, CRectTracker::hitTop},       {{198, 140}, CRectTracker::hitRight},
        {{148, 177}, CRectTracker::hitBottom},    {{102, 139}, CRectTracker::hitLeft},
        {{130, 120}, CRectTracker::hitMiddle},    {{99, 99}, CRectTracker::hitNothing},
        {{200, 140}, CRectTracker::hitNothing},
    };
    for (const Case& c : cases) EXPECT_EQ(tracker.HitTest(c.point), c.hit) << c.point.x << "," << c.point.y;
    // Without resizing only the inside; an empty rectangle has nothing.
    tracker.m_nStyle = CRectTracker::solidLine;
    EXPECT_EQ(tracker.HitTest({101, 101}), CRectTracker::hitMiddle);
    tracker.m_rect.SetRect(-1, -1, -1, -1);
    EXPECT_EQ(tracker.HitTest({-1, -1}), CRectTracker::hitNothing);
    // Inverted, the handle under the top-left corner is the bottom right.
    tracker.m_rect.SetRect(200, 180, 100, 100);
    EXPECT_EQ(tracker.NormalizeHit(CRectTracker::hitTopLeft), CRectTracker::hitBottomRight);
    EXPECT_EQ(tracker.NormalizeHit(CRectTracker::hitLeft), CRectTracker::hitRight);
}

TEST_F(RectTrackerTest, DragsMoveOrResizeAndEscapeRestores) {
    const CRect rect(100, 100, 200, 180);
    CRectTracker tracker(&rect, kResizable);
    EXPECT_TRUE(Drag(tracker, {150, 140}, {170, 150}, TRUE));
    EXPECT_EQ(tracker.m_rect, CRect(120, 110, 220, 190));
    // The top-left handle dragged past the opposite corner: inverted, then
    // normalised.
    EXPECT_TRUE(Drag(tracker, {122, 112}, {262, 242}, TRUE));
    EXPECT_EQ(tracker.m_rect, CRect(220, 190, 260, 240));
    // Without inversion the edges stop short of the opposite ones.
    EXPECT_TRUE(Drag(tracker, {222, 192}, {300, 290}, FALSE));
    EXPECT_EQ(tracker.m_rect, CRect(259, 239, 260, 240));
    tracker.m_rect = rect;
    EXPECT_FALSE(Drag(tracker, {198, 140}, {250, 140}, TRUE, true));
    EXPECT_EQ(tracker.m_rect, rect);
    EXPECT_EQ(::GetCapture(), HWND());
}

// On white: the frame one pixel outside inverted to black, the inside
// left alone, the handles black.
TEST_F(RectTrackerTest, TheFrameIsInvertedOutsideAndTheHandlesAreBlack) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(200, 200, 1, 32, nullptr));
    CBitmap* previous = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 200, 200, RGB(255, 255, 255));
    const CRect rect(50, 50, 150, 120);
    CRectTracker(&rect, kResizable).Draw(&dc);
    EXPECT_EQ(dc.GetPixel(70, 49), RGB(0, 0, 0)) << "frame";
    EXPECT_EQ(dc.GetPixel(150, 100), RGB(0, 0, 0)) << "frame";
    EXPECT_EQ(dc.GetPixel(70, 48), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(100, 60), RGB(255, 255, 255)) << "inside";
    EXPECT_EQ(dc.GetPixel(53, 53), RGB(0, 0, 0)) << "top-left handle";
    EXPECT_EQ(dc.GetPixel(96, 116), RGB(0, 0, 0)) << "bottom handle";
    dc.SelectObject(previous);
}

}  // namespace
}  // namespace afxtest
