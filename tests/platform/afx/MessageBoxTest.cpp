/*
 * Opens message boxes and drives them from inside, since MessageBox does not return until its box
 * is answered. A test queues its steps first, then makes the call; the box's loop runs the steps,
 * which press keys or copy what the box shows into locals checked after the call. When the steps
 * run out, EndOpenDialog closes a box still open, and the call answers -2. The last test answers
 * through a ModalHook, with no box at all.
 */
#include <optional>
#include <string>
#include <vector>

#include "platform/afx/MessageBoxApi.h"
#include "platform/controls/DialogApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/platform/afx/AfxTest.h"
#include "tests/support/ui/IdleScript.h"

namespace afxtest {
namespace {

using testsupport::IdleScript;

// What a box shows: its caption, its text control (class, id, text) and
// its buttons' texts in order.
struct BoxContents {
    std::string caption;
    std::string textClass;
    int textId = 0;
    std::string text;
    std::vector<std::string> buttons;
};

// Texts over 255 bytes are cut, which is enough for the captions, buttons and short messages
// compared here.
std::string WindowTextOf(HWND hwnd) {
    char text[256] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

BoxContents ContentsOf(HWND box) {
    BoxContents contents;
    contents.caption = WindowTextOf(box);
    // Follows the z-order from the top, so the buttons are listed in the order in which the box
    // holds them.
    for (HWND child = GetTopWindow(box); child; child = GetNextWindow(child, GW_HWNDNEXT)) {
        char name[32] = {};
        GetClassName(child, name, sizeof name);
        if (std::string(name) == "Button") {
            contents.buttons.push_back(WindowTextOf(child));
        } else if (GetDlgCtrlID(child) > 9) {
            // Children that are not buttons and have an id of 9 or less are passed over, so they
            // cannot overwrite the text control's entry.
            contents.textClass = name;
            contents.textId = GetDlgCtrlID(child);
            contents.text = WindowTextOf(child);
        }
    }
    return contents;
}

class MessageBoxTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        owner_ = MakeDialogOwner(EndOpenDialog);
    }

    // The box's answer to the keys, pressed once it shows.
    int Answer(UINT type, std::vector<int> keys) {
        // Must be queued before MessageBox is called, as nothing after that call runs until the
        // box has closed.
        IdleScript::Then([this, keys] {
            for (const int key : keys) {
                // Alt is held down, not pressed and released, so that {VK_MENU, 'Y'} reaches the
                // box as Alt+Y.
                if (key == VK_MENU) {
                    backend_->KeyDown(VK_MENU);
                } else {
                    backend_->PressKey(key);
                }
            }
            // Releases Alt after the last key, so that it does not stay down for the next case.
            backend_->KeyUp(VK_MENU);
        });
        return MessageBox(owner_, "继续吗?", "提示", type);
    }

