/*
 * Draws GDI-style figures (rectangles, ellipses, arcs, pies, chords, rounded rectangles, polygons)
 * on small in-memory canvases and checks which pixels they colour. A test makes a Canvas, selects
 * a pen and a brush into its DC through Tools, draws, then reads the result back by row, by count
 * or pixel by pixel. In most tests black marks the pen's work, red the brush's and white what was
 * left alone, so outline and fill can be judged apart. A Tools object has to be declared after its
 * Canvas, so that it is destroyed while the DC still exists.
 */
#include <gtest/gtest.h>

#include "platform/gdi/ShapeApi.h"
#include "tests/platform/gdi/Canvas.h"

namespace gditest {
namespace {

// Callers pass freshly created objects and keep no handle to them, so the base class is the sole
// holder of the pen and the brush.
struct Tools : Selected {
    Tools(HDC dc, HPEN pen, HBRUSH brush) : Selected(dc, {pen, brush}) {}
};

TEST(ShapeTest, RectangleOutlineExcludesRightAndBottomAndFillKeepsInside) {
    Canvas canvas(10, 8);
    Tools tools(canvas.dc, CreatePen(PS_SOLID, 0, kBlack), CreateSolidBrush(kRed));
    // Right and bottom are exclusive: the outline covers columns 1 to 6 and rows 1 to 5, which
    // leaves columns 2 to 5 of rows 2 to 4 for the brush.
    Rectangle(canvas.dc, 1, 1, 7, 6);
    const std::vector<std::string> outline = {"..........", ".######...", ".#....#...", ".#....#...",
                                              ".#....#...", ".######...", "..........", ".........."};
    EXPECT_EQ(canvas.Rows(kBlack), outline);
    EXPECT_EQ(canvas.Row(3, kRed), "..####....");
    // Edges given in reverse order draw the same.
    Canvas reversed(10, 8);
    Tools again(reversed.dc, CreatePen(PS_SOLID, 0, kBlack), CreateSolidBrush(kRed));
    Rectangle(reversed.dc, 7, 6, 1, 1);
    EXPECT_EQ(reversed.Pixels(), canvas.Pixels());
}

TEST(ShapeTest, NullPenRectangleFillIsOnePixelSmaller) {
    Canvas canvas(10, 8);
    Tools tools(canvas.dc, CreatePen(PS_NULL, 0, 0), CreateSolidBrush(kRed));
    Rectangle(canvas.dc, 1, 1, 7, 6);
    // Without an outline the fill also stops one pixel short on the right and at the bottom: 7 - 1
    // - 1 = 5 columns by 6 - 1 - 1 = 4 rows.
    EXPECT_EQ(canvas.Count(kRed), 5 * 4);
    EXPECT_EQ(canvas.Row(1, kRed), ".#####....");
    EXPECT_EQ(canvas.Row(5, kRed), "..........");
}

// XOR with the same colour twice gives back the old value, and the order does not matter, so the
// second pass need not run backwards. A pixel hit several times in one pass is hit as often in the
// next and cancels too.
TEST(ShapeTest, FiguresDrawnTwiceWithXorRestoreEveryPixel) {
    Canvas canvas(40, 30);
    Scramble(canvas, 40, 30);
    auto before = canvas.Pixels();
    SetROP2(canvas.dc, R2_XORPEN);
    const POINT star[] = {{20, 2}, {26, 27}, {5, 10}, {35, 10}, {14, 27}};
    // The canvas carries over from the thin pen to the wide one, so damage left by width 0 also
    // fails the check for width 3.
    for (int width : {0, 3}) {
        // Both colours have bits set in all three channels; XOR with black would change nothing
        // and the test would pass without proving anything.
        Tools tools(canvas.dc, CreatePen(PS_SOLID, width, RGB(0x33, 0x99, 0xF0)),
                    CreateSolidBrush(RGB(0xA5, 0x5A, 0x0F)));
        for (int pass = 0; pass < 2; ++pass) {
            Rectangle(canvas.dc, 2, 2, 30, 20);
            // This box reaches past the left and bottom edges of the 40 by 30 canvas, so clipped
            // drawing has to cancel out as well.
            Ellipse(canvas.dc, -5, 4, 25, 40);
            RoundRect(canvas.dc, 10, 3, 38, 25, 9, 7);
            Pie(canvas.dc, 4, 4, 36, 28, 36, 4, 4, 28);
            Chord(canvas.dc, 0, 0, 33, 21, 0, 21, 33, 0);
            Arc(canvas.dc, 6, 6, 34, 26, 6, 16, 20, 6);
            Polygon(canvas.dc, star, 5);
        }
        EXPECT_EQ(canvas.Pixels(), before) << "pen width " << width;
    }
}

TEST(ShapeTest, EllipseStaysInsideItsBoxAndIsSymmetric) {
    Canvas canvas(20, 14);
    Tools tools(canvas.dc, CreatePen(PS_SOLID, 0, kBlack), CreateSolidBrush(kRed));
    Ellipse(canvas.dc, 2, 1, 18, 13);
    auto rows = canvas.Rows(kWhite);
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 20; ++x) {
            bool inBox = x >= 2 && x < 18 && y >= 1 && y < 13;
            EXPECT_TRUE(inBox || rows[y][x] == '#') << x << "," << y;
            // The box covers columns 2 to 17, so a column's mirror image is 2 + 18 - 1 - x = 19 -
            // x: column 2 pairs with 17.
            EXPECT_EQ(GetPixel(canvas.dc, x, y) == kWhite, GetPixel(canvas.dc, 19 - x, y) == kWhite)
                << x << "," << y;
        }
    }
    // The outline touches all four sides of the box.
    EXPECT_NE(canvas.Row(1, kBlack), std::string(20, '.'));
    EXPECT_NE(canvas.Row(12, kBlack), std::string(20, '.'));
    EXPECT_EQ(GetPixel(canvas.dc, 10, 7), kRed);
}

