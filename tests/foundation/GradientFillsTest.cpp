/*
 * Draws gradients into a recording device context and checks the recorded lines and filled bands,
 * mostly by position and colour. FillGradientRect draws one-pixel lines, FillGradientBands fills
 * rectangles, and both stop one step short of the end colour. Records pile up in the context, so
 * later counts include earlier calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/GradientFills.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/DrawRecord.h"
#include "platform/gdi/RecordingDC.h"

namespace foundation_test {
namespace {

std::vector<plat::DrawRecord> Lines(const plat::RecordingDC& dc) { return dc.RecordsOf(plat::DrawOp::Line); }

TEST(GradientFillsTest, RowsRunFromTheNearColourAtTheTopTowardsTheFarColour) {
    plat::RecordingDC dc(40, 40);
    // The far colour is passed before the near one. Red thus starts at 200 and falls by (200 - 0)
    // / 4 = 50 a row, ending at 50 rather than 0.
    FillGradientRect(&dc, 2, 10, 30, 14, 0, RGB(0, 100, 255), RGB(200, 0, 55));
    const auto lines = Lines(dc);
    ASSERT_EQ(lines.size(), 4u);
    // Per channel near - (near - far) / 4 * i, truncated.
    const COLORREF expected[] = {RGB(200, 0, 55), RGB(150, 25, 105), RGB(100, 50, 155), RGB(50, 75, 205)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].pen.lopnColor, expected[i]);
        EXPECT_EQ(lines[i].pen.lopnWidth.x, 1);
        EXPECT_EQ(lines[i].points[0].x, 2);
        EXPECT_EQ(lines[i].points[1].x, 30);
        EXPECT_EQ(lines[i].points[0].y, 10 + i);
    }
    // The right edge is exclusive: column 29 is painted and column 30 keeps the white background.
    EXPECT_EQ(dc.GetPixel(29, 13), RGB(50, 75, 205));
    EXPECT_EQ(dc.GetPixel(30, 13), RGB(255, 255, 255));
}

TEST(GradientFillsTest, ColumnsRunFromLeftToRightAndOtherDirectionsOrEmptyRectanglesDrawNothing) {
    plat::RecordingDC dc(40, 40);
    FillGradientRect(&dc, 5, 0, 8, 20, 1, RGB(0, 0, 0), RGB(90, 90, 90));
    const auto columns = Lines(dc);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[2].points[0].x, 7);
    EXPECT_EQ(columns[2].points[1].y, 20);
    // The last of three columns has 90 - (90 - 0) / 3 * 2 = 30 in each channel.
    EXPECT_EQ(columns[2].pen.lopnColor, RGB(30, 30, 30));
    // Equal top and bottom leave no rows, and direction 2 is neither rows (0) nor columns (1), so
    // the count stays at 3.
    FillGradientRect(&dc, 0, 5, 20, 5, 0, RGB(0, 0, 0), RGB(9, 9, 9));
    FillGradientRect(&dc, 0, 0, 20, 20, 2, RGB(0, 0, 0), RGB(9, 9, 9));
    EXPECT_EQ(Lines(dc).size(), 3u);
}

TEST(GradientFillsTest, BandsStepFromTheFirstColourAndOnlyColourBytesCount) {
    plat::RecordingDC dc(40, 40);
    // The top byte of 0xFF000000 is ignored, which makes the end colour black. Red then steps by
    // 200 / 4 = 50, and the columns start at x = 3, one to the left of the rectangle.
    FillGradientBands(&dc, RECT{4, 2, 8, 6}, RGB(200, 100, 40), 0xFF000000, TRUE);
    const auto bands = dc.RecordsOf(plat::DrawOp::FillRect);
    ASSERT_EQ(bands.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(bands[k].rect.left, 3 + k);
        EXPECT_EQ(bands[k].rect.right, 4 + k);
        EXPECT_EQ(bands[k].rect.top, 2);
        EXPECT_EQ(bands[k].rect.bottom, 6);
        EXPECT_EQ(bands[k].brush.lbColor, RGB(200 - 50 * k, 100 - 25 * k, 40 - 10 * k));
    }
    FillGradientBands(&dc, RECT{4, 2, 8, 6}, RGB(0, 0, 0), RGB(100, 0, 0), FALSE);
    const auto rows = dc.RecordsOf(plat::DrawOp::FillRect);
    // Four earlier columns plus four new rows; index 7 is the last row, with red at 100 / 4 * 3 =
    // 75.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[7].rect.top, 5);
    EXPECT_EQ(rows[7].rect.left, 4);
    EXPECT_EQ(rows[7].rect.right, 8);
    EXPECT_EQ(rows[7].brush.lbColor, RGB(75, 0, 0));
}

TEST(GradientFillsTest, BandsNeedARectangleWithAreaThatStartsInside) {
    plat::RecordingDC dc(40, 40);
    // In turn: no width, no height, right edge before the left one, and a negative left edge. The
    // call after the loop adds a negative top.
    const RECT refused[] = {{4, 2, 4, 6}, {4, 6, 8, 6}, {8, 2, 4, 6}, {-2, 2, 4, 6}};
    for (const RECT& rect : refused) FillGradientBands(&dc, rect, RGB(0, 0, 0), RGB(9, 9, 9), TRUE);
    FillGradientBands(&dc, RECT{4, -3, 8, 6}, RGB(0, 0, 0), RGB(9, 9, 9), FALSE);
    EXPECT_TRUE(dc.Records().empty());
}

}  // namespace
}  // namespace foundation_test
