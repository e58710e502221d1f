/*
 * Checks how an extended button paints itself and reports clicks, by driving it with pointer moves
 * and presses. One test samples a single screen pixel as the button goes from flat to lit to
 * pressed and back. The other records the drawing calls and compares them with what a caption
 * painter, installed for the whole class, was given and returned.
 */
#include <optional>
#include <vector>

#include "platform/afx/CExtButton.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/win/WindowApi.h"
#include "tests/platform/afx/AfxTest.h"

namespace afxtest {
namespace {

// The faces of the toolkit's look: lit under the pointer, pressed in.
constexpr COLORREF kHotFace = RGB(255, 238, 194);
constexpr COLORREF kPushedFace = RGB(254, 128, 62);
// The control's id, which comes back in the click notification.
constexpr int kPage = 1204;

// Has a drop mark, so the face handed to the caption painter is narrower than the button.
class DropButton : public CExtButton {
public:
    BOOL HasDropDown() const override { return TRUE; }
};

// A button of the toolkit in a window that records its commands.
class ExtButtonTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        parent_ = MakeTopLevel();
    }
    void TearDown() override {
        // The painter is static and the test's lambda refers to locals of the test, so it must not
        // outlive the test.
        CExtButton::SetCaptionPainter({});
        AfxTest::TearDown();
    }
    // The rectangle makes the button 80 wide and 24 high. A failed assertion here leaves only this
    // helper, not the calling test.
    void Make(CExtButton& button) {
        ASSERT_TRUE(button.Create("页面(&P)", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 34),
                                  CWnd::FromHandle(parent_), kPage));
        Pump();
    }

    HWND parent_;
};

TEST_F(ExtButtonTest, TheFaceLightsUnderThePointerAndPressesInWhileHeld) {
    CExtButton button;
    Make(button);
    // Left of the caption, inside the frame and the focus rectangle.
    const POINT face{6, 12};
    // Taken before the pointer arrives, as the reference for the last check.
    const COLORREF flat = ScreenPixel(button.m_hWnd, face);
    EXPECT_NE(flat, kHotFace);
    Move(button.m_hWnd, {40, 12});
    EXPECT_EQ(ScreenPixel(button.m_hWnd, face), kHotFace);
    Press(button.m_hWnd, {40, 12});
    EXPECT_EQ(ScreenPixel(button.m_hWnd, face), kPushedFace);
    Release(button.m_hWnd, {40, 12});
    EXPECT_EQ(Notifications(parent_), (std::vector<testsupport::Notification>{{button.m_hWnd, kPage, BN_CLICKED}}));
    // After the release the pointer is still over the button, so the face returns to lit, not to
    // flat.
    EXPECT_EQ(ScreenPixel(button.m_hWnd, face), kHotFace);
    Move(parent_, {300, 200});
    EXPECT_EQ(ScreenPixel(button.m_hWnd, face), flat);
}

TEST_F(ExtButtonTest, AProgramMayPaintTheCaptionOnTheFaceLeftOfTheDropMark) {
    struct Painted {
        CString caption;
        CRect face;
        BOOL transparent;
    };
    std::vector<Painted> painted;
    // Captured by reference, so changing it later changes what the installed painter does and
    // returns.
    bool paints = true;
    CExtButton::SetCaptionPainter([&](CDC& dc, const CRect& face, const CString& caption, BOOL bTransparent) {
        painted.push_back({caption, face, bTransparent});
        if (paints) dc.FillSolidRect(&face, RGB(1, 2, 3));
        return paints;
    });
    DropButton button;
    Make(button);
    button.m_bTransparent = TRUE;
    const auto recorded = PaintRecorded(button.m_hWnd);
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted.back().caption, "页面(&P)");
    // The button is 80 wide and the drop mark takes 12 on the right, which leaves a face from 0 to
    // 68.
    EXPECT_EQ(painted.back().face, CRect(0, 0, 80 - 12, 24));
    EXPECT_TRUE(painted.back().transparent);
    // The painter returned true, so the button must draw no caption of its own.
    EXPECT_TRUE(recorded->RecordsOf(plat::DrawOp::Text).empty());

    // A painter that does not paint leaves the caption to the button, in
    // the font the button was given.
    paints = false;
    LOGFONT gui{};
    ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
    // FALSE asks for no redraw; the recorded painting below is what uses the new font.
    button.SendMessage(WM_SETFONT, GetStockObject(DEFAULT_GUI_FONT).value, FALSE);
    const auto drawn = PaintRecorded(button.m_hWnd);
    const auto texts = drawn->RecordsOf(plat::DrawOp::Text);
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_EQ(texts[0].text, "页面(P)");  // the mnemonic is underlined
    EXPECT_STREQ(texts[0].font.lfFaceName, gui.lfFaceName);
    EXPECT_EQ(texts[0].font.lfHeight, gui.lfHeight);
}

}  // namespace
}  // namespace afxtest