    HWND owner_;
};

TEST_F(MessageBoxTest, EachButtonSetIsAnsweredByItsKeys) {
    struct Case {
        UINT type;
        std::vector<int> keys;
        int answer;
    };
    // Enter takes the default button: MB_DEFBUTTON2 with OK and Cancel gives IDCANCEL. Escape
    // needs a Cancel button, except that a lone OK answers it too; with Yes and No it does
    // nothing, and the script's end gives -2. Tab moves the focus, so Enter after it takes Cancel
    // instead of Retry.
    const Case cases[] = {
        {MB_OK, {VK_RETURN}, IDOK},
        {MB_OK, {VK_ESCAPE}, IDOK},
        {MB_OKCANCEL, {VK_RETURN}, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, {VK_RETURN}, IDCANCEL},
        {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
        {MB_ABORTRETRYIGNORE, {'R'}, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {VK_RETURN}, IDIGNORE},
        {MB_ABORTRETRYIGNORE, {VK_ESCAPE}, -2},  // no Cancel: the box stays until the script ends it
        {MB_YESNOCANCEL, {'N'}, IDNO},
        {MB_YESNOCANCEL, {VK_ESCAPE}, IDCANCEL},
        {MB_YESNO, {VK_MENU, 'Y'}, IDYES},
        {MB_YESNO, {VK_ESCAPE}, -2},
        {MB_YESNO | MB_DEFBUTTON4, {VK_RETURN}, IDYES},  // beyond the buttons: the first
        {MB_RETRYCANCEL, {VK_RETURN}, IDRETRY},
        {MB_RETRYCANCEL, {VK_TAB, VK_RETURN}, IDCANCEL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Answer(c.type, c.keys), c.answer) << "type " << c.type;
        // The box disables its owner while open; it must be enabled and active again before the
        // next case opens a box over it.
        EXPECT_TRUE(IsWindowEnabled(owner_));
        EXPECT_EQ(GetActiveWindow(), owner_);
    }
}

// Without an owner a task-modal box holds every window of its thread; the
// check runs from a message the box's loop hands to the other window.
TEST_F(MessageBoxTest, ATaskModalBoxWithoutOwnerDisablesTheThreadsWindows) {
    const HWND other = MakeTopLevel();
    std::vector<bool> enabled;
    Handle(other, WM_APP, [&](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Records the states while the box is open; after the call both windows are enabled again.
        // The Return that follows closes the box with OK.
        enabled = {IsWindowEnabled(owner_) != FALSE, IsWindowEnabled(other) != FALSE};
        backend_->PressKey(VK_RETURN);
        return 0;
    });
    // Posted before the box opens, so the message waits in the queue until the box's own loop
    // takes it out.
    PostMessage(other, WM_APP, 0, 0);
    EXPECT_EQ(MessageBox(HWND(), "继续吗?", "提示", MB_OKCANCEL | MB_TASKMODAL), IDOK);
    EXPECT_EQ(enabled, (std::vector<bool>{false, false}));
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_TRUE(IsWindowEnabled(other));
}

TEST_F(MessageBoxTest, TheBoxShowsCaptionIconTextAndButtons) {
    struct Case {
        UINT type;
        LPCSTR caption;
        std::vector<std::string> buttons;
    };
    const Case cases[] = {
        {MB_OK, "提示", {"确定"}},
        {MB_OKCANCEL | MB_ICONQUESTION, nullptr, {"确定", "取消"}},
        {MB_ABORTRETRYIGNORE, "提示", {"中止(&A)", "重试(&R)", "忽略(&I)"}},
        {MB_YESNOCANCEL | MB_ICONWARNING, "提示", {"是(&Y)", "否(&N)", "取消"}},
        {MB_YESNO | MB_HELP, "提示", {"是(&Y)", "否(&N)", "帮助"}},
        {MB_RETRYCANCEL | MB_ICONERROR, "提示", {"重试(&R)", "取消"}},
    };
    for (const Case& c : cases) {
        BoxContents contents;
        // The step runs inside the MessageBox call below, so the reference to contents is still
        // good, and the active window is the box.
        IdleScript::Then([&] { contents = ContentsOf(GetActiveWindow()); });
        // The step reads but presses nothing, so the box is ended by the script and -2 is expected
        // in each case.
        EXPECT_EQ(MessageBox(owner_, "第一行\n第二行", c.caption, c.type), -2);
        // A null caption is replaced by the default title.
        EXPECT_EQ(contents.caption, c.caption ? c.caption : "错误");
        EXPECT_EQ(contents.textClass, "Static");
        EXPECT_EQ(contents.textId, 0xFFFF);
        EXPECT_EQ(contents.text, "第一行\n第二行");
        EXPECT_EQ(contents.buttons, c.buttons);
    }
}

TEST_F(MessageBoxTest, HelpTellsTheOwnerAndALongTextWraps) {
    int helps = 0;
    Handle(owner_, WM_HELP, [&](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
        ++helps;
        return TRUE;
    });
    DWORD exStyle = 0;
    RECT text{};
    // The style and rectangle are copied here because the box's window is gone once MessageBox
    // returns.
    IdleScript::Then([&] {
        const HWND box = GetActiveWindow();
        exStyle = static_cast<DWORD>(GetWindowLong(box, GWL_EXSTYLE));
        GetWindowRect(GetDlgItem(box, 0xFFFF), &text);
        SendMessage(box, WM_COMMAND, IDHELP, 0);
    });
    // A second step, so that it also shows that Help left the box open: Return still finds it and
    // gives IDOK.
    IdleScript::Then([&] {
        EXPECT_EQ(helps, 1);
        backend_->PressKey(VK_RETURN);
    });
    std::string longText;
    // Each round adds two double-byte characters and a space, 5 bytes, so the text is 500 bytes
    // long. The control may be at most 1024 / 2 + 10 = 522 wide, so it has to grow in height.
    for (int word = 0; word < 100; ++word) longText += "行情 ";
    EXPECT_EQ(MessageBox(owner_, longText.c_str(), "提示", MB_OK | MB_HELP | MB_SYSTEMMODAL), IDOK);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    EXPECT_LE(text.right - text.left, 1024 / 2 + 10);
    EXPECT_GT(text.bottom - text.top, 24);
}

TEST_F(MessageBoxTest, TheHookAnswersWithoutABox) {
    std::optional<plat::ModalRequest> seen;
    // A returned value becomes MessageBox's answer. The request is copied into seen, to be
    // compared after the call.
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        seen = request;
        return IDNO;
    });
    EXPECT_EQ(MessageBox(owner_, "删除吗?", "提示", MB_YESNO | MB_ICONQUESTION), IDNO);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->kind, plat::ModalKind::MessageBox);
    EXPECT_EQ(seen->text, "删除吗?");
    EXPECT_EQ(seen->caption, "提示");
    EXPECT_EQ(seen->style, MB_YESNO | MB_ICONQUESTION);
    // No box took the activation away from the owner.
    EXPECT_EQ(GetActiveWindow(), owner_);
}

}  // namespace
}  // namespace afxtest
