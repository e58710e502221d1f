/*
 * Checks the blit calls on small memory bitmaps, reading the results back with GetPixel. Canvas
 * supplies the source and destination DCs and Selected holds a brush in one for a scope; a test
 * that needs a one-bit bitmap builds its own DC and puts the old bitmap back before deleting.
 * Expected colours are worked out from the raster operation, the scaling or the distance moved.
 */
#include <gtest/gtest.h>

#include "platform/gdi/BlitApi.h"
#include "platform/gdi/ClipApi.h"
#include "tests/platform/gdi/Canvas.h"

namespace gditest {
namespace {

TEST(BlitTest, TernaryOperationsCombinePatternSourceAndDestination) {
    // The top bytes F0, CC and AA run through all eight combinations of pattern, source and
    // destination bits, so the result's top byte equals bits 16 to 23 of the operation code: for
    // 0x00B8074A, ((AA ^ F0) & CC) ^ F0 = B8.
    constexpr DWORD p = 0xF0F00F, s = 0xCC33CC, d = 0xAA55AA;
    const struct {
        DWORD rop;
        DWORD expected;
    } cases[] = {
        {SRCCOPY, s},
        {SRCPAINT, s | d},
        {SRCAND, s & d},
        {SRCINVERT, s ^ d},
        {NOTSRCCOPY, ~s},
        {MERGECOPY, p & s},
        {PATCOPY, p},
        {PATINVERT, p ^ d},
        {DSTINVERT, ~d},
        {BLACKNESS, 0},
        {WHITENESS, 0xFFFFFF},
        {0x00B8074A, ((d ^ p) & s) ^ p},  // where the source is 1 take the destination, else the pattern
        {0x00E20746, ((p ^ d) & s) ^ d},  // where the source is 1 take the pattern, else the destination
    };
    for (const auto& c : cases) {
        Canvas source(4, 4, s), dest(4, 4, d);
        Selected brush(dest.dc, {CreateSolidBrush(p)});
        EXPECT_TRUE(BitBlt(dest.dc, 1, 1, 2, 2, source.dc, 0, 0, c.rop));
        // The mask drops the fourth byte, which ~s and ~d set to FF but GetPixel returns as zero.
        EXPECT_EQ(GetPixel(dest.dc, 1, 1), c.expected & 0xFFFFFF) << std::hex << c.rop;
        EXPECT_EQ(GetPixel(dest.dc, 3, 3), d);
    }
}

TEST(BlitTest, TransparentDrawThroughAMonochromeMask) {
    // A picture with a magenta background laid over a green destination:
    // XOR the picture, AND a mask made from it, XOR again.
    constexpr COLORREF magenta = RGB(255, 0, 255), green = RGB(0, 160, 0), blue = RGB(0, 0, 200);
    Canvas picture(6, 6, magenta), dest(6, 6, green);
    RECT inner{2, 2, 4, 4};
    plat::FillSolidRect(picture.dc, &inner, blue);

    HDC maskDc = CreateCompatibleDC(nullptr);
    HBITMAP mask = CreateBitmap(6, 6, 1, 1, nullptr);
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    // Copying colour to one bit turns pixels equal to the source DC's background colour white and
    // the others black, so this has to be set before the blit.
    SetBkColor(picture.dc, magenta);
    BitBlt(maskDc, 0, 0, 6, 6, picture.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(maskDc, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(maskDc, 2, 2), kBlack);

    // A one-bit source expands through the destination's colours: 0 becomes the text colour, 1 the
    // background colour. Black and white make the AND clear or keep whole pixels.
    SetTextColor(dest.dc, kBlack);
    SetBkColor(dest.dc, kWhite);
    BitBlt(dest.dc, 0, 0, 6, 6, picture.dc, 0, 0, SRCINVERT);
    BitBlt(dest.dc, 0, 0, 6, 6, maskDc, 0, 0, SRCAND);
    // Where the picture is magenta, 00A000 ^ FF00FF = FFA0FF passes the white mask and this XOR
    // brings back 00A000. Inside the square the mask leaves 0, and XOR with blue gives blue.
    BitBlt(dest.dc, 0, 0, 6, 6, picture.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(GetPixel(dest.dc, 0, 0), green);
    EXPECT_EQ(GetPixel(dest.dc, 3, 3), blue);
    EXPECT_EQ(dest.Count(blue), 4);

    // The same through TransparentBlt.
    Canvas direct(6, 6, green);
    EXPECT_TRUE(TransparentBlt(direct.dc, 0, 0, 6, 6, picture.dc, 0, 0, 6, 6, magenta));
    EXPECT_EQ(direct.Pixels(), dest.Pixels());
    SelectObject(maskDc, oldMask);
    DeleteObject(mask);
    DeleteDC(maskDc);
}

TEST(BlitTest, MonochromeSourcePaintsTextAndBackgroundColours) {
    HDC monoDc = CreateCompatibleDC(nullptr);
    // A row is padded to 16 bits and its leftmost pixel is the highest bit, so 0x80 sets 0,0 and
    // 0x40 sets 1,1.
    const BYTE rows[] = {0x80, 0, 0x40, 0};  // 2 x 2: white where the bit is set
    HBITMAP mono = CreateBitmap(2, 2, 1, 1, rows);
    HGDIOBJ old = SelectObject(monoDc, mono);
    Canvas dest(2, 2);
    SetTextColor(dest.dc, kRed);
    SetBkColor(dest.dc, RGB(0, 0, 255));
    BitBlt(dest.dc, 0, 0, 2, 2, monoDc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(dest.dc, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dest.dc, 1, 0), kRed);
    EXPECT_EQ(GetPixel(dest.dc, 1, 1), RGB(0, 0, 255));
    SelectObject(monoDc, old);
    DeleteObject(mono);
    DeleteDC(monoDc);
}

TEST(BlitTest, StretchModesAndMirroring) {
    Canvas source(2, 2);
    SetPixel(source.dc, 0, 0, kBlack);
    SetPixel(source.dc, 1, 1, kRed);
    Canvas big(4, 4);
    SetStretchBltMode(big.dc, COLORONCOLOR);
    StretchBlt(big.dc, 0, 0, 4, 4, source.dc, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(big.Row(0, kBlack), "##..");
    EXPECT_EQ(big.Row(1, kBlack), "##..");
    EXPECT_EQ(big.Row(3, kRed), "..##");

    // A reversed width mirrors into the pixels from x back: here 1 and 0.
    Canvas mirrored(2, 2);
    StretchBlt(mirrored.dc, 1, 0, -2, 2, source.dc, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(GetPixel(mirrored.dc, 1, 0), kBlack);
    EXPECT_EQ(GetPixel(mirrored.dc, 0, 1), kRed);

    Canvas averaged(1, 1);
    SetStretchBltMode(averaged.dc, HALFTONE);
    StretchBlt(averaged.dc, 0, 0, 1, 1, source.dc, 0, 0, 2, 2, SRCCOPY);
    // The source pixels are black, white, white and red: red averages 765 / 4 = 191, green and
    // blue 510 / 4 = 127, rounded down.
    EXPECT_EQ(GetPixel(averaged.dc, 0, 0), RGB((255 * 2 + 255) / 4, 255 * 2 / 4, 255 * 2 / 4));

    Canvas anded(1, 1);
    // No mode was set, so the default one applies and ANDs the merged pixels.
    StretchBlt(anded.dc, 0, 0, 1, 1, source.dc, 0, 0, 2, 2, SRCCOPY);  // BLACKONWHITE keeps black
    EXPECT_EQ(GetPixel(anded.dc, 0, 0), kBlack);
}

TEST(BlitTest, OverlappingCopyWithinOneBitmap) {
    Canvas canvas(8, 1);
    for (int x = 0; x < 8; ++x) SetPixel(canvas.dc, x, 0, RGB(x, 0, 0));
    // Source and destination share columns 2 to 5. A plain left-to-right copy would read column 2
    // after overwriting it and put 0 in column 4 instead of 2.
    BitBlt(canvas.dc, 2, 0, 6, 1, canvas.dc, 0, 0, SRCCOPY);
    for (int x = 2; x < 8; ++x) EXPECT_EQ(GetPixel(canvas.dc, x, 0), RGB(x - 2, 0, 0));
}

// A copy within one bitmap reads every pixel before it is written over,
// whichever way it moves and however the clip splits its rows.
TEST(BlitTest, CopiesWithinOneBitmapMoveTheOriginalPixels) {
    constexpr int kSize = 12;
    struct Move {
        int dx, dy;
        bool hole;  // a clip with two spans a row
    };
    for (const Move move : {Move{0, 3, false}, Move{0, -3, false}, Move{2, 1, true}, Move{-2, -1, true},
                            Move{3, 0, true}, Move{-3, 0, false}, Move{1, 4, true}}) {
        SCOPED_TRACE(testing::Message() << move.dx << "," << move.dy << (move.hole ? " hole" : ""));
        Canvas canvas(kSize, kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) SetPixel(canvas.dc, x, y, RGB(x, y, 7));
        }
        if (move.hole) ExcludeClipRect(canvas.dc, 5, 0, 7, kSize);
        BitBlt(canvas.dc, 2 + move.dx, 2 + move.dy, 6, 6, canvas.dc, 2, 2, SRCCOPY);
        // GetPixel fails outside the clip, so the hole has to go before the excluded columns can
        // be checked.
        SelectClipRgn(canvas.dc, HRGN());
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const bool inside = x >= 2 + move.dx && x < 8 + move.dx && y >= 2 + move.dy && y < 8 + move.dy;
                const bool clipped = move.hole && x >= 5 && x < 7;
                // The clip limits writing, not reading: with move 2,1 and the hole, 8,3 still
                // receives 6,2 from under the excluded columns, while 5,3 keeps its own value.
                const COLORREF expected = inside && !clipped ? RGB(x - move.dx, y - move.dy, 7) : RGB(x, y, 7);
                ASSERT_EQ(GetPixel(canvas.dc, x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(BlitTest, BadSourcesAndAreasOutsideAreSafe) {
    Canvas source(4, 4, kRed), dest(8, 8);
    EXPECT_FALSE(BitBlt(dest.dc, 0, 0, 4, 4, nullptr, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(dest.dc, 0, 0, 4, 4, HDC(77777u), 0, 0, SRCCOPY));
    // DSTINVERT reads no source, so a null source DC is accepted.
    EXPECT_TRUE(BitBlt(dest.dc, 0, 0, 4, 4, nullptr, 0, 0, DSTINVERT));
    EXPECT_EQ(dest.Count(kBlack), 16);
    // Only the part of the source inside its bitmap is copied.
    EXPECT_TRUE(BitBlt(dest.dc, 4, 4, 8, 8, source.dc, -2, -2, SRCCOPY));
    // Source pixel 0,0 maps to 6,6 and the destination ends at 7,7, which leaves 2 x 2 red pixels.
    EXPECT_EQ(dest.Count(kRed), 4);
    EXPECT_TRUE(StretchBlt(dest.dc, 0, 0, 2000000000, 3, source.dc, 0, 0, 4, 4, SRCCOPY));
    EXPECT_FALSE(TransparentBlt(dest.dc, 0, 0, -4, 4, source.dc, 0, 0, 4, 4, 0));
}

}  // namespace
}  // namespace gditest
