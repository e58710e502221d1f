/*
 * Checks that system colour brushes survive deletion and that the screen metrics and a DC's device
 * caps follow the screen size set by the program.
 */
#include <gtest/gtest.h>

#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "tests/platform/gdi/Canvas.h"

namespace gditest {
namespace {

TEST(SystemTest, SystemBrushesLastAndMetricsFollowTheScreen) {
    EXPECT_EQ(GetSysColor(99), 0u);
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    EXPECT_EQ(face, GetSysColorBrush(COLOR_3DFACE));
    EXPECT_TRUE(DeleteObject(face));  // lives on regardless
    LOGBRUSH lb;
    EXPECT_EQ(GetObject(face, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_BTNFACE));
    EXPECT_FALSE(GetSysColorBrush(25));

    plat::SetScreenSize(800, 600);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 600 - GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(GetSystemMetrics(1000), 0);
    Canvas canvas(2, 2);
    EXPECT_EQ(GetDeviceCaps(canvas.dc, HORZRES), 800);
    // One bad dimension rejects the whole call, so the height stays 600 and does not become 5.
    plat::SetScreenSize(0, 5);  // ignored
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    // The screen size outlives this test's canvas, so later tests start from this value.
    plat::SetScreenSize(1280, 1024);
}

}  // namespace
}  // namespace gditest
