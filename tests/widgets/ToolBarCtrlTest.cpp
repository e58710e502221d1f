/*
 * Tests a toolbar control that sends a button's command on the press, supplies tooltip texts and
 * answers the customise notifications. The bar sits in a subclassed child window; Notify sends
 * WM_NOTIFY to that parent in the bar's name, and the bar's answer comes back as the result. A
 * derived bar records commands in place of sending them, while one test uses the unchanged class
 * to follow a command to the application's main window. Button texts come from string resources
 * registered before the tests run.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/afx/CWinApp.h"
#include "platform/base/CRect.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/controls/ToolBarStructs.h"
#include "platform/controls/ToolTipConstants.h"
#include "platform/controls/ToolTipStructs.h"
#include "platform/core/StringTable.h"
#include "platform/win/ModalHook.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CToolBarCtrlEx.h"

namespace widgetstest {
namespace {

constexpr UINT kBarId = 960;
constexpr UINT kBarBitmap = 125;
constexpr UINT kFirstCommand = 64101;

const plat::StringTable::Entry kCtrlBarStrings[] = {
    {kFirstCommand, "打开页面\n打开"},
    {kFirstCommand + 1, "一段没有换行的很长很长的说明文字一段没有换行的很长很长的说明文字一段没有换行的很长很长的说明"},
};
const plat::StringTable::Registrar kCtrlBarStringsRegistrar(kCtrlBarStrings);

// Counts the commands it sends instead of sending them.
class CCountingBar : public CToolBarCtrlEx {
public:
    LRESULT SendCommand(UINT nCommand, LPARAM lParam) override {
        sent.emplace_back(nCommand, lParam);
        return 0;
    }
    std::vector<std::pair<UINT, LPARAM>> sent;
};

class ToolBarCtrlTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        parent_ = MakeChild(owner_, 1, {10, 10, 600, 200});
        // Subclassed before the bar exists, so the parent's notifications go through a CWnd from
        // the start.
        parentWnd_.SubclassWindow(parent_);
        // The list has to be filled before Create, which makes one button per command; a button's
        // position is also its image index.
        bar_.m_commands = {kFirstCommand, kFirstCommand + 1, kFirstCommand + 2};
        ASSERT_TRUE(bar_.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS | CCS_NORESIZE, CRect(0, 0, 300, 30),
                                &parentWnd_, kBarId, kBarBitmap, 16, 15, 24, 22));
        Pump();
    }
    CRect ButtonRect(int index) const {
        CRect rect;
        bar_.GetItemRect(index, &rect);
        return rect;
    }
    // The header may be the first member of a larger structure, as with NMTOOLBAR; the bar reads
    // and fills the rest through the same address.
    LRESULT Notify(UINT code, NMHDR* header) {
        header->hwndFrom = bar_.m_hWnd;
        header->idFrom = kBarId;
        header->code = code;
        return parentWnd_.SendMessage(WM_NOTIFY, kBarId, reinterpret_cast<LPARAM>(header));
    }

    HWND parent_;
    CWnd parentWnd_;
    CCountingBar bar_;
};

TEST_F(ToolBarCtrlTest, APressOnAButtonSendsItsCommandAtOnceAndTheGapSendsNothing) {
    ASSERT_EQ(bar_.GetButtonCount(), 3);
    TBBUTTON button;
    bar_.GetButton(2, &button);
    EXPECT_EQ(button.iBitmap, 2);
    EXPECT_EQ(button.idCommand, int(kFirstCommand + 2));
    EXPECT_EQ(button.fsState, TBSTATE_ENABLED);
    // Pressed but not released yet: the command must already be out.
    Press(bar_, ButtonRect(1).CenterPoint());
    EXPECT_EQ(bar_.sent, (std::vector<std::pair<UINT, LPARAM>>{{kFirstCommand + 1, 0}}));
    Release(bar_, ButtonRect(1).CenterPoint());
    // Emptied so that the click in the gap starts from nothing.
    bar_.sent.clear();
    Click(bar_, {ButtonRect(2).right + 20, 5});
    EXPECT_TRUE(bar_.sent.empty());
    // A hit yields the button's command and not its index; a miss yields -1.
    EXPECT_EQ(bar_.HitTest(ButtonRect(0).CenterPoint()), int(kFirstCommand));
    EXPECT_EQ(bar_.HitTest({ButtonRect(2).right + 20, 5}), -1);
}

TEST_F(ToolBarCtrlTest, WithoutItsOwnSendingTheCommandGoesToTheMainWindow) {
    CToolBarCtrlEx plain;
    plain.m_commands = {kFirstCommand};
    // This test has made no application object yet, so there is no main window to send to, and the
    // call just returns 0.
    EXPECT_EQ(plain.SendCommand(kFirstCommand, 0), 0);
    CWinApp app;
    app.m_pMainWnd = &parentWnd_;
    plain.SendCommand(kFirstCommand, 7);
    const auto commands = Records(WM_COMMAND);
    // Exactly one record, so the earlier call without an application sent nothing.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, WPARAM{kFirstCommand});
    EXPECT_EQ(commands[0].lParam, 7);
    // The main window belongs to the fixture, so the application lets go of it before it is
    // destroyed.
    app.m_pMainWnd = nullptr;
}

TEST_F(ToolBarCtrlTest, TipsAreTheCommandStringsFirstLineCutTo79BytesOnACharacterBoundary) {
    for (UINT command : {kFirstCommand, kFirstCommand + 1}) {
        NMTTDISPINFO tip;
        tip.hdr.hwndFrom = HWND();
        // The tip is identified by its command, from which the bar finds the string.
        tip.hdr.idFrom = command;
        tip.hdr.code = TTN_NEEDTEXT;
        bar_.SendMessage(WM_NOTIFY, command, reinterpret_cast<LPARAM>(&tip));
        ASSERT_NE(tip.lpszText, nullptr);
        if (command == kFirstCommand) {
            EXPECT_STREQ(tip.lpszText, "打开页面");
        } else {
            // 79 bytes at most, never half a character.
            EXPECT_EQ(std::string(tip.lpszText).size(), 78u);
        }
    }
}

TEST_F(ToolBarCtrlTest, TheCustomiseDialogGetsEveryButtonAndResetRestoresTheStateItStartedWith) {
    NMTOOLBAR info;
    char text[8] = {};
    info.iItem = 0;
    info.pszText = text;
    info.cchText = sizeof text;
    EXPECT_EQ(Notify(TBN_GETBUTTONINFO, &info.hdr), TRUE);
    EXPECT_EQ(info.tbButton.idCommand, int(kFirstCommand));
    // The full text has 8 bytes, but the buffer of 8 must also hold the terminator. Seven bytes
    // would split the fourth character, so three remain.
    EXPECT_STREQ(text, "打开页");
    // One past the last button; FALSE tells the dialog that the list has ended.
    info.iItem = 3;
    EXPECT_EQ(Notify(TBN_GETBUTTONINFO, &info.hdr), FALSE);
    NMHDR header;
    EXPECT_EQ(Notify(TBN_QUERYDELETE, &header), TRUE);
    EXPECT_EQ(Notify(TBN_QUERYINSERT, &header), TRUE);

    // The bar notes its buttons at this point, so the notification has to come before the deletion
    // for TBN_RESET to bring the button back.
    Notify(TBN_BEGINADJUST, &header);
    bar_.DeleteButton(0);
    ASSERT_EQ(bar_.GetButtonCount(), 2);
    EXPECT_EQ(Notify(TBN_RESET, &header), TRUE);
    EXPECT_EQ(bar_.GetButtonCount(), 3);

    std::optional<CString> asked;
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::MessageBox) asked = request.text;
        // Answering each modal request keeps the test from waiting for a user.
        return IDOK;
    });
    Notify(TBN_CUSTHELP, &header);
    ASSERT_TRUE(asked);
    EXPECT_EQ(*asked, "Help not implemented!");
}

}  // namespace
}  // namespace widgetstest
