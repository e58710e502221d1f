/*
 * Runs the tip, close prompt, agreement and feedback dialogs over a test window and checks what
 * they show, store and answer. DoModal blocks, so a test queues its IdleScript steps first; a step
 * works on the active window, the dialog, and copies what it sees into locals that are checked
 * after the dialog has closed. The tip tests share the tips file and the profile, through which
 * one tip dialog tells the next where to go on.
 */
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/afx/CWinApp.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/controls/RichEditConstants.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ProfileApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"
#include "shell/CAdvance.h"
#include "shell/CDlgAgreement.h"
#include "shell/CDlgClosePrompt.h"
#include "shell/CTipDlg.h"
#include "tests/shell/ShellAppTest.h"
#include "tests/shell/ShellFiles.h"
#include "tests/support/ui/IdleScript.h"

namespace shelltest {
namespace {

using testsupport::IdleScript;

// The dialogs run for real: a test window owns them and its idle messages
// drive them.
class ShellDialogTest : public ShellAppTest {
protected:
    void SetUp() override {
        ShellAppTest::SetUp();
        // Every dialog runs as a user would see it.
        answer_ = [](const plat::ModalRequest&) { return std::nullopt; };
        app_.SetProfileName(SettingFile("JolenStar.ini"));
        owner_ = MakeDialogOwner(EndOpenDialog, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 900, 700});
    }

    CWnd* Owner() const { return CWnd::FromHandle(owner_); }
    // Works only while a dialog is active, so call it from an idle step. Text over 255 bytes is
    // cut.
    static CString ItemText(int id) {
        char text[256] = {};
        GetDlgItemText(GetActiveWindow(), id, text, sizeof text);
        return text;
    }
    static void WriteTips(const std::string& text) { WriteTextFile(SettingFile("tips.txt"), text); }
    // Text, header and footer in one string; an empty footer leaves the closing bar.
    static std::string Tip(const CTipDlg& tip) {
        return tip.m_strTip.str() + "|" + tip.m_strHeader.str() + "|" + tip.m_strFooter.str();
    }

