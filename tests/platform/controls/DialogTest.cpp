/*
 * Runs dialogs built from templates in memory and checks their focus, keys, default button,
 * measures and item calls. A modal dialog keeps the test inside RunForm until it ends, so the test
 * queues its actions with Then beforehand, and they run one by one as the dialog's loop falls
 * idle. A key pressed in one step is handled before the next, which is why a step usually checks
 * the result of the one before it and then presses the next key. FormProc records commands in a
 * list shared by all tests, which SetUp clears.
 */
#include <string>
#include <vector>

#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogApi.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/controls/DialogNavigationApi.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/StaticConstants.h"
#include "platform/sys/NoticeLog.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/support/ui/IdleScript.h"
#include "tests/support/ui/UiTest.h"

namespace controlstest {
namespace {

using testsupport::IdleScript;

constexpr int kOption = 101;
// The three radio ids must stay in one unbroken run, because CheckRadioButton is given only the
// first and the last.
constexpr int kFirstRadio = 102;
constexpr int kSecondRadio = 103;
constexpr int kThirdRadio = 104;
constexpr int kApply = 105;
constexpr int kLabel = 106;

// Places and sizes are in dialog units, not pixels. All items share one column and size, so only y
// tells them apart on the form.
plat::DialogItemTemplate Item(int id, LPCSTR className, LPCSTR text, DWORD style, short y) {
    plat::DialogItemTemplate item;
    item.id = id;
    item.className = className;
    item.text = text;
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.x = 7;
    item.y = y;
    item.cx = 60;
    item.cy = 12;
    return item;
}

// A form in 宋体 9 points: a check box, a group of three radio buttons
// (only the first with a tab stop), a label, and OK, Cancel and Apply.
plat::DialogTemplate Form() {
    plat::DialogTemplate form;
    // There is no WS_VISIBLE here: a modal run shows the dialog anyway, while a modeless one stays
    // hidden unless the test adds it. DS_SETFONT is what makes the font and point size count.
    form.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    form.caption = "表单";
    form.pointSize = 9;
    form.faceName = "宋体";
    form.x = 10;
    form.y = 10;
    form.cx = 160;
    form.cy = 120;
    // The order is the Tab order. A group runs from an item with WS_GROUP up to the next one, so
    // the label's WS_GROUP is what ends the radio buttons' group. The label must also stay right
    // before OK, which gets the focus from its mnemonic.
    form.items = {
        Item(kOption, WC_BUTTON, "选项(&A)", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 5),
        Item(kFirstRadio, WC_BUTTON, "甲(&B)", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 20),
        Item(kSecondRadio, WC_BUTTON, "乙(&C)", BS_AUTORADIOBUTTON, 35),
        Item(kThirdRadio, WC_BUTTON, "丙", BS_AUTORADIOBUTTON, 50),
        Item(kLabel, WC_STATIC, "标签(&L)", SS_LEFT | WS_GROUP, 65),
        Item(IDOK, WC_BUTTON, "确定", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 80),
        Item(IDCANCEL, WC_BUTTON, "取消", BS_PUSHBUTTON | WS_TABSTOP, 95),
        Item(kApply, WC_BUTTON, "应用(&P)", BS_PUSHBUTTON | WS_TABSTOP, 105),
    };
    return form;
}

// The commands the form's procedure saw; OK, Cancel and Apply end it.
std::vector<int>& Commands() {
    // FormProc is a plain function without access to the fixture, so the list is static and
    // outlives each test.
    static std::vector<int> commands;
    return commands;
}

INT_PTR FormProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    // TRUE leaves the first focus to the dialog manager, which picks the first tab stop, the check
    // box.
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_ENTERIDLE) {
        IdleScript::RunNextStep();
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam);
    // Recorded before the dialog ends, so the closing command is in the list too.
    Commands().push_back(id);
    // The id becomes the result of RunForm, which is how tests tell the three buttons apart.
    if (id == IDOK || id == IDCANCEL || id == kApply) EndDialog(dialog, id);
    return TRUE;
}

class DialogTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The callback ends the active dialog with -2, which is neither a button's id nor the -1
        // of a dialog that couldn't be made, so such an ending fails the test's check of the
        // result.
        owner_ = MakeDialogOwner([] { EndDialog(GetActiveWindow(), -2); });
        Commands().clear();
        // The sink captures this and writes to notices_, so it may not stay in place longer than
        // the fixture.
        previousSink_ = plat::SetNoticeSink([this](std::string_view text) { notices_.emplace_back(text); });
    }
    void TearDown() override {
        // Puts the earlier sink back while the fixture still exists; a later notice would
        // otherwise reach a destroyed object.
        plat::SetNoticeSink(previousSink_);
        UiTest::TearDown();
    }

    // Returns only once the dialog has ended, with the value given to EndDialog, or -1 if it
    // couldn't be made. Steps must therefore be queued before the call.
    INT_PTR RunForm(const plat::DialogTemplate& form = Form()) {
        return DialogBoxIndirectParam(HINSTANCE(), &form, owner_, &FormProc, 0);
    }
    // Finds the dialog as the active window, so within a modal run it is meant for use inside
    // steps, while the dialog is up.
    static HWND Dialog() { return GetActiveWindow(); }
    static int FocusId() { return GetDlgCtrlID(GetFocus()); }
    static void Then(std::function<void()> step) { IdleScript::Then(std::move(step)); }
    // Only puts the key in the queue. The dialog's own loop handles it after the step returns, so
    // its effect can't be checked in the same step.
    void Key(int vk) { backend_->PressKey(vk); }
    void AltKey(int vk) {
        backend_->KeyDown(VK_MENU);
        backend_->PressKey(vk);
        backend_->KeyUp(VK_MENU);
    }
    void ShiftTab() {
        backend_->KeyDown(VK_SHIFT);
        backend_->PressKey(VK_TAB);
        backend_->KeyUp(VK_SHIFT);
    }
    // The button kind is a value in the low style bits and not a flag, so it has to be masked out
    // before it is compared.
    static DWORD ButtonKind(int id) { return GetWindowLong(GetDlgItem(Dialog(), id), GWL_STYLE) & BS_TYPEMASK; }

    HWND owner_;
    std::vector<std::string> notices_;
    plat::NoticeSink previousSink_;
};

TEST_F(DialogTest, TabAndShiftTabWalkTheTabStopsAndEscCancels) {
    std::vector<int> focus;
    const auto note = [&] { focus.push_back(FocusId()); };
    Then([&] {
        // The owner is disabled for as long as the modal dialog runs; the end of the test checks
        // that it is enabled and active again.
        EXPECT_FALSE(IsWindowEnabled(owner_));
        EXPECT_TRUE(IsWindowVisible(Dialog()));
        note();
        Key(VK_TAB);
    });
    // The comma keeps the order: the focus is noted first, then the key moves it on.
    Then([&] { note(), Key(VK_TAB); });
    Then([&] { note(), Key(VK_TAB); });
    Then([&] { note(), Key(VK_TAB); });
    Then([&] { note(), Key(VK_TAB); });
    Then([&] { note(), ShiftTab(); });
    Then([&] { note(), Key(VK_ESCAPE); });
    EXPECT_EQ(RunForm(), IDCANCEL);
    // Makes sure that no step was left over, as would happen if the dialog ended early.
    EXPECT_TRUE(IdleScript::Done());
    // The second and third radio buttons and the label have no tab stop and are passed over. Tab
    // goes from Apply round to the check box, and Shift+Tab goes back the same way.
    EXPECT_EQ(focus, (std::vector<int>{kOption, kFirstRadio, IDOK, IDCANCEL, kApply, kOption, kApply}));
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_EQ(GetActiveWindow(), owner_);
}

