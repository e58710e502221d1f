/*
 * Puts a dialog bar into a frame with every border style and a gripper, forces its frame to be
 * painted, and checks that neither drawing hook is called. The bar only counts the calls, so any
 * call at all fails the test.
 */
#include "platform/afx/CFrameWnd.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CDialogBarBase.h"

namespace widgetstest {
namespace {

// A dialog bar base that counts what the control bar would draw around it.
class CountingBar : public CDialogBarBase {
public:
    int drawn = 0;
    void DrawBorders(CDC*, CRect&) override { ++drawn; }
    void DrawGripper(CDC*, const CRect&) override { ++drawn; }
};

using DialogBarBaseTest = WidgetTest;

TEST_F(DialogBarBaseTest, NothingIsPaintedAroundTheBarWhateverItsStyleSays) {
    CFrameWnd* frame = MakeFrame(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300});
    ASSERT_TRUE(frame);
    CountingBar bar;
    ASSERT_TRUE(bar.Create(frame, 103, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_BORDER_ANY | CBRS_GRIPPER, 4096));
    frame->RecalcLayout();
    // RDW_FRAME brings the non-client area into the repaint, where borders would be drawn. The
    // message after it asks for the same directly, with 1 for the whole window.
    bar.RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    bar.SendMessage(WM_NCPAINT, 1, 0);
    Pump();
    EXPECT_EQ(bar.drawn, 0);
    EXPECT_TRUE(bar.IsWindowVisible());
    // The bar is a local object, so its window goes while the object is still alive.
    bar.DestroyWindow();
}

}  // namespace
}  // namespace widgetstest
