/*
 * Drives the animation control through its messages and a clock that the tests advance by hand.
 * The fixture registers a strip of three coloured frames as a bitmap resource, and MakeAnimation
 * creates a control and normally opens that strip in it. A test then plays or stops it, moves the
 * clock, and tells the current frame from the colour of one painted pixel. The start and stop
 * codes logged at the parent show what the control reported.
 */
#include <vector>

#include "platform/controls/AnimateConstants.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/ImageResources.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/sys/Clock.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/support/ui/UiTest.h"

namespace controlstest {
namespace {

constexpr UINT kStripId = 61301;
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kFrameColors[] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};

// Three 8 x 8 frames side by side, each in one colour with a key-coloured
// top-left pixel.
HBITMAP MakeStrip() {
    const HBITMAP strip = CreateBitmap(24, 8, 1, 32, nullptr);
    const HDC dc = CreateCompatibleDC(HDC());
    const HGDIOBJ old = SelectObject(dc, strip);
    for (int frame = 0; frame < 3; ++frame) {
        const RECT r{frame * 8, 0, frame * 8 + 8, 8};
        plat::FillSolidRect(dc, &r, kFrameColors[frame]);
        SetPixel(dc, frame * 8, 0, kKey);
    }
    // The strip has to leave the DC before the DC is deleted; it lives on and passes to the
    // caller.
    SelectObject(dc, old);
    DeleteDC(dc);
    return strip;
}

class AnimateTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Registers the function that makes the strip, not a bitmap, and must come before a
        // control opens kStripId.
        plat::ImageResources::RegisterBitmap(kStripId, MakeStrip);
        parent_ = MakeTopLevel();
    }

    // Makes a 40 x 40 control. Without open it has no frames, which lets a test watch ACM_OPEN
    // itself.
    HWND MakeAnimation(DWORD style, bool open = true) {
        const HWND animation = MakeControl(ANIMATE_CLASS, "", style, {10, 10, 50, 50}, parent_, 6);
        if (open) {
            EXPECT_TRUE(SendMessage(animation, ACM_OPEN, 0, reinterpret_cast<LPARAM>(MAKEINTRESOURCE(kStripId))));
        }
        return animation;
    }

    // Notification codes in the order the parent got them since the log was last cleared.
    std::vector<UINT> Codes() const {
        std::vector<UINT> codes;
        for (const auto& notification : Notifications(parent_)) codes.push_back(notification.code);
        return codes;
    }

    // The colour at the middle of the frame.
    static COLORREF Shown(HWND animation, POINT at = {4, 4}) { return PaintRecorded(animation)->GetPixel(at.x, at.y); }

    HWND parent_;
};

TEST_F(AnimateTest, PlaysTheFramesOnAndOnUntilStopped) {
    const HWND animation = MakeAnimation(0);
    RECT client;
    GetClientRect(animation, &client);
    EXPECT_EQ(client.right, 8);  // the control takes a frame's size
    EXPECT_EQ(Shown(animation), kFrameColors[0]);
    // A count of -1 repeats until stopped. The low word of the last argument is the first frame,
    // and 0xFFFF in the high word stands for the last one.
    EXPECT_TRUE(SendMessage(animation, ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, 0xFFFF)));
    EXPECT_TRUE(SendMessage(animation, ACM_ISPLAYING, 0, 0));
    // Each 100 ms step shows the next frame, and frame 2 is followed by frame 0.
    for (const COLORREF expected : {kFrameColors[1], kFrameColors[2], kFrameColors[0], kFrameColors[1]}) {
        plat::Clock::Advance(100);
        EXPECT_EQ(Shown(animation), expected);
    }
    SendMessage(animation, ACM_STOP, 0, 0);
    // Time for five more frames, yet the picture stays where ACM_STOP left it.
    plat::Clock::Advance(500);
    EXPECT_EQ(Shown(animation), kFrameColors[1]);
    EXPECT_FALSE(SendMessage(animation, ACM_ISPLAYING, 0, 0));
    // Wrapping round to the first frame sends nothing; one start and one stop cover the whole run.
    EXPECT_EQ(Codes(), (std::vector<UINT>{ACN_START, ACN_STOP}));
}

