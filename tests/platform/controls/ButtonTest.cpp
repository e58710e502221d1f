/*
 * Exercises the button control in its push, check, radio, group and owner-drawn kinds. Input comes
 * in through a simulated mouse and keyboard or as direct messages. The results are read from the
 * button's state, from the notifications and messages logged at the parent, and from recorded or
 * on-screen drawing. MakeButton empties the log after creation, so a test sees what its own
 * actions cause. Several tests run one button through successive states, so later expectations
 * depend on the focus, check or style left by earlier steps.
 */
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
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

    // Pump lets the button finish its creation and first paint before the log is cleared. A
    // handler that should see that first paint must be installed before this call.
    HWND MakeButton(DWORD style = BS_PUSHBUTTON, LPCSTR text = "确定", RECT rect = {10, 10, 90, 34},
                    int id = kButtonId) {
        const HWND button = MakeControl(WC_BUTTON, text, style, rect, parent_, id);
        Pump();
        ClearLog();
        return button;
    }

    // Notification codes in order of arrival since the last ClearLog.
    std::vector<UINT> Codes() const {
        std::vector<UINT> codes;
        for (const auto& notification : Notifications(parent_)) codes.push_back(notification.code);
        return codes;
    }

    static LRESULT Check(HWND button) { return SendMessage(button, BM_GETCHECK, 0, 0); }

    // Pixels of the colour inside a rectangle of a recording.
    static int CountPixels(const plat::RecordingDC& dc, const RECT& rect, COLORREF color) {
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) count += dc.GetPixel(x, y) == color ? 1 : 0;
        }
        return count;
    }

    // BM_GETSTATE packs check, push, focus and hover bits together, so the push bit is masked out.
    static bool Pushed(HWND button) { return (SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }

    HWND parent_;
};

TEST_F(ButtonTest, AClickPushesTheButtonInAndTellsTheParent) {
    const HWND button = MakeButton();
    // The press alone takes the capture and the focus but reports nothing; the click is sent on
    // release, and the capture is given up.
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
    // Mouse positions are on the screen. The button's client origin is (125 - 11, 145 - 12) =
    // (114, 133), so (300, 300) is client (186, 167), well outside its 80 x 24 pixels.
    backend_->MouseMove({300, 300});
    Pump();
    EXPECT_FALSE(Pushed(button));
    // While the capture lasts, coming back over the button pushes it in again.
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
    // Only the key down is sent, so the button stays pushed while the focus moves away.
    backend_->KeyDown(VK_SPACE);
    Pump();
    EXPECT_TRUE(Pushed(button));
    SetFocus(parent_);
    EXPECT_FALSE(Pushed(button));
    EXPECT_EQ(GetCapture(), HWND());
    // The press was dropped with the focus, so the late key up must not click.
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
    // A fresh button for each case, with the focus handed back to the parent, so that the click in
    // the BS_NOTIFY case has a focus change to report.
    for (const Case& c : cases) {
        const HWND button = MakeButton(c.style);
        DoubleClick(button, {5, 5});
        // The focus code comes first because the press takes the focus before the release clicks.
        EXPECT_EQ(Codes(), c.codes) << c.style;
        DestroyWindow(button);
        SetFocus(parent_);
    }
}

TEST_F(ButtonTest, ClickMessageAndStyleChanges) {
    const HWND button = MakeButton();
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    // The style word holds the window style bits as well, so only the button type is compared.
    EXPECT_EQ(GetWindowLong(button, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_DEFPUSHBUTTON));
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    SendMessage(button, BM_CLICK, 0, 0);
    EXPECT_EQ(Codes(), (std::vector<UINT>{BN_CLICKED}));
    EnableWindow(button, FALSE);
    // A disabled button ignores BM_CLICK, and the count stays at the one click from before.
    SendMessage(button, BM_CLICK, 0, 0);
    EXPECT_EQ(Codes().size(), 1u);
}

