/*
 * Drives the change-password dialog through its controls, then checks the block it leaves behind
 * and the request built from that block. The fixture records each message box and answers it with
 * OK, so a refusal can be read afterwards as "caption|text". DoModal blocks until the dialog
 * closes, so the steps that type, press Enter or look at the focus have to be queued with
 * IdleScript before it is called. A dialog that refuses its input stays open and is ended by the
 * owner's callback.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "comm/CDlgChangePassword.h"
#include "comm/FixedText.h"
#include "comm/PasswordScrambling.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "tests/support/ui/IdleScript.h"
#include "tests/support/ui/UiTest.h"

namespace commtest {
namespace {

using testsupport::IdleScript;

constexpr int kUser = 10345;
constexpr int kOld = 10346;
constexpr int kNew = 10347;
constexpr int kConfirm = 10348;

// The block is read as consecutive 64-byte fields: 0 is the user, 1 the old password, 2 the new
// one, so index 2 starts at byte 128. The width is passed because a 64-character name leaves no
// room for a terminator.
CString Field(const CDlgChangePassword& dialog, int index) {
    return CString(FixedTextView(reinterpret_cast<const char*>(dialog.changeBlock) + index * 64, 64));
}

class PasswordDialogTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A refused dialog would otherwise stay modal for good; this callback is where the
        // IDCANCEL that the refusal test expects comes from. The cast skips an active window that
        // is no dialog.
        owner_ = MakeDialogOwner([] {
            if (auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(GetActiveWindow()))) {
                dialog->EndDialog(IDCANCEL);
            }
        });
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
            boxes_.push_back(request.caption + "|" + request.text);
            return IDOK;
        });
    }
    void TearDown() override {
        // The hook's lambda captures this and writes to boxes_, so it is released before the base
        // fixture is torn down.
        hook_.reset();
        UiTest::TearDown();
    }
    // Fills the four fields and presses Enter.
    void Enter(const CString& user, const CString& oldPassword, const CString& newPassword, const CString& confirmation) {
        // The strings are captured by value: the step runs later, inside DoModal, when temporaries
        // made from the caller's literals are gone.
        IdleScript::Then([=, this] {
            const HWND dialog = GetActiveWindow();
            SetDlgItemText(dialog, kUser, user);
            SetDlgItemText(dialog, kOld, oldPassword);
            SetDlgItemText(dialog, kNew, newPassword);
            SetDlgItemText(dialog, kConfirm, confirmation);
            backend_->PressKey(VK_RETURN);
        });
    }
    CWnd* Owner() const { return CWnd::FromHandle(owner_); }

    HWND owner_;
    std::optional<plat::ModalHook::Scope> hook_;
    std::vector<CString> boxes_;
};

TEST_F(PasswordDialogTest, AcceptedEntriesLeaveTheScrambledBlockForTheRequest) {
    CDlgChangePassword dialog(Owner());
    // The block is input as well as output: a name placed here before DoModal shows up in the user
    // box.
    CopyFixedText(reinterpret_cast<char*>(dialog.changeBlock), 64, "张三");
    IdleScript::Then([&] {
        char text[80] = {};
        GetDlgItemText(GetActiveWindow(), kUser, text, sizeof text);
        EXPECT_STREQ(text, "张三");
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), kOld);
    });
    const CString longest(std::string(64, 'u'));
    // An empty old password is accepted, while the next test shows an empty new one refused.
    Enter(longest, "", "新密码1", "新密码1");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(Field(dialog, 0), longest);
    EXPECT_EQ(UnscramblePassword(Field(dialog, 1)), "");
    EXPECT_EQ(UnscramblePassword(Field(dialog, 2)), "新密码1");

    const std::string request = dialog.ChangeRequest(9, 0x11223344);
    // 228 is 20 bytes of head, the 192-byte block and 16 zero bytes. Both arguments appear low
    // byte first, 9 at offset 2 and 0x11223344 at offset 4.
    ASSERT_EQ(request.size(), 228u);
    EXPECT_EQ(request.substr(0, 8), std::string("\x0C\x01\x09\x00\x44\x33\x22\x11", 8));
    EXPECT_EQ(request.substr(16, 4), std::string("\x19\x00\x00\x00", 4));
    EXPECT_EQ(request.substr(20, 192), std::string(reinterpret_cast<const char*>(dialog.changeBlock), 192));
    EXPECT_EQ(request.substr(212), std::string(16, '\0'));
}

TEST_F(PasswordDialogTest, RefusedEntriesKeepTheDialogOpenWithTheFocusOnTheField) {
    struct Case {
        CString user, oldPassword, newPassword, confirmation;
        const char* message;
        int focus;
    };
    const CString tooLong(std::string(65, 'u'));
    const char* userMessage = "提示|用户名不能为空或者长度超过最大长度!";
    const char* passwordMessage = "提示|密码不能为空或者长度超过最大长度!";
    const std::vector<Case> cases = {
        {"", "a", "b", "b", userMessage, kUser},
        {tooLong, "a", "b", "b", userMessage, kUser},
        {"甲", "a", "", "", passwordMessage, kNew},
        // Fifteen characters scramble to 66 and would reach the server cut.
        {"甲", "a", "123456789012345", "123456789012345", passwordMessage, kNew},
        {"甲", "a", "b", "c", "提示|您输入的新密码不匹配,请重新输入!", kNew},
        {"甲", "123456789012345", "b", "b", passwordMessage, kOld},
    };
    for (const Case& c : cases) {
        boxes_.clear();
        CDlgChangePassword dialog(Owner());
        int focus = 0;
        Enter(c.user, c.oldPassword, c.newPassword, c.confirmation);
        IdleScript::Then([&] { focus = GetDlgCtrlID(GetFocus()); });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.message;
        EXPECT_EQ(boxes_, (std::vector<CString>{c.message}));
        EXPECT_EQ(focus, c.focus) << c.message;
        // A refusal copies nothing, not even the fields that were valid.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(dialog.changeBlock), 192), std::string(192, '\0'));
    }
    // Fourteen characters still fit.
    CDlgChangePassword dialog(Owner());
    Enter("甲", "12345678901234", "12345678901234", "12345678901234");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(UnscramblePassword(Field(dialog, 1)), "12345678901234");
}

}  // namespace
}  // namespace commtest
