/*
 * Checks the picture control from three sides: the control in a real window, the player that
 * composes frames on a surface, and the reader that walks the blocks of a GIF. Control tests load
 * bytes made by GifBuilder and then call Draw, whose result tells a still picture (TRUE) from an
 * animation that goes on playing (FALSE). Player tests bypass files and threads: they add solid
 * frames and step through show, dispose and advance by hand, reading pixels in between.
 */
#include <memory>
#include <string>
#include <vector>

#include "platform/afx/CClientDC.h"
#include "platform/base/CRect.h"
#include "platform/gdi/BmpFileApi.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WindowApi.h"
#include "tests/support/ui/WaitUntil.h"
#include "tests/widgets/GifBuilder.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CGifAnimStatic.h"
#include "widgets/GifBlockReader.h"
#include "widgets/GifPlayer.h"

namespace widgetstest {
namespace {

constexpr COLORREF kGifRed = RGB(255, 0, 0);
constexpr COLORREF kGifGreen = RGB(0, 255, 0);
constexpr COLORREF kGifBlue = RGB(0, 0, 255);
constexpr COLORREF kGifWhite = RGB(255, 255, 255);

// A view into the string, not a copy, so the pointer holds only while the text lives unchanged.
const BYTE* GifBytes(const std::string& text) {
    return reinterpret_cast<const BYTE*>(text.data());
}

// The bitmap is selected out of the DC before it is detached, and the detached handle belongs to
// the caller, here a CBitmap that attaches it.
HBITMAP GifSolidBitmap(int width, int height, COLORREF colour) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(width, height, 1, 32, nullptr);
    const HGDIOBJ old = dc.SelectObject(bitmap.m_hObject);
    dc.FillSolidRect(0, 0, width, height, colour);
    dc.SelectObject(old);
    return HBITMAP(bitmap.Detach());
}

class GifAnimStaticTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        parent_.Attach(MakeChild(owner_, 1, {0, 0, 300, 200}));
        control_ = std::make_unique<CGifAnimStatic>();
        control_->Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 150), &parent_, 0xFFFF);
    }
    void TearDown() override {
        // The control goes first, while its parent window still exists. The parent is then
        // detached, so parent_ no longer refers to the window when the base class tears down.
        control_.reset();
        parent_.Detach();
        WidgetTest::TearDown();
    }
    BOOL Load(const std::string& bytes) { return control_->Load(GifBytes(bytes), static_cast<DWORD>(bytes.size())); }
    COLORREF Shown(POINT at) {
        // Forces any pending paint through first, otherwise the pixel could still show what was
        // there before the picture.
        UpdateWindow(control_->m_hWnd);
        return ScreenPixel(control_->m_hWnd, at);
    }

    CWnd parent_;
    std::unique_ptr<CGifAnimStatic> control_;
};

TEST_F(GifAnimStaticTest, AnAnimationIsSplitIntoItsFramesAndPlaysOnItsOwnThreadUntilTheWindowGoes) {
    // The first frame waits 50 hundredths, half a second. The second passes delay -1 and so has no
    // control extension, which must not keep it from being counted. The comment block ahead of
    // them must be skipped, not taken for a frame.
    const std::string gif = GifBuilder(8, 6, {kGifRed, kGifGreen, kGifBlue, kGifWhite})
                                .Comment("made for a test")
                                .Frame(0, 0, 8, 6, 0, 50)
                                .Frame(2, 1, 4, 3, 2, -1)
                                .Bytes();
    ASSERT_TRUE(Load(gif));
    EXPECT_EQ(control_->GetFrameCount(), 2);
    CRect window;
    control_->GetWindowRect(&window);
    EXPECT_EQ(window.Size(), CSize(8, 6)) << "the window takes the logical screen's size";

    EXPECT_FALSE(control_->Draw()) << "an animation answers FALSE and plays";
    // Polled, because the frame index changes on the player's thread at a moment the test does not
    // control. Index 1 is reached only after the first frame's wait has run out.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return control_->GetCurrentFrame() == 1; }, "the second frame"));
    ASSERT_TRUE(control_->IsPlaying());

    // Destroying the window has to stop the player too, so no thread is left drawing into a window
    // that is gone.
    control_->DestroyWindow();
    EXPECT_FALSE(control_->IsPlaying());
}

