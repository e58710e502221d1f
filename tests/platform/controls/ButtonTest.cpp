#include "platform/controls/ButtonConstants.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "tests/support/ui/UiTest.h"

namespace controlstest {
namespace {

constexpr int kButtonId = 7;

// A push button 80 x 24 at (10, 10) of a recording window.
class ButtonTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent_ = MakeTopLevel();
        Pump();
    }

    HWND MakeButton(DWORD style = BS_PUSHBUTTON, LPCSTR text = "确定") {
        const HWND button = MakeControl(WC_BUTTON, text, style, {10, 10, 90, 34}, parent_, kButtonId);
        Pump();
        ClearLog();
        return button;
    }

    std::vector<UINT> Codes() const {
        std::vector<UINT> codes;
        for (const auto& notification : Notifications(parent_)) codes.push_back(notification.code);
        return codes;
    }

    static bool Pushed(HWND button) { return (SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }

    HWND parent_;
};

TEST_F(ButtonTest, AClickPushesTheButtonInAndTellsTheParent) {
    const HWND button = MakeButton();
    Press(button, {6, 10});
    EXPECT_TRUE(Pushed(button));
    EXPECT_EQ(GetCapture(), button);
    EXPECT_EQ(GetFocus(), button);
    EXPECT_TRUE(Codes().empty());
    Release(button, {6, 10});
    EXPECT_FALSE(Pushed(button));
    EXPECT_EQ(GetCapture(), HWND());
    const auto notifications = Notifications(parent_);
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0], (testsupport::Notification{button, kButtonId, BN_CLICKED}));
}

TEST_F(ButtonTest, DraggingOffLetsTheButtonOutAndReleasingThereClicksNothing) {
    const HWND button = MakeButton();
    Press(button, {6, 10});
    backend_->MouseMove({300, 300});
    Pump();
    EXPECT_FALSE(Pushed(button));
    backend_->MouseMove({125, 145});  // client (11, 12) of the button
    Pump();
    EXPECT_TRUE(Pushed(button));
    backend_->MouseMove({300, 300});
    backend_->MouseUp({300, 300});
    Pump();
    EXPECT_FALSE(Pushed(button));
    EXPECT_TRUE(Codes().empty());
}

TEST_F(ButtonTest, TheSpaceBarClicksAndLosingTheFocusMidPressDoesNot) {
    const HWND button = MakeButton();
    SetFocus(button);
    PressKey(VK_SPACE);
    EXPECT_EQ(Codes(), (std::vector<UINT>{BN_CLICKED}));
    ClearLog();
    backend_->KeyDown(VK_SPACE);
    Pump();
    EXPECT_TRUE(Pushed(button));
    SetFocus(parent_);
    EXPECT_FALSE(Pushed(button));
    EXPECT_EQ(GetCapture(), HWND());
    backend_->KeyUp(VK_SPACE);
    Pump();
    EXPECT_TRUE(Codes().empty());
}

TEST_F(ButtonTest, NotifyStyleReportsFocusAndDoubleClicks) {
    struct Case {
        DWORD style;
        std::vector<UINT> codes;
    };
    const Case cases[] = {
        // Without BS_NOTIFY the second click of a double click is one more click.
        {BS_PUSHBUTTON, {BN_CLICKED, BN_CLICKED}},
        {BS_PUSHBUTTON | BS_NOTIFY, {BN_SETFOCUS, BN_CLICKED, BN_DOUBLECLICKED}},
    };
    for (const Case& c : cases) {
        const HWND button = MakeButton(c.style);
        DoubleClick(button, {5, 5});
        EXPECT_EQ(Codes(), c.codes) << c.style;
        DestroyWindow(button);
        SetFocus(parent_);
    }
}

TEST_F(ButtonTest, ClickMessageAndStyleChanges) {
    const HWND button = MakeButton();
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(GetWindowLong(button, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_DEFPUSHBUTTON));
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    SendMessage(button, BM_CLICK, 0, 0);
    EXPECT_EQ(Codes(), (std::vector<UINT>{BN_CLICKED}));
    EnableWindow(button, FALSE);
    SendMessage(button, BM_CLICK, 0, 0);
    EXPECT_EQ(Codes().size(), 1u);
}

