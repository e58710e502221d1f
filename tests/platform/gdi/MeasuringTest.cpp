/*
 * Runs the same painter, Paint, on a canvas DC and on a plat::MeasuringDC, and requires equal
 * measurements from both while the second reports no damage. Paint takes a CDC reference, so
 * identical calls reach either one. The test then selects a bitmap into the measuring DC and
 * expects drawing to land in it.
 */
#include <gtest/gtest.h>

#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/MeasuringDC.h"
#include "platform/gdi/TextApi.h"
#include "platform/gdi/TextConstants.h"
#include "tests/platform/gdi/Canvas.h"

namespace gditest {
namespace {

// A painter's work on a DC: the extents it measures, and its drawing.
struct Measured {
    SIZE extent{};
    CRect wrapped;
    int height = 0;
};

Measured Paint(CDC& dc) {
    CFont font;
    // The size is in tenths of a point, so 120 asks for 12 point.
    font.CreatePointFont(120, "SimSun");
    CFont* old = dc.SelectObject(&font);
    Measured measured;
    GetTextExtentPoint32(dc.m_hDC, "12.34 5600", 10, &measured.extent);
    // With DT_CALCRECT the width of 40 is the wrapping limit, and the height of 0 is replaced by
    // the height the lines need.
    measured.wrapped = CRect(0, 0, 40, 0);
    dc.DrawText(CString("a longer line that wraps"), &measured.wrapped, DT_CALCRECT | DT_WORDBREAK);
    CRect box(2, 2, 60, 30);
    dc.FillSolidRect(&box, kRed);
    dc.MoveTo(0, 0);
    dc.LineTo(50, 20);
    dc.TextOut(4, 4, CString("10.25"));
    measured.height = dc.DrawText(CString("9.99"), &box, DT_RIGHT | DT_SINGLELINE);
    dc.SelectObject(old);
    return measured;
}

TEST(MeasuringTest, MeasuresAsAWindowsDCAndDrawsNothing) {
    Canvas canvas(80, 40);
    CDC drawn;
    drawn.Attach(canvas.dc);
    const Measured expected = Paint(drawn);
    // The canvas still uses this DC, so it is detached before the wrapper's destructor could
    // delete it.
    drawn.Detach();

    plat::MeasuringDC dc(80, 40);
    CRect clip;
    dc.GetClipBox(&clip);
    EXPECT_EQ(clip, CRect(0, 0, 80, 40));
    const Measured measured = Paint(dc);
    EXPECT_EQ(measured.extent.cx, expected.extent.cx);
    EXPECT_EQ(measured.extent.cy, expected.extent.cy);
    EXPECT_EQ(measured.wrapped, expected.wrapped);
    EXPECT_EQ(measured.height, expected.height);
    const RECT damage = plat::TakeDamage(dc.m_hDC);
    EXPECT_TRUE(damage.right <= damage.left || damage.bottom <= damage.top);
    EXPECT_EQ(dc.GetPixel(3, 3), CLR_INVALID);

    // With a bitmap selected it draws as a memory DC.
    CBitmap bitmap;
    bitmap.CreateBitmap(8, 8, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 8, 8, kRed);
    EXPECT_EQ(dc.GetPixel(3, 3), kRed);
    dc.SelectObject(old);
}

}  // namespace
}  // namespace gditest
