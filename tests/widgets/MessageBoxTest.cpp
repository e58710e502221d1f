/*
 * These tests drive two modal boxes: one that can remember an answer so that it is not shown
 * again, and one that presses a command itself when its time runs out. A modal call does not
 * return until its box closes, so the steps that look at the box and close it are queued with Then
 * before the call and run while the box waits. IdleScript::Done afterwards proves that the queued
 * steps were used up. Time passes only through plat::Clock, and remembered answers go to again.ini
 * by section, which is why the tests use different section names.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "platform/afx/MessageBoxApi.h"
#include "platform/base/CRect.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ProfileApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/SysCommands.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/support/ui/IdleScript.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/MessageBoxEx.h"

namespace widgetstest {
namespace {

using testsupport::IdleScript;

// Control id of the text in the timed box. The box of ShowMessageBoxEx has its text under 1001
// instead.
constexpr int kPlatformBoxText = 0xFFFF;

class MessageBoxTest : public WidgetTest {
protected:
    static CString ItemText(HWND box, int id) {
        char text[256] = {};
        GetDlgItemText(box, id, text, sizeof text);
        return text;
    }
    // A missing entry reads as 1, so a 0 proves that the box stored the answer.
    static int AgainValue(const char* section, const char* key) {
        return static_cast<int>(GetPrivateProfileInt(section, key, 1, SettingsFile("again.ini")));
    }
};

TEST_F(MessageBoxTest, ATickedTellAgainBoxAnswersWithItsBitAndIsNotShownAgain) {
    CString caption;
    CString check;
    Then([&] {
        const HWND box = GetActiveWindow();
        char title[64] = {};
        GetWindowText(box, title, sizeof title);
        caption = title;
        check = ItemText(box, kMessageBoxCheckBox);
        // The click ticks the check box; Return then presses the default button, which closes the
        // box.
        Click(GetDlgItem(box, kMessageBoxCheckBox), {4, 4});
        backend_->PressKey(VK_RETURN);
    });
    const UINT notice = kMessageBoxTellAgain | MB_ICONEXCLAMATION | MB_OK;
    // The result is the button's id combined with the type's bit when the box was ticked, so
    // callers must mask the bit off before comparing with IDOK.
    EXPECT_EQ(ShowMessageBoxEx(owner_, "K线已平移。", "提示", notice, 0, FALSE, "K线平移状态"),
              IDOK | static_cast<int>(kMessageBoxTellAgain));
    EXPECT_EQ(caption, "提示");
    EXPECT_EQ(check, "下次不再提示!");
    // The key is the type's bit written in decimal: 33554432 is 0x2000000.
    EXPECT_EQ(AgainValue("K线平移状态", "33554432"), 0);
    // Answered at once; a box shown now would be ended with -2.
    EXPECT_EQ(ShowMessageBoxEx(owner_, "K线已平移。", "提示", notice, 0, FALSE, "K线平移状态"), IDCANCEL);
    EXPECT_TRUE(IdleScript::Done());
}

TEST_F(MessageBoxTest, TheTestHookAnswersABoxAndAnAnswerWithTheBitIsRememberedUnderItsSection) {
    int asked = 0;
    // The hook answers in place of a window. Returning the bit along with IDYES stands for a user
    // who ticked the check box.
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        ++asked;
        // A null caption becomes "Error".
        EXPECT_EQ(request.caption, "Error");
        return IDYES | kMessageBoxAskAgain;
    });
    const UINT question = kMessageBoxAskAgain | MB_ICONQUESTION | MB_YESNO;
    // Without a section there is nowhere to keep the answer, so the next call asks again.
    EXPECT_EQ(ShowMessageBoxEx(owner_, "切换吗?", nullptr, question, 0, FALSE, nullptr),
              IDYES | static_cast<int>(kMessageBoxAskAgain));
    EXPECT_EQ(ShowMessageBoxEx(owner_, "切换吗?", nullptr, question, 0, FALSE, "切换到全屏状态"),
              IDYES | static_cast<int>(kMessageBoxAskAgain));
    EXPECT_EQ(AgainValue("切换到全屏状态", "16777216"), 0);
    // The remembered question is answered with IDCANCEL, not with the IDYES given before, and the
    // hook is not called: asked stays at 2.
    EXPECT_EQ(ShowMessageBoxEx(owner_, "切换吗?", nullptr, question, 0, FALSE, "切换到全屏状态"), IDCANCEL);
    EXPECT_EQ(asked, 2);

    // The answer is kept under the key of the type's bits, which a type
    // with both makes of both.
    const UINT both = kMessageBoxAskAgain | kMessageBoxTellAgain | MB_ICONQUESTION | MB_YESNO;
    EXPECT_EQ(ShowMessageBoxEx(owner_, "切换吗?", nullptr, both, 0, FALSE, "指标排序报价分析"),
              IDYES | static_cast<int>(kMessageBoxAskAgain));
    // 50331648 is 16777216 + 33554432. The key comes from both bits of the type although the
    // answer carried only one of them.
    EXPECT_EQ(AgainValue("指标排序报价分析", "50331648"), 0);
    EXPECT_EQ(ShowMessageBoxEx(owner_, "切换吗?", nullptr, both, 0, FALSE, "指标排序报价分析"), IDCANCEL);
    EXPECT_EQ(asked, 3);
}

TEST_F(MessageBoxTest, EachTypeHasItsButtonsAndDefaultAndOnlyBoxesWithCancelCloseOnEscape) {
    // The result is what Esc gives if the box has a Cancel button, and otherwise what Return gives
    // on the focused button.
    struct Case {
        UINT type;
        std::vector<int> buttons;
        int focused;
        int result;
    };
    const Case cases[] = {
        {MB_OK, {IDOK}, IDOK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON4, {IDOK, IDCANCEL}, IDOK, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO, IDNO},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDYES, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {IDABORT, IDRETRY, IDIGNORE}, IDIGNORE, IDIGNORE},
        {MB_RETRYCANCEL | MB_HELP, {IDRETRY, IDCANCEL, kMessageBoxHelpButton}, IDRETRY, IDCANCEL},
        {8, {IDCONTINUE, IDABORT}, IDCONTINUE, IDCONTINUE},
    };
    // Every id the boxes may use is probed, the check box included, so a control that should not
    // be there shows up in the comparison too.
    const std::vector<int> every{IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO, IDCONTINUE,
                                 kMessageBoxHelpButton, kMessageBoxCheckBox};
    for (const Case& c : cases) {
        std::vector<int> buttons;
        int focused = 0;
        // Both steps share this handle: the first stores it and the second, queued only for boxes
        // that Esc leaves open, uses it.
        HWND box;
        const bool cancels = c.result == IDCANCEL;
        Then([&] {
            box = GetActiveWindow();
            for (int id : every) {
                if (GetDlgItem(box, id)) buttons.push_back(id);
            }
            // In the row's order, left to right.
            std::sort(buttons.begin(), buttons.end(), [&](int a, int b) {
                CRect left, right;
                GetWindowRect(GetDlgItem(box, a), &left);
                GetWindowRect(GetDlgItem(box, b), &right);
                return left.left < right.left;
            });
            focused = GetDlgCtrlID(GetFocus());
            backend_->PressKey(VK_ESCAPE);
        });
        if (!cancels) {
            Then([&] {
                // Neither Esc nor the Close box closed it.
                SendMessage(box, WM_SYSCOMMAND, SC_CLOSE, 0);
                EXPECT_TRUE(IsWindowVisible(box)) << c.type;
                backend_->PressKey(VK_RETURN);
            });
        }
        EXPECT_EQ(ShowMessageBoxEx(owner_, "内容", "标题", c.type, 0, FALSE, nullptr), c.result) << c.type;
        EXPECT_TRUE(IdleScript::Done()) << c.type;
        EXPECT_EQ(buttons, c.buttons) << c.type;
        EXPECT_EQ(focused, c.focused) << c.type;
    }
}

TEST_F(MessageBoxTest, ALongTextWrapsAtHalfTheScreenWidthAndFiftyPixels) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "quote ";
    CRect place;
    Then([&] {
        GetWindowRect(GetDlgItem(GetActiveWindow(), 1001), &place);
        backend_->PressKey(VK_RETURN);
    });
    EXPECT_EQ(ShowMessageBoxEx(owner_, text.c_str(), "提示", MB_OK, 0, FALSE, nullptr), IDOK);
    // The wrapped text is at most 1024 / 2 + 50 wide, plus 12.
    EXPECT_LE(place.Width(), 574);
    // The 60 words are 360 characters, far more than one line holds. The lower bound shows that
    // lines are filled nearly to the limit of 512 + 50 + 12 = 574, and the height that there is
    // more than one.
    EXPECT_GT(place.Width(), 500);
    EXPECT_GT(place.Height(), 40);
}

TEST_F(MessageBoxTest, ATimedBoxCountsDownAndPressesItsCommandInItsOwnBoxOnly) {
    // A window of the owner with the box's caption gets nothing.
    const HWND lookalike = MakeTopLevel(WS_POPUP | WS_CAPTION | WS_VISIBLE, {50, 50, 250, 150}, owner_);
    SetWindowText(lookalike, "提示");
    std::vector<CString> texts;
    Then([&] {
        const HWND box = GetActiveWindow();
        // Above the box, the look-alike is what a search by caption finds.
        SetWindowPos(lookalike, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        texts.push_back(ItemText(box, kPlatformBoxText));
        // The time left is shown in whole seconds: 5000 ms gives 5, and one second later the text
        // says 4. The remaining 4000 ms bring it to the end, where IDOK is pressed.
        plat::Clock::Advance(1000);
        texts.push_back(ItemText(box, kPlatformBoxText));
        plat::Clock::Advance(4000);
    });
    // Starting from TRUE shows that the call itself writes FALSE when the time runs out.
    BOOL answered = TRUE;
    EXPECT_EQ(ShowTimedMessageBox(MB_OKCANCEL, "即将退出", "提示", 5000, IDOK, "（%d秒）", owner_, &answered), IDOK);
    EXPECT_TRUE(IdleScript::Done());
    EXPECT_FALSE(answered);
    EXPECT_EQ(texts, (std::vector<CString>{"即将退出（5秒）", "即将退出（4秒）"}));
    EXPECT_TRUE(Messages(lookalike, {WM_COMMAND}).empty());

    // A box given no time at all presses its command at the first tick.
    Then([] { plat::Clock::Advance(1000); });
    EXPECT_EQ(ShowTimedMessageBox(MB_OKCANCEL, "即将退出", "提示", 0, IDOK, "", owner_, &answered), IDOK);
    EXPECT_TRUE(IdleScript::Done());
    EXPECT_FALSE(answered);
}

TEST_F(MessageBoxTest, ATimedBoxWithoutCountdownKeepsItsTextAndOneClosedByHandIsAnswered) {
    struct Case {
        // Zero means that nobody presses anything and the box runs out its 3000 ms.
        int pressAfterMs;
        int result;
        BOOL answered;
    };
    for (const Case& c : {Case{0, IDOK, FALSE}, Case{1500, IDCANCEL, TRUE}}) {
        std::vector<CString> texts;
        Then([&] {
            const HWND box = GetActiveWindow();
            texts.push_back(ItemText(box, kPlatformBoxText));
            // The untouched box is read at 2000 ms, still open, and ends with the further 1000 ms.
            // The other is closed with Esc at 1500 ms, halfway through its time.
            plat::Clock::Advance(c.pressAfterMs ? c.pressAfterMs : 2000);
            texts.push_back(ItemText(box, kPlatformBoxText));
            if (c.pressAfterMs) {
                backend_->PressKey(VK_ESCAPE);
            } else {
                plat::Clock::Advance(1000);
            }
        });
        // The flag starts as the opposite of what is expected, so a call that left it alone would
        // fail.
        BOOL answered = !c.answered;
        EXPECT_EQ(ShowTimedMessageBox(MB_OKCANCEL, "即将退出", "提示", 3000, IDOK, "", owner_, &answered), c.result);
        EXPECT_EQ(answered, c.answered);
        EXPECT_EQ(texts, (std::vector<CString>{"即将退出", "即将退出"}));
        EXPECT_TRUE(IdleScript::Done());
    }
}

}  // namespace
}  // namespace widgetstest