TEST_F(GifAnimStaticTest, StillPicturesShowAtOnceWithoutAPlayer) {
    CBitmap bitmap;
    bitmap.Attach(GifSolidBitmap(5, 4, kGifBlue));
    struct Case {
        const char* what;
        std::string bytes;
        CSize size;
        COLORREF colour;
    } cases[] = {
        {"a one-frame GIF", GifBuilder(7, 5, {kGifRed, kGifGreen}).Frame(0, 0, 7, 5, 1).Bytes(), CSize(7, 5), kGifGreen},
        {"a BMP", *plat::SaveBmp(HBITMAP(bitmap.m_hObject)), CSize(5, 4), kGifBlue},
    };
    // One control takes both pictures in turn, so the second round also shows that a load replaces
    // the size and picture of the one before.
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(c.bytes)) << c.what;
        EXPECT_TRUE(control_->Draw()) << c.what;
        EXPECT_FALSE(control_->IsPlaying()) << c.what;
        EXPECT_EQ(control_->GetScreenSize(), c.size) << c.what;
        EXPECT_EQ(Shown({2, 2}), c.colour) << c.what;
    }
}

TEST_F(GifAnimStaticTest, DataThatIsNoUsablePictureLeavesTheControlEmpty) {
    // The last 12 bytes are the trailer (1), the second frame's pixel data (5), its code size (1),
    // its flags (1) and its height and width (4), so that cut ends right after the frame's left
    // and top. The 20-byte cut falls 7 bytes into the 12-byte colour table, which starts at offset
    // 13.
    const std::string good = GifBuilder(4, 4, {kGifRed}).Frame(0, 0, 4, 4, 0).Frame(0, 0, 2, 2, 0).Bytes();
    const std::string cases[] = {
        good.substr(0, good.size() - 12),    // the second frame cut short
        good.substr(0, 20),                  // inside the colour table
        GifBuilder(4, 4, {kGifRed}).Bytes(),    // no frame at all
        "not a picture at all",
    };
    for (const std::string& bytes : cases) {
        // The good GIF is loaded anew each round, so a count of 0 afterwards proves that the
        // failed load dropped the old frames.
        ASSERT_TRUE(Load(good));
        EXPECT_FALSE(Load(bytes)) << bytes.size() << " bytes";
        EXPECT_EQ(control_->GetFrameCount(), 0);
        EXPECT_FALSE(control_->Draw());
    }
    EXPECT_FALSE(control_->LoadFile("C:\\JolenStar\\Setting\\home.gif"));
}

TEST(GifPlayerTest, FramesWaitTheirDelayButNeverLessThanATenthOfASecond) {
    const struct {
        int delay;
        DWORD ms;
    } cases[] = {{-1, 100}, {0, 100}, {4, 100}, {5, 50}, {10, 100}, {50, 500}};
    // Delays are in hundredths of a second. Values below 5, including -1 for none given, become
    // 100 ms; from 5 on they are multiplied by ten, so 4 gives 100 but 5 gives 50.
    for (const auto& c : cases) EXPECT_EQ(GifPlayer::WaitForDelay(c.delay), c.ms) << "delay " << c.delay;
}

class GifPlayerSurfaceTest : public WidgetTest {
protected:
    // The frame owns its picture through the unique_ptr, and the picture covers only the frame's
    // own area; left and top place it on the surface.
    static GifFrame SolidFrame(CRect area, COLORREF colour, int disposal) {
        GifFrame frame;
        frame.picture = std::make_unique<CBitmap>();
        frame.picture->Attach(GifSolidBitmap(area.Width(), area.Height(), colour));
        frame.left = area.left;
        frame.top = area.top;
        frame.width = area.Width();
        frame.height = area.Height();
        frame.disposal = disposal;
        return frame;
    }
    // Paints the player's whole surface into a scratch bitmap of the same 20 by 20 size and reads
    // one pixel while the bitmap is still selected. The player is const here, so looking does not
    // disturb the sequence.
    COLORREF Pixel(const GifPlayer& player, int x, int y) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateBitmap(20, 20, 1, 32, nullptr);
        const HGDIOBJ old = dc.SelectObject(bitmap.m_hObject);
        player.PaintTo(&dc);
        const COLORREF colour = dc.GetPixel(x, y);
        dc.SelectObject(old);
        return colour;
    }
};

