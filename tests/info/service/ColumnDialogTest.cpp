/*
 * Runs the real column dialog against a quote server on the loopback address and checks its
 * requests, controls and message boxes. An answer travels from the server through channel 1 to a
 * hidden helper window, on to the data manager and the sink, and from there to the dialog as a
 * push receiver. Run blocks while the dialog is open, so a test first hands its steps to Then and
 * calls Run last. Connect has to come before Run where a connection is wanted. Steps press buttons
 * synchronously but have to wait for whatever the server sends back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "comm/CUserRights.h"
#include "comm/CSiteSettingsBase.h"
#include "comm/CommDataManager.h"
#include "comm/CommThreadData.h"
#include "comm/CommNotifySink.h"
#include "comm/FixedText.h"
#include "comm/PacketReader.h"
#include "comm/ServerKinds.h"
#include "comm/SiteConfig.h"
#include "comm/TextAnswerApi.h"
#include "foundation/AppPath.h"
#include "frame/NamedDialogApi.h"
#include "frame/PushReceivers.h"
#include "info/service/CDlgJbrZiXunInfo.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CTreeCtrl.h"
#include "platform/afx/CWnd.h"
#include "platform/net/CommEvent.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/sys/Clock.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "server/ConsultingStandIn.h"
#include "tests/comm/ChannelFixture.h"
#include "tests/info/InfoDialogFixture.h"
#include "tests/info/service/ServiceRequestBytes.h"
#include "tests/support/quoteserver/QuoteServer.h"
#include "tests/support/ui/WaitUntil.h"

namespace {

using Dialog = CDlgJbrZiXunInfo;
using infoservicetest::Fields;
using infoservicetest::Request;
using testsupport::WaitUntil;

// SetUp writes this as the server's login user, and the requests are expected to carry the same
// value as vc_user_no.
constexpr char kUser[] = "zx8001";
// What the page frame does with the channels' answers that matters here:
// every complete answer goes to the push receivers.
class PushingSink : public CommNotifySink {
public:
    int OnChannelEvent(WPARAM, CommEvent* event) override {
        // Events that are not complete or carry no packet are passed over, so a receiver is never
        // handed a null packet from here.
        if (event->state == CommEvent::kComplete && event->packet != nullptr) BroadcastToPushReceivers(0, event);
        return 0;
    }
};

// The column dialog over channel 1, connected to a quote server on the
// loopback address whose 0x0C0A answers are the consulting stand-in's.
class ColumnDialogTest : public infotest::InfoDialogTest {
protected:
    // The order matters: the settings are reset first, then the server's record and the site
    // configuration are written with the port the server listens on, and last comes the window for
    // the channel messages. Channels are not created here, so that a test can also run without a
    // connection.
    void SetUp() override {
        InfoDialogTest::SetUp();
        GetSiteConfig() = SiteConfig();
        SetServerKindFlags(-1, 0);
        GetCommDataManager().SetStartTimersAtOnce(TRUE);
        GetCommDataManager().SetShowStatusOnce(FALSE);
        // Global state that turns up again in the tests: 321 as l_depart_no in the reservation and
        // opinion requests, and the name in the name field. TearDown resets both.
        GetUserRights().SetDepartmentNumber(321);
        GetUserRights().SetUserName("张三");
        ASSERT_TRUE(server_.IsListening());
        server_.SetRequestHandler([this](std::string_view request) -> std::vector<std::string> {
            // An empty list means that the server stays silent, which holds the dialog in its
            // waiting state for as long as a test needs.
            if (!answering_) return {};
            std::string answer =
                ConsultingStandIn::Answer(PacketReader(request.data(), static_cast<int>(request.size())));
            // Flipping the lowest bit always changes the byte, so the length prefix can no longer
            // match the data. The check for an empty answer protects the index.
            if (spoilPrefix_ && !answer.empty()) answer[24] ^= 1;
            return {answer};
        });
        ServerRecord record = commtest::MakeServer("行情主站", "127.0.0.1", server_.Port());
        CopyFixedText(record.loginUser, sizeof record.loginUser, kUser);
        commtest::WriteServers({record});
        commtest::InstallSiteConfig(commtest::MakeSiteConfig({"行情主站"}, true));
        // This window exists to receive the channel messages. Its handler passes them to the data
        // manager together with the sink.
        channels_ = MakeTopLevel(WS_POPUP, {0, 0, 10, 10});
        Handle(channels_, g_msgCommData, [this](HWND, UINT, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            return GetCommDataManager().OnCommNotify(&sink_, wParam, lParam);
        });
    }
    void TearDown() override {
        // The channels are closed first, while the window and the sink that their messages go to
        // still exist.
        GetCommDataManager().CloseAllChannels();
        GetUserRights().SetDepartmentNumber(0);
        GetUserRights().SetUserName("");
        InfoDialogTest::TearDown();
    }

    // Waits until server kind 1 reports status 1. A dialog opened earlier would show that it
    // cannot connect and send nothing.
    void Connect() {
        ASSERT_EQ(GetCommDataManager().CreateChannels(channels_, g_msgCommData, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE,
                                                      FALSE, nullptr),
                  1);
        plat::Clock::Advance(CommThreadData::kTickMs);
        ASSERT_TRUE(WaitUntil([] { return GetServerKindStatus(1) == 1; }, "the login"));
    }
    // The requests the server got, once there are that many.
    std::vector<std::string> Got(std::size_t count) {
        // Waits for at least this many requests and returns all of them, so callers take the
        // newest with back(). The login is not among them: the first request counted is the
        // dialog's own for its columns.
        EXPECT_TRUE(WaitUntil([&] { return server_.Requests().size() >= count; }, "the requests"));
        return server_.Requests();
    }
    // Looked up anew on each call, because every Run creates its own dialog and an older control
    // would be gone.
    static CTreeCtrl& Tree() { return *static_cast<CTreeCtrl*>(CWnd::FromHandle(Item(Dialog::IDC_COLUMN_TREE))); }
    static std::vector<std::string> TreeRows() {
        std::vector<std::string> rows;
        // Walks the top level alone and writes each row as text=number, for example 晨会纪要=101. The
        // number is the item data, which a request later sends for the chosen column.
        for (HTREEITEM item = Tree().GetRootItem(); item != nullptr; item = Tree().GetNextSiblingItem(item)) {
            rows.push_back(Tree().GetItemText(item).str() + "=" + std::to_string(Tree().GetItemData(item)));
        }
        return rows;
    }
    static ::testing::AssertionResult TreeFills(std::size_t rows) {
        return WaitUntil([rows] { return TreeRows().size() == rows; }, "the columns");
    }
    // Rows count from 0 and the row has to exist, so tests wait with TreeFills before they choose.
    static void Choose(int row) {
        HTREEITEM item = Tree().GetRootItem();
        for (int i = 0; i < row; ++i) item = Tree().GetNextSiblingItem(item);
        Tree().SelectItem(item);
    }
    static void SetText(int id, const char* text) { ::SetWindowText(Item(id), text); }
    // The requests carry the dialog's window handle as their key. It differs from run to run, so
    // the expected bytes have to be built in a step, while the dialog is the active window.
    static DWORD DialogKey() { return GetActiveWindow().value; }
    static HWND Focus() { return GetFocus(); }
    // SendMessage returns after the dialog has handled the button. A refusal can therefore be
    // checked on the next line, while a receipt from the server needs WaitUntil.
    static void Press(int id) { ::SendMessage(GetActiveWindow(), WM_COMMAND, static_cast<WPARAM>(id), 0); }
    INT_PTR Run(int page) {
        Dialog dialog(CWnd::FromHandle(owner_));
        // The page has to be set before DoModal, since the dialog asks for that page's columns as
        // it opens.
        dialog.SetDialogMode(page);
        return dialog.DoModal();
    }

    testsupport::QuoteServer server_;
    HWND channels_;
    PushingSink sink_;
    // Atomic, because a step may change these switches while the server's handler reads them.
    std::atomic<bool> answering_ = true;
    std::atomic<bool> spoilPrefix_ = false;
};

// Connect is left out on purpose. The server is listening all the same, so an empty request list
// shows that the dialog held back and not that nobody was there to hear it.
TEST_F(ColumnDialogTest, WithoutAConnectionTheTextTurnsRedAndNothingIsSent) {
    Then([&] {
        EXPECT_EQ(ItemText(Dialog::IDC_TEXT), "无法连接到服务器...");
        EXPECT_EQ(ItemText(Dialog::IDC_NAME), "张三");
        Choose(0);
        Press(IDOK);
        EXPECT_TRUE(boxes_.empty());
    });
    Run(Dialog::kReservationPage);
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(ColumnDialogTest, TheDescriptionPageAsksForTheUsersColumnsAndShowsTheChosenOnesDescription) {
    // Keeps the first request unanswered, so that the updating text is still there to be checked.
    // With an answer at once the columns could replace it first.
    answering_ = false;
    Connect();
    Then([&] {
        // The fields start with the number of names and a 1, then come the names and the values in
        // the same order: three names, then 10000, the user and 0. The department here is 10000,
        // not the user's own 321.
        const std::string expected = Request(
            20054, DialogKey(), Fields({"3", "1", "l_depart_no", "vc_user_no", "l_crc_zx", "10000", kUser, "0"}));
        EXPECT_EQ(Got(1).back(), expected);
        EXPECT_EQ(ItemText(Dialog::IDC_TEXT), "正在更新数据...");
        answering_ = true;
        Press(Dialog::IDC_REFRESH);
        // Refreshing repeats the request byte for byte, with the same key, since it is still the
        // same dialog.
        EXPECT_EQ(Got(2).back(), expected);
        ASSERT_TRUE(TreeFills(3));
        EXPECT_EQ(TreeRows(), (std::vector<std::string>{"晨会纪要=101", "行业周报=102", "个股点评=103"}));
        Choose(1);
        EXPECT_EQ(ItemText(Dialog::IDC_TEXT), "名称: 行业周报 \r\n说明: 每周一份的行业景气跟踪。");
        // Choosing a row also ticks its check box.
        EXPECT_TRUE(Tree().GetCheck(Tree().GetSelectedItem()));
        EXPECT_FALSE(IsWindowVisible(Item(Dialog::IDC_PHONE)));
        EXPECT_EQ(ItemText(IDOK), "确定");
        Press(IDOK);
        EXPECT_TRUE(IsWindow(Item(IDOK))) << "button 1 does not close the dialog";
    });
    Run(Dialog::kDescriptionPage);
    // Two requests in all, the one on opening and the one from the refresh. Choosing a column and
    // pressing the button on this page send nothing.
    EXPECT_EQ(server_.Requests().size(), 2u);
}

// The telephone is checked before the mail address, and the first fault shows one box and moves
// the focus to its field. Nothing is sent until both pass.
TEST_F(ColumnDialogTest, AReservationChecksItsFieldsThenGoesOutByteForByte) {
    Connect();
    Then([&] {
        EXPECT_EQ(Got(1).back(), Request(20105, DialogKey(), Fields({"1", "1", "l_reservation_no", "0"})));
        ASSERT_TRUE(TreeFills(2));
        EXPECT_EQ(ItemText(IDOK), "我要预约");
        EXPECT_EQ(ItemText(Dialog::IDC_CONTACT_LABEL), "请留下您的联系方式");
        Press(IDOK);
        EXPECT_TRUE(boxes_.empty()) << "no column chosen: nothing happens";
        Choose(0);
        // Six digits are too few, although the mail address is good. The number with an area code
        // entered below passes.
        SetText(Dialog::IDC_PHONE, "123456");
        SetText(Dialog::IDC_MAIL, "ab@c.cn");
        Press(IDOK);
        EXPECT_EQ(boxes_, (std::vector<std::string>{"请填写必要的联系电话,以便我们的工作人员及时与你联系"}));
        EXPECT_EQ(Focus(), Item(Dialog::IDC_PHONE));
        SetText(Dialog::IDC_PHONE, "0571-1234567");
        SetText(Dialog::IDC_MAIL, "a@c.cn");
        Press(IDOK);
        EXPECT_EQ(boxes_.back(), "请填写正确的邮箱地址,以便我们的工作人员及时与你联系");
        EXPECT_EQ(Focus(), Item(Dialog::IDC_MAIL));
        // Still only the request for the columns, so neither refusal reached the server.
        EXPECT_EQ(server_.Requests().size(), 1u);

        boxes_.clear();
        SetText(Dialog::IDC_MAIL, "ab@c.cn;cd,e");
        Press(IDOK);
        // Seven names, then seven values. 201 is the number of the chosen column, the empty value
        // belongs to vc_comments, and the comma and semicolon typed into the mail field have
        // become spaces.
        EXPECT_EQ(Got(2).back(), Request(20100, DialogKey(),
                                         Fields({"7", "1", "l_depart_no", "vc_user_no", "l_reservation_no", "vc_tel_no",
                                                 "vc_e_mail", "vc_comments", "l_action_in", "321", kUser, "201",
                                                 "0571-1234567", "ab@c.cn cd e", "", "1"})));
        // The receipt box appears only after the server has answered, so it has to be waited for,
        // unlike the refusals above.
        EXPECT_TRUE(WaitUntil([&] { return !boxes_.empty(); }, "the receipt"));
        EXPECT_EQ(boxes_, (std::vector<std::string>{"预约申请已受理"}));
    });
    Run(Dialog::kReservationPage);
}

// On this page the name field takes the fixed telephone and the phone field the mobile number, as
// the two labels checked first show.
TEST_F(ColumnDialogTest, AnOpinionChecksBothTelephonesAndTheTextAndTheFirstFocusClearsTheDescription) {
    Connect();
    Then([&] {
        ASSERT_TRUE(TreeFills(3));
        EXPECT_EQ(ItemText(Dialog::IDC_PHONE_LABEL), "手机号码");
        EXPECT_EQ(ItemText(Dialog::IDC_NAME_LABEL), "固定电话");
        Choose(2);
        ::SetFocus(Item(Dialog::IDC_TEXT));
        // Clearing happens once. This matters further down, where a refusal sets the focus to the
        // text field again and must not wipe what the user has written.
        EXPECT_EQ(ItemText(Dialog::IDC_TEXT), "") << "the first focus clears the description";
        SetText(Dialog::IDC_TEXT, "好,很好;");
        ::SetFocus(Item(Dialog::IDC_PHONE));
        ::SetFocus(Item(Dialog::IDC_TEXT));
        EXPECT_EQ(ItemText(Dialog::IDC_TEXT), "好,很好;") << "a second focus keeps it";

        const struct {
            const char* fixed;
            const char* mobile;
            const char* mail;
            const char* opinion;
            const char* message;
            int field;
        } refusals[] = {
            {"123456", "13912345678", "ab@c.cn", "x", "请填写正确的固定电话号码,以便我们的工作人员及时与你联系",
             Dialog::IDC_NAME},
            {"1234567", "12912345678", "ab@c.cn", "x", "请填写正确的手机号码,以便我们的工作人员及时与你联系",
             Dialog::IDC_PHONE},
            {"1234567", "139-1234-5678", "ab@c", "x", "请填写正确的邮箱地址,以便我们的工作人员及时与你联系",
             Dialog::IDC_MAIL},
            {"1234567", "139-1234-5678", "ab@c.cn", "", "请您留下宝贵的意见和建议.", Dialog::IDC_TEXT},
        };
        for (const auto& c : refusals) {
            // Emptied for each row, so that the comparison proves exactly one box per refusal.
            boxes_.clear();
            SetText(Dialog::IDC_NAME, c.fixed);
            SetText(Dialog::IDC_PHONE, c.mobile);
            SetText(Dialog::IDC_MAIL, c.mail);
            SetText(Dialog::IDC_TEXT, c.opinion);
            Press(IDOK);
            EXPECT_EQ(boxes_, (std::vector<std::string>{c.message})) << c.message;
            EXPECT_EQ(Focus(), Item(c.field)) << c.message;
        }
        EXPECT_EQ(server_.Requests().size(), 1u);

        boxes_.clear();
        // Both telephones still hold the values of the last refused row, 1234567 and
        // 139-1234-5678, and are sent as they stand.
        SetText(Dialog::IDC_MAIL, "ab@c.cn,");
        SetText(Dialog::IDC_TEXT, "好,很好;");
        Press(IDOK);
        // The two telephones go out as one value, the fixed one first, joined by a full-width
        // comma. In the opinion each half-width separator becomes a space, even the last, while
        // the trailing comma of the mail address disappears.
        EXPECT_EQ(Got(2).back(), Request(20098, DialogKey(),
                                         Fields({"7", "1", "l_depart_no", "vc_user_no", "l_service_no", "vc_advice",
                                                 "vc_tel_no", "vc_e_mail", "l_action_in", "321", kUser, "103",
                                                 "好 很好 ", "1234567，139-1234-5678", "ab@c.cn", "1"})));
        EXPECT_TRUE(WaitUntil([&] { return !boxes_.empty(); }, "the receipt"));
    });
    Run(Dialog::kFeedbackPage);
}

// The switch is set before the dialog opens, so its very first answer is already spoilt. The
// dialog warns once and takes no columns from it.
TEST_F(ColumnDialogTest, AnAnswerWhoseLengthPrefixDisagreesShowsTheWarning) {
    spoilPrefix_ = true;
    Connect();
    Then([&] {
        EXPECT_TRUE(WaitUntil([&] { return !boxes_.empty(); }, "the warning"));
        EXPECT_EQ(boxes_, (std::vector<std::string>{"Worning!!!!"}));
        EXPECT_TRUE(TreeRows().empty());
    });
    Run(Dialog::kDescriptionPage);
}

TEST_F(ColumnDialogTest, TheHelpStripShowsThePagesTextAndTheTreeMakesRoomForIt) {
    // The profile name comes first, because the settings written next go to the file it names.
    app_->m_pszProfileName = "C:\\JolenStar\\JolenStar.INI";
    app_->WriteProfileInt(Dialog::kHelpSection, "YYKH_OPEN", 1);
    // The file holds backslash, r, backslash, n as plain characters. The dialog turns them into a
    // real line break, as the comparison below shows.
    app_->WriteProfileString(Dialog::kHelpSection, "YYKH_INFO", "第一行\\r\\n第二行");
    app_->WriteProfileString(Dialog::kHelpSection, "YYKH_COLOR", "0XC0FFC0");
    Then([&] {
        ASSERT_TRUE(IsWindowVisible(Item(Dialog::IDC_HELP_BOX)));
        EXPECT_EQ(ItemText(Dialog::IDC_HELP_BOX), "第一行\r\n第二行");
        RECT help;
        RECT tree;
        GetWindowRect(Item(Dialog::IDC_HELP_BOX), &help);
        GetWindowRect(Item(Dialog::IDC_COLUMN_TREE), &tree);
        // Tops and bottoms are screen coordinates that grow downwards, so this proves that the
        // tree begins below the strip and is not covered by it.
        EXPECT_GT(tree.top, help.bottom);
    });
    Run(Dialog::kReservationPage);
    // The same settings are still in force, so it is the page that decides. A second Run is needed
    // because a dialog gets its page before it opens.
    Then([&] { EXPECT_FALSE(IsWindowVisible(Item(Dialog::IDC_HELP_BOX))) << "the feedback page has none"; });
    Run(Dialog::kFeedbackPage);
}

// The dialog is created from its class name, with the page passed as a number. The button text is
// the one the reservation test expects, which shows that the page reached the dialog.
TEST_F(ColumnDialogTest, ItOpensByItsClassNameOnThePageItIsGiven) {
    Then([&] {
        EXPECT_EQ(ItemText(IDOK), "我要预约");
        char text[64] = {};
        GetWindowText(GetActiveWindow(), text, sizeof text);
        EXPECT_STREQ(text, "预约功能申请");
    });
    RunNamedDialog("CDlgJbrZiXunInfo", CWnd::FromHandle(owner_), Dialog::kReservationPage);
}

}  // namespace
