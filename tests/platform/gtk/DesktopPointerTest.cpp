/*
 * Checks that capture, cursor position, clipping and cursor pictures set through the Win32-style
 * calls take effect on the X server's own pointer. Input comes from xdotool and the results are
 * read back through the second X client, x_, so the checks wait for the server to catch up.
 */
#include <cstdint>

#include "platform/base/CRect.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "tests/platform/gtk/SingleWindowTest.h"

namespace gtktest {
namespace {

class PointerTest : public SingleWindowTest {
protected:
    bool PointerAt(POINT pt) {
        return WaitFor([&] { return CPoint(x_.Pointer()) == CPoint(pt); });
    }
};

TEST_F(PointerTest, CaptureGrabsThePointerUntilTheDesktopBreaksTheGrab) {
    SetCapture(child_);
    ASSERT_TRUE(WaitFor([&] { return x_.PointerGrabbed(); }));
    // Nothing of ours lies under (50,700), yet the capture hears of it.
    Xdo("mousemove 50 700 click 1");
    ASSERT_TRUE(WaitFor([&] { return Log(child_, WM_LBUTTONUP).size() == 1; }));
    const auto down = Log(child_, WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    // Relative to child_, whose corner is at (120,120): x is -70 here, so the coordinate has to
    // survive as a signed word.
    EXPECT_EQ(GET_X_LPARAM(down[0].lParam), 50 - 120);
    EXPECT_EQ(GET_Y_LPARAM(down[0].lParam), 700 - 120);

    // X ends a pointer grab when the grabbing window is no longer viewable, so taking the top
    // level off the screen breaks it.
    x_.Unmap(x_.TopLevelAt({250, 300}));
    ASSERT_TRUE(WaitFor([&] { return Log(child_, WM_CAPTURECHANGED).size() == 1; }));
    EXPECT_FALSE(GetCapture());
    EXPECT_FALSE(x_.PointerGrabbed());
}

TEST_F(PointerTest, SetCursorPosAndClipCursorMoveTheDesktopsPointer) {
    SetCursorPos(321, 234);
    EXPECT_TRUE(PointerAt({321, 234}));

    const RECT clip{100, 100, 400, 340};
    ClipCursor(&clip);
    Xdo("mousemove 700 600");
    // A RECT's right and bottom edges lie outside it, so 400 and 340 stop the pointer at 399 and
    // 339.
    EXPECT_TRUE(PointerAt({399, 339}));
    ClipCursor(nullptr);
    Xdo("mousemove 700 600");
    EXPECT_TRUE(PointerAt({700, 600}));
}

TEST_F(PointerTest, TheDesktopShowsOurCursorPicturesAndHidesThePointer) {
    Xdo("mousemove 250 300");
    std::uint8_t red[16 * 16 * 3] = {};
    // Bytes run blue, green, red, so every third one from index 2 is red.
    for (std::size_t i = 2; i < sizeof(red); i += 3) red[i] = 0xFF;
    // A zero mask bit makes its pixel opaque.
    const std::uint8_t opaque[16 * 2] = {};
    ICONINFO info;
    info.fIcon = FALSE;
    info.xHotspot = 3;
    info.yHotspot = 5;
    info.hbmColor = CreateBitmap(16, 16, 1, 24, red);
    info.hbmMask = CreateBitmap(16, 16, 1, 1, opaque);
    const HCURSOR cursor = CreateIconIndirect(&info);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    SetCursor(cursor);
    EXPECT_TRUE(WaitFor([&] {
        const PointerPicture shown = x_.CursorPicture();
        return shown.width == 16 && shown.hotSpot.x == 3 && shown.hotSpot.y == 5 &&
               (shown.hotPixel & 0xFFFFFFFFu) == 0xFFFF0000u;
    }));
    ShowCursor(FALSE);
    // The top byte is alpha: a hidden pointer is a fully transparent picture.
    EXPECT_TRUE(WaitFor([&] { return (x_.CursorPicture().hotPixel & 0xFF000000u) == 0; }));
    ShowCursor(TRUE);
    SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW));
    DestroyCursor(cursor);
}

}  // namespace
}  // namespace gtktest