// A child dialog (DS_CONTROL) inside the form: Tab goes through its two
// edits after the form's own controls and comes back out to the first.
TEST_F(DialogTest, TabGoesIntoAChildDialogsControlsAndOut) {
    plat::DialogTemplate page;
    page.style = WS_CHILD | WS_VISIBLE | DS_CONTROL;
    page.x = 70;
    page.cx = 80;
    page.cy = 40;
    page.items = {Item(201, WC_EDIT, "", WS_TABSTOP | WS_BORDER, 5), Item(202, WC_EDIT, "", WS_TABSTOP | WS_BORDER, 20)};
    plat::DialogTemplate form = Form();
    // Keeps the check box, OK and Cancel, by their places in Form's list, so a change of order
    // there has to be followed here.
    form.items = {Form().items[0], Form().items[5], Form().items[6]};
    std::vector<int> focus;
    const auto note = [&] { focus.push_back(FocusId()); };
    Then([&] {
        // The page needs the running form as its parent, so it is made inside the first step.
        // Being made last puts its edits after the form's own controls.
        EXPECT_TRUE(CreateDialogIndirectParam(HINSTANCE(), &page, Dialog(), nullptr, 0));
        note();
        Key(VK_TAB);
    });
    for (int i = 0; i < 4; ++i) Then([&] { note(), Key(VK_TAB); });
    Then([&] { note(), ShiftTab(); });
    Then([&] { note(), Key(VK_ESCAPE); });
    EXPECT_EQ(RunForm(form), IDCANCEL);
    EXPECT_EQ(focus, (std::vector<int>{kOption, IDOK, IDCANCEL, 201, 202, kOption, 202}));
}

TEST_F(DialogTest, EnterPressesTheFocusedPushButtonElseTheDefaultOne) {
    // The focus is on the check box, which is no push button, so Enter goes to the default button,
    // OK.
    Then([&] { Key(VK_RETURN); });
    EXPECT_EQ(RunForm(), IDOK);

    // A push button with the focus takes the default look from OK.
    Then([&] { SendMessage(Dialog(), WM_NEXTDLGCTL, GetDlgItem(Dialog(), kApply).value, TRUE); });
    Then([&] {
        // Only one button may look like the default, so OK turns plain while Apply has the focus.
        EXPECT_EQ(ButtonKind(kApply), BS_DEFPUSHBUTTON);
        EXPECT_EQ(ButtonKind(IDOK), BS_PUSHBUTTON);
        Key(VK_RETURN);
    });
    EXPECT_EQ(RunForm(), kApply);

    // DM_SETDEFID moves the default.
    Then([&] {
        SendMessage(Dialog(), DM_SETDEFID, IDCANCEL, 0);
        // The low word holds the id and the high word the mark that there is a default, so both
        // are compared at once.
        EXPECT_EQ(SendMessage(Dialog(), DM_GETDEFID, 0, 0), MAKELONG(IDCANCEL, DC_HASDEFID));
        EXPECT_EQ(ButtonKind(IDCANCEL), BS_DEFPUSHBUTTON);
        Key(VK_RETURN);
    });
    EXPECT_EQ(RunForm(), IDCANCEL);
}

TEST_F(DialogTest, ArrowsMoveWithinAGroupAndCheckTheRadioButtonReached) {
    std::vector<int> focus;
    // Tab brings the focus to the first radio button, where the arrow keys start.
    Then([&] { Key(VK_TAB); });
    Then([&] { focus.push_back(FocusId()), Key(VK_DOWN); });
    Then([&] {
        focus.push_back(FocusId());
        EXPECT_EQ(IsDlgButtonChecked(Dialog(), kSecondRadio), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(Dialog(), kFirstRadio), BST_UNCHECKED);
        Key(VK_DOWN);
    });
    Then([&] { focus.push_back(FocusId()), Key(VK_DOWN); });
    Then([&] { focus.push_back(FocusId()), Key(VK_UP); });
    Then([&] { focus.push_back(FocusId()), Key(VK_ESCAPE); });
    RunForm();
    // Down goes from the third button round to the first, and up from the first round to the
    // third; neither leaves the group for the label or OK.
    EXPECT_EQ(focus, (std::vector<int>{kFirstRadio, kSecondRadio, kThirdRadio, kFirstRadio, kThirdRadio}));
}

TEST_F(DialogTest, MnemonicsPressButtonsAndLabelsPassTheFocusOn) {
    // No Alt is needed here, because the focused check box doesn't take typed letters. The next
    // step shows that Alt with the letter works as well.
    Then([&] { Key('A'); });
    Then([&] {
        EXPECT_EQ(FocusId(), kOption);
        EXPECT_EQ(IsDlgButtonChecked(Dialog(), kOption), BST_CHECKED);
        AltKey('C');
    });
    Then([&] {
        EXPECT_EQ(IsDlgButtonChecked(Dialog(), kSecondRadio), BST_CHECKED);
        // A label can't take the focus, so its mnemonic passes it on to the next control, OK,
        // without pressing it.
        Key('L');
    });
    Then([&] {
        EXPECT_EQ(FocusId(), IDOK);
        Key('P');
    });
    EXPECT_EQ(RunForm(), kApply);
    EXPECT_TRUE(IdleScript::Done());
}

