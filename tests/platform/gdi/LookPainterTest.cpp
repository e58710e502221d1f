/*
 * Checks single pixels of the window parts that LookPainter paints, and the content rectangles its
 * push buttons return. The first test walks a table: every row gets a fresh red 16x16 canvas, one
 * paint call and one probed pixel, so no row can affect another. A probe that still reads kRed
 * shows that the painter left that pixel alone. The other expected colours come from GetSysColor,
 * so the table follows the system palette instead of fixed numbers.
 */
#include <gtest/gtest.h>

#include "platform/base/CRect.h"
#include "platform/gdi/FrameControlApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemColorApi.h"
#include "tests/platform/gdi/Canvas.h"

namespace gditest {
namespace {

using Look = plat::LookPainter;

COLORREF Sys(int index) { return GetSysColor(index); }

// The parts the standard DrawEdge / DrawFrameControl do not reach.
TEST(LookPainterTest, PartsTakeTheirFramesAndFaces) {
    // The paint member is a plain function pointer, which a lambda converts to only while it
    // captures nothing. Sizes and states therefore have to be written inside each lambda.
    struct Case {
        const char* part;
        void (*paint)(HDC, const RECT&);
        POINT probe;
        COLORREF shown;
    };
    // Neighbouring rows pin an edge from both sides. The sizing border is 4 wide, so x = 3 is its
    // last column and x = 4 must still be red. An unselected tab leaves (5,0) red where a selected
    // one already paints its light edge.
    const Case cases[] = {
        {"default push button", [](HDC dc, const RECT& r) { Look::PushButton(dc, r, Look::kDefault); }, {0, 0},
         Sys(COLOR_WINDOWFRAME)},
        {"default push button", [](HDC dc, const RECT& r) { Look::PushButton(dc, r, Look::kDefault); }, {1, 1},
         Sys(COLOR_3DLIGHT)},
        {"flat push button", [](HDC dc, const RECT& r) { Look::PushButton(dc, r, Look::kFlat); }, {15, 15},
         Sys(COLOR_3DSHADOW)},
        {"selected tab", [](HDC dc, const RECT& r) { Look::Tab(dc, r, Look::kChecked); }, {5, 0}, Sys(COLOR_3DLIGHT)},
        {"other tab", [](HDC dc, const RECT& r) { Look::Tab(dc, r, Look::kNormal); }, {5, 0}, kRed},
        {"other tab", [](HDC dc, const RECT& r) { Look::Tab(dc, r, Look::kNormal); }, {5, 2}, Sys(COLOR_3DLIGHT)},
        {"open tab bottom", [](HDC dc, const RECT& r) { Look::Tab(dc, r, Look::kChecked); }, {5, 15},
         Sys(COLOR_3DFACE)},
        {"header", [](HDC dc, const RECT& r) { Look::HeaderItem(dc, r, Look::kNormal); }, {15, 15},
         Sys(COLOR_3DDKSHADOW)},
        {"pushed header", [](HDC dc, const RECT& r) { Look::HeaderItem(dc, r, Look::kPushed); }, {15, 15},
         Sys(COLOR_3DSHADOW)},
        {"thin border", [](HDC dc, const RECT& r) { Look::WindowBorder(dc, r, 1, true); }, {0, 8},
         Sys(COLOR_WINDOWFRAME)},
        {"sizing border", [](HDC dc, const RECT& r) { Look::WindowBorder(dc, r, 4, false); }, {3, 8},
         Sys(COLOR_3DFACE)},
        {"sizing border", [](HDC dc, const RECT& r) { Look::WindowBorder(dc, r, 4, false); }, {4, 8}, kRed},
        {"pushed page", [](HDC dc, const RECT& r) { Look::ScrollShaft(dc, r, Look::kPushed); }, {8, 8},
         Sys(COLOR_3DDKSHADOW)},
        {"splitter bar", [](HDC dc, const RECT& r) { Look::SplitterBar(dc, r); }, {0, 8}, Sys(COLOR_3DLIGHT)},
        {"splitter bar", [](HDC dc, const RECT& r) { Look::SplitterBar(dc, r); }, {8, 8}, Sys(COLOR_3DFACE)},
        {"thin splitter bar", [](HDC dc, const RECT&) { Look::SplitterBar(dc, {0, 0, 3, 16}); }, {0, 8},
         Sys(COLOR_3DFACE)},
        {"splitter crossing", [](HDC dc, const RECT& r) { Look::SplitterCrossing(dc, r); }, {8, 8},
         Sys(COLOR_3DFACE)},
        {"pane border", [](HDC dc, const RECT& r) { Look::SplitterBorder(dc, r); }, {0, 8}, Sys(COLOR_3DSHADOW)},
        {"pane border", [](HDC dc, const RECT& r) { Look::SplitterBorder(dc, r); }, {8, 8}, kRed},
    };
    for (const Case& c : cases) {
        Canvas canvas(16, 16, kRed);
        c.paint(canvas.dc, RECT{0, 0, 16, 16});
        // Several rows share a part name, so the probe is printed too to tell them apart.
        EXPECT_EQ(GetPixel(canvas.dc, c.probe.x, c.probe.y), c.shown) << c.part << " at " << c.probe.x << ","
                                                                       << c.probe.y;
    }
}

TEST(LookPainterTest, PushedButtonsMoveTheirContent) {
    Canvas canvas(40, 20, kRed);
    const RECT whole{0, 0, 40, 20};
    // A normal button insets its content by 2 on each side: 40x20 gives (2,2,38,18). Pushed keeps
    // that size but shifts it by one right and down, and default gives up one more pixel on each
    // side.
    EXPECT_EQ(CRect(Look::PushButton(canvas.dc, whole, Look::kNormal)), CRect(2, 2, 38, 18));
    EXPECT_EQ(CRect(Look::PushButton(canvas.dc, whole, Look::kPushed)), CRect(3, 3, 39, 19));
    EXPECT_EQ(CRect(Look::PushButton(canvas.dc, whole, Look::kDefault)), CRect(3, 3, 37, 17));
}

}  // namespace
}  // namespace gditest
