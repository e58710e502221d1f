/*
 * Draws strip images onto a recording target and reads the pixels back. Strips are filled either
 * from bitmap resources, where image counts and first indices are checked, or from one-row bitmaps
 * built pixel by pixel, where each expected colour is known in advance. The drawing tests fill a
 * fresh target with one ground colour, draw at (10, 10) between PrepareDraw and EndDraw, and take
 * a pixel still in the ground colour as untouched.
 */
#include <memory>
#include <set>
#include <vector>

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/ImageResources.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/PaintApi.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CImageStrip.h"

namespace widgetstest {
namespace {

// Differs from the colours the tests put into their own rows, so a pixel equal to it was not drawn
// on.
constexpr COLORREF kGround = RGB(1, 2, 3);

class ImageStripTest : public WidgetTest {
protected:
    // A target filled with kGround.
    static std::unique_ptr<plat::RecordingDC> Target() {
        auto dc = std::make_unique<plat::RecordingDC>(64, 64);
        dc->FillSolidRect(0, 0, 64, 64, kGround);
        return dc;
    }
    // With cx and cy left at 0 the image keeps its own size. The index must exist, since a refused
    // DrawImage fails the test here.
    static void Draw(CImageStrip& strip, CDC* dc, int index, int cx = 0, int cy = 0, BOOL checked = FALSE,
                     BOOL disabled = FALSE) {
        CImageStrip::DrawState state;
        strip.PrepareDraw(state, cx, cy);
        EXPECT_TRUE(strip.DrawImage(dc, 10, 10, index, checked, disabled, FALSE));
        strip.EndDraw(state);
    }
    // A bitmap of one row of pixels.
    static HBITMAP Row(std::vector<COLORREF> colours) {
        CDC dc;
        dc.Attach(::GetDC(HWND()));
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap bitmap;
        // Made compatible with the screen DC, because a new memory DC holds a monochrome bitmap
        // and would yield a monochrome one.
        bitmap.CreateCompatibleBitmap(&dc, static_cast<int>(colours.size()), 1);
        ::ReleaseDC(HWND(), dc.Detach());
        CBitmap* old = memory.SelectObject(&bitmap);
        for (std::size_t x = 0; x < colours.size(); ++x) memory.SetPixel(static_cast<int>(x), 0, colours[x]);
        // Takes the bitmap out of the DC before its handle is handed on; GDI lets a bitmap be
        // selected into one DC at a time.
        memory.SelectObject(old);
        // Detach keeps the local CBitmap from deleting the handle when it goes out of scope.
        return HBITMAP(bitmap.Detach());
    }
};

TEST_F(ImageStripTest, AppendedBitmapsFollowTheStripOncePerIdAndAMissingOneChangesNothing) {
    CImageStrip strip;
    strip.SetImageSize(CSize(16, 18));
    ASSERT_TRUE(strip.LoadBitmap(28601));
    EXPECT_EQ(strip.GetImageCount(), 128);
    ASSERT_TRUE(strip.LoadBitmap(28604, HINSTANCE(), TRUE));
    EXPECT_EQ(strip.GetImageCount(), 132);
    // The four images of 28604 take indices 128 to 131, right after the 128 already there.
    EXPECT_EQ(strip.FirstImageOf(28604), 128);
    // Appending an id a second time succeeds but adds nothing.
    EXPECT_TRUE(strip.LoadBitmap(28604, HINSTANCE(), TRUE));
    EXPECT_EQ(strip.GetImageCount(), 132);
    EXPECT_FALSE(strip.LoadBitmap(64999, HINSTANCE(), TRUE));
    // A plain load of a missing id fails before the old images are dropped: the count stays 132.
    EXPECT_FALSE(strip.LoadBitmap(64999));
    EXPECT_EQ(strip.GetImageCount(), 132);
    // Loading without appending starts the strip again.
    ASSERT_TRUE(strip.LoadBitmap(28604));
    EXPECT_EQ(strip.GetImageCount(), 4);
    // The record of appended ids is emptied too, and an id loaded as the strip's start does not
    // enter it.
    EXPECT_EQ(strip.FirstImageOf(28604), -1);
    CImageStrip empty;
    EXPECT_EQ(empty.GetImageCount(), 0);
    EXPECT_FALSE(empty.RemapSysColors());
}

TEST_F(ImageStripTest, RemappingTurnsTheFourButtonGreysIntoTheSystemColours) {
    CImageStrip strip;
    strip.SetImageSize(CSize(1, 1));
    // Each pixel is one 1 x 1 image. The result 4 is the index of the last of the five, not their
    // count.
    ASSERT_EQ(strip.AppendBitmap(Row({RGB(0, 0, 0), RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 255, 255),
                                      RGB(10, 20, 30)})),
              4);
    ASSERT_TRUE(strip.RemapSysColors());
    const COLORREF expected[] = {GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNSHADOW),
                                 GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNHIGHLIGHT), RGB(10, 20, 30)};
    for (int index = 0; index < 5; ++index) {
        auto dc = Target();
        Draw(strip, dc.get(), index);
        EXPECT_EQ(dc->GetPixel(10, 10), expected[index]) << index;
        // The next column stays ground, so no neighbouring image of the strip is drawn along.
        EXPECT_EQ(dc->GetPixel(11, 10), kGround);
    }
    auto dc = Target();
    CImageStrip::DrawState state;
    strip.PrepareDraw(state, 0, 0);
    // Five images have indices 0 to 4, so 5 is the first one past the end. The Draw helper is no
    // use here because it expects success.
    EXPECT_FALSE(strip.DrawImage(dc.get(), 0, 0, 5, FALSE, FALSE, FALSE));
    EXPECT_FALSE(strip.DrawImage(dc.get(), 0, 0, -1, FALSE, FALSE, FALSE));
    strip.EndDraw(state);
}