TEST_F(GifPlayerSurfaceTest, DisposalRestoresTheAreaUnderAFrameOrClearsItToTheBackground) {
    GifPlayer player;
    ASSERT_TRUE(player.Prepare(CSize(20, 20)));
    player.AddFrame(SolidFrame(CRect(0, 0, 20, 20), kGifRed, 0));
    player.AddFrame(SolidFrame(CRect(5, 5, 10, 10), kGifBlue, 3));
    player.AddFrame(SolidFrame(CRect(12, 12, 16, 16), kGifGreen, 2));

    EXPECT_EQ(player.ShowFrame(), CRect(0, 0, 20, 20));
    // DisposeFrame works on the current frame, so it has to come before Advance moves on to the
    // next one. Disposal 0 leaves the red in place as the ground for the blue frame.
    player.DisposeFrame();
    player.Advance();
    player.ShowFrame();
    EXPECT_EQ(Pixel(player, 6, 6), kGifBlue);
    player.DisposeFrame();
    EXPECT_EQ(Pixel(player, 6, 6), kGifRed) << "disposal 3 puts back what the frame covered";
    player.Advance();
    player.ShowFrame();
    EXPECT_EQ(Pixel(player, 13, 13), kGifGreen);
    player.DisposeFrame();
    EXPECT_EQ(Pixel(player, 13, 13), GetSysColor(COLOR_BTNFACE)) << "disposal 2 clears to the background";
    EXPECT_EQ(Pixel(player, 2, 2), kGifRed);

    // Advance answers TRUE on the wrap to frame 0 and clears the surface. Pixel (2, 2) was still
    // red just before, as neither later frame touched it.
    EXPECT_TRUE(player.Advance()) << "after the last frame the first comes again";
    EXPECT_EQ(player.CurrentFrame(), 0);
    EXPECT_EQ(Pixel(player, 2, 2), GetSysColor(COLOR_BTNFACE)) << "on a cleared surface";
}

TEST(GifBlockReaderTest, AFrameIsCutOutAsAGifOfItsOwnSize) {
    const std::string gif = GifBuilder(8, 6, {kGifRed, kGifGreen}).Frame(0, 0, 8, 6, 0).Frame(3, 2, 4, 3, 1, 7, 3).Bytes();
    GifBlockReader reader(GifBytes(gif), gif.size());
    ASSERT_TRUE(reader.ReadHeader());
    // Counting must not use up the graphics: both frames are still handed out by NextGraphic
    // afterwards.
    EXPECT_EQ(reader.CountFrames(), 2);
    GifBlockReader::Graphic graphic;
    ASSERT_EQ(reader.NextGraphic(graphic), GifBlockReader::Walk::kGraphic);
    ASSERT_EQ(reader.NextGraphic(graphic), GifBlockReader::Walk::kGraphic);
    // Copied because the same variable is passed to the NextGraphic call that meets the end, and
    // the second frame's values are needed after it.
    const GifBlockReader::Graphic second = graphic;
    EXPECT_EQ(graphic.delay, 7);
    EXPECT_EQ(graphic.disposal, 3);
    EXPECT_EQ(CRect(graphic.left, graphic.top, graphic.left + graphic.width, graphic.top + graphic.height),
              CRect(3, 2, 7, 5));
    EXPECT_EQ(reader.NextGraphic(graphic), GifBlockReader::Walk::kEnd);

    // The cut-out takes the frame's 4 by 3 as its logical screen, not the 8 by 6 of the file it
    // came from.
    const std::string single = reader.SingleFrameGif(second);
    GifBlockReader one(GifBytes(single), single.size());
    ASSERT_TRUE(one.ReadHeader());
    EXPECT_EQ(one.CountFrames(), 1);
    EXPECT_EQ(CSize(one.ScreenWidth(), one.ScreenHeight()), CSize(4, 3));
}

}  // namespace
}  // namespace widgetstest
