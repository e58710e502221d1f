/*
 * Checks clipping, saved DC state, coordinate mapping and damage tracking. The tests on a Canvas
 * change a DC's state, then draw or convert points and look at the pixels, the clip box or the
 * returned values. The surface tests use a DC that has an origin and a visible region instead of a
 * selected bitmap; drawing through it records damage in surface coordinates, and taking the damage
 * empties the record. The last test feeds rectangles to DamageAreas directly and checks the rules
 * its result has to keep.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/CRect.h"
#include "platform/gdi/ClipApi.h"
#include "platform/gdi/CoordinateApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/LineApi.h"
#include "platform/gdi/RegionApi.h"
#include "platform/gdi/ShapeApi.h"
#include "platform/gdi/detail/DamageAreas.h"
#include "tests/platform/gdi/Canvas.h"

namespace gditest {
namespace {

void FillAll(HDC dc, COLORREF color, int width = 20, int height = 10) {
    // Reaches 1000 units past the given size on each side, so only the clip and the bitmap's edges
    // limit what is painted.
    RECT all{-1000, -1000, width + 1000, height + 1000};
    plat::FillSolidRect(dc, &all, color);
}

TEST(ClipMapTest, ClipRectanglesAndRegions) {
    Canvas canvas(20, 10);
    RECT box;
    EXPECT_EQ(GetClipBox(canvas.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(IntersectClipRect(canvas.dc, 2, 2, 12, 8), SIMPLEREGION);
    EXPECT_EQ(ExcludeClipRect(canvas.dc, 5, 0, 7, 20), COMPLEXREGION);
    FillAll(canvas.dc, kRed);
    EXPECT_EQ(canvas.Row(1, kRed), "....................");
    // The clip is 2,2 to 12,8 without columns 5 and 6. Right and bottom edges are exclusive, which
    // leaves columns 2 to 4 and 7 to 11 on this row.
    EXPECT_EQ(canvas.Row(4, kRed), "..###..#####........");
    EXPECT_EQ(GetClipBox(canvas.dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.bottom, 8);
    EXPECT_FALSE(PtVisible(canvas.dc, 5, 4));
    EXPECT_TRUE(PtVisible(canvas.dc, 7, 4));
    // The first rectangle fills the hole exactly; the second meets the clip in the single pixel
    // 2,2, which is enough to count as visible.
    RECT hidden{5, 3, 7, 6}, partly{0, 0, 3, 3};
    EXPECT_FALSE(RectVisible(canvas.dc, &hidden));
    EXPECT_TRUE(RectVisible(canvas.dc, &partly));

    HRGN region = CreateRectRgn(0, 0, 1, 10);
    // Returns 1 and overwrites the region with the clip, so its left edge goes from 0 to 2. With
    // no clip set, the later call returns 0.
    EXPECT_EQ(GetClipRgn(canvas.dc, region), 1);
    EXPECT_EQ(plat::GetRgnData(region).Bounds().left, 2);
    EXPECT_EQ(SelectClipRgn(canvas.dc, nullptr), SIMPLEREGION);
    EXPECT_EQ(GetClipRgn(canvas.dc, region), 0);
    SetRectRgn(region, 0, 0, 1, 10);
    EXPECT_EQ(ExtSelectClipRgn(canvas.dc, region, RGN_COPY), SIMPLEREGION);
    // The strip moves to columns 30 to 31, beyond the 20 pixel bitmap, so the fill that follows
    // can touch nothing.
    EXPECT_EQ(OffsetClipRgn(canvas.dc, 30, 0), NULLREGION);
    FillAll(canvas.dc, kBlack);
    EXPECT_EQ(canvas.Count(kBlack), 0);
    DeleteObject(region);
}

TEST(ClipMapTest, SaveAndRestoreBringBackClipColoursAndObjects) {
    Canvas canvas(20, 10);
    HPEN pen = CreatePen(PS_SOLID, 0, kRed);
    HGDIOBJ original = SelectObject(canvas.dc, pen);
    int level = SaveDC(canvas.dc);
    EXPECT_EQ(level, 1);
    IntersectClipRect(canvas.dc, 0, 0, 3, 3);
    SetTextColor(canvas.dc, RGB(1, 2, 3));
    // From here only the first saved state holds the pen, and that alone makes the delete below
    // fail.
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    SetMapMode(canvas.dc, MM_LOENGLISH);
    EXPECT_EQ(SaveDC(canvas.dc), 2);
    // Still selected in the saved state, so the pen cannot go yet.
    EXPECT_FALSE(DeleteObject(pen));
    // A negative level counts back from the newest state: with two saved, -2 restores the first
    // and drops both, so asking for level 1 afterwards fails.
    EXPECT_TRUE(RestoreDC(canvas.dc, -2));
    EXPECT_FALSE(RestoreDC(canvas.dc, 1));
    EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), HGDIOBJ(pen));
    EXPECT_EQ(GetTextColor(canvas.dc), kBlack);
    EXPECT_EQ(GetMapMode(canvas.dc), MM_TEXT);
    RECT box;
    GetClipBox(canvas.dc, &box);
    EXPECT_EQ(box.right, 20);
    SelectObject(canvas.dc, original);
    EXPECT_TRUE(DeleteObject(pen));
}

TEST(ClipMapTest, AnisotropicMappingScalesDrawingAndConversions) {
    Canvas canvas(40, 40);
    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    SetWindowExtEx(canvas.dc, 100, 100, nullptr);
    SetViewportExtEx(canvas.dc, GetDeviceCaps(canvas.dc, LOGPIXELSX), GetDeviceCaps(canvas.dc, LOGPIXELSY),
                     nullptr);
    SetWindowOrgEx(canvas.dc, 10, 0, nullptr);
    POINT p[2] = {{110, 25}, {10, 0}};
    // At 96 pixels per inch, x = (110 - 10) * 96 / 100 = 96 and y = 25 * 96 / 100 = 24. The window
    // origin, x = 10, lands on device 0.
    LPtoDP(canvas.dc, p, 2);
    EXPECT_EQ(p[0].x, 96);
    EXPECT_EQ(p[0].y, 24);
    EXPECT_EQ(p[1].x, 0);
    DPtoLP(canvas.dc, p, 1);
    EXPECT_EQ(p[0].x, 110);
    EXPECT_EQ(p[0].y, 25);

    RECT box;
    IntersectClipRect(canvas.dc, 10, 0, 20, 10);
    // The box comes back in logical units after rounding both ways: the right edge goes to device
    // 9.6, becomes 10, returns as 20.4 and is reported as 20.
    GetClipBox(canvas.dc, &box);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.right, 20);

    RECT logical{10, 0, 20, 10};  // device 0..9.6, rounded to 0..10
    plat::FillSolidRect(canvas.dc, &logical, kRed);
    // Row and Count read through GetPixel, which takes logical coordinates, so one unit has to
    // equal one pixel, with no origin shift, before they are used.
    SetMapMode(canvas.dc, MM_TEXT);
    SetWindowOrgEx(canvas.dc, 0, 0, nullptr);
    EXPECT_EQ(canvas.Row(0, kRed).substr(0, 12), "##########..");
    EXPECT_EQ(canvas.Count(kRed), 100);

    // Equal extents only move a point by the origins; opposite ones flip it.
    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    SetWindowExtEx(canvas.dc, 7, 7, nullptr);
    SetViewportExtEx(canvas.dc, 7, -7, nullptr);
    SetWindowOrgEx(canvas.dc, 3, -2, nullptr);
    SetViewportOrgEx(canvas.dc, 5, 5, nullptr);
    POINT moved{10, 10};
    // x = 10 - 3 + 5 = 12, and with y flipped, -(10 + 2) + 5 = -7.
    LPtoDP(canvas.dc, &moved, 1);
    EXPECT_EQ(moved.x, 12);
    EXPECT_EQ(moved.y, -7);
}

TEST(ClipMapTest, FixedAndIsotropicModes) {
    Canvas canvas(10, 10);
    SIZE ext;
    // Extents do not change in MM_TEXT.
    SetWindowExtEx(canvas.dc, 5, 5, nullptr);
    GetWindowExtEx(canvas.dc, &ext);
    EXPECT_EQ(ext.cx, 1);

    SetMapMode(canvas.dc, MM_LOENGLISH);  // 0.01 inch, y upward
    POINT p{100, -50};
    // 100 units make one inch, 96 pixels; -50 becomes +48 because y grows downward on the device.
    LPtoDP(canvas.dc, &p, 1);
    EXPECT_EQ(p.x, 96);
    EXPECT_EQ(p.y, 48);

    SetMapMode(canvas.dc, MM_ISOTROPIC);
    SetWindowExtEx(canvas.dc, 100, 100, nullptr);
    // The window extent is set first because the viewport is fitted to it. Alone, x would scale by
    // 200 / 100 = 2 and y by 50 / 100 = 0.5; both take the smaller scale and keep their signs,
    // giving 50 and -50.
    SetViewportExtEx(canvas.dc, 200, -50, nullptr);
    GetViewportExtEx(canvas.dc, &ext);
    EXPECT_EQ(ext.cx, 50);
    EXPECT_EQ(ext.cy, -50);
    EXPECT_EQ(SetMapMode(canvas.dc, 99), 0);
}

TEST(ClipMapTest, SurfaceDcDrawsAtItsOriginInsideItsVisibleRegionAndRecordsDamage) {
    auto surface = plat::Surface::Create(30, 20);
    surface->Fill(0xFFFFFF);
    // A child window at (10, 5), 12 x 8, whose right part is covered.
    plat::RegionData visible(RECT{0, 0, 8, 8});
    // The visible region is relative to the origin, so its columns 0 to 7 are surface columns 10
    // to 17.
    HDC dc = plat::CreateSurfaceDC(surface, {10, 5}, visible);
    EXPECT_EQ(GetObjectType(dc), OBJ_DC);
    EXPECT_FALSE(SelectObject(dc, GetStockObject(DEFAULT_BITMAP)));
    RECT box;
    GetClipBox(dc, &box);
    EXPECT_EQ(box.right, 8);
    EXPECT_TRUE(plat::TakeDamage(dc).right == 0);

    MoveToEx(dc, 0, 0, nullptr);
    // The line asks for columns 0 to 19 but the visible region ends at 8, so the damage below
    // spans only 10 to 18, one row high.
    LineTo(dc, 20, 0);
    EXPECT_EQ(surface->Row(5)[10], 0u);
    EXPECT_EQ(surface->Row(5)[17], 0u);
    EXPECT_EQ(surface->Row(5)[18], 0xFFFFFFu);
    EXPECT_EQ(surface->Row(5)[9], 0xFFFFFFu);
    RECT damage = plat::TakeDamage(dc);
    EXPECT_EQ(damage.left, 10);
    EXPECT_EQ(damage.top, 5);
    EXPECT_EQ(damage.right, 18);
    EXPECT_EQ(damage.bottom, 6);
    EXPECT_EQ(plat::TakeDamage(dc).right, 0);
    // A pixel lands at the origin too, and is damage of its own.
    EXPECT_EQ(SetPixel(dc, 3, 2, RGB(0, 0, 0)), RGB(0, 0, 0));
    EXPECT_EQ(surface->Row(7)[13], 0u);
    damage = plat::TakeDamage(dc);
    EXPECT_EQ(damage.left, 13);
    EXPECT_EQ(damage.top, 7);
    EXPECT_EQ(damage.right, 14);
    EXPECT_EQ(damage.bottom, 8);
    DeleteDC(dc);
    EXPECT_FALSE(LineTo(dc, 1, 1));
}

// A changed cell redrawn with its row's heading: the two stay apart, so
// the screen takes the two and not the row between them.
TEST(ClipMapTest, DamageFarApartStaysApartAndNeighboursMerge) {
    auto surface = plat::Surface::Create(300, 20);
    HDC dc = plat::CreateSurfaceDC(surface, {0, 0}, plat::RegionData(RECT{0, 0, 300, 20}));
    const HBRUSH brush = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    for (const RECT& cell : {RECT{200, 0, 240, 10}, RECT{0, 0, 40, 10}, RECT{40, 0, 80, 10}}) FillRect(dc, &cell, brush);
    const std::vector<RECT> areas = plat::TakeDamageAreas(dc);
    ASSERT_EQ(areas.size(), 2u);
    // Works for either order of the two areas. The cells 0 to 40 and 40 to 80 share an edge and
    // merge, while the gap from 80 to 200 keeps the other one separate.
    const RECT& heading = areas[0].left == 0 ? areas[0] : areas[1];
    const RECT& cell = areas[0].left == 0 ? areas[1] : areas[0];
    EXPECT_EQ(heading.right, 80);
    EXPECT_EQ(cell.left, 200);
    EXPECT_EQ(cell.right, 240);
    EXPECT_TRUE(plat::TakeDamageAreas(dc).empty());
    DeleteDC(dc);
}

// However many and however drawn, the areas stay few, apart from each
// other, and cover every rectangle added.
TEST(ClipMapTest, DamageAreasStayFewApartAndCoverAllAdded) {
    const std::vector<std::vector<RECT>> cases = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}},                                           // overlapping
        {{0, 0, 10, 10}, {0, 10, 10, 20}, {0, 20, 10, 30}},                          // a column
        {{0, 0, 5, 5}, {50, 0, 55, 5}, {100, 0, 105, 5}, {150, 0, 155, 5}, {200, 0, 205, 5}, {0, 50, 5, 55},
         {50, 50, 55, 55}, {100, 50, 105, 55}},                                      // more than kept apart
        {{0, 0, 100, 10}, {0, 20, 100, 30}, {0, 10, 100, 20}},                       // a gap filled last
        {{0, 0, 100, 10}, {60, 0, 70, 10}, {200, 0, 210, 10}, {201, 1, 202, 2}},     // inside earlier areas
    };
    for (const std::vector<RECT>& added : cases) {
        plat::detail::DamageAreas damage;
        for (const RECT& rect : added) damage.Add(rect);
        const std::vector<RECT> areas = damage.Take();
        ASSERT_LE(areas.size(), plat::detail::DamageAreas::kMaxAreas);
        for (std::size_t i = 0; i < areas.size(); ++i) {
            for (std::size_t j = i + 1; j < areas.size(); ++j) {
                CRect both;
                // Areas that merely share an edge pass, since their intersection is empty.
                EXPECT_FALSE(both.IntersectRect(&areas[i], &areas[j]));
            }
        }
        for (const RECT& rect : added) {
            bool covered = false;
            for (const RECT& area : areas) {
                CRect both;
                // A single area has to contain the whole rectangle; several areas covering it
                // between them do not count.
                covered = covered || (both.IntersectRect(&area, &rect) && both == CRect(rect));
            }
            EXPECT_TRUE(covered);
        }
    }
    // Being apart and covering everything does not prove merging, so this asks for it outright:
    // three touching rectangles have to join into one.
    plat::detail::DamageAreas column;
    for (const RECT& rect : {RECT{0, 0, 10, 10}, RECT{0, 10, 10, 20}, RECT{0, 20, 10, 30}}) column.Add(rect);
    EXPECT_EQ(column.Take().size(), 1u);
}

}  // namespace
}  // namespace gditest