TEST_F(ButtonTest, PaintsItsFaceTextAndFocusThroughTheLook) {
    const HWND button = MakeButton(BS_DEFPUSHBUTTON);
    const COLORREF dark = GetSysColor(COLOR_WINDOWFRAME), light = GetSysColor(COLOR_3DLIGHT);
    auto dc = PaintRecorded(button);
    auto texts = dc->RecordsOf(plat::DrawOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "确定");
    EXPECT_EQ(texts[0].color, GetSysColor(COLOR_BTNTEXT));
    const RECT raisedText = texts[0].rect;
    // The default button's dark frame, then the raised edge; no focus yet.
    EXPECT_EQ(dc->GetPixel(0, 0), dark);
    EXPECT_EQ(dc->GetPixel(1, 1), light);
    EXPECT_TRUE(dc->RecordsOf(plat::DrawOp::FocusRect).empty());

    SetFocus(button);
    SendMessage(button, BM_SETSTATE, TRUE, 0);
    dc = PaintRecorded(button);
    texts = dc->RecordsOf(plat::DrawOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rect.left, raisedText.left + 1);  // pushed in, the text moves
    EXPECT_EQ(texts[0].rect.top, raisedText.top + 1);
    EXPECT_EQ(dc->GetPixel(1, 1), GetSysColor(COLOR_3DSHADOW));
    const auto focus = dc->RecordsOf(plat::DrawOp::FocusRect);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0].rect.left, 4);
    EXPECT_EQ(focus[0].rect.right, 76);

    // Disabled text is embossed: highlight one pixel down, then grey.
    SendMessage(button, BM_SETSTATE, FALSE, 0);
    EnableWindow(button, FALSE);
    texts = PaintRecorded(button)->RecordsOf(plat::DrawOp::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].color, GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(texts[0].rect.top, raisedText.top + 1);
    EXPECT_EQ(texts[1].color, GetSysColor(COLOR_GRAYTEXT));
}

TEST_F(ButtonTest, TheScreenShowsThePushedButton) {
    const HWND button = MakeButton();
    Pump();
    EXPECT_EQ(ScreenPixel(button, {0, 0}), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(ScreenPixel(button, {2, 12}), GetSysColor(COLOR_3DFACE));
    Press(button, {6, 10});
    EXPECT_EQ(ScreenPixel(button, {0, 0}), GetSysColor(COLOR_3DSHADOW));
    Release(button, {6, 10});
    EXPECT_EQ(ScreenPixel(button, {0, 0}), GetSysColor(COLOR_3DLIGHT));
}

TEST_F(ButtonTest, AnOwnerDrawnButtonAsksItsParentToDrawEachState) {
    std::vector<DRAWITEMSTRUCT> drawn;
    Handle(parent_, WM_DRAWITEM, [&](HWND, UINT, WPARAM id, LPARAM item) -> std::optional<LRESULT> {
        EXPECT_EQ(id, static_cast<WPARAM>(kButtonId));
        drawn.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(item));
        return TRUE;
    });
    const HWND button = MakeButton(BS_OWNERDRAW);
    EXPECT_EQ(drawn.size(), 1u);
    Press(button, {6, 10});
    Release(button, {6, 10});
    EnableWindow(button, FALSE);
    Pump();
    ASSERT_EQ(drawn.size(), 4u);
    for (const auto& item : drawn) {
        EXPECT_EQ(item.CtlType, ODT_BUTTON);
        EXPECT_EQ(item.hwndItem, button);
        EXPECT_EQ(item.itemAction, ODA_DRAWENTIRE);
        EXPECT_EQ(item.rcItem.right, 80);
    }
    EXPECT_EQ(drawn[0].itemState, 0u);
    EXPECT_EQ(drawn[1].itemState, ODS_SELECTED | ODS_FOCUS);
    EXPECT_EQ(drawn[2].itemState, static_cast<UINT>(ODS_FOCUS));
    EXPECT_EQ(drawn[3].itemState, static_cast<UINT>(ODS_DISABLED));
    EXPECT_EQ(Codes(), (std::vector<UINT>{BN_CLICKED}));
}

}  // namespace
}  // namespace controlstest