TEST_F(ButtonTest, PaintsItsFaceTextAndFocusThroughTheLook) {
    const HWND button = MakeButton(BS_DEFPUSHBUTTON);
    const COLORREF dark = GetSysColor(COLOR_WINDOWFRAME), light = GetSysColor(COLOR_3DLIGHT);
    // Paints into a recording that keeps both the pixels and the list of drawing calls, so text
    // and focus can be checked by position and colour.
    auto dc = PaintRecorded(button);
    auto texts = dc->RecordsOf(plat::DrawOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "确定");
    EXPECT_EQ(texts[0].color, GetSysColor(COLOR_BTNTEXT));
    // Kept as the base for the one-pixel shifts checked in the pushed and the disabled state.
    const RECT raisedText = texts[0].rect;
    // The default button's dark frame, then the raised edge; no focus yet.
    EXPECT_EQ(dc->GetPixel(0, 0), dark);
    EXPECT_EQ(dc->GetPixel(1, 1), light);
    EXPECT_TRUE(dc->RecordsOf(plat::DrawOp::FocusRect).empty());

    SetFocus(button);
    // Pushes the button without mouse or capture, so only its look changes.
    SendMessage(button, BM_SETSTATE, TRUE, 0);
    dc = PaintRecorded(button);
    texts = dc->RecordsOf(plat::DrawOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rect.left, raisedText.left + 1);  // pushed in, the text moves
    EXPECT_EQ(texts[0].rect.top, raisedText.top + 1);
    EXPECT_EQ(dc->GetPixel(1, 1), GetSysColor(COLOR_3DSHADOW));
    const auto focus = dc->RecordsOf(plat::DrawOp::FocusRect);
    ASSERT_EQ(focus.size(), 1u);
    // The focus rectangle lies 4 pixels in from each side: 4 on the left and 80 - 4 = 76 on the
    // right.
    EXPECT_EQ(focus[0].rect.left, 4);
    EXPECT_EQ(focus[0].rect.right, 76);

    // Disabled text is embossed: highlight one pixel down, then grey.
    SendMessage(button, BM_SETSTATE, FALSE, 0);
    EnableWindow(button, FALSE);
    texts = PaintRecorded(button)->RecordsOf(plat::DrawOp::Text);
    // The order matters: the grey text is drawn second and covers the highlight except along the
    // shifted edge.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].color, GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(texts[0].rect.top, raisedText.top + 1);
    EXPECT_EQ(texts[1].color, GetSysColor(COLOR_GRAYTEXT));
}