TEST_F(DialogTest, EscAndCloseAskForCancelUnlessItIsDisabled) {
    Then([&] {
        EnableWindow(GetDlgItem(Dialog(), IDCANCEL), FALSE);
        Key(VK_ESCAPE);
        PostMessage(Dialog(), WM_CLOSE, 0, 0);
    });
    Then([&] {
        // By now both the key and the posted close have been handled, and with Cancel disabled
        // neither became a command.
        EXPECT_TRUE(Commands().empty());
        EnableWindow(GetDlgItem(Dialog(), IDCANCEL), TRUE);
        PostMessage(Dialog(), WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(RunForm(), IDCANCEL);
}

TEST_F(DialogTest, ATemplateThatCannotBeMadeFailsWithANotice) {
    plat::DialogTemplate form = Form();
    // One unknown class is enough to make the whole dialog fail, and the notice has to name that
    // class.
    form.items[2].className = "NoSuchClass";
    EXPECT_EQ(RunForm(form), -1);
    ASSERT_EQ(notices_.size(), 1U);
    EXPECT_NE(notices_[0].find("NoSuchClass"), std::string::npos);
    // The owner must not stay disabled when the modal dialog never came up.
    EXPECT_TRUE(IsWindowEnabled(owner_));

    EXPECT_EQ(DialogBoxParam(HINSTANCE(), MAKEINTRESOURCE(64999), owner_, &FormProc, 0), -1);
    EXPECT_EQ(CreateDialogParam(HINSTANCE(), MAKEINTRESOURCE(64999), owner_, &FormProc, 0), HWND());
    // One notice for each failed call: the unknown class, then the two calls for a template number
    // that can't be found.
    EXPECT_EQ(notices_.size(), 3U);
}

TEST_F(DialogTest, DialogUnitsFollowTheFontsBaseUnits) {
    struct Case {
        LPCSTR face;
        int points;
        SIZE units;
    };
    for (const Case& c : {Case{"宋体", 9, {6, 12}}, Case{"MS Shell Dlg", 8, {6, 13}}, Case{"", 0, {8, 16}}}) {
        plat::DialogTemplate form = Form();
        form.faceName = c.face;
        form.pointSize = c.points;
        // With this flag off the font fields don't count, and the units are those of the system
        // font, 8 by 16.
        if (!c.points) form.style &= ~DS_SETFONT;
        const SIZE units = plat::DialogBaseUnits(form);
        EXPECT_EQ(units.cx, c.units.cx) << c.face;
        EXPECT_EQ(units.cy, c.units.cy) << c.face;
    }
    EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(8, 16));

    const plat::DialogTemplate form = Form();
    const HWND dialog = CreateDialogIndirectParam(HINSTANCE(), &form, owner_, &FormProc, 0);
    ASSERT_TRUE(dialog);
    RECT rect{4, 8, 160, 120};
    // A unit is a quarter of the base width and an eighth of the base height. With 6 by 12, x 4
    // gives 4 * 6 / 4 = 6 and y 8 gives 8 * 12 / 8 = 12.
    ASSERT_TRUE(MapDialogRect(dialog, &rect));
    EXPECT_EQ(rect.left, 6);
    EXPECT_EQ(rect.top, 12);
    RECT client{};
    GetClientRect(dialog, &client);
    // The template's size is that of the client area, without caption and frame: 160 * 6 / 4 = 240
    // and 120 * 12 / 8 = 180.
    EXPECT_EQ(client.right, 240);
    EXPECT_EQ(client.bottom, 180);
    RECT item{};
    GetWindowRect(GetDlgItem(dialog, IDOK), &item);
    // The item's rectangle is in screen coordinates, so the client area's corner is taken off
    // before comparing.
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    EXPECT_EQ(item.left - origin.x, 7 * 6 / 4 + 1);  // 10.5 rounds up
    EXPECT_EQ(item.top - origin.y, 120);
    EXPECT_FALSE(IsWindowVisible(dialog));  // no WS_VISIBLE in the template
    DestroyWindow(dialog);
}

TEST_F(DialogTest, AModelessDialogTakesItsKeysThroughIsDialogMessage) {
    plat::DialogTemplate form = Form();
    form.style |= WS_VISIBLE;
    const HWND dialog = CreateDialogIndirectParam(HINSTANCE(), &form, owner_, &FormProc, 0);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_TRUE(IsWindowEnabled(owner_));
    // Stands in for a program's message loop. A message that IsDialogMessage has handled must not
    // be dispatched as well, or it would be handled twice.
    const auto pumpDialog = [dialog] {
        MSG msg;
        while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
            if (!IsDialogMessage(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
    };
    EXPECT_EQ(FocusId(), kOption);
    backend_->PressKey(VK_TAB);
    pumpDialog();
    EXPECT_EQ(FocusId(), kFirstRadio);
    // A radio button has the focus, so Enter presses the default button, and FormProc answers OK
    // with EndDialog.
    backend_->PressKey(VK_RETURN);
    pumpDialog();
    // The radio button reached by Tab checked itself.
    EXPECT_EQ(Commands(), (std::vector<int>{kFirstRadio, IDOK}));
    EXPECT_FALSE(IsWindowVisible(dialog));  // EndDialog hides a modeless dialog
    // The window still exists after EndDialog, so the test has to destroy it.
    DestroyWindow(dialog);
}

TEST_F(DialogTest, ItemsAreReadAndSetById) {
    const plat::DialogTemplate form = Form();
    const HWND dialog = CreateDialogIndirectParam(HINSTANCE(), &form, owner_, &FormProc, 0);
    ASSERT_TRUE(dialog);
    struct Case {
        LPCSTR text;
        BOOL isSigned;
        BOOL translated;
        UINT value;
    };
    // The rows cover blanks around a number, a sign where none is allowed, trailing letters, empty
    // text and the limits: 4294967295 is the largest unsigned value, and 2147483648 is one more
    // than the largest signed one.
    for (const Case& c : {Case{" 42 ", TRUE, TRUE, 42}, Case{"-5", TRUE, TRUE, static_cast<UINT>(-5)},
                          Case{"-5", FALSE, FALSE, 0}, Case{"12a", TRUE, FALSE, 0}, Case{"", TRUE, FALSE, 0},
                          Case{"4294967295", FALSE, TRUE, 4294967295U}, Case{"4294967296", FALSE, FALSE, 0},
                          Case{"2147483648", TRUE, FALSE, 0}}) {
        SetDlgItemText(dialog, kLabel, c.text);
        // Starts as the opposite of what is expected, so the check fails if the call leaves it
        // unwritten.
        BOOL translated = !c.translated;
        EXPECT_EQ(GetDlgItemInt(dialog, kLabel, &translated, c.isSigned), c.value) << c.text;
        EXPECT_EQ(translated, c.translated) << c.text;
    }
    SetDlgItemInt(dialog, kLabel, static_cast<UINT>(-7), TRUE);
    char text[16] = {};
    // The length doesn't count the closing zero: "-7" gives 2.
    EXPECT_EQ(GetDlgItemText(dialog, kLabel, text, sizeof text), 2U);
    EXPECT_STREQ(text, "-7");
    EXPECT_EQ(GetDlgItemText(dialog, 999, text, sizeof text), 0U);
    // The buffer held "-7" before, so an unknown id has to empty it and not just return 0.
    EXPECT_STREQ(text, "");

    CheckRadioButton(dialog, kFirstRadio, kThirdRadio, kThirdRadio);
    // The second call must clear the third button, which the first one had checked; the two checks
    // below show both halves.
    CheckRadioButton(dialog, kFirstRadio, kThirdRadio, kSecondRadio);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kSecondRadio), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kThirdRadio), BST_UNCHECKED);
    CheckDlgButton(dialog, kOption, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kOption), BST_CHECKED);
    DestroyWindow(dialog);
}

}  // namespace
}  // namespace controlstest
