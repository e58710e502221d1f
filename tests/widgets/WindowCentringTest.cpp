/*
 * Checks that CenterWindowOnScreen centres a window by its own size and ignores missing windows.
 * The screen size is set to give round numbers, and each case compares the moved position and the
 * unchanged size.
 */
#include "platform/afx/CWnd.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/WindowCentringApi.h"

namespace widgetstest {
namespace {

class WindowCentringTest : public WidgetTest {
protected:
    void TearDown() override {
        // The changed screen size would otherwise carry over into later tests.
        plat::SetScreenSize(1024, 768);
        WidgetTest::TearDown();
    }
};

// The full-screen area is the screen less a caption (19 pixels) high.
TEST_F(WindowCentringTest, AWindowMovesToTheCentreOfTheFullScreenAreaKeepingItsSize) {
    plat::SetScreenSize(1280, 994 + GetSystemMetrics(SM_CYCAPTION));
    struct Case {
        RECT window;
        POINT moved;
    };
    // The area is 1280 x 994 with its centre at 640, 497. For 301 x 200 the halves are 150 and
    // 100, giving 490, 397; for 1400 x 1100 they are 700 and 550, giving -60, -53.
    const Case cases[] = {
        {{5, 6, 5 + 301, 6 + 200}, {490, 397}},
        // Larger than the area: nothing clamps it.
        {{0, 0, 1400, 1100}, {-60, -53}},
    };
    for (const Case& c : cases) {
        CWnd window(MakeTopLevel(WS_POPUP | WS_VISIBLE, c.window));
        CenterWindowOnScreen(&window);
        RECT rect{};
        ::GetWindowRect(window.m_hWnd, &rect);
        EXPECT_EQ(rect.left, c.moved.x);
        EXPECT_EQ(rect.top, c.moved.y);
        EXPECT_EQ(rect.right - rect.left, c.window.right - c.window.left);
        EXPECT_EQ(rect.bottom - rect.top, c.window.bottom - c.window.top);
        // Clears the handle so that the CWnd destructor has no window to destroy.
        window.m_hWnd = HWND();
    }
}

TEST_F(WindowCentringTest, NoObjectOrNoWindowDoesNothing) {
    CenterWindowOnScreen(nullptr);
    CWnd empty;
    CenterWindowOnScreen(&empty);
    EXPECT_EQ(empty.m_hWnd, HWND());
}

}  // namespace
}  // namespace widgetstest