TEST(ShapeTest, PolygonFillModes) {
    // Two overlapping squares drawn in the same direction: the overlap
    // winds twice, so only WINDING fills it.
    const POINT squares[] = {{1, 1}, {11, 1}, {11, 11}, {1, 11}, {1, 1},
                             {6, 6}, {16, 6}, {16, 16}, {6, 16}, {6, 6}};
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas canvas(20, 20);
        Tools tools(canvas.dc, CreatePen(PS_NULL, 0, 0), CreateSolidBrush(kRed));
        SetPolyFillMode(canvas.dc, mode);
        // The ten points form one polygon. The link from (1,1) to (6,6) is walked out and, on
        // closing, back again, so it encloses no area and adds nothing to either fill.
        Polygon(canvas.dc, squares, 10);
        // (3,3) lies in the first square alone and is wound once, so both modes fill it; (8,8)
        // lies in both and is wound twice, even for ALTERNATE but non-zero for WINDING.
        EXPECT_EQ(GetPixel(canvas.dc, 3, 3), kRed);
        EXPECT_EQ(GetPixel(canvas.dc, 8, 8), mode == WINDING ? kRed : kWhite) << mode;
        EXPECT_EQ(GetPixel(canvas.dc, 11, 3), kWhite);
    }
}

TEST(ShapeTest, PolygonOutlineRunsThroughItsVertices) {
    Canvas canvas(12, 12);
    Tools tools(canvas.dc, CreatePen(PS_SOLID, 0, kBlack), CreateSolidBrush(kRed));
    const POINT triangle[] = {{1, 1}, {9, 1}, {1, 9}};
    Polygon(canvas.dc, triangle, 3);
    for (const auto& p : triangle) EXPECT_EQ(GetPixel(canvas.dc, p.x, p.y), kBlack);
    // The slanted side runs along x + y = 10: (3,3) sums to 6 and is inside, (8,8) sums to 16 and
    // is outside.
    EXPECT_EQ(GetPixel(canvas.dc, 3, 3), kRed);
    EXPECT_EQ(GetPixel(canvas.dc, 8, 8), kWhite);
}

TEST(ShapeTest, ArcsPiesAndChords) {
    Canvas whole(24, 24), arc(24, 24);
    {
        Tools a(whole.dc, CreatePen(PS_SOLID, 0, kBlack), CreateSolidBrush(kRed));
        Ellipse(whole.dc, 2, 2, 22, 22);
        Tools b(arc.dc, CreatePen(PS_SOLID, 0, kBlack), CreateSolidBrush(kRed));
        // Equal start and end rays give the whole outline.
        Arc(arc.dc, 2, 2, 22, 22, 12, 30, 12, 30);
    }
    EXPECT_EQ(arc.Rows(kBlack), whole.Rows(kBlack));
    // An arc leaves the interior alone even with a brush selected.
    EXPECT_EQ(arc.Count(kRed), 0);

    // A quarter pie from the right (3 o'clock) counter-clockwise to the top.
    Canvas pie(24, 24);
    Tools tools(pie.dc, CreatePen(PS_SOLID, 0, kBlack), CreateSolidBrush(kRed));
    // The last four numbers are points that give directions from the centre (12,12) and need not
    // lie on the curve: (30,12) points right and (12,0) points up. The four samples below take one
    // pixel from each quarter.
    Pie(pie.dc, 2, 2, 22, 22, 30, 12, 12, 0);
    EXPECT_EQ(GetPixel(pie.dc, 16, 7), kRed);
    EXPECT_EQ(GetPixel(pie.dc, 7, 7), kWhite);
    EXPECT_EQ(GetPixel(pie.dc, 16, 16), kWhite);
    EXPECT_EQ(GetPixel(pie.dc, 7, 16), kWhite);

    // A chord cutting off the top right: the centre stays empty.
    Canvas chord(24, 24);
    Tools chordTools(chord.dc, CreatePen(PS_NULL, 0, 0), CreateSolidBrush(kRed));
    Chord(chord.dc, 2, 2, 22, 22, 30, 12, 12, 0);
    // The chord joins (22,12) and (12,2). (18,5) is beyond that line yet within the radius of 10;
    // (11,11) is on the centre's side of it.
    EXPECT_EQ(GetPixel(chord.dc, 18, 5), kRed);
    EXPECT_EQ(GetPixel(chord.dc, 11, 11), kWhite);
}

