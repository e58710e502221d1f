/*
 * Drives a live log control through its public calls and checks what a user would see: text,
 * colours, focus, caret and opened links. The fixture hangs the log in a child of the test owner
 * and fixes the clock, so a time stamp is predictable. The helpers read back through the control
 * itself, and reading a format moves the selection. Tests that count characters turn the stamps
 * off before they add lines.
 */
#include <memory>
#include <string>
#include <vector>

#include "platform/afx/CWnd.h"
#include "platform/base/CRect.h"
#include "platform/controls/RichEditConstants.h"
#include "platform/controls/RichEditStructs.h"
#include "platform/sys/Clock.h"
#include "platform/win/Desktop.h"
#include "platform/win/HeadlessDesktop.h"
#include "platform/win/InputApi.h"
#include "tests/support/TestEnvironment.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CChatRichEd.h"

namespace widgetstest {
namespace {

constexpr COLORREF kAlertRed = RGB(255, 0, 0);
constexpr COLORREF kNoticeBlue = RGB(0, 0, 255);

class ChatRichEdTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        parent_.SubclassWindow(MakeChild(owner_, 1, {10, 10, 610, 410}));
        ASSERT_TRUE(log_.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, CRect(0, 0, 400, 300), &parent_,
                                100));
        // 10:00:00 in the tests' time zone.
        plat::Clock::SetUnixTime(testsupport::kTestUnixTime);
    }

    // The format of the characters [from, to).
    CHARFORMAT FormatOf(long from, long to) {
        // The format query works on the selection, so this replaces whatever was selected. Don't
        // call it in a test that checks the caret or selection afterwards.
        log_.SetSel(from, to);
        CHARFORMAT format;
        log_.GetSelectionCharFormat(format);
        return format;
    }
    CString Text() {
        CString text;
        log_.GetTextRange(0, log_.GetTextLength(), text);
        return text;
    }

    // Members are destroyed in reverse order, so the log goes before the window it was created in.
    CWnd parent_;
    CChatRichEd log_;
};

TEST_F(ChatRichEdTest, LinesCarryTheTimeAndTheirOwnColourInTheLogsFont) {
    log_.AddLine("行情已连接\r\n", kAlertRed);
    log_.SetTimeStamp(FALSE);
    log_.AddLine("断开\r\n", kNoticeBlue);
    const CString first = "10:00:00 行情已连接\r\n";
    EXPECT_EQ(Text(), first + "断开\r\n");
    // A string length is used as a position in the control. Both must count in the same units for
    // this to be the start of the second line.
    const long split = first.GetLength();
    const CHARFORMAT red = FormatOf(0, split);
    EXPECT_EQ(red.crTextColor, kAlertRed);
    // An automatic colour would override crTextColor, so the colour check above needs this bit
    // clear as well.
    EXPECT_EQ(red.dwEffects & (CFE_AUTOCOLOR | CFE_BOLD | CFE_LINK), 0u);
    // In twips, twenty to a point: 200 is 10 points.
    EXPECT_EQ(red.yHeight, 200);
    EXPECT_STREQ(red.szFaceName, "宋体");
    EXPECT_EQ(FormatOf(split, log_.GetTextLength()).crTextColor, kNoticeBlue);

    log_.Clear();
    EXPECT_EQ(log_.GetTextLength(), 0);
}

TEST_F(ChatRichEdTest, LinesWaitWhileTheLogIsBusyAndAddingNeverTakesTheFocus) {
    const HWND other = MakeControl("Edit", "", WS_CHILD | WS_VISIBLE, {0, 350, 200, 370}, parent_.m_hWnd, 101);
    SetFocus(other);
    log_.SetBusy(TRUE);
    log_.AddLine("a", kAlertRed);
    EXPECT_EQ(log_.GetTextLength(), 0);
    EXPECT_EQ(log_.PendingLines(), std::vector<CString>{"a"});
    log_.SetBusy(FALSE);
    log_.AddLine("b", kAlertRed);
    // Only the new line is in the text. Ending the busy state and adding "b" does not bring in the
    // "a" held back earlier.
    EXPECT_EQ(Text(), "10:00:00 b");
    EXPECT_EQ(GetFocus(), other);
}

// Past 125000 characters the oldest 50000 go at once, and the caret stays
// at the end, so the newest line shows.
TEST_F(ChatRichEdTest, TheLogDropsItsOldestTextWhenItGrowsLarge) {
    log_.SetTimeStamp(FALSE);
    const std::string head(CChatRichEd::kDroppedLength, 'a');
    // Fills the log to exactly the limit: 50000 times "a", then 75000 times "b".
    log_.AddLine((head + std::string(CChatRichEd::kMaxLength - CChatRichEd::kDroppedLength, 'b')).c_str(), kAlertRed);
    log_.AddLine("c", kAlertRed);
    // 125001 characters may stand. The drop comes with the next line: 125001 - 50000 + 1 = 75002.
    EXPECT_EQ(log_.GetTextLength(), CChatRichEd::kMaxLength + 1);
    log_.AddLine("d", kAlertRed);
    EXPECT_EQ(log_.GetTextLength(), CChatRichEd::kMaxLength + 2 - CChatRichEd::kDroppedLength);
    CString start;
    log_.GetTextRange(0, 1, start);
    // The dropped part was exactly the run of "a".
    EXPECT_EQ(start, "b");
    CHARRANGE caret;
    log_.GetSel(caret);
    EXPECT_EQ(caret.cpMin, log_.GetTextLength());
}

// The owner turns links on; a press on one opens it in the browser and
// keeps the selection. Only web and mail links open.
TEST_F(ChatRichEdTest, APressOnALinkOpensItAndLeavesTheSelection) {
    auto desktop = std::make_shared<plat::HeadlessDesktop>();
    plat::Desktop::Install(desktop);
    log_.SetAutoURLDetect(TRUE);
    log_.SetEventMask(ENM_LINK);
    log_.SetTimeStamp(FALSE);
    log_.AddLine("see http://a.example now\r\n", kAlertRed);
    log_.AddLine("www.b.example\r\n", kAlertRed);
    log_.AddLine("file:///bin/sh\r\n", kAlertRed);
    // A selection away from all the links, so a press that moved it would show below.
    log_.SetSel(0, 3);
    for (const int at : {10, log_.LineIndex(1) + 2, log_.LineIndex(2) + 2}) {
        const CPoint onLink = log_.GetCharPos(at);
        Click(log_.m_hWnd, {onLink.x + 2, onLink.y + 4});
    }
    EXPECT_EQ(desktop->Calls(), (std::vector<std::string>{"OpenUri http://a.example", "OpenUri http://www.b.example"}));
    CHARRANGE selection;
    log_.GetSel(selection);
    EXPECT_EQ(selection.cpMin, 0);
    EXPECT_EQ(selection.cpMax, 3);
    // The desktop is installed outside the fixture, so the test has to take it out itself.
    plat::Desktop::Install(nullptr);
}

}  // namespace
}  // namespace widgetstest
