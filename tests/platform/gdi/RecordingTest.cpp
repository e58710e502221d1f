#include <gtest/gtest.h>

#include "platform/gdi/CBrush.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/RecordingDC.h"
#include "tests/platform/gdi/Canvas.h"

namespace gditest {
namespace {

// A painter of the kind the views have: a dotted box, a filled marker and
// a value line, drawn through CDC with objects restored afterwards.
void PaintMarker(CDC& dc, const CRect& box) {
    CPen dotted(PS_DOT, 1, kRed);
    CPen* oldPen = dc.SelectObject(&dotted);
    CBrush fill(RGB(0, 0, 255));
    CBrush* oldBrush = dc.SelectObject(&fill);
    dc.MoveTo(box.left, box.top);
    dc.LineTo(box.right, box.top);
    dc.Rectangle(box.left + 2, box.top + 2, box.left + 6, box.top + 6);
    dc.FillSolidRect(box.right - 3, box.bottom - 3, 3, 3, kBlack);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

TEST(RecordingTest, PainterPrimitivesInDeviceCoordinates) {
    plat::RecordingDC dc(40, 30);
    dc.SetWindowOrg(-10, -5);  // the painter's logical origin sits at (10, 5)
    dc.IntersectClipRect(-10, -5, 20, 20);
    PaintMarker(dc, CRect(0, 0, 12, 10));
    const auto& records = dc.Records();
    ASSERT_EQ(records.size(), 3u);

    EXPECT_EQ(records[0].op, plat::DrawOp::Line);
    ASSERT_EQ(records[0].points.size(), 2u);
    EXPECT_EQ(records[0].points[0].x, 10);
    EXPECT_EQ(records[0].points[1].x, 22);
    EXPECT_EQ(records[0].pen.lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(records[0].pen.lopnColor, kRed);
    EXPECT_EQ(records[0].clipBox.right, 30);

    auto rects = dc.RecordsOf(plat::DrawOp::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].rect.left, 12);
    EXPECT_EQ(rects[0].rect.bottom, 11);
    EXPECT_EQ(rects[0].brush.lbColor, RGB(0, 0, 255));
    EXPECT_EQ(rects[0].rop, static_cast<DWORD>(R2_COPYPEN));

    EXPECT_EQ(records[2].op, plat::DrawOp::SolidRect);
    EXPECT_EQ(records[2].color, kBlack);
    EXPECT_EQ(records[2].rect.left, 19);

    // The DC draws as well as it records, and the painter left it clean.
    EXPECT_EQ(dc.GetPixel(10, 8), kBlack);
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(8, 8), kWhite);
    EXPECT_EQ(dc.GetCurrentPen()->m_hObject, GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetObjectType(dc.m_hDC), OBJ_DC);
}

}  // namespace
}  // namespace gditest