TEST_F(ButtonTest, TheScreenShowsThePushedButton) {
    const HWND button = MakeButton();
    Pump();
    // Reads the screen instead of asking for a paint, so it also proves that a press and a release
    // make the button redraw itself. Without the default button's dark frame, the raised edge
    // starts at (0, 0).
    EXPECT_EQ(ScreenPixel(button, {0, 0}), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(ScreenPixel(button, {2, 12}), GetSysColor(COLOR_3DFACE));
    Press(button, {6, 10});
    EXPECT_EQ(ScreenPixel(button, {0, 0}), GetSysColor(COLOR_3DSHADOW));
    Release(button, {6, 10});
    EXPECT_EQ(ScreenPixel(button, {0, 0}), GetSysColor(COLOR_3DLIGHT));
}

TEST_F(ButtonTest, AnOwnerDrawnButtonAsksItsParentToDrawEachState) {
    std::vector<DRAWITEMSTRUCT> drawn;
    // Installed before the button exists, since its first drawing request comes during MakeButton.
    // The structure is copied so that all the states can be compared at the end.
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
    // One request each for creation, press, release and disabling.
    ASSERT_EQ(drawn.size(), 4u);
    for (const auto& item : drawn) {
        EXPECT_EQ(item.CtlType, ODT_BUTTON);
        EXPECT_EQ(item.hwndItem, button);
        EXPECT_EQ(item.itemAction, ODA_DRAWENTIRE);
        EXPECT_EQ(item.rcItem.right, 80);
    }
    EXPECT_EQ(drawn[0].itemState, 0u);
    EXPECT_EQ(drawn[1].itemState, ODS_SELECTED | ODS_FOCUS);
    // The release ends the selection but leaves the focus; disabling then takes the focus state
    // away as well.
    EXPECT_EQ(drawn[2].itemState, static_cast<UINT>(ODS_FOCUS));
    EXPECT_EQ(drawn[3].itemState, static_cast<UINT>(ODS_DISABLED));
    EXPECT_EQ(Codes(), (std::vector<UINT>{BN_CLICKED}));
}


// Each click of an automatic box changes its check before the parent
// hears of it; a plain box leaves the check to the parent.
TEST_F(ButtonTest, AutomaticBoxesCheckThemselvesBeforeTellingTheParent) {
    struct Case {
        DWORD style;
        std::vector<LRESULT> checks;  // after each of three clicks
    };
    const Case cases[] = {
        {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
        {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
        {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
    };
    for (const Case& c : cases) {
        const HWND box = MakeButton(c.style, "显示");
        std::vector<LRESULT> seen;
        // Reads the check while the parent is handling the click, which is what shows that an
        // automatic box has already changed by then.
        Handle(parent_, WM_COMMAND, [&](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
            seen.push_back(Check(box));
            return 0;
        });
        for (int i = 0; i < 3; ++i) Click(box, {5, 10});
        EXPECT_EQ(seen, c.checks) << c.style;
        EXPECT_EQ(Codes(), (std::vector<UINT>{BN_CLICKED, BN_CLICKED, BN_CLICKED}));
        DestroyWindow(box);
        ClearLog();
    }
    // A two-state box takes the third state as checked; a push button has none.
    const HWND box = MakeButton(BS_CHECKBOX);
    SendMessage(box, BM_SETCHECK, BST_INDETERMINATE, 0);
    EXPECT_EQ(Check(box), BST_CHECKED);
    // The low two bits of the state are the check, and they agree with BM_GETCHECK.
    EXPECT_EQ(SendMessage(box, BM_GETSTATE, 0, 0) & 3, BST_CHECKED);
    const HWND push = MakeButton(BS_PUSHBUTTON, "确定", {10, 40, 90, 64}, 8);
    SendMessage(push, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(Check(push), BST_UNCHECKED);
}

// Three automatic radio buttons form a group (the first has WS_GROUP), a
// fourth starts another.
TEST_F(ButtonTest, AutomaticRadioButtonsCheckOneOfTheirGroup) {
    std::vector<HWND> radios;
    for (int i = 0; i < 4; ++i) {
        // The groups are 0 to 2 and 3 alone, as a group runs up to the next WS_GROUP button.
        const DWORD group = (i == 0 || i == 3) ? WS_GROUP : 0;
        radios.push_back(MakeButton(BS_AUTORADIOBUTTON | group, "选项", {10, 10 + 30 * i, 90, 34 + 30 * i}, 20 + i));
    }
    // Checked first, so that the later clicks in the other group would show if they cleared it.
    Click(radios[3], {5, 10});
    Click(radios[0], {5, 10});
    Click(radios[1], {5, 10});
    std::vector<LRESULT> checks;
    for (HWND radio : radios) checks.push_back(Check(radio));
    // Button 1 took the check from button 0, while button 3 kept its own.
    EXPECT_EQ(checks, (std::vector<LRESULT>{BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED, BST_CHECKED}));
    // The checked one is the one Tab reaches.
    EXPECT_TRUE(GetWindowLong(radios[1], GWL_STYLE) & WS_TABSTOP);
    EXPECT_FALSE(GetWindowLong(radios[0], GWL_STYLE) & WS_TABSTOP);
    EXPECT_EQ(SendMessage(radios[1], WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_RADIOBUTTON);

    // Reached by the keyboard, an unchecked radio button checks itself.
    ClearLog();
    // The focus arrives with no mouse press, which the button treats as coming from the keyboard.
    // It checks itself, clears button 1 and reports a click.
    SetFocus(radios[2]);
    EXPECT_EQ(Check(radios[2]), BST_CHECKED);
    EXPECT_EQ(Check(radios[1]), BST_UNCHECKED);
    ASSERT_EQ(Notifications(parent_).size(), 1u);
    EXPECT_EQ(Notifications(parent_)[0], (testsupport::Notification{radios[2], 22, BN_CLICKED}));

    // A double click is reported as such, after one click.
    ClearLog();
    DoubleClick(radios[0], {5, 10});
    // Reported without BS_NOTIFY, whereas a push button needs that style and otherwise sends a
    // second click.
    EXPECT_EQ(Codes(), (std::vector<UINT>{BN_CLICKED, BN_DOUBLECLICKED}));
}

TEST_F(ButtonTest, BoxesPaintTheirMarkBesideTheTextAndTheFocusRoundIt) {
    const HWND box = MakeButton(BS_AUTOCHECKBOX, "显示", {10, 10, 110, 30});
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT), paper = GetSysColor(COLOR_WINDOW);
    // The box starts at (20 - 13) / 2 = 3 from the top. Leaving out 2 pixels on every side gives 2
    // to 11 across and 5 to 14 down.
    const RECT mark{2, 5, 11, 14};  // inside the 13-pixel box, centred on the 20-pixel height
    auto dc = PaintRecorded(box);
    EXPECT_EQ(CountPixels(*dc, mark, ink), 0);
    EXPECT_GT(CountPixels(*dc, mark, paper), 0);
    auto texts = dc->RecordsOf(plat::DrawOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    // The 13-pixel box and a gap of 4 put the text at 17.
    EXPECT_EQ(texts[0].rect.left, 13 + 4);

    SendMessage(box, BM_SETCHECK, BST_CHECKED, 0);
    SetFocus(box);
    dc = PaintRecorded(box);
    // Asks for more than a few ink pixels, not an exact count, so the shape of the tick may
    // change.
    EXPECT_GT(CountPixels(*dc, mark, ink), 5);
    const auto focus = dc->RecordsOf(plat::DrawOp::FocusRect);
    ASSERT_EQ(focus.size(), 1u);
    // The focus rectangle surrounds the text, not the box, with one pixel to spare on each side.
    EXPECT_EQ(focus[0].rect.left, 13 + 4 - 1);
    EXPECT_EQ(focus[0].rect.right, dc->RecordsOf(plat::DrawOp::Text)[0].rect.right + 1);

    // The radio button's bullet, greyed when disabled.
    const HWND radio = MakeButton(BS_RADIOBUTTON, "选项", {10, 40, 110, 60}, 8);
    SendMessage(radio, BM_SETCHECK, BST_CHECKED, 0);
    EnableWindow(radio, FALSE);
    dc = PaintRecorded(radio);
    EXPECT_GT(CountPixels(*dc, mark, GetSysColor(COLOR_GRAYTEXT)), 3);
    // No pixel in the normal text colour may remain in the disabled mark.
    EXPECT_EQ(CountPixels(*dc, mark, ink), 0);
}

// A group box lets clicks through to what lies beneath, draws an etched frame from the middle
// of its caption's line and breaks it for the caption.
TEST_F(ButtonTest, AGroupBoxFramesItsAreaAndLetsClicksThrough) {
    const HWND group = MakeButton(BS_GROUPBOX, "反馈类型", {10, 10, 210, 110});
    // Reports itself as static, so a dialog doesn't treat it as a button to press.
    EXPECT_EQ(SendMessage(group, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    Click(group, {100, 50});
    // The click inside the frame reached the parent as a plain mouse press, and the group box sent
    // no notification.
    EXPECT_EQ(Messages(parent_, {WM_LBUTTONDOWN}).size(), 1u);
    EXPECT_TRUE(Codes().empty());
    // A box made after the group box that frames it lies below it and
    // still takes its click.
    const HWND box = MakeButton(BS_AUTOCHECKBOX, "选项", {20, 40, 120, 56}, 8);
    Click(box, {30, 8});
    EXPECT_EQ(Check(box), BST_CHECKED);
    EXPECT_TRUE(Messages(parent_, {WM_LBUTTONDOWN}).empty());

    const auto dc = PaintRecorded(group);
    const auto texts = dc->RecordsOf(plat::DrawOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rect.left, 10);
    // Half the caption's height, the row on which the top edge of the frame runs.
    const int line = (texts[0].rect.bottom - texts[0].rect.top) / 2;
    const COLORREF shadow = GetSysColor(COLOR_3DSHADOW);
    EXPECT_EQ(dc->GetPixel(0, 90), shadow);
    // The top edge shows both left of the caption, at 4, and beyond it, at 150; it is broken only
    // around the text, as the pixel at 9 shows.
    EXPECT_EQ(dc->GetPixel(4, line), shadow);
    EXPECT_EQ(dc->GetPixel(150, line), shadow);
    EXPECT_NE(dc->GetPixel(texts[0].rect.left - 1, line), shadow);  // the gap before the caption
}

// Mnemonics are underlined unless the window hides keyboard cues; an
// owner-drawn button hears that and the hover as item states.
TEST_F(ButtonTest, KeyboardCuesAndHoverReachTheLookAndTheOwner) {
    const HWND button = MakeButton(BS_PUSHBUTTON, "确定(&O)");
    // Counts text-coloured pixels inside the caption's rectangle. The underline adds some, so
    // comparing two counts reveals it whatever the font's shapes are.
    const auto inkOf = [&] {
        const auto dc = PaintRecorded(button);
        return CountPixels(*dc, dc->RecordsOf(plat::DrawOp::Text)[0].rect, GetSysColor(COLOR_BTNTEXT));
    };
    const int underlined = inkOf();
    // Sent to the parent, yet the button's own state changes too, so the setting is passed down to
    // the children.
    SendMessage(parent_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEACCEL), 0);
    EXPECT_EQ(SendMessage(button, WM_QUERYUISTATE, 0, 0), UISF_HIDEACCEL);
    EXPECT_LT(inkOf(), underlined);

    std::vector<UINT> states;
    Handle(parent_, WM_DRAWITEM, [&](HWND, UINT, WPARAM, LPARAM item) -> std::optional<LRESULT> {
        states.push_back(reinterpret_cast<const DRAWITEMSTRUCT*>(item)->itemState);
        return TRUE;
    });
    const HWND owned = MakeButton(BS_OWNERDRAW, "", {10, 40, 90, 64}, 8);
    POINT over{5, 5};
    // The simulated mouse takes screen positions, so the client point has to be converted first.
    ClientToScreen(owned, &over);
    backend_->MouseMove(over);
    Pump();
    EXPECT_TRUE(SendMessage(owned, BM_GETSTATE, 0, 0) & BST_HOT);
    backend_->MouseMove({400, 300});
    Pump();
    // The requests come from creation, hover and leaving. ODS_NOACCEL is in all three because the
    // cues were hidden at the parent before this button was made.
    EXPECT_EQ(states, (std::vector<UINT>{ODS_NOACCEL, ODS_NOACCEL | ODS_HOTLIGHT, ODS_NOACCEL}));
}

// A multi-line button wraps its caption and centres the block.
TEST_F(ButtonTest, AMultiLineButtonWrapsItsCaption) {
    const HWND button = MakeButton(BS_PUSHBUTTON | BS_MULTILINE, "下次不再提示 程序启动时显示", {10, 10, 90, 110});
    // Each line of the wrapped caption is a text record of its own, so two records or more mean
    // that it was broken to fit the 80-pixel width.
    const auto texts = PaintRecorded(button)->RecordsOf(plat::DrawOp::Text);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_GT(texts[1].rect.top, texts[0].rect.top);
    EXPECT_GT(texts[0].rect.top, 10);  // centred down, not at the top
}

}  // namespace
}  // namespace controlstest
