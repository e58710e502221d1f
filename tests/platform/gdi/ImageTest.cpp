/*
 * Exercises image lists, icons, state drawing, edges and frame controls by drawing them on small
 * canvases of a known colour and then reading or counting pixels. Two fixtures feed the image list
 * and icon tests: a strip of three 4 x 4 images with magenta as the transparent colour, and a 4 x
 * 4 icon with one transparent pixel. Expected counts follow from them, such as 14 opaque pixels
 * for the green image and 15 for the blue one. Changing a fixture therefore changes numbers in
 * several tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/FrameControlApi.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageDrawingApi.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "tests/platform/gdi/Canvas.h"
#include "tests/platform/gdi/Ink.h"

namespace gditest {
namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kGreen = RGB(0, 200, 0);
constexpr COLORREF kGrey = RGB(50, 50, 50);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Three 4 x 4 images side by side: dark, green and blue, each with a
// magenta (transparent) top-left pixel; the green one also at (3, 3).
struct Strip : Canvas {
    Strip() : Canvas(12, 4, RGB(10, 20, 30)) {
        RECT green{4, 0, 8, 4}, blue{8, 0, 12, 4};
        plat::FillSolidRect(dc, &green, kGreen);
        plat::FillSolidRect(dc, &blue, kBlue);
        for (int x : {0, 4, 8}) SetPixel(dc, x, 0, kMagenta);
        // The green image starts at x = 4, so its own pixel (3, 3) is (7, 3) in the strip. It is
        // the one image with two transparent pixels.
        SetPixel(dc, 7, 3, kMagenta);
    }
};

// A 4 x 4 icon: black with a white pixel at (1, 1) and a button-face one
// at (2, 2); transparent at (3, 3).
HICON MakeIcon() {
    Canvas color(4, 4, kBlack);
    SetPixel(color.dc, 1, 1, kWhite);
    SetPixel(color.dc, 2, 2, GetSysColor(COLOR_3DFACE));
    HBITMAP mask = CreateBitmap(4, 4, 1, 1, nullptr);
    HDC maskDc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(maskDc, mask);
    RECT all{0, 0, 4, 4};
    // The mask was created without bits, so its contents are undefined until this fill. Black mask
    // pixels are opaque and white ones transparent.
    plat::FillSolidRect(maskDc, &all, kBlack);
    SetPixel(maskDc, 3, 3, kWhite);
    // The mask has to leave the DC before it is used for the icon and deleted, because a bitmap
    // cannot be deleted while it is selected.
    SelectObject(maskDc, old);
    DeleteDC(maskDc);
    ICONINFO info;
    info.hbmColor = color.Bitmap();
    info.hbmMask = mask;
    HICON icon = CreateIconIndirect(&info);
    // The icon keeps its own copies of the bitmaps, so the mask is released here. The caller
    // receives the icon and has to destroy it.
    DeleteObject(mask);
    return icon;
}

TEST(ImageTest, ImageListCutsStripsAndDrawsThroughTheMask) {
    Strip strip;
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 3, 0);
    // The return value is the index of the first image added. A strip 12 wide is cut into 12 / 4 =
    // 3 images, so the second call returns 3 and makes the list grow past its initial size.
    EXPECT_EQ(ImageList_AddMasked(list, strip.Bitmap(), kMagenta), 0);
    EXPECT_EQ(ImageList_AddMasked(list, strip.Bitmap(), kMagenta), 3);
    EXPECT_EQ(ImageList_GetImageCount(list), 6);

    Canvas target(8, 8, kGrey);
    // Draws the green image at (2, 3) on a fresh grey target, so image pixel (x, y) lands on (2 +
    // x, 3 + y). Its transparent pixels (0, 0) and (3, 3) are read at (2, 3) and (5, 6).
    auto draw = [&](UINT style) {
        target.Fill(kGrey);
        ImageList_Draw(list, 1, target.dc, 2, 3, style);
    };
    draw(ILD_TRANSPARENT);
    EXPECT_EQ(GetPixel(target.dc, 2, 3), kGrey);
    EXPECT_EQ(GetPixel(target.dc, 5, 6), kGrey);
    EXPECT_EQ(GetPixel(target.dc, 3, 3), kGreen);
    EXPECT_EQ(target.Count(kGreen), 14);
    draw(ILD_NORMAL);  // no background colour: transparent as well
    EXPECT_EQ(GetPixel(target.dc, 2, 3), kGrey);
    // The previous background colour is returned, here none. From now on ILD_NORMAL paints the two
    // transparent pixels red, while ILD_TRANSPARENT still leaves them out.
    EXPECT_EQ(ImageList_SetBkColor(list, kRed), CLR_NONE);
    draw(ILD_NORMAL);
    EXPECT_EQ(GetPixel(target.dc, 2, 3), kRed);
    EXPECT_EQ(target.Count(kRed), 2);
    draw(ILD_TRANSPARENT);
    EXPECT_EQ(target.Count(kRed), 0);
    // This draws the mask itself: the 14 opaque pixels in black and the 2 transparent ones in
    // white.
    draw(ILD_MASK);
    EXPECT_EQ(target.Count(kBlack), 14);
    EXPECT_EQ(target.Count(kWhite), 2);

    target.Fill(kGrey);
    // The width is limited to 2, and the height of 0 stands for the full image height.
    ImageList_DrawEx(list, 2, target.dc, 0, 0, 2, 0, CLR_NONE, CLR_NONE, ILD_NORMAL);
    EXPECT_EQ(target.Count(kBlue), 7);  // two columns, less the magenta corner

    // Without ILC_MASK every pixel is drawn; with a mask bitmap its white
    // pixels are the transparent ones.
    HIMAGELIST plain = ImageList_Create(4, 4, ILC_COLOR24, 1, 0);
    ImageList_AddMasked(plain, strip.Bitmap(), kMagenta);
    target.Fill(kGrey);
    ImageList_Draw(plain, 0, target.dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(GetPixel(target.dc, 0, 0), kMagenta);
    Canvas mask(12, 4, kBlack);
    // The third image starts at x = 8, so this marks its pixel (1, 1) as transparent.
    SetPixel(mask.dc, 9, 1, kWhite);
    HIMAGELIST masked = ImageList_Create(4, 4, ILC_MASK, 1, 0);
    EXPECT_EQ(ImageList_Add(masked, strip.Bitmap(), mask.Bitmap()), 0);
    target.Fill(kGrey);
    ImageList_Draw(masked, 2, target.dc, 0, 0, ILD_TRANSPARENT);
    // With a mask bitmap the colour has no say in transparency, so the magenta corner is drawn
    // like the rest.
    EXPECT_EQ(GetPixel(target.dc, 0, 0), kMagenta);
    EXPECT_EQ(GetPixel(target.dc, 1, 1), kGrey);
    for (HIMAGELIST l : {list, plain, masked}) EXPECT_TRUE(ImageList_Destroy(l));
    // The handle was destroyed in the loop, so a second attempt has to fail.
    EXPECT_FALSE(ImageList_Destroy(list));
}

TEST(ImageTest, FocusAndSelectedLooksBlendTheHighlightIn) {
    Strip strip;
    HIMAGELIST list = ImageList_Create(4, 4, ILC_MASK, 3, 0);
    ImageList_AddMasked(list, strip.Bitmap(), kMagenta);
    // Moves each channel from one colour towards the other by alpha / 256. For green (0, 200, 0)
    // towards red (255, 0, 0) at 128 this gives 255 * 128 / 256 = 127 and 200 - 100 = 100, hence
    // (127, 100, 0).
    auto blended = [](COLORREF from, COLORREF to, int alpha) {
        auto channel = [&](int shift) {
            int a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
            return static_cast<COLORREF>(a + (b - a) * alpha / 256) << shift;
        };
        return channel(0) | channel(8) | channel(16);
    };
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const struct {
        UINT style;
        COLORREF blend;
        COLORREF expected;
    } cases[] = {
        {ILD_FOCUS, CLR_DEFAULT, blended(kGreen, highlight, 64)},
        {ILD_SELECTED, CLR_DEFAULT, blended(kGreen, highlight, 128)},
        {ILD_SELECTED, kRed, blended(kGreen, kRed, 128)},
        {ILD_SELECTED, CLR_NONE, kGreen},
        {ILD_TRANSPARENT, CLR_DEFAULT, kGreen},
    };
    // Focus blends in a quarter (64 / 256) and selection a half. CLR_DEFAULT picks the highlight
    // colour, CLR_NONE turns blending off, and a style without either look ignores the blend
    // colour.
    for (const auto& c : cases) {
        Canvas target(4, 4, kGrey);
        ImageList_DrawEx(list, 1, target.dc, 0, 0, 0, 0, CLR_NONE, c.blend, c.style);
        EXPECT_EQ(GetPixel(target.dc, 1, 1), c.expected) << c.style;
        // The blend applies to opaque pixels only, so the transparent corner keeps the target's
        // grey.
        EXPECT_EQ(GetPixel(target.dc, 0, 0), kGrey);
    }
    ImageList_Destroy(list);
}

TEST(ImageTest, ImageListReplaceRemoveIconsAndWrapper) {
    Strip strip;
    CImageList list;
    ASSERT_TRUE(list.Create(4, 4, ILC_COLOR24 | ILC_MASK, 3, 0));
    CBitmap* bitmap = CBitmap::FromHandle(strip.Bitmap());
    EXPECT_EQ(list.Add(bitmap, kMagenta), 0);
    // The lookup has to return this very wrapper object, not another one for the same handle.
    EXPECT_EQ(CImageList::FromHandle(list.m_hImageList), &list);
    EXPECT_EQ(GetObjectType(HGDIOBJ(list.m_hImageList.value)), 0u);
    EXPECT_FALSE(DeleteObject(HGDIOBJ(list.m_hImageList.value)));  // not a GDI object

    Canvas blue(4, 4, kBlue);
    // Image 0 becomes plain blue. Removing image 1, the green one, then moves the strip's blue
    // image down from index 2 to 1, which leaves two images.
    EXPECT_TRUE(list.Replace(0, CBitmap::FromHandle(blue.Bitmap()), nullptr));
    EXPECT_TRUE(list.Remove(1));
    EXPECT_EQ(list.GetImageCount(), 2);
    CDC* dc;
    Canvas target(4, 4, kGrey);
    dc = CDC::FromHandle(target.dc);
    list.Draw(dc, 1, CPoint(0, 0), ILD_TRANSPARENT);  // the old third image
    EXPECT_EQ(target.Count(kBlue), 15);

    // The icon carries the mask along: once added back as image 2 it still draws 15 pixels and
    // leaves the corner grey. It belongs to the caller, who destroys it below.
    HICON icon = list.ExtractIcon(1);
    ASSERT_TRUE(icon);
    EXPECT_EQ(list.Add(icon), 2);
    target.Fill(kGrey);
    list.Draw(dc, 2, CPoint(0, 0), ILD_TRANSPARENT);
    EXPECT_EQ(target.Count(kBlue), 15);
    EXPECT_EQ(GetPixel(target.dc, 0, 0), kGrey);
    EXPECT_EQ(list.Replace(0, icon), 0);
    EXPECT_TRUE(DestroyIcon(icon));
    // Index -1 removes all the images at once, after which index 0 is no longer valid for drawing.
    EXPECT_TRUE(list.Remove(-1));
    EXPECT_EQ(list.GetImageCount(), 0);
    EXPECT_FALSE(list.Draw(dc, 0, CPoint(0, 0), ILD_NORMAL));
}

TEST(ImageTest, IconsDrawThroughTheirMasks) {
    HICON icon = MakeIcon();
    ASSERT_TRUE(icon);
    EXPECT_FALSE(DeleteObject(HGDIOBJ(icon.value)));  // not a GDI object
    Canvas target(10, 10, kRed);
    EXPECT_TRUE(DrawIcon(target.dc, 1, 1, icon));
    // Drawing at (1, 1) shifts the icon by one, so its white pixel (1, 1) shows at (2, 2) and its
    // transparent pixel (3, 3) leaves (4, 4) red.
    EXPECT_EQ(GetPixel(target.dc, 1, 1), kBlack);
    EXPECT_EQ(GetPixel(target.dc, 2, 2), kWhite);
    EXPECT_EQ(GetPixel(target.dc, 4, 4), kRed);
    target.Fill(kRed);
    DrawIconEx(target.dc, 0, 0, icon, 8, 8, 0, nullptr, DI_NORMAL);  // stretched twice
    // Each icon pixel becomes a 2 x 2 block, so the 15 opaque ones cover 60 of the 100 pixels.
    EXPECT_EQ(target.Count(kRed), 100 - 60);
    target.Fill(kRed);
    // Zero sizes without DI_DEFAULTSIZE mean the icon's own size. DI_MASK shows the mask alone,
    // with white where the icon is transparent.
    DrawIconEx(target.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_MASK);
    EXPECT_EQ(GetPixel(target.dc, 3, 3), kWhite);
    EXPECT_EQ(GetPixel(target.dc, 1, 1), kBlack);

    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bm;
    GetObject(info.hbmMask, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // An icon reports its centre as the hot spot, 4 / 2 = 2.
    EXPECT_EQ(info.xHotspot, 2u);
    // GetIconInfo hands out new bitmaps, which the caller has to delete.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    HICON copy = CopyIcon(icon);
    // The copy must outlive the original, while a second destroy of the original must fail.
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_TRUE(DrawIcon(target.dc, 0, 0, copy));
    DestroyIcon(copy);

    HICON warning = LoadIcon(nullptr, IDI_EXCLAMATION);
    EXPECT_EQ(LoadIcon(nullptr, IDI_WARNING), warning);
    Canvas screen(40, 40, kRed);
    DrawIcon(screen.dc, 4, 4, warning);
    // The icon is drawn at (4, 4) and may reach 32 pixels from there, so the exclusive right edge
    // of its ink is at most 36.
    RECT ink = InkBox(screen.dc, 40, 40, kRed);
    EXPECT_GE(ink.left, 4);
    EXPECT_LE(ink.right, 36);
    EXPECT_GT(screen.Count(RGB(255, 224, 0)), 100);
    EXPECT_EQ(GetPixel(screen.dc, 4, 4), kRed);  // the triangle's corners are transparent
    EXPECT_TRUE(DestroyIcon(warning));
    EXPECT_TRUE(DrawIcon(screen.dc, 0, 0, warning));  // system icons stay
    EXPECT_EQ(plat::StandardCursorId(LoadCursor(nullptr, IDC_SIZEWE)), 32644);
    // An icon handle is not a standard cursor, which is reported as 0.
    EXPECT_EQ(plat::StandardCursorId(warning), 0);
    EXPECT_FALSE(LoadCursor(nullptr, reinterpret_cast<LPCSTR>(1234)));
    // The stock icons belong to the null instance, so the same id with another instance finds
    // nothing.
    EXPECT_FALSE(LoadIcon(HINSTANCE(0x10000u), IDI_HAND));
}

TEST(ImageTest, DrawStateMonoAndDisabledLooks) {
    HICON icon = MakeIcon();
    const COLORREF shadow = GetSysColor(COLOR_3DSHADOW), light = GetSysColor(COLOR_3DHILIGHT);
    CBrush blue(kBlue);
    Canvas target(8, 8, kRed);
    CDC* dc = CDC::FromHandle(target.dc);
    // DSS_MONO paints each opaque pixel in the brush colour whatever its own colour, so 15 turn
    // blue. The zero size stands for the image's own size.
    dc->DrawState(CPoint(0, 0), CSize(0, 0), icon, DSS_MONO, &blue);
    EXPECT_EQ(target.Count(kBlue), 15);
    EXPECT_EQ(GetPixel(target.dc, 3, 3), kRed);

    // The dark pixels (not white, not the button face) in the shadow
    // colour over themselves one pixel down and right in the light one.
    target.Fill(kRed);
    dc->DrawState(CPoint(0, 0), CSize(0, 0), icon, DSS_DISABLED, HBRUSH());
    // S is shadow, L is light and R is untouched red within the icon's 4 x 4 area. At (1, 1) the
    // icon is white, so the light copy of (0, 0) shows through. At (2, 2) the icon has the face
    // colour and the pixel up and left of it is white, so neither copy paints there.
    const std::vector<std::string> expected = {"SSSS.", "SLSSL", "SSRSL", "SSSRL", ".LLL."};
    for (int y = 0; y < 5; ++y) {
        std::string row;
        for (int x = 0; x < 5; ++x) {
            COLORREF c = GetPixel(target.dc, x, y);
            row += c == shadow ? 'S' : c == light ? 'L' : c == kRed ? (x < 4 && y < 4 ? 'R' : '.') : '?';
        }
        EXPECT_EQ(row, expected[y]) << y;
    }

    target.Fill(kRed);
    dc->DrawState(CPoint(1, 1), CSize(2, 2), icon, DSS_NORMAL, HBRUSH());  // cut to 2 x 2
    EXPECT_EQ(target.Count(kRed), 64 - 4);

    // A monochrome bitmap takes the text and background colours.
    CBitmap mono;
    const BYTE rows[4] = {0x40, 0, 0x40, 0};  // white at x = 1, rows padded to two bytes
    mono.CreateBitmap(4, 2, 1, 1, rows);
    target.Fill(kRed);
    dc->SetTextColor(kBlue);
    dc->SetBkColor(kGreen);
    dc->DrawState(CPoint(0, 0), CSize(0, 0), &mono, DSS_NORMAL);
    // 0x40 is 01000000, so x = 1 is a 1 bit and takes the background colour, while the 0 bits take
    // the text colour.
    EXPECT_EQ(dc->GetPixel(1, 0), kGreen);
    EXPECT_EQ(dc->GetPixel(2, 1), kBlue);
    target.Fill(kRed);
    dc->DrawState(CPoint(0, 0), CSize(0, 0), &mono, DSS_MONO, &blue);
    // The 4 x 2 bitmap has one white pixel in each row, and only the other 6 get the brush colour.
    EXPECT_EQ(target.Count(kBlue), 6);
    EXPECT_FALSE(DrawState(target.dc, nullptr, nullptr, 0, 0, 0, 0, 4, 4, 1));  // text is not an image type
    DestroyIcon(icon);
}

TEST(ImageTest, EdgesTakeTheirColoursAndAdjust) {
    const COLORREF light = GetSysColor(COLOR_3DLIGHT), dark = GetSysColor(COLOR_3DDKSHADOW),
                   hilight = GetSysColor(COLOR_3DHILIGHT), shadow = GetSysColor(COLOR_3DSHADOW),
                   face = GetSysColor(COLOR_3DFACE);
    const struct {
        UINT edge;
        UINT flags;
        // The outer colours belong to the edge's first line and the inner ones to the second. The
        // middle stays red unless BF_MIDDLE asks for a fill.
        COLORREF outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight, middle;
    } cases[] = {
        {EDGE_RAISED, BF_RECT, light, dark, hilight, shadow, kRed},
        {EDGE_SUNKEN, BF_RECT | BF_MIDDLE, shadow, hilight, dark, light, face},
        {EDGE_ETCHED, BF_RECT, shadow, hilight, hilight, shadow, kRed},
        {EDGE_RAISED, BF_RECT | BF_FLAT, shadow, shadow, face, face, kRed},
        {EDGE_SUNKEN, BF_RECT | BF_MONO | BF_MIDDLE, kBlack, kBlack, kWhite, kWhite, kWhite},
    };
    for (const auto& c : cases) {
        Canvas target(6, 6, kRed);
        CRect rect(0, 0, 6, 6);
        EXPECT_TRUE(CDC::FromHandle(target.dc)->DrawEdge(&rect, c.edge, c.flags | BF_ADJUST));
        // Two lines on each side move 0 to 2 and 6 to 4.
        EXPECT_EQ(rect, CRect(2, 2, 4, 4));
        EXPECT_EQ(GetPixel(target.dc, 0, 0), c.outerTopLeft) << c.edge;
        EXPECT_EQ(GetPixel(target.dc, 4, 0), c.outerTopLeft);
        EXPECT_EQ(GetPixel(target.dc, 5, 0), c.outerBottomRight);  // the corner goes to the right side
        EXPECT_EQ(GetPixel(target.dc, 0, 5), c.outerBottomRight);
        EXPECT_EQ(GetPixel(target.dc, 1, 1), c.innerTopLeft);
        EXPECT_EQ(GetPixel(target.dc, 4, 4), c.innerBottomRight);
        EXPECT_EQ(GetPixel(target.dc, 2, 2), c.middle);
    }
    Canvas top(6, 6, kRed);
    RECT rect{0, 0, 6, 6};
    DrawEdge(top.dc, &rect, BDR_RAISEDOUTER, BF_TOP | BF_ADJUST);
    EXPECT_EQ(top.Count(light), 6);  // without a right side the top runs to the corner
    // Only the side that was drawn is adjusted, and by one pixel because the edge has a single
    // line.
    EXPECT_EQ(rect.top, 1);
    EXPECT_EQ(rect.right, 6);
}

TEST(ImageTest, FrameControlsDrawArrowsMarksAndPushedStates) {
    // Rows of black (the button text and window text colours) from
    // firstRow down.
    const struct {
        UINT type;
        UINT state;
        int firstRow;
        // Expected pixels with the dots after the last # cut off, so an empty string means a row
        // without black. A pushed arrow or cross appears one pixel further right and down: the tip
        // of the up arrow moves from column 7 in row 6 to column 8 in row 7.
        std::vector<std::string> rows;
    } cases[] = {
        {DFC_SCROLL, DFCS_SCROLLUP, 5, {"", ".......#", "......###", ".....#####", "....#######", ""}},
        {DFC_SCROLL, DFCS_SCROLLDOWN, 5, {"", "....#######", ".....#####", "......###", ".......#", ""}},
        {DFC_SCROLL, DFCS_SCROLLUP | DFCS_PUSHED, 6, {"", "........#", ".......###", "......#####"}},
        {DFC_SCROLL,
         DFCS_SCROLLRIGHT,
         3,
         {"", "......#", "......##", "......###", "......####", "......###"}},
        {DFC_SCROLL, DFCS_SCROLLUP | DFCS_INACTIVE, 5, {"", ""}},
        {DFC_CAPTION, DFCS_CAPTIONCLOSE, 3, {"", "....##....##", ".....##..##"}},
        {DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_PUSHED, 4, {"", ".....##....##"}},
        {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED, 4, {"............#", "...........##", "......#...###"}},
        {DFC_BUTTON, DFCS_BUTTONCHECK, 4, {"", "", ""}},
        {DFC_MENU, DFCS_MENUCHECK, 4, {"..........#", ".........##", "....#...###"}},
    };
    for (const auto& c : cases) {
        Canvas target(16, 16, kRed);
        CRect rect(0, 0, 16, 16);
        if (c.type == DFC_BUTTON) rect.SetRect(3, 1, 16, 14);  // a 13 x 13 box
        EXPECT_TRUE(CDC::FromHandle(target.dc)->DrawFrameControl(&rect, c.type, c.state));
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            std::string row = target.Row(c.firstRow + static_cast<int>(i), kBlack);
            // For a row without black, find_last_of gives npos, and adding 1 wraps it to 0, so the
            // row becomes empty.
            row = row.substr(0, row.find_last_of('#') + 1);
            EXPECT_EQ(row, c.rows[i]) << std::hex << c.type << " " << c.state << " row " << c.firstRow + i;
        }
    }
    // Pushed buttons sink; menu marks are black on white.
    Canvas target(16, 16, kRed);
    RECT rect{0, 0, 16, 16};
    DrawFrameControl(target.dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH);
    EXPECT_EQ(GetPixel(target.dc, 0, 0), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(GetPixel(target.dc, 8, 8), GetSysColor(COLOR_3DFACE));
    DrawFrameControl(target.dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    // Pushing swaps the raised edge for a sunken one, so the top left corner changes from light to
    // shadow.
    EXPECT_EQ(GetPixel(target.dc, 0, 0), GetSysColor(COLOR_3DSHADOW));
    DrawFrameControl(target.dc, &rect, DFC_MENU, DFCS_MENUBULLET);
    EXPECT_EQ(target.Count(kBlack), 12);
    // The control fills its whole rectangle, 16 x 16 = 256 pixels, in white apart from the mark.
    EXPECT_EQ(target.Count(kWhite), 256 - 12);
    EXPECT_FALSE(DrawFrameControl(target.dc, &rect, DFC_SCROLL, 0x0008));  // no size grip
}

}  // namespace
}  // namespace gditest