TEST_F(ImageStripTest, TheTransparentColourKeepsTheTargetAndATargetSizeStretchesTheImage) {
    CImageStrip strip;
    strip.SetImageSize(CSize(2, 1));
    strip.AppendBitmap(Row({RGB(255, 0, 255), RGB(0, 0, 200)}));
    strip.SetTransparentColor(RGB(255, 0, 255));
    auto plain = Target();
    Draw(strip, plain.get(), 0);
    EXPECT_EQ(plain->GetPixel(10, 10), kGround);
    EXPECT_EQ(plain->GetPixel(11, 10), RGB(0, 0, 200));

    auto stretched = Target();
    // Stretching 2 x 1 to 4 x 2 doubles both axes: the transparent pixel covers columns 10 and 11,
    // the blue one 12 and 13, both on rows 10 and 11.
    Draw(strip, stretched.get(), 0, 4, 2);
    for (int y : {10, 11}) {
        EXPECT_EQ(stretched->GetPixel(11, y), kGround);
        EXPECT_EQ(stretched->GetPixel(12, y), RGB(0, 0, 200));
        EXPECT_EQ(stretched->GetPixel(13, y), RGB(0, 0, 200));
    }
    EXPECT_EQ(stretched->GetPixel(14, 10), kGround);
}

TEST_F(ImageStripTest, ADisabledImageIsEmbossedAndACheckedOneDitheredAroundItsGlyph) {
    CImageStrip strip;
    strip.SetImageSize(CSize(3, 1));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // The side pixels have the button face colour and so count as background; the glyph is the red
    // pixel in the middle.
    strip.AppendBitmap(Row({face, RGB(200, 0, 0), face}));
    auto disabled = Target();
    Draw(strip, disabled.get(), 0, 0, 0, FALSE, TRUE);
    const std::set<COLORREF> emboss{GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW), face};
    for (int x = 10; x < 13; ++x) EXPECT_TRUE(emboss.count(disabled->GetPixel(x, 10))) << x;
    EXPECT_EQ(disabled->GetPixel(11, 10), GetSysColor(COLOR_BTNSHADOW));
    // The highlight copy lies one pixel right of and below the shadow one: (11, 10) becomes (12,
    // 11), which is already below the one-row image.
    EXPECT_EQ(disabled->GetPixel(12, 11), GetSysColor(COLOR_BTNHIGHLIGHT));

    auto checked = Target();
    Draw(strip, checked.get(), 0, 0, 0, TRUE, FALSE);
    EXPECT_EQ(checked->GetPixel(11, 10), RGB(200, 0, 0));
    // At least one side pixel must have lost the face colour. Which one is left open, so the test
    // does not depend on where the dither pattern starts.
    EXPECT_FALSE(checked->GetPixel(10, 10) == face && checked->GetPixel(12, 10) == face);
}

TEST_F(ImageStripTest, TheSharedSmallImagesAreNineByNine) {
    CImageStrip& strip = GetSmallImageStrip();
    EXPECT_EQ(strip.GetImageSize(), CSize(9, 9));
    EXPECT_EQ(strip.GetImageCount(), 32);
    // The tool bars' chevron: drawn inside its 9 x 9 cell only.
    auto dc = Target();
    Draw(strip, dc.get(), 18);
    int drawn = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (dc->GetPixel(x, y) == kGround) continue;
            EXPECT_TRUE(x >= 10 && x < 19 && y >= 10 && y < 19) << x << "," << y;
            ++drawn;
        }
    }
    // Without a minimum, an image that draws nothing would pass the check on the cell's bounds.
    EXPECT_GT(drawn, 8);
}

}  // namespace
}  // namespace widgetstest