TEST_F(AnimateTest, ACountedPlayStopsOnTheLastFrameOfTheStretch) {
    const HWND animation = MakeAnimation(0);
    // Plays frames 1 to 2 twice.
    SendMessage(animation, ACM_PLAY, 2, MAKELPARAM(1, 2));
    EXPECT_EQ(Shown(animation), kFrameColors[1]);
    // Two rounds of two frames need far less than 1000 ms, so the play has ended by itself, on
    // frame 2 and not back on frame 1.
    plat::Clock::Advance(1000);
    EXPECT_EQ(Shown(animation), kFrameColors[2]);
    EXPECT_EQ(Codes(), (std::vector<UINT>{ACN_START, ACN_STOP}));
    // Equal ends only show that frame; a stretch past the last frame is refused.
    ClearLog();
    EXPECT_TRUE(SendMessage(animation, ACM_PLAY, 1, MAKELPARAM(0, 0)));
    EXPECT_EQ(Shown(animation), kFrameColors[0]);
    EXPECT_FALSE(SendMessage(animation, ACM_PLAY, 1, MAKELPARAM(1, 3)));
    // Neither the single frame nor the refused stretch sends a start or stop.
    EXPECT_TRUE(Codes().empty());
}

TEST_F(AnimateTest, StaysBlankWithoutAFrameSequence) {
    const HWND centred = MakeAnimation(ACS_CENTER, false);
    const COLORREF background = Shown(centred, {1, 1});
    // A file name is refused, as is the unregistered resource id on the next line; ACM_PLAY then
    // fails because nothing is open.
    EXPECT_FALSE(SendMessage(centred, ACM_OPEN, 0, reinterpret_cast<LPARAM>("search.avi")));
    EXPECT_FALSE(SendMessage(centred, ACM_OPEN, 0, reinterpret_cast<LPARAM>(MAKEINTRESOURCE(kStripId + 1))));
    EXPECT_FALSE(SendMessage(centred, ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, 0xFFFF)));
    EXPECT_EQ(Shown(centred, {20, 20}), background);
    // Opened, a centred control keeps its size and shows the frame in its middle.
    EXPECT_TRUE(SendMessage(centred, ACM_OPEN, 0, reinterpret_cast<LPARAM>(MAKEINTRESOURCE(kStripId))));
    // The 8 x 8 frame starts at (40 - 8) / 2 = 16 and ends before 24, so (20, 20) lies inside it
    // and (15, 15) just outside.
    EXPECT_EQ(Shown(centred, {20, 20}), kFrameColors[0]);
    EXPECT_EQ(Shown(centred, {15, 15}), background);
    // Closing leaves it blank again.
    EXPECT_TRUE(SendMessage(centred, ACM_OPEN, 0, 0));
    EXPECT_EQ(Shown(centred, {20, 20}), background);
}

TEST_F(AnimateTest, AutoPlayStartsAtOnceAndTransparentFramesShowTheBackground) {
    const HWND animation = MakeAnimation(ACS_CENTER | ACS_AUTOPLAY | ACS_TRANSPARENT);
    // Opening the strip started the play; no ACM_PLAY was sent.
    EXPECT_TRUE(SendMessage(animation, ACM_ISPLAYING, 0, 0));
    EXPECT_EQ(Codes(), (std::vector<UINT>{ACN_START}));
    const COLORREF background = Shown(animation, {1, 1});
    // The centred frame starts at (16, 16), so this is its key-coloured pixel, and (17, 16) is the
    // first one in the frame's colour.
    EXPECT_EQ(Shown(animation, {16, 16}), background);  // the frame's key-coloured corner
    EXPECT_EQ(Shown(animation, {17, 16}), kFrameColors[0]);
    plat::Clock::Advance(100);
    EXPECT_EQ(Shown(animation, {17, 16}), kFrameColors[1]);
}

}  // namespace
}  // namespace controlstest
