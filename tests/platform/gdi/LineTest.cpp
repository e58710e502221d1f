/*
 * Exercises line drawing with thin, styled and wide pens, alone and under mix modes and clips.
 * Several tests use XOR drawing as a counter: on black with a white pen a pixel painted once is
 * white and one painted twice is black again. Others compare two ways of drawing the same lines,
 * or compare the result with one computed in the test. The current position and the dash pattern
 * carry over from one LineTo to the next, so each independent line starts with a move.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "platform/gdi/ClipApi.h"
#include "platform/gdi/LineApi.h"
#include "platform/gdi/RegionApi.h"
#include "tests/platform/gdi/Canvas.h"

namespace gditest {
namespace {

// Creates a pen and has its base select it into the DC, so a pen's use is bounded by a block.
struct PenScope : Selected {
    PenScope(HDC dc, int style, int width, COLORREF color) : Selected(dc, {CreatePen(style, width, color)}) {}
};

// The move sets the start point and also restarts a dotted or dashed pattern.
void Line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

TEST(LineTest, EndPointIsExcludedInEveryDirection) {
    struct Case {
        POINT from, to;
        int pixels;
    };
    // The pixel count is the larger of the x and y distances: (2, 2) to (12, 5) gives 10. A line
    // of no length draws nothing.
    const Case cases[] = {
        {{2, 3}, {9, 3}, 7}, {{9, 3}, {2, 3}, 7}, {{4, 1}, {4, 8}, 7},   {{4, 8}, {4, 1}, 7},
        {{1, 1}, {6, 6}, 5}, {{6, 6}, {1, 1}, 5}, {{2, 2}, {12, 5}, 10}, {{5, 5}, {5, 5}, 0},
    };
    for (const auto& c : cases) {
        Canvas canvas;
        Line(canvas.dc, c.from.x, c.from.y, c.to.x, c.to.y);
        EXPECT_EQ(canvas.Count(kBlack), c.pixels)
            << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
        EXPECT_EQ(GetPixel(canvas.dc, c.to.x, c.to.y), kWhite);
        // The start pixel is painted, except for the line of no length.
        EXPECT_EQ(GetPixel(canvas.dc, c.from.x, c.from.y), c.pixels > 0 ? kBlack : kWhite);
    }
}

TEST(LineTest, PolylineAndLineToChainsDrawEachPixelOnce) {
    Canvas canvas(16, 10, kBlack);
    PenScope pen(canvas.dc, PS_SOLID, 0, kWhite);
    SetROP2(canvas.dc, R2_XORPEN);
    // The last point repeats the first. As each segment leaves out its end point, (1, 1) is
    // painted by the first segment and not again by the last.
    const POINT points[] = {{1, 1}, {10, 1}, {10, 6}, {3, 8}, {1, 1}};
    Polyline(canvas.dc, points, 5);
    // Every vertex shows: drawn once (the closing point was the start).
    for (const auto& p : points) EXPECT_EQ(GetPixel(canvas.dc, p.x, p.y), kWhite) << p.x << "," << p.y;
    auto afterPolyline = canvas.Pixels();

    Canvas chained(16, 10, kBlack);
    PenScope chainPen(chained.dc, PS_SOLID, 0, kWhite);
    SetROP2(chained.dc, R2_XORPEN);
    MoveToEx(chained.dc, 1, 1, nullptr);
    // Separate LineTo calls must give the same pixels as one Polyline, joints included.
    for (int i = 1; i < 5; ++i) LineTo(chained.dc, points[i].x, points[i].y);
    EXPECT_EQ(chained.Pixels(), afterPolyline);
}

TEST(LineTest, XorTwiceRestoresEveryPixelAndHitsTheCopyPenPixels) {
    // The later lines start and end far outside the canvas. In the last one the x distance is
    // 2147483647, the largest int, so products of the distances need a wider type.
    const POINT lines[][2] = {{{0, 0}, {23, 15}},    {{23, 0}, {0, 15}},
                              {{5, 14}, {18, 2}},    {{-40, 7}, {70, 9}},
                              {{3, -100}, {9, 200}}, {{INT_MIN / 2, 3}, {INT_MAX / 2, 4}}};
    // These three modes undo themselves when applied twice with the same pen.
    for (int mix : {R2_XORPEN, R2_NOTXORPEN, R2_NOT}) {
        Canvas canvas;
        Scramble(canvas, 24, 16);
        auto before = canvas.Pixels();
        PenScope pen(canvas.dc, PS_SOLID, 0, RGB(0x5A, 0xC3, 0x81));
        SetROP2(canvas.dc, mix);
        // The whole set is drawn and then drawn again, so pixels where lines cross are also
        // touched an even number of times and must come back.
        for (int pass = 0; pass < 2; ++pass) {
            for (const auto& l : lines) Line(canvas.dc, l[0].x, l[0].y, l[1].x, l[1].y);
        }
        EXPECT_EQ(canvas.Pixels(), before) << "mix " << mix;
    }
    for (const auto& l : lines) {
        Canvas copied, inverted;
        Line(copied.dc, l[0].x, l[0].y, l[1].x, l[1].y);
        SetROP2(inverted.dc, R2_NOT);
        Line(inverted.dc, l[0].x, l[0].y, l[1].x, l[1].y);
        // On a white canvas both the black copy pen and R2_NOT leave black, so the two sets of
        // pixels can be compared directly.
        EXPECT_EQ(copied.Rows(kBlack), inverted.Rows(kBlack));
    }
}

TEST(LineTest, DotPenAlternatesPixelsAndItsPatternRunsOnAcrossLineTo) {
    Canvas canvas;
    PenScope pen(canvas.dc, PS_DOT, 0, kBlack);
    SetBkMode(canvas.dc, TRANSPARENT);
    MoveToEx(canvas.dc, 0, 0, nullptr);
    // Covers pixels 0 to 8, nine steps of the pattern, with the even steps painted.
    LineTo(canvas.dc, 9, 0);
    EXPECT_EQ(canvas.Row(0, kBlack), "#.#.#.#.#...............");
    // The pattern carries on from pixel 9 into the next segment.
    LineTo(canvas.dc, 9, 3);
    // The second segment starts at (9, 0) with step 9, a gap. Step 10 paints (9, 1) and step 11
    // leaves (9, 2) out.
    EXPECT_EQ(canvas.Row(1, kBlack).substr(8, 2), ".#");
    EXPECT_EQ(canvas.Row(2, kBlack).substr(8, 2), "..");
    // MoveTo restarts it.
    MoveToEx(canvas.dc, 0, 5, nullptr);
    LineTo(canvas.dc, 4, 5);
    EXPECT_EQ(canvas.Row(5, kBlack).substr(0, 5), "#.#..");

    SetBkMode(canvas.dc, OPAQUE);
    SetBkColor(canvas.dc, RGB(255, 0, 0));
    MoveToEx(canvas.dc, 0, 8, nullptr);
    LineTo(canvas.dc, 4, 8);
    EXPECT_EQ(canvas.Row(8, kBlack).substr(0, 5), "#.#..");
    // In opaque mode the gaps are painted in the background colour. Column 4 stays white because
    // it is the end point.
    EXPECT_EQ(canvas.Row(8, RGB(255, 0, 0)).substr(0, 5), ".#.#.");
}

TEST(LineTest, DashStylesAndNullPen) {
    Canvas canvas(40, 6);
    {
        PenScope pen(canvas.dc, PS_DASH, 0, kBlack);
        SetBkMode(canvas.dc, TRANSPARENT);
        MoveToEx(canvas.dc, 0, 0, nullptr);
        LineTo(canvas.dc, 40, 0);
    }
    // The dash is 18 pixels on and 6 off, so 40 pixels hold one full period of 24 and 16 more of
    // the next dash.
    EXPECT_EQ(canvas.Row(0, kBlack), std::string(18, '#') + std::string(6, '.') + std::string(16, '#'));
    {
        PenScope pen(canvas.dc, PS_DASHDOT, 0, kBlack);
        MoveToEx(canvas.dc, 0, 1, nullptr);
        LineTo(canvas.dc, 40, 1);
    }
    // One period of dash-dot is 9 on, 6 off, 3 on and 6 off, again 24 pixels.
    EXPECT_EQ(canvas.Row(1, kBlack).substr(0, 24), "#########......###......");
    {
        PenScope pen(canvas.dc, PS_NULL, 0, kBlack);
        MoveToEx(canvas.dc, 0, 3, nullptr);
        LineTo(canvas.dc, 40, 3);
    }
    EXPECT_EQ(canvas.Row(3, kBlack), std::string(40, '.'));
}

TEST(LineTest, WidePenCoversItsWidthAroundTheLine) {
    Canvas canvas;
    PenScope pen(canvas.dc, PS_SOLID, 3, kBlack);
    MoveToEx(canvas.dc, 5, 8, nullptr);
    LineTo(canvas.dc, 15, 8);
    EXPECT_EQ(canvas.Row(6, kBlack), std::string(24, '.'));
    // Width 3 around y = 8 covers rows 7 to 9. Only columns 6 to 14 are compared, which keeps the
    // line's ends out of this check.
    for (int y : {7, 8, 9}) EXPECT_EQ(canvas.Row(y, kBlack).substr(6, 9), std::string(9, '#')) << y;
    EXPECT_EQ(canvas.Row(10, kBlack), std::string(24, '.'));
}

// A wide pen covers the pixels whose centres lie within half its width of
// the line (round ends and joins), each once: drawn in XOR mode, a pixel
// painted twice where segments meet would show black. Centres are taken a
// hair below and right of the middle, so an edge through a centre keeps
// the pixel on its top and left side only.
TEST(LineTest, WidePensCoverThePixelsWithinHalfTheirWidthOnce) {
    constexpr int kWidth = 40, kHeight = 30;
    auto within = [](const std::vector<POINT>& line, double radius, int x, int y) {
        // The small shift settles ties. For width 2 and a line at y = 8 the radius is 1: row 7 is
        // 1 - 1/1024 away and is covered, row 9 is 1 + 1/1024 away and is not, so rows 7 and 8 are
        // painted.
        const double px = x + 1.0 / 512, py = y + 1.0 / 1024;
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const double ax = line[i].x, ay = line[i].y, dx = line[i + 1].x - ax, dy = line[i + 1].y - ay;
            const double length2 = dx * dx + dy * dy;
            // The position of the nearest point on the segment, from 0 at its start to 1 at its
            // end. Clamping it produces the round ends, and a segment of no length uses its start
            // point, which makes a disc.
            const double t = length2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length2, 0.0, 1.0) : 0;
            if (std::hypot(px - ax - t * dx, py - ay - t * dy) <= radius) return true;
        }
        return false;
    };
    // Covers axis and slanted lines in different directions, a single point, sharp joins, a closed
    // triangle and a line that runs far past the canvas on both sides.
    const std::vector<std::vector<POINT>> lines = {
        {{5, 8}, {30, 8}},
        {{30, 20}, {5, 20}},
        {{8, 2}, {8, 27}},
        {{3, 3}, {25, 25}},
        {{3, 24}, {36, 6}},
        {{20, 27}, {14, 1}},
        {{12, 12}, {12, 12}},
        {{3, 25}, {12, 4}, {20, 25}, {28, 4}, {36, 25}},
        {{4, 4}, {34, 4}, {34, 24}, {4, 4}},
        {{-100000, 15}, {100000, 16}},
    };
    for (int width : {2, 3, 4, 5, 8}) {
        for (const auto& line : lines) {
            Canvas canvas(kWidth, kHeight, kBlack);
            PenScope pen(canvas.dc, PS_SOLID, width, kWhite);
            SetROP2(canvas.dc, R2_XORPEN);
            Polyline(canvas.dc, line.data(), static_cast<int>(line.size()));
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    // White means painted an odd number of times, so overlaps at the joins of the
                    // zigzag and the triangle would show up as black.
                    EXPECT_EQ(GetPixel(canvas.dc, x, y), within(line, width / 2.0, x, y) ? kWhite : kBlack)
                        << "width " << width << ", line from " << line[0].x << "," << line[0].y << " at " << x
                        << "," << y;
                }
            }
        }
    }
}

TEST(LineTest, MixModesCombinePenAndDestinationBitwise) {
    // In each channel the two colours contain all four pairings of pen bit and destination bit, so
    // no two mix modes can give the same result. XOR, for instance, gives (0x3C, 0x96, 0x5A).
    constexpr COLORREF pen = RGB(0xF0, 0x3C, 0x55), dest = RGB(0xCC, 0xAA, 0x0F);
    const DWORD p = pen, d = dest;
    const struct {
        int mix;
        DWORD expected;
    } cases[] = {
        {R2_BLACK, 0},
        {R2_NOTMERGEPEN, ~(p | d)},
        {R2_MASKNOTPEN, ~p & d},
        {R2_NOTCOPYPEN, ~p},
        {R2_MASKPENNOT, p & ~d},
        {R2_NOT, ~d},
        {R2_XORPEN, p ^ d},
        {R2_NOTMASKPEN, ~(p & d)},
        {R2_MASKPEN, p & d},
        {R2_NOTXORPEN, ~(p ^ d)},
        {R2_NOP, d},
        {R2_MERGENOTPEN, ~p | d},
        {R2_COPYPEN, p},
        {R2_MERGEPENNOT, p | ~d},
        {R2_MERGEPEN, p | d},
        {R2_WHITE, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        Canvas canvas(4, 2, dest);
        PenScope scope(canvas.dc, PS_SOLID, 1, pen);
        SetROP2(canvas.dc, c.mix);
        MoveToEx(canvas.dc, 0, 0, nullptr);
        LineTo(canvas.dc, 2, 0);
        // The complements are computed in 32 bits and also set the top byte, which is not part of
        // the colour and is masked off.
        EXPECT_EQ(GetPixel(canvas.dc, 1, 0), c.expected & 0xFFFFFF) << "mix " << c.mix;
        EXPECT_EQ(GetPixel(canvas.dc, 1, 1), dest);
    }
}

// Rules along an axis are filled as spans and wide pens painted row by
// row: under a clip of two boxes each keeps exactly the pixels the
// unclipped drawing has inside it, in copy and in XOR mode.
TEST(LineTest, AxisAndWideLinesKeepTheirPixelsInsideAComplexClip) {
    // Draws horizontal and vertical lines in both directions and one slanted line for each width.
    // Positions depend on the width, so the groups are spread out but still cross each other.
    auto draw = [](HDC dc) {
        for (int width : {0, 1, 3, 4}) {
            PenScope pen(dc, PS_SOLID, width, kRed);
            Line(dc, 1, 2 + width, 38, 2 + width);
            Line(dc, 37, 20 - width, 2, 20 - width);
            Line(dc, 5 + width * 3, 1, 5 + width * 3, 22);
            Line(dc, 30 - width * 3, 22, 30 - width * 3, 0);
            Line(dc, 0, 0, 39, 23 - width);
        }
    };
    for (int mix : {R2_COPYPEN, R2_XORPEN}) {
        Canvas plain(40, 24), clipped(40, 24);
        SetROP2(plain.dc, mix);
        SetROP2(clipped.dc, mix);
        HRGN clip = CreateRectRgn(3, 2, 17, 11);
        HRGN more = CreateRectRgn(12, 8, 33, 21);
        // The boxes overlap from (12, 8) to (17, 11), so their union is not a rectangle. The
        // result replaces the first region.
        CombineRgn(clip, clip, more, RGN_OR);
        SelectClipRgn(clipped.dc, clip);
        draw(plain.dc);
        draw(clipped.dc);
        // Lifts the clip before reading back, as GetPixel gives no colour outside it. The DC had
        // its own copy of the region, so the handle can still be used for the comparison.
        SelectClipRgn(clipped.dc, nullptr);
        auto expected = plain.Pixels();
        auto got = clipped.Pixels();
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 40; ++x) {
                // Pixels are stored row by row, 40 to a row. Inside the region they must equal the
                // unclipped drawing, and outside it the canvas must still be white.
                COLORREF want = PtInRegion(clip, x, y) ? expected[y * 40 + x] : kWhite;
                EXPECT_EQ(got[y * 40 + x], want) << "mix " << mix << " at " << x << "," << y;
            }
        }
        DeleteObject(more);
        DeleteObject(clip);
    }
}

}  // namespace
}  // namespace gditest
