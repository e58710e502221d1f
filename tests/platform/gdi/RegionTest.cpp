/*
 * Treats regions as sets of pixels that are combined, compared, moved, built from polygons and
 * painted. Rectangles include their left and top edges and exclude right and bottom, and many of
 * the probes sit right at that limit. The results are checked by the kind that the call returns
 * and by points that must lie inside or outside.
 */
#include <gtest/gtest.h>

#include "platform/gdi/RegionApi.h"
#include "tests/platform/gdi/Canvas.h"

namespace gditest {
namespace {

TEST(RegionTest, CombineModesAndQueries) {
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), out = CreateRectRgn(0, 0, 0, 0);
    // Square a covers 0 to 9 and b covers 5 to 14 on both axes. (7,7) lies in both, so AND keeps
    // it while XOR and DIFF drop it. (12,2) lies in the bounding box of the union but in neither
    // square.
    const struct {
        int mode;
        int kind;
        POINT in, out;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, {7, 7}, {2, 2}},    {RGN_OR, COMPLEXREGION, {12, 12}, {12, 2}},
        {RGN_XOR, COMPLEXREGION, {2, 2}, {7, 7}},   {RGN_DIFF, COMPLEXREGION, {2, 7}, {7, 7}},
        {RGN_COPY, SIMPLEREGION, {0, 0}, {10, 10}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.kind) << c.mode;
        EXPECT_TRUE(PtInRegion(out, c.in.x, c.in.y)) << c.mode;
        EXPECT_FALSE(PtInRegion(out, c.out.x, c.out.y)) << c.mode;
    }
    RECT box;
    CombineRgn(out, a, b, RGN_OR);
    EXPECT_EQ(GetRgnBox(out, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 15);
    // Sets compare by their pixels, however they were built.
    HRGN square = CreateRectRgn(10, 10, 0, 0);
    // The square above names its corners in reverse order. These pieces cover rows 0 to 3 and 4 to
    // 9, so their union is the same 10x10 area.
    HRGN pieces = CreateRectRgn(0, 0, 10, 4), lower = CreateRectRgn(0, 4, 10, 10);
    CombineRgn(pieces, pieces, lower, RGN_OR);
    EXPECT_TRUE(EqualRgn(square, pieces));
    EXPECT_EQ(OffsetRgn(square, 3, 0), SIMPLEREGION);
    EXPECT_FALSE(EqualRgn(square, pieces));
    // Moved by 3, the square covers x = 3 to 12, so this one-pixel probe touches its last column.
    RECT probe{12, 0, 13, 1};
    EXPECT_TRUE(RectInRegion(square, &probe));
    EXPECT_EQ(CombineRgn(out, a, HRGN(99u), RGN_AND), ERROR);
    for (HRGN r : {a, b, out, square, pieces, lower}) EXPECT_TRUE(DeleteObject(r));
    EXPECT_FALSE(PtInRegion(a, 1, 1));
}

TEST(RegionTest, PolygonRegionsFollowTheFillRule) {
    // A triangle: pixel centres inside belong to it.
    const POINT triangle[] = {{0, 0}, {8, 0}, {0, 8}};
    // A pixel counts by its centre against the slanted edge x + y = 8. (6,0) and (3,3) have
    // centres that sum to 7 and are inside; (7,1), (8,0) and (4,4) sum to 9 and are outside.
    HRGN r = CreatePolygonRgn(triangle, 3, ALTERNATE);
    EXPECT_TRUE(PtInRegion(r, 0, 0));
    EXPECT_TRUE(PtInRegion(r, 6, 0));
    EXPECT_FALSE(PtInRegion(r, 7, 1));
    EXPECT_FALSE(PtInRegion(r, 8, 0));
    EXPECT_TRUE(PtInRegion(r, 3, 3));
    EXPECT_FALSE(PtInRegion(r, 4, 4));
    DeleteObject(r);
    EXPECT_FALSE(CreatePolygonRgn(triangle, 2, ALTERNATE));
    EXPECT_FALSE(CreatePolygonRgn(triangle, 3, 7));
    // Differences between these corners reach 4,000,000,000, more than a 32-bit signed integer
    // holds, so edge arithmetic needs a wider type.
    const POINT huge[] = {{-2000000000, -2000000000}, {2000000000, 0}, {0, 2000000000}};
    HRGN big = CreatePolygonRgn(huge, 3, WINDING);
    EXPECT_TRUE(PtInRegion(big, 0, 0));
    DeleteObject(big);
}

TEST(RegionTest, PaintingRegions) {
    Canvas canvas(12, 12);
    HRGN region = CreateRectRgn(2, 2, 10, 10);
    HRGN hole = CreateRectRgn(5, 5, 7, 7);
    CombineRgn(region, region, hole, RGN_DIFF);
    HBRUSH red = CreateSolidBrush(kRed);
    // The frame is 2 wide on vertical edges and 1 high on horizontal ones, and it follows the hole
    // too. Row 4 lies just above the hole, so columns 5 and 6 are painted; in row 5 the outer and
    // inner sides merge into three pixels.
    EXPECT_TRUE(FrameRgn(canvas.dc, region, red, 2, 1));
    EXPECT_EQ(canvas.Row(2, kRed), "..########..");
    EXPECT_EQ(canvas.Row(3, kRed), "..##....##..");
    EXPECT_EQ(canvas.Row(4, kRed), "..##.##.##..");
    EXPECT_EQ(canvas.Row(5, kRed), "..###..###..");

    Scramble(canvas, 12, 12);
    auto before = canvas.Pixels();
    InvertRgn(canvas.dc, region);
    EXPECT_NE(canvas.Pixels(), before);
    // Inverting twice restores the pixels, whatever colours were there.
    InvertRgn(canvas.dc, region);
    EXPECT_EQ(canvas.Pixels(), before);

    EXPECT_TRUE(FillRgn(canvas.dc, region, red));
    EXPECT_EQ(canvas.Count(kRed), 64 - 4);
    EXPECT_FALSE(FillRgn(canvas.dc, region, HBRUSH(123u)));
    EXPECT_FALSE(PaintRgn(canvas.dc, HRGN()));
    DeleteObject(red);
    DeleteObject(hole);
    DeleteObject(region);
}

}  // namespace
}  // namespace gditest
