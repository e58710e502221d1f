/*
 * Follows drawing from a window's paint handler to the pixels on the screen and to the list of
 * recorded primitives. The window counts its paints and keeps the last update rectangle, which
 * lets the tests tell a repaint from drawing done directly through a client or window DC. Screen
 * checks need a Pump first, since that is what gets the paint handler called.
 */
#include "platform/afx/CClientDC.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/CWindowDC.h"
#include "platform/afx/CWnd.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/PaintApi.h"
#include "tests/platform/afx/AfxTest.h"

namespace afxtest {
namespace {

constexpr COLORREF kSky = RGB(0, 128, 255);
constexpr COLORREF kMark = RGB(255, 0, 0);

// Fills its client area and draws a framed box and a label through CDC.
class ChartWnd : public CWnd {
public:
    int paints = 0;
    CRect lastPaint;

protected:
    void OnPaint() {
        // The constructor begins the paint and fills m_ps; the destructor ends it at the close of
        // the handler. A handler without it would leave the window invalid and be called again.
        CPaintDC dc(this);
        ++paints;
        lastPaint = dc.m_ps.rcPaint;
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, kSky);
        CPen pen(PS_SOLID, 1, kMark);
        CPen* oldPen = dc.SelectObject(&pen);
        // With the null brush the rectangle is only a frame, and the sky colour stays visible
        // inside it.
        CBrush* oldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
        dc.Rectangle(10, 10, 30, 20);
        dc.SelectObject(oldBrush);
        // The pen is destroyed before the DC, as it was declared later, so it must no longer be
        // selected by then.
        dc.SelectObject(oldPen);
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(40, 5, "日线");
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ChartWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class PaintPathTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        ASSERT_TRUE(chart_.CreateEx(0, nullptr, "chart", WS_POPUP | WS_VISIBLE, 0, 0, 100, 40, HWND(), HMENU()));
    }

    ChartWnd chart_;
};

TEST_F(PaintPathTest, OnPaintDrawsThroughThePaintDcOntoTheScreen) {
    Pump();
    EXPECT_EQ(chart_.paints, 1);
    EXPECT_EQ(chart_.lastPaint, CRect(0, 0, 100, 40));
    EXPECT_EQ(ScreenPixel(chart_, {5, 5}), kSky);
    // The box starts at x = 10, so (10, 15) lies on its left edge and (20, 15) inside it.
    EXPECT_EQ(ScreenPixel(chart_, {10, 15}), kMark);
    EXPECT_EQ(ScreenPixel(chart_, {20, 15}), kSky);  // the hollow box
    // The paint DC validated what it painted: nothing more comes.
    Pump();
    EXPECT_EQ(chart_.paints, 1);
    chart_.InvalidateRect(CRect(50, 0, 60, 10), FALSE);
    Pump();
    EXPECT_EQ(chart_.paints, 2);
    EXPECT_EQ(chart_.lastPaint, CRect(50, 0, 60, 10));
}

TEST_F(PaintPathTest, OnPaintRecordsItsPrimitives) {
    const auto dc = PaintRecorded(chart_);
    const auto& records = dc->Records();
    // Choosing pen, brush and background mode adds no records; the pen shows up as part of the
    // rectangle's record.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].op, plat::DrawOp::SolidRect);
    EXPECT_EQ(records[0].color, kSky);
    EXPECT_EQ(records[1].op, plat::DrawOp::Rectangle);
    EXPECT_EQ(records[1].rect, CRect(10, 10, 30, 20));
    EXPECT_EQ(records[1].pen.lopnColor, kMark);
    EXPECT_EQ(records[2].op, plat::DrawOp::Text);
    EXPECT_EQ(records[2].text, "日线");
    EXPECT_EQ(records[2].points[0], CPoint(40, 5));
    EXPECT_EQ(dc->GetPixel(10, 15), kMark);
}

TEST_F(PaintPathTest, ClientAndWindowDcsShowWhatTheyDrawWhenReleased) {
    Pump();
    {
        CClientDC dc(&chart_);
        dc.FillSolidRect(0, 0, 4, 4, kMark);
    }
    EXPECT_EQ(ScreenPixel(chart_, {1, 1}), kMark);
    {
        CWindowDC dc(&chart_);
        // This fills the bottom right corner, x 96 to 99 and y 36 to 39, of the 100 x 40 window.
        dc.FillSolidRect(96, 36, 4, 4, kMark);
    }
    EXPECT_EQ(ScreenPixel(chart_, {98, 38}), kMark);
    // Still the one paint from the Pump above: drawing through these DCs doesn't invalidate the
    // window.
    EXPECT_EQ(chart_.paints, 1);
}

}  // namespace
}  // namespace afxtest