TEST(ShapeTest, RoundRectLeavesItsCornersOut) {
    Canvas canvas(20, 14);
    Tools tools(canvas.dc, CreatePen(PS_SOLID, 0, kBlack), CreateSolidBrush(kRed));
    // An 8 by 8 corner ellipse rounds off about 4 pixels along each side, so the corner pixels
    // stay white while (10,1) and (1,7) sit on straight edges.
    RoundRect(canvas.dc, 1, 1, 19, 13, 8, 8);
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), kWhite);
    EXPECT_EQ(GetPixel(canvas.dc, 18, 12), kWhite);
    EXPECT_EQ(GetPixel(canvas.dc, 10, 1), kBlack);
    EXPECT_EQ(GetPixel(canvas.dc, 1, 7), kBlack);
    EXPECT_EQ(GetPixel(canvas.dc, 10, 7), kRed);
}

TEST(ShapeTest, EmptyAndHugeFiguresAreSafe) {
    Canvas canvas;
    Tools tools(canvas.dc, CreatePen(PS_SOLID, 2, kBlack), CreateSolidBrush(kRed));
    auto before = canvas.Pixels();
    // A figure without area succeeds and draws nothing, whereas a null point array is an error.
    EXPECT_TRUE(Rectangle(canvas.dc, 5, 5, 5, 9));
    EXPECT_TRUE(Ellipse(canvas.dc, 3, 3, 3, 3));
    EXPECT_FALSE(Polygon(canvas.dc, nullptr, 3));
    EXPECT_EQ(canvas.Pixels(), before);
    // The width of 4,000,000,000 does not fit a signed 32-bit int, so right minus left has to be
    // worked out without overflow. From here on just the return values are checked.
    EXPECT_TRUE(Ellipse(canvas.dc, -2000000000, -2000000000, 2000000000, 2000000000));
    EXPECT_TRUE(Rectangle(canvas.dc, -2000000000, 4, 2000000000, 8));
    const POINT far[] = {{-2000000000, 0}, {2000000000, 3}, {0, 2000000000}};
    EXPECT_TRUE(Polygon(canvas.dc, far, 3));
    EXPECT_FALSE(Rectangle(HDC(12345u), 0, 0, 5, 5));
}

// Figures are worked out over the clip widened by the pen: one with a pen
// wider than the layer draws fails and touches nothing (a pen 4 194 304
// pixels wide asked for terabytes), while the widest drawn still draws.
TEST(ShapeTest, AFigureWithAPenTooWideToDrawFails) {
    Canvas canvas;
    const auto before = canvas.Pixels();
    const POINT star[] = {{12, 1}, {16, 14}, {3, 6}, {21, 6}, {8, 14}};
    // One width far beyond the limit and the first one past it; 1024 below is the last that draws.
    for (const int width : {4194304, 1025}) {
        Tools tools(canvas.dc, CreatePen(PS_SOLID, width, kBlack), CreateSolidBrush(kRed));
        EXPECT_FALSE(Rectangle(canvas.dc, 2, 2, 20, 12)) << width;
        EXPECT_FALSE(Ellipse(canvas.dc, 2, 2, 20, 12)) << width;
        EXPECT_FALSE(RoundRect(canvas.dc, 2, 2, 20, 12, 4, 4)) << width;
        EXPECT_FALSE(Arc(canvas.dc, 2, 2, 20, 12, 2, 7, 20, 7)) << width;
        EXPECT_FALSE(Pie(canvas.dc, 2, 2, 20, 12, 2, 7, 20, 7)) << width;
        EXPECT_FALSE(Chord(canvas.dc, 2, 2, 20, 12, 2, 7, 20, 7)) << width;
        EXPECT_FALSE(Polygon(canvas.dc, star, 5)) << width;
        EXPECT_EQ(canvas.Pixels(), before) << width;
    }
    Tools widest(canvas.dc, CreatePen(PS_SOLID, 1024, kBlack), CreateSolidBrush(kRed));
    EXPECT_TRUE(Arc(canvas.dc, 2, 2, 20, 12, 2, 7, 20, 7));
    // The pen reaches 512 pixels to either side of the arc and so blackens the whole 24 by 16
    // canvas. An arc has no fill, so the pen alone did it.
    EXPECT_EQ(canvas.Count(kBlack), 24 * 16);
}

}  // namespace
}  // namespace gditest
