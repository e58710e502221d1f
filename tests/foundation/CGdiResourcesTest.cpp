/*
 * Tests the shared drawing resources: system colours, slot brushes, the halftone brush and the
 * fonts. Brushes are judged by painting a small canvas through Painted() and comparing its pixels,
 * fonts by the LOGFONT that Describe() reads back. Changed input fields, such as a slot's colour
 * or bitsPerPixel, reach the brushes when UpdateSysColors() runs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/CGdiResources.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "tests/platform/gdi/Canvas.h"
#include "tests/foundation/FoundationFixtures.h"

namespace foundation_test {
namespace {

// A canvas filled with the brush.
std::vector<std::string> Painted(CBrush& brush, COLORREF ink) {
    // The background is a colour the tests do not look for, so a pixel the brush missed does not
    // show as "#".
    gditest::Canvas canvas(8, 4, RGB(1, 2, 3));
    const RECT all{0, 0, 8, 4};
    CDC::FromHandle(canvas.dc)->FillRect(&all, &brush);
    return canvas.Rows(ink);
}

TEST(CGdiResourcesTest, HalftoneIsTheMidpointOnTrueColourAndACheckerboardOn256Colours) {
    CGdiResources resources;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    // The channel values are promoted to int, so a negative difference works too. A face value of
    // 192 and a light value of 255 would give 192 + 63 / 2 = 223.
    const COLORREF midpoint = RGB(GetRValue(face) + (GetRValue(light) - GetRValue(face)) / 2,
                                  GetGValue(face) + (GetGValue(light) - GetGValue(face)) / 2,
                                  GetBValue(face) + (GetBValue(light) - GetBValue(face)) / 2);
    EXPECT_EQ(Painted(resources.halftoneBrush, midpoint),
              (std::vector<std::string>(4, "########")));
    // Set by hand to pretend a 256-colour display; the halftone brush changes its form only with
    // the update that follows.
    resources.bitsPerPixel = 8;
    resources.UpdateSysColors();
    const std::vector<std::string> lightPixels = Painted(resources.halftoneBrush, light);
    const std::vector<std::string> facePixels = Painted(resources.halftoneBrush, face);
    // Which colour comes first depends on where the pattern starts, so both phases are accepted.
    EXPECT_TRUE(lightPixels[0] == "#.#.#.#." || lightPixels[0] == ".#.#.#.#") << lightPixels[0];
    for (std::size_t y = 0; y < lightPixels.size(); ++y) {
        EXPECT_EQ(lightPixels[y], lightPixels[y % 2]);
        // Each pixel has exactly one of the two colours. Together with rows that repeat every two
        // lines and differ from their neighbour, this makes a checkerboard.
        for (std::size_t x = 0; x < 8; ++x) EXPECT_NE(lightPixels[y][x] == '#', facePixels[y][x] == '#');
    }
    EXPECT_NE(lightPixels[0], lightPixels[1]);
}

TEST(CGdiResourcesTest, ColoursAndSlotsStartFromTheSystemColoursAndSlotBrushesFollowTheSlots) {
    CGdiResources resources;
    EXPECT_EQ(resources.btnFace, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(resources.highlightText, GetSysColor(COLOR_HIGHLIGHTTEXT));
    EXPECT_EQ(resources.face.colour, resources.btnFace);
    EXPECT_EQ(resources.face.textColour, resources.btnText);
    EXPECT_EQ(resources.slots[0].colour, resources.btnFace);
    EXPECT_EQ(resources.slots[7].colour, RGB(255, 255, 255));
    EXPECT_EQ(resources.slots[3].textColour, resources.btnText);
    resources.slots[2].colour = RGB(10, 20, 30);
    resources.UpdateSysColors();
    EXPECT_EQ(Painted(resources.slots[2].brush, RGB(10, 20, 30))[0], "########");
    // Replaces the brush at once, without an update and without touching the slot's colour field.
    CGdiResources::ResetSolidBrush(resources.slots[2].brush, RGB(40, 50, 60));
    EXPECT_EQ(Painted(resources.slots[2].brush, RGB(40, 50, 60))[0], "########");
    EXPECT_FALSE(resources.oldNt);
    EXPECT_EQ(resources.bitsPerPixel, 32);
}

TEST(CGdiResourcesTest, WesternMenuFontsTakeTahomaOrMsSansSerifWhileOthersKeepTheirFace) {
    LOGFONT menu;
    std::strcpy(menu.lfFaceName, "宋体");
    menu.lfCharSet = GB2312_CHARSET;
    EXPECT_EQ(CGdiResources::RegularFace(menu, true), "宋体");
    std::strcpy(menu.lfFaceName, "Segoe UI");
    // These three character sets count as western: the menu's own face is dropped, and the flag
    // picks between the two replacements.
    for (const BYTE western : {ANSI_CHARSET, DEFAULT_CHARSET, SYMBOL_CHARSET}) {
        menu.lfCharSet = western;
        EXPECT_EQ(CGdiResources::RegularFace(menu, true), "Tahoma");
        EXPECT_EQ(CGdiResources::RegularFace(menu, false), "MS Sans Serif");
    }
}

TEST(CGdiResourcesTest, FontsFollowTheChineseMenuFontAndVerticalTextTurnsBothWays) {
    // This is the program-wide object, not a local one, so the test only reads it.
    CGdiResources& resources = GetGdiResources();
    const LOGFONT regular = Describe(resources.regularFont);
    EXPECT_STREQ(regular.lfFaceName, "宋体");
    // A negative height asks for a character height of 12 rather than a cell height.
    EXPECT_EQ(regular.lfHeight, -12);
    EXPECT_EQ(regular.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(Describe(resources.boldFont).lfWeight, FW_BOLD);
    EXPECT_EQ(Describe(resources.underlineFont).lfUnderline, 1);
    const LOGFONT down = Describe(resources.verticalFont);
    const LOGFONT up = Describe(resources.verticalCaptionFont);
    EXPECT_STREQ(down.lfFaceName, "Arial");
    EXPECT_EQ(down.lfHeight, -12);
    // Escapement is in tenths of a degree, counterclockwise: 2700 is 270 degrees and runs
    // downwards, 900 is 90 degrees and runs upwards.
    EXPECT_EQ(down.lfEscapement, 2700);
    EXPECT_EQ(up.lfEscapement, 900);
    EXPECT_EQ(up.lfOrientation, 900);
    // The 12-pixel cell of the square-cell face, plus 2.
    EXPECT_EQ(resources.textHeight, 14);
}

}  // namespace
}  // namespace foundation_test
