/*
 * Exercises the calls that fill, frame, invert and flood areas of a DC by drawing on a small
 * canvas and reading its pixels back. A canvas starts out white unless a colour is passed. Within
 * a test the steps build on each other: expected counts can depend on what earlier steps drew, and
 * a mix mode, clip or colour set on the DC stays in force for the steps after it.
 */
#include <gtest/gtest.h>

#include "platform/gdi/ClipApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "tests/platform/gdi/Canvas.h"

namespace gditest {
namespace {

TEST(FillTest, RectangleFillsFramesAndInversions) {
    Canvas canvas(10, 6);
    // Right and bottom are exclusive, so this covers x 1 to 5 and y 1 to 4, which is 20 pixels.
    RECT r{1, 1, 6, 5};
    HBRUSH red = CreateSolidBrush(kRed);
    SetROP2(canvas.dc, R2_XORPEN);  // FillRect copies whatever the mix mode
    EXPECT_TRUE(FillRect(canvas.dc, &r, red));
    EXPECT_EQ(canvas.Count(kRed), 5 * 4);
    // A system colour index plus one serves as a brush handle. The frame is one pixel thick and
    // lies inside the rectangle, leaving 3 x 2 red pixels.
    EXPECT_TRUE(FrameRect(canvas.dc, &r, HBRUSH(COLOR_WINDOWTEXT + 1)));
    EXPECT_EQ(canvas.Row(1, kBlack), ".#####....");
    EXPECT_EQ(canvas.Row(2, kBlack), ".#...#....");
    EXPECT_EQ(canvas.Count(kRed), 3 * 2);
    RECT reversed{6, 1, 1, 5};
    EXPECT_TRUE(FillRect(canvas.dc, &reversed, red));  // empty: nothing
    EXPECT_EQ(canvas.Count(kRed), 3 * 2);
    EXPECT_FALSE(FillRect(canvas.dc, &r, HBRUSH(0x7777u)));

    auto before = canvas.Pixels();
    // Each channel c becomes 255 - c, so red turns to (0, 255, 255) and a second inversion
    // restores it.
    InvertRect(canvas.dc, &r);
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), kWhite);
    EXPECT_EQ(GetPixel(canvas.dc, 2, 2), RGB(0, 255, 255));
    InvertRect(canvas.dc, &r);
    EXPECT_EQ(canvas.Pixels(), before);
    DeleteObject(red);
}

TEST(FillTest, FocusRectInvertsEveryOtherEdgePixel) {
    Canvas canvas(10, 6);
    RECT r{1, 1, 9, 5};
    DrawFocusRect(canvas.dc, &r);
    // In these rows the inverted edge pixels have an even x + y: (1, 1), (8, 2) and (1, 3) change,
    // (8, 1) and (1, 2) do not.
    EXPECT_EQ(canvas.Row(1, kBlack), ".#.#.#.#..");
    EXPECT_EQ(canvas.Row(2, kBlack), "........#.");
    EXPECT_EQ(canvas.Row(3, kBlack), ".#........");
    DrawFocusRect(canvas.dc, &r);
    EXPECT_EQ(canvas.Count(kWhite), 60);
}

TEST(FillTest, PatBltWithBrushesAndPatterns) {
    Canvas canvas(8, 8);
    // The 8 x 8 checkerboard of alternating 0x55 and 0xAA rows, painted
    // in the DC's text (0 bits) and background (1 bits) colours.
    const BYTE rows[16] = {0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0};
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH checker = CreatePatternBrush(pattern);
    DeleteObject(pattern);  // the brush keeps its own copy
    SetTextColor(canvas.dc, kRed);
    SetBkColor(canvas.dc, kBlack);
    {
        Selected brush(canvas.dc, {checker});
        // A negative width extends to the left, so x = 8 with width -8 covers columns 0 to 7.
        EXPECT_TRUE(PatBlt(canvas.dc, 8, 0, -8, 2, PATCOPY));
    }
    // 0x55 is 01010101, whose 0 bits fall on even columns and take the red text colour. 0xAA in
    // the next row has its 1 bits there, which take black.
    EXPECT_EQ(canvas.Row(0, kRed), "#.#.#.#.");
    EXPECT_EQ(canvas.Row(1, kBlack), "#.#.#.#.");
    // SRCCOPY needs a source, which PatBlt does not have.
    EXPECT_FALSE(PatBlt(canvas.dc, 0, 0, 8, 8, SRCCOPY));

    HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, kBlack);
    Canvas hatched(8, 8, kRed);
    // Transparent mode keeps the red between the hatch lines. One line crosses the 8 x 8 area,
    // hence 8 black and 56 red pixels.
    SetBkMode(hatched.dc, TRANSPARENT);
    Selected brush(hatched.dc, {hatch});
    PatBlt(hatched.dc, 0, 0, 8, 8, PATCOPY);
    EXPECT_EQ(hatched.Count(kBlack), 8);
    EXPECT_EQ(hatched.Count(kRed), 56);
    EXPECT_FALSE(CreateHatchBrush(9, kBlack));
}