    HWND owner_;
};

// The constructor already loads the first tip, so four more calls reach the fifth result, which is
// the first line again. An empty or absent second field gives the default header, and blanks and
// tabs before the footer are dropped.
TEST_F(ShellDialogTest, TipLinesSplitAtTabsAndWrapToTheFirst) {
    WriteTips("第一条\r\n第二条\t标题二\r\n第三条\t标题三\t \t 页脚三\r\n第四条\t\t页脚四\r\n");
    CTipDlg tip(Owner());
    std::vector<std::string> tips{Tip(tip)};
    for (int i = 0; i < 4; ++i) {
        tip.GetNextTip();
        tips.push_back(Tip(tip));
    }
    EXPECT_EQ(tips, (std::vector<std::string>{"第一条|您是否知道...|", "第二条|标题二|", "第三条|标题三|页脚三",
                                              "第四条|您是否知道...|页脚四", "第一条|您是否知道...|"}));
    EXPECT_TRUE(tip.m_bStartup);
}

TEST_F(ShellDialogTest, TheNextRunResumesUnlessTheFileWasReplacedOrShortened) {
    // Each temporary dialog stands for one run. The file is far shorter than 99 bytes, so that
    // position cannot be valid. After the second tip only the changed time stamp makes the next
    // run show the first line instead of the third.
    WriteTips("一\r\n二\r\n三\r\n");
    EXPECT_EQ(CTipDlg(Owner()).m_strTip, "一");
    EXPECT_EQ(CTipDlg(Owner()).m_strTip, "二");
    // A saved position past the end of the same file starts again.
    app_.WriteProfileInt("Tip", "FilePos", 99);
    EXPECT_EQ(CTipDlg(Owner()).m_strTip, "一");
    EXPECT_EQ(CTipDlg(Owner()).m_strTip, "二");
    // Another file: from its first line, and its time is kept.
    app_.WriteProfileString("Tip", "TimeStamp", "Mon Jan  1 00:00:00 2024");
    EXPECT_EQ(CTipDlg(Owner()).m_strTip, "一");
    EXPECT_NE(app_.GetProfileString("Tip", "TimeStamp"), "Mon Jan  1 00:00:00 2024");
}

TEST_F(ShellDialogTest, ClosingWithTheBoxClearTurnsTheTipsOff) {
    WriteTips("一\r\n二\r\n");
    CTipDlg tip(Owner());
    CString shown;
    COLORREF tipArea = 0;
    COLORREF band = 0;
    IdleScript::Then([&] {
        // The tip stands on white, the picture in a band of the shadow colour.
        tipArea = ScreenPixel(GetActiveWindow(), {390, 190});
        band = ScreenPixel(GetActiveWindow(), {20, 150});
        shown = ItemText(1003);
        // Button 2002 moves to the next tip; the new text is read in a second step, after the
        // click has been handled.
        Click(GetDlgItem(GetActiveWindow(), 2002), {5, 5});
    });
    IdleScript::Then([&] {
        shown += "|" + ItemText(1003);
        Click(GetDlgItem(GetActiveWindow(), 2001), {5, 5});
        Click(GetDlgItem(GetActiveWindow(), IDOK), {5, 5});
    });
    EXPECT_EQ(tip.DoModal(), IDOK);
    EXPECT_EQ(shown, "一|二");
    EXPECT_EQ(tipArea, RGB(255, 255, 255));
    EXPECT_EQ(band, GetSysColor(COLOR_BTNSHADOW));
    // The stored value is the reverse of the box: 1 means no tips at startup. The default of 0
    // makes a missing entry fail here.
    EXPECT_EQ(app_.GetProfileInt("Tip", "StartUp", 0), 1u);
}

TEST_F(ShellDialogTest, WithoutTipsTheDialogSaysSoAndCannotGoOn) {
    CTipDlg tip(Owner());
    // Starts as true so that the check fails if the step never reads the button.
    bool nextEnabled = true;
    IdleScript::Then([&] {
        nextEnabled = IsWindowEnabled(GetDlgItem(GetActiveWindow(), 2002));
        EndOpenDialog();
    });
    tip.DoModal();
    EXPECT_EQ(Tip(tip), "文件不存在！|Oops!|");
    EXPECT_FALSE(nextEnabled);
}

TEST_F(ShellDialogTest, TheClosePromptCountsDownAndAnswersOkByItself) {
    // The wait is in milliseconds: 1000000 shows as 1000 seconds. One second later the label says
    // 999, and the remaining 999 * 1000 ms bring the prompt to answer OK without a click on it.
    CDlgClosePrompt prompt("有新版本，是否升级？", 1000000, 0, Owner());
    CString before;
    CString after;
    IdleScript::Then([&] {
        before = ItemText(10315);
        plat::Clock::Advance(1000);
        after = ItemText(10315);
        Click(GetDlgItem(GetActiveWindow(), 10316), {5, 5});
        plat::Clock::Advance(999 * 1000);
    });
    EXPECT_EQ(prompt.DoModal(), IDOK);
    EXPECT_EQ(before, "有新版本，是否升级？等待时间: 1000 秒");
    EXPECT_EQ(after, "有新版本，是否升级？等待时间: 999 秒");
    EXPECT_TRUE(prompt.m_bNoMorePrompt);
}

TEST_F(ShellDialogTest, AShortPromptShowsNoSecondsAndWaitsForTheUser) {
    // 900 ms hold no whole second, so the label says 0 and no countdown runs: ten seconds later
    // the dialog is still there to be cancelled.
    CDlgClosePrompt prompt("退出？", 900, 0, Owner());
    CString shown;
    IdleScript::Then([&] {
        plat::Clock::Advance(10000);
        shown = ItemText(10315);
        Click(GetDlgItem(GetActiveWindow(), IDCANCEL), {5, 5});
    });
    EXPECT_EQ(prompt.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, "退出？等待时间: 0 秒");
    EXPECT_FALSE(prompt.m_bNoMorePrompt);
}

TEST_F(ShellDialogTest, AReadOnlyAgreementHasOnlyAClosingButton) {
    CDlgAgreement agreement(Owner());
    agreement.m_bReadOnly = 1;
    std::tuple<CString, CString, bool, CString> shown;
    char textClass[32] = {};
    LRESULT wrapMode = 0;
    IdleScript::Then([&] {
        char caption[64] = {};
        GetWindowText(GetActiveWindow(), caption, sizeof caption);
        // Taken while the dialog is open, since its controls are gone once ShowAgreement returns.
        shown = std::make_tuple(CString(caption), ItemText(1309),
                                IsWindowVisible(GetDlgItem(GetActiveWindow(), IDOK)) != FALSE, ItemText(IDCANCEL));
        const HWND text = GetDlgItem(GetActiveWindow(), 1309);
        GetClassName(text, textClass, sizeof textClass);
        wrapMode = SendMessage(text, EM_GETWORDWRAPMODE, 0, 0);
        Click(GetDlgItem(GetActiveWindow(), IDCANCEL), {5, 5});
    });
    EXPECT_EQ(agreement.ShowAgreement("用户使用协议", "第一条\r\n第二条"), IDCANCEL);
    EXPECT_EQ(shown, std::make_tuple(CString("用户使用协议"), CString("第一条\r\n第二条"), false, CString("关闭")));
    // The text shows in a rich edit that keeps words whole.
    EXPECT_STREQ(textClass, RICHEDIT_CLASS);
    EXPECT_TRUE(wrapMode & WBF_WORDBREAK);
}

TEST_F(ShellDialogTest, FeedbackPacketsCarryTheTextInEightByteBlocks) {
    // The text fills two blocks exactly and a third block of zeros still follows, so the text
    // always ends in a zero: 20 + 16 + 8 = 44 bytes.
    const std::string packet = BuildFeedbackPacket("0123456789abcdef");
    ASSERT_EQ(packet.size(), 44u);
    // The length is given because the literal holds zeros and would otherwise end at the first
    // one.
    EXPECT_EQ(packet.substr(0, 20), std::string("\x14\x0C\0\0\x11\0\0\0\0\0\0\0\0\0\0\0\x03\0\0\0", 20));
    EXPECT_EQ(packet.substr(20), std::string("0123456789abcdef") + std::string(8, '\0'));
}

TEST_F(ShellDialogTest, FeedbackIsSentThroughTheActivePageAndTheDialogStays) {
    // Named before Start, so that the page it opens is the test's frame, which keeps the packets.
    app_.pages = {kPageTypeReport};
    ASSERT_TRUE(Start("/Embedding"));
    TestPageFrame* page = OpenPages().at(0);
    CAdvance feedback(Owner());
    feedback.m_strHeader = "用户:张三";
    IdleScript::Then([&] {
        // Nothing to send yet.
        Click(GetDlgItem(GetActiveWindow(), IDOK), {5, 5});
        Click(GetDlgItem(GetActiveWindow(), 1002), {5, 5});
        SetDlgItemText(GetActiveWindow(), 1004, "行情不刷新");
        Click(GetDlgItem(GetActiveWindow(), IDOK), {5, 5});
    });
    CString left;
    IdleScript::Then([&] {
        left = ItemText(1004);
        EndOpenDialog();
    });
    feedback.DoModal();
    // One packet from two clicks on OK: the first click, with the box empty, sent nothing.
    ASSERT_EQ(page->m_packets.size(), 1u);
    // Skips the 20 byte header; the text then ends at the first zero of the padding.
    const std::string text = page->m_packets[0].substr(20);
    EXPECT_EQ(text.substr(0, text.find('\0')),
              "用户:张三\r\n报告BUG\r\n2024/03/15-10:00:00\r\n行情不刷新\r\n\r\n\r\n\r\n");
    EXPECT_EQ(PageCalls().back(), "send 0 1");
    EXPECT_EQ(left, "");
}

}  // namespace
}  // namespace shelltest
