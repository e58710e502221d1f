/*
 * Dialog tests that open a dialog on the fixture's owner window, drive it with simulated keys,
 * clicks, messages and clock steps, and read back its windows, pixels and results. A modal run
 * blocks its caller, so that test queues its checks before starting the loop, while the modeless
 * ones act directly and pump messages between input and check. The fixture's backend, owner window
 * and modal hook carry the simulated state. The test dialog counts its live instances and cancel
 * calls, which is how deletion and cancel routes are observed.
 */
#include <string>

#include "messages/RegisteredMessages.h"
#include "platform/afx/AcceleratorApi.h"
#include "platform/afx/CDataExchange.h"
#include "platform/base/CRect.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/sys/CException.h"
#include "platform/sys/Clock.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowAnimation.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/support/ui/IdleScript.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CKxDataTip.h"
#include "widgets/DataTipApi.h"
#include "widgets/DialogHelpKey.h"

namespace widgetstest {
namespace {

using BaseDialogTest = WidgetTest;

// Needs both halves: the permanent map finds just windows with a lasting C++ object attached, and
// the style shows the system leaves the painting to it. An unattached item gives null, which the
// cast passes on as false. The button type is a number in the low style bits, so it is masked and
// compared as a whole.
bool IsShaded(HWND dialog, int id) {
    const HWND item = GetDlgItem(dialog, id);
    return dynamic_cast<CZelShadeButton*>(CWnd::FromHandlePermanent(item)) &&
           (GetWindowLong(item, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW;
}

// Screen coordinates with the frame included, so caption clicks can be measured from the right
// edge.
CRect WindowRect(HWND hwnd) {
    CRect rect;
    GetWindowRect(hwnd, &rect);
    return rect;
}

// Gives an empty string when no tip window exists, so a test that must tell that from an empty tip
// checks GetDataTip first.
CString TipText() {
    CString text;
    if (CKxDataTip* tip = GetDataTip()) tip->GetDlgItem(CKxDataTip::kTextArea)->GetWindowText(text);
    return text;
}

TEST_F(BaseDialogTest, AModalDialogGrowsIntoViewOnTheClockWithItsPlainPushButtonsShaded) {
    const plat::WindowAnimation::StepScope steps;
    CTestDialog dialog(kOptionsDialog, Owner());
    // Queued before DoModal because that call does not return until the dialog ends. Escape, as
    // the last step, is what ends it.
    Then([&] {
        const HWND box = dialog.m_hWnd;
        const CRect window = WindowRect(box);
        ASSERT_TRUE(backend_->Shape(box));
        // The shape is the region the window is clipped to. It starts with no width, has half the
        // window's width after 50 (a 300 wide box would show 150) and is removed altogether after
        // 100, leaving the window unclipped.
        EXPECT_EQ(CRect(*backend_->Shape(box)).Width(), 0);
        plat::Clock::Advance(50);
        ASSERT_TRUE(backend_->Shape(box));
        EXPECT_EQ(CRect(*backend_->Shape(box)).Width(), window.Width() / 2);
        plat::Clock::Advance(50);
        EXPECT_FALSE(backend_->Shape(box));

        for (int id : {IDOK, IDCANCEL, kUserButton}) EXPECT_TRUE(IsShaded(box, id)) << id;
        // None of these has a C++ object attached: check boxes, group, flat and owner-drawn
        // buttons are left as the template made them.
        for (int id : {kAutoSave, kDayBars, kGroup, kFlat, kOwnerDrawn}) {
            EXPECT_FALSE(CWnd::FromHandlePermanent(GetDlgItem(box, id))) << id;
        }
        // Apply is the dialog's own button, not skinned a second time.
        EXPECT_EQ(CWnd::FromHandlePermanent(GetDlgItem(box, kApply)), &dialog.m_apply);
        EXPECT_TRUE(IsShaded(box, kApply));
        backend_->PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(testsupport::IdleScript::Done());
    // Exactly one call shows that Escape went through the dialog's own cancel handler and was not
    // handled twice.
    EXPECT_EQ(dialog.m_cancelHooks, 1);
    EXPECT_FALSE(dialog.m_hWnd);
}

TEST_F(BaseDialogTest, AMaximisedOrIconicDialogOrOneWithShowState2IsNeverAnimated) {
    const plat::WindowAnimation::StepScope steps;
    struct Case {
        const char* name;
        BYTE showState;
        DWORD style;
        bool grows;
    };
    for (const Case& c : {Case{"plain", 0, 0, true}, Case{"state 2", 2, 0, false},
                          Case{"maximised", 0, WS_MAXIMIZE, false}, Case{"iconic", 0, WS_MINIMIZE, false}}) {
        CTestDialog dialog(kConfirmDialog, Owner());
        ASSERT_TRUE(dialog.Create(kConfirmDialog, Owner()));
        // State and style are set between Create and AnimateShowWindow, because the choice to
        // animate is made in that call.
        dialog.m_nShowState = c.showState;
        dialog.ModifyStyle(0, c.style);
        dialog.AnimateShowWindow(SW_SHOW);
        EXPECT_TRUE(dialog.IsWindowVisible()) << c.name;
        // The clock has not moved since the call, so a growing dialog still has its starting
        // shape. The others are visible with no shape at all.
        EXPECT_EQ(backend_->Shape(dialog.m_hWnd).has_value(), c.grows) << c.name;
        dialog.DestroyWindow();
    }
}

TEST_F(BaseDialogTest, AModelessDialogClosedWithOkOrCancelClearsItsOwnersPointerAndDeletesItselfOnce) {
    for (int command : {IDOK, IDCANCEL}) {
        // Allocated with new because closing the dialog deletes it; a dialog on the stack would be
        // destroyed twice.
        CTestDialog* slot = new CTestDialog(kConfirmDialog, Owner());
        ASSERT_TRUE(slot->CreateModeless());
        // Takes the address of the pointer, not its value, so the dialog can set the owner's
        // variable to null when it goes.
        slot->SetOwnerSlot(&slot);
        ASSERT_TRUE(slot->IsModeless());
        // Sent, not posted: the object is already gone when this returns, and just the cleared
        // pointer and the live count may be looked at.
        slot->SendMessage(WM_COMMAND, static_cast<WPARAM>(command));
        EXPECT_EQ(slot, nullptr) << command;
        EXPECT_EQ(CTestDialog::s_alive, 0) << command;
    }
    // An owner that already let go of the dialog deletes it itself.
    CTestDialog* slot = new CTestDialog(kConfirmDialog, Owner());
    ASSERT_TRUE(slot->CreateModeless());
    slot->SetOwnerSlot(&slot);
    // A second pointer keeps the object reachable once the slot is cleared.
    CTestDialog* const kept = slot;
    slot = nullptr;
    // Being modeless depends on the slot still pointing at the dialog. With it cleared, destroying
    // the window leaves the object alive, and the count stays 1 until the delete.
    EXPECT_FALSE(kept->IsModeless());
    kept->DestroyWindow();
    EXPECT_EQ(CTestDialog::s_alive, 1);
    delete kept;
}

TEST_F(BaseDialogTest, ShowDialogRunsTheLoopFromAPostedOpenDataTipUntilTheOwnerEndsIt) {
    struct Case {
        int code;
        int result;
    };
    for (const Case& c : {Case{kShowDialogOk, IDOK}, Case{kShowDialogCancel, IDCANCEL}}) {
        CTestDialog dialog(kConfirmDialog, Owner());
        ASSERT_TRUE(dialog.Create(kConfirmDialog, Owner()));
        bool ranInLoop = false;
        // Records whether the modal loop is running when the message arrives, then ends that loop
        // from inside with the code under test.
        Handle(owner_, WM_APP, [&](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
            ranInLoop = dialog.ContinueModal() != FALSE;
            dialog.ShowDialog(c.code);
            return 0;
        });
        EXPECT_EQ(dialog.ShowDialog(SW_SHOW), 0);
        EXPECT_TRUE(dialog.IsWindowVisible());
        // Showing returned 0 at once and no loop runs yet; it starts when the posted message is
        // dispatched.
        EXPECT_FALSE(dialog.ContinueModal());
        // Posted after ShowDialog so that it queues behind the message that starts the loop and is
        // handled within it. Pump then returns once the handler has ended the loop.
        PostMessage(owner_, WM_APP, 0, 0);
        Pump();
        EXPECT_TRUE(ranInLoop) << c.code;
        EXPECT_EQ(dialog.m_nModalResult, c.result);
        EXPECT_EQ(dialog.m_nShowState, 1);
        // A dialog ended this way goes when it is asked to show again.
        dialog.ShowDialog(SW_SHOW);
        EXPECT_FALSE(dialog.m_hWnd);
    }
}

TEST_F(BaseDialogTest, ShowDialogCancelsThroughTheFrameworkWithoutALoopAndRunsDoModalWithoutAWindow) {
    CTestDialog shown(kConfirmDialog, Owner());
    ASSERT_TRUE(shown.CreateModeless());
    EXPECT_EQ(shown.ShowDialog(kShowDialogCancel), 0);
    EXPECT_EQ(shown.m_nModalResult, IDCANCEL);
    // Unlike Escape in a modal run, this route leaves the dialog's own cancel hook uncalled,
    // though the result is still IDCANCEL.
    EXPECT_EQ(shown.m_cancelHooks, 0);

    // Answers the modal request for this template in place of a real run. 42 is neither IDOK nor
    // IDCANCEL, so getting it back proves ShowDialog went through DoModal and returned its result
    // unchanged.
    hook_.emplace([](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::Dialog && request.templateId == kConfirmDialog) return 42;
        return std::nullopt;
    });
    CTestDialog unmade(kConfirmDialog, Owner());
    EXPECT_EQ(unmade.ShowDialog(SW_SHOW), 42);
}

TEST_F(BaseDialogTest, TheHelpKeyNamesTheProgramFileAndTheTemplate) {
    CTestDialog dialog(kConfirmDialog, Owner());
    ASSERT_TRUE(dialog.Create(kConfirmDialog, Owner()));
    CString key;
    // LPARAM points to the string to fill, and the answer is that same pointer. With a null
    // pointer the answer is 0, as the last check shows.
    EXPECT_EQ(dialog.SendMessage(g_msgOpenDataTip, 0, reinterpret_cast<LPARAM>(&key)), reinterpret_cast<LRESULT>(&key));
    EXPECT_EQ(key, "JolenStar.exe-61100");
    EXPECT_EQ(GetDialogHelpKey(10096), "JolenStar.exe-10096");
    EXPECT_EQ(dialog.SendMessage(g_msgOpenDataTip, 0, 0), 0);
}

TEST_F(BaseDialogTest, TheCaptionHelpButtonShowsTheDialogsHelpTextAtOnceAndLocked) {
    // Written before any dialog opens, with an entry for the options template alone, so the
    // confirmation finds no text of its own.
    WriteSettingsFile("HelpID.cfg", "[JolenStar.exe-61000]\r\n选项的说明");
    struct Case {
        UINT templateId;
        // Where to click, left of the window's right edge.
        int fromRight;
        const char* text;
    };
    // The options dialog paints its help button left of its three caption
    // buttons; the confirmation has no minimise or maximise box, so the
    // caption's own help button stands in the maximise button's place.
    for (const Case& c : {Case{kOptionsDialog, 66, "选项的说明"}, Case{kConfirmDialog, 31, "这是什么?"}}) {
        CTestDialog dialog(c.templateId, Owner());
        ASSERT_TRUE(dialog.CreateModeless());
        Pump();
        const CRect window = WindowRect(dialog.m_hWnd);
        // Screen coordinates: with a right edge at 500, the options dialog is clicked at x = 434
        // and the confirmation at x = 469. The clock is not advanced afterwards, so a tip that
        // waited for a hover delay would fail the checks.
        backend_->Click({window.right - c.fromRight, window.top + 12});
        Pump();
        ASSERT_TRUE(GetDataTip());
        EXPECT_TRUE(GetDataTip()->IsWindowVisible()) << c.templateId;
        EXPECT_TRUE(GetDataTip()->IsLocked());
        EXPECT_EQ(TipText(), c.text);
        dialog.DestroyWindow();
        // The dialog takes its tip with it.
        EXPECT_FALSE(GetDataTip()->IsWindowVisible());
    }
    // The confirmation's key was missing: it is added for someone to fill in.
    EXPECT_EQ(ReadSettingsFile("HelpID.cfg"), "[JolenStar.exe-61000]\r\n选项的说明\r\n[JolenStar.exe-61100]\r\n");
}

TEST_F(BaseDialogTest, TheHelpButtonIsPaintedOnlyWithMinimiseAndMaximiseBoxesAndContextHelp) {
    // The first pass removes no bits and keeps the help button; the second takes context help
    // away.
    for (DWORD removed : {DWORD{0}, DWORD{WS_EX_CONTEXTHELP}}) {
        CTestDialog dialog(kOptionsDialog, Owner());
        ASSERT_TRUE(dialog.CreateModeless());
        dialog.ModifyStyleEx(removed, 0, SWP_FRAMECHANGED);
        // RDW_FRAME includes the caption in the repaint and RDW_UPDATENOW finishes it before the
        // pixels are read.
        RedrawWindow(dialog.m_hWnd, nullptr, HRGN(), RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
        const CRect window = WindowRect(dialog.m_hWnd);
        // The image's middle against the caption just left of it.
        const COLORREF image = backend_->PixelAt(dialog.m_hWnd, {window.Width() - 67, 13});
        const COLORREF caption = backend_->PixelAt(dialog.m_hWnd, {window.Width() - 90, 13});
        EXPECT_EQ(image != caption, removed == 0) << removed;
        dialog.DestroyWindow();
    }
}

TEST_F(BaseDialogTest, F1AloneIsSwallowedShiftF1PassesAndTheDialogsAcceleratorsGoFirst) {
    CTestDialog dialog(kConfirmDialog, Owner());
    ASSERT_TRUE(dialog.CreateModeless());
    MSG f1{};
    // Aimed at a child control, since key messages go to the window with the focus and the dialog
    // sees them in PreTranslateMessage.
    f1.hwnd = dialog.GetDlgItem(IDOK)->m_hWnd;
    f1.message = WM_KEYF1;
    EXPECT_TRUE(dialog.PreTranslateMessage(&f1));
    backend_->KeyDown(VK_SHIFT);
    Pump();
    EXPECT_FALSE(dialog.PreTranslateMessage(&f1));
    // Shift has to be up again before the F5 part: the accelerator below has no FSHIFT and would
    // not match Shift+F5.
    backend_->KeyUp(VK_SHIFT);
    Pump();

    ACCEL cancel{FVIRTKEY, VK_F5, IDCANCEL};
    dialog.m_hAccel = CreateAcceleratorTable(&cancel, 1);
    MSG f5{};
    f5.hwnd = f1.hwnd;
    f5.message = WM_KEYDOWN;
    f5.wParam = VK_F5;
    EXPECT_TRUE(dialog.PreTranslateMessage(&f5));
    // The accelerator's command reached the cancel handler, so the dialog's table was consulted
    // for this key.
    EXPECT_EQ(dialog.m_cancelHooks, 1);
    DestroyAcceleratorTable(dialog.m_hAccel);
}

TEST_F(BaseDialogTest, DataExchangeRefusesAControlThatAnotherObjectHoldsAlready) {
    CTestDialog dialog(kOptionsDialog, Owner());
    ASSERT_TRUE(dialog.CreateModeless());
    CZelShadeButton second;
    // FALSE is the direction that loads controls from data, the pass in which controls are bound
    // to their members.
    CDataExchange exchange(&dialog, FALSE);
    bool refused = false;
    try {
        // The dialog's m_apply already holds this control, and one window cannot belong to two C++
        // objects, so the exchange throws.
        DDX_ControlEx(&exchange, kApply, second);
    } catch (CException* exception) {
        // The exception is thrown as a pointer, so the catcher has to release it through Delete.
        exception->Delete();
        refused = true;
    }
    EXPECT_TRUE(refused);
    // A missing control binds nothing.
    CZelShadeButton missing;
    DDX_ControlEx(&exchange, 4242, missing);
    EXPECT_FALSE(missing.m_hWnd);
}

}  // namespace
}  // namespace widgetstest