TEST(FillTest, PixelsInsideAndOutsideTheClip) {
    Canvas canvas(4, 4);
    EXPECT_EQ(SetPixel(canvas.dc, 1, 1, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), RGB(1, 2, 3));
    EXPECT_EQ(SetPixel(canvas.dc, 4, 0, kRed), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.dc, -1, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(HDC(), 0, 0), CLR_INVALID);
    // A flag byte in the colour is dropped.
    EXPECT_TRUE(SetPixelV(canvas.dc, 2, 2, 0x02FF0000));
    EXPECT_EQ(GetPixel(canvas.dc, 2, 2), RGB(0, 0, 255));
    // The mix mode does not apply to a pixel.
    SetROP2(canvas.dc, R2_XORPEN);
    EXPECT_EQ(SetPixel(canvas.dc, 1, 1, kRed), kRed);
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), kRed);

    // A new memory DC holds a 1 x 1 monochrome bitmap, so a colour ends up as black or white.
    HDC monoDc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SetPixel(monoDc, 0, 0, RGB(200, 200, 200)), kWhite);
    EXPECT_EQ(SetPixel(monoDc, 0, 0, RGB(100, 100, 100)), kBlack);
    DeleteDC(monoDc);
}

TEST(FillTest, FloodFillStopsAtBordersAndTheClip) {
    Canvas canvas(12, 8);
    RECT box{2, 1, 9, 7};
    HBRUSH black = CreateSolidBrush(kBlack);
    FrameRect(canvas.dc, &box, black);
    DeleteObject(black);
    Selected brush(canvas.dc, {CreateSolidBrush(kRed)});
    EXPECT_TRUE(FloodFill(canvas.dc, 5, 4, kBlack));
    // The frame occupies x 2 to 8 and y 1 to 6, so its inside is 5 x 4.
    EXPECT_EQ(canvas.Count(kRed), 5 * 4);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), kWhite);
    // Starting on the border colour does nothing.
    EXPECT_FALSE(ExtFloodFill(canvas.dc, 2, 1, kBlack, FLOODFILLBORDER));
    // Filling the white outside, clipped to the top rows.
    IntersectClipRect(canvas.dc, 0, 0, 12, 2);
    EXPECT_TRUE(ExtFloodFill(canvas.dc, 0, 0, kWhite, FLOODFILLSURFACE));
    EXPECT_EQ(canvas.Row(0, kRed), "############");
    EXPECT_EQ(canvas.Row(1, kRed), "##.......###");
    // Row 5 lies outside the clip, where GetPixel gives no colour.
    EXPECT_EQ(GetPixel(canvas.dc, 0, 5) == CLR_INVALID, true);
}

TEST(FillTest, GradientRectangles) {
    Canvas canvas(10, 4);
    TRIVERTEX v[2] = {{0, 0, 0, 0, 0xFF00, 0}, {10, 4, 0xFF00, 0, 0x0000, 0}};
    GRADIENT_RECT mesh{0, 1};
    EXPECT_TRUE(GradientFill(canvas.dc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_H));
    EXPECT_EQ(GetPixel(canvas.dc, 0, 2), RGB(0, 0, 255));
    // Halfway, red is 255 * 5 / 10 = 127 after truncation and blue is 255 - 127 = 128. The second
    // vertex lies on the exclusive edge x = 10, so column 9 stops short of full red.
    EXPECT_EQ(GetPixel(canvas.dc, 5, 0), RGB(127, 0, 128));
    EXPECT_EQ(GetPixel(canvas.dc, 9, 3), RGB(229, 0, 26));
    EXPECT_TRUE(GradientFill(canvas.dc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_V));
    EXPECT_EQ(GetPixel(canvas.dc, 9, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(canvas.dc, 0, 2), RGB(127, 0, 128));
    // Index 5 is past the two vertices.
    GRADIENT_RECT bad{0, 5};
    EXPECT_FALSE(GradientFill(canvas.dc, v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
}

}  // namespace
}  // namespace gditest
