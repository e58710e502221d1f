/*
 * Drives the grade application wizard as a modal dialog and checks what it shows, sends and asks.
 * A test queues its steps with Then and afterwards calls Run, which blocks until the wizard
 * closes; the steps run meanwhile and reach the controls through the free helper functions.
 * Requests gather in frame_->sent, and AnswerRequests turns them into server answers that it
 * delivers to the window. A modal hook answers the message boxes and the agreement dialog and
 * records their texts. The rights, the container window and its library are global, so TearDown
 * has to put them back for the next test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "comm/CUserRights.h"
#include "comm/PacketReader.h"
#include "comm/TextPacket.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "info/service/CZiXunUserGrade.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CHeaderCtrl.h"
#include "platform/afx/CListCtrl.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/core/LibraryRegistry.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowTreeApi.h"
#include "platform/win/WindowApi.h"
#include "server/ConsultingStandIn.h"
#include "shell/CBizContnrLib.h"
#include "shell/CDlgAgreement.h"
#include "tests/info/HtmlPageFixture.h"
#include "tests/info/service/ServiceRequestBytes.h"
#include "tests/support/ui/DialogItems.h"
#include "tests/support/ui/IdleScript.h"
#include "tests/support/ui/UiTest.h"

namespace {

using Wizard = CZiXunUserGrade;
using infoservicetest::Fields;
using infoservicetest::Request;

constexpr char kWizardUser[] = "zx8001";
// Where a sent packet holds its function number. AnswerRequests reads a SHORT there, so a packet
// must reach at least two bytes past this offset.
constexpr std::size_t kRequestFunctionAt = infoservicelayout::kPacketAt + infoservicelayout::kFunctionInHeader;
// The request for the user's record by vc_user_no. Its answer sets modes and grades anew, so a
// test that relies on the rights it set by hand leaves this one unanswered.
constexpr SHORT kUserFunction = 20056;

// The business container library, as the wizard loads it by its name.
HWND WizardBusinessWindow(HWND parent) {
    return ::CreateWindowEx(0, testsupport::kTestClass, "business", WS_OVERLAPPED, 0, 0, 10, 10, parent, HMENU(),
                            HINSTANCE(), nullptr);
}
LONG WizardBusinessLogin() { return 1; }
// Both registrars are namespace-scope objects, so the entries are in place before a test of this
// file runs and the wizard finds them under the module's name.
const plat::LibraryRegistry::EntryRegistrar kWizardBusinessWindow(kBizContnrModule, "DLLBizContnr",
                                                                  &WizardBusinessWindow);
const plat::LibraryRegistry::EntryRegistrar kWizardBusinessLogin(kBizContnrModule, "Login", &WizardBusinessLogin);

// Looks the window up on each call and keeps no handle. The helpers built on it therefore only
// work inside a step, while Run is blocked in the open wizard.
HWND WizardWindow() { return Wizard::OpenWindow(); }
HWND WizardItem(int id) { return GetDlgItem(WizardWindow(), id); }
CString WizardText(int id) {
    // The buffer takes 1023 bytes and the closing zero. A longer text comes back cut, so the long
    // descriptions are searched for a passage and not compared whole.
    char text[1024] = {};
    GetWindowText(WizardItem(id), text, sizeof text);
    return text;
}
std::vector<std::string> WizardComboRows(int id) {
    return testsupport::detail::ListRowsBy(WizardItem(id), CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}
// Chooses a row of a box as the user does: the wizard hears of it.
void ChooseWizardRow(int id, int row) {
    ::SendMessage(WizardItem(id), CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    ::SendMessage(WizardWindow(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), static_cast<LPARAM>(WizardItem(id).value));
}
// IsWindowVisible is also false for a shown control whose parent is hidden, so a true result means
// that the wizard is on view as well.
bool WizardShows(int id) { return IsWindowVisible(WizardItem(id)) != FALSE; }
bool WizardEnabled(int id) { return IsWindowEnabled(WizardItem(id)) != FALSE; }
// The high word of WPARAM stays 0, which is BN_CLICKED, so the bare id arrives as a click on that
// button.
void PressWizard(int id) { ::SendMessage(WizardWindow(), WM_COMMAND, static_cast<WPARAM>(id), 0); }

// The downcast holds only for ids whose window is wrapped by a CListCtrl object; it must not be
// used for another kind of control.
CListCtrl& WizardList(int id) { return *static_cast<CListCtrl*>(CWnd::FromHandle(WizardItem(id))); }

std::vector<std::string> WizardListRow(int id, int row) {
    std::vector<std::string> cells;
    // The column count comes from the header control, so comparing a row with a list of cells also
    // checks how many columns the list has.
    const int columns = WizardList(id).GetHeaderCtrl()->GetItemCount();
    for (int column = 0; column < columns; ++column) cells.push_back(WizardList(id).GetItemText(row, column).str());
    return cells;
}

// The search starts before the first row. With no row selected the result is -1.
int WizardSelectedRow(int id) { return WizardList(id).GetNextItem(-1, LVNI_SELECTED); }

// Holds the wizard's owner window, the hook for modal requests and what they recorded. A step
// changes answer_ and accept_ to steer the next box or agreement, and reads boxes_ and agreements_
// to see what was asked so far.
class GradeWizardTest : public infotest::HtmlPageTest {
protected:
    void SetUp() override {
        HtmlPageTest::SetUp();
        owner_ = MakeDialogOwner([] { EndOpenDialog(); });
        // Returning a value ends the request with that result without a user. A request of another
        // kind gets nullopt, so the hook leaves it undecided.
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind == plat::ModalKind::MessageBox) {
                boxes_.push_back(request.text.str());
                return answer_;
            }
            if (request.kind == plat::ModalKind::Dialog && request.templateId == CDlgAgreement::IDD) {
                // The cast is valid only because the template id was checked first. The text is
                // copied, since the dialog object belongs to the wizard's call.
                agreements_.push_back(static_cast<CDlgAgreement*>(request.object)->m_strBody.str());
                return accept_ ? IDOK : IDCANCEL;
            }
            return std::nullopt;
        });
        CUserRights& rights = GetUserRights();
        rights.SetDepartmentNumber(321);
        rights.text2 = kWizardUser;
        rights.SetUserName("张三");
        rights.text1 = "1";
        rights.text4 = "普通用户";
        // One grade per line with the highest first: the wizard names the first line, 金卡用户, as the
        // highest grade open to the user.
        rights.text6 = "金卡用户\r\n银卡用户";
        // With both values at 1 the wizard offers daily assets and membership; with value6 at 0
        // only daily assets is left.
        rights.value5 = 1;
        rights.value6 = 1;
    }
    void TearDown() override {
        hook_.reset();
        // The window goes before the library whose entry made it. The stored handle is cleared
        // too, so the next wizard does not find one of a destroyed window.
        if (IsWindow(BizContainerWindow())) ::DestroyWindow(BizContainerWindow());
        BizContainerWindow() = HWND();
        GetBizContnrLib().Free();
        CUserRights& rights = GetUserRights();
        rights.SetDepartmentNumber(0);
        rights.text1 = rights.text2 = rights.text4 = rights.text6 = "";
        rights.SetUserName("");
        rights.value5 = rights.value6 = 0;
        HtmlPageTest::TearDown();
    }

    // Steps run in the order they are queued. They must be queued before Run, which does not
    // return while the wizard is open.
    static void Then(std::function<void()> step) { testsupport::IdleScript::Then(std::move(step)); }
    INT_PTR Run() {
        Wizard wizard(CWnd::FromHandle(owner_));
        return wizard.SetCommManager(nullptr, 0);
    }
    // The stand-in's answers to what the wizard has sent since the last
    // call, but to the function skipped.
    void AnswerRequests(bool spoilPrefix = false, SHORT skipped = 0) {
        // answered_ survives between calls, so no request is answered twice, and a skipped one
        // counts as passed and gets no answer later. The size is read again in each round, so
        // requests sent in reply to an answer are served in the same call. The request reference
        // is last used before the answer goes out, as the wizard may add to the list then.
        for (; answered_ < frame_->sent.size(); ++answered_) {
            const std::string& request = frame_->sent[answered_].packet;
            SHORT function = 0;
            // Copied by bytes because the number may lie at an odd address in the string.
            std::memcpy(&function, request.data() + kRequestFunctionAt, sizeof function);
            if (function == skipped) continue;
            std::string answer =
                ConsultingStandIn::Answer(PacketReader(request.data(), static_cast<int>(request.size())));
            if (answer.empty()) continue;
            // Flips the lowest bit of one byte in the answer's prefix, which makes the length
            // stated there wrong by one bit while the rest stays as it was.
            if (spoilPrefix) answer[24] ^= 1;
            infotest::SendCompleteAnswer(CWnd::FromHandle(WizardWindow()), answer);
        }
    }
    std::vector<std::string> SentSince(std::size_t first) const {
        std::vector<std::string> sent;
        for (std::size_t i = first; i < frame_->sent.size(); ++i) sent.push_back(frame_->sent[i].packet);
        return sent;
    }
    // The window's handle value is part of each expected request, so expectations can only be
    // built while the wizard is open.
    static DWORD Key() { return WizardWindow().value; }

    HWND owner_;
    std::optional<plat::ModalHook::Scope> hook_;
    std::vector<std::string> boxes_;
    std::vector<std::string> agreements_;
    INT_PTR answer_ = IDYES;
    bool accept_ = true;
    std::size_t answered_ = 0;
    // Set as the last act of a script. Without it a test whose later steps did not run would still
    // pass.
    bool reached_ = false;
};

// Goes the whole way of a member: waiting for data, the service list, the choice of mode, grade
// and period, a refused agreement and then an accepted one. The steps share one wizard, so each
// relies on the state the one before left.
TEST_F(GradeWizardTest, AMemberWaitsForTheServicesChoosesAGradeAndPeriodAndAppliesOnceTheAgreementIsAccepted) {
    Then([&] {
        EXPECT_EQ(WizardText(Wizard::IDC_USER), "用户：zx8001");
        EXPECT_EQ(WizardText(Wizard::IDC_USER_NAME), "名称：张三");
        EXPECT_EQ(WizardText(Wizard::IDC_GRADE_NOW), "您目前等级：普通用户");
        EXPECT_EQ(WizardText(Wizard::IDC_GRADE_HIGHEST), "您可申请最高等级：金卡用户");
        EXPECT_EQ(WizardText(Wizard::IDC_LIST_TITLE), "正在下载...等级对应服务明细表");
        EXPECT_EQ(WizardText(Wizard::IDC_TEXT), "正在下载相应数据.请耐心等待.....");
        EXPECT_FALSE(WizardEnabled(Wizard::IDC_NEXT));
        EXPECT_EQ(::SendMessage(WizardItem(Wizard::IDC_AUTO_PROMPT), BM_GETCHECK, 0, 0), BST_CHECKED);
        // Each body gives the number of fields, a 1, the field names and then as many values. In
        // the first, 6 names from l_depart_no to vc_audit_depart are followed by the 6 values 321,
        // 0, 0, 3, an empty one and 0.
        EXPECT_EQ(SentSince(0),
                  (std::vector<std::string>{
                      Request(20012, Key(), Fields({"6", "1", "l_depart_no", "l_rank_no", "c_index_type", "l_rank_type",
                                                    "vc_audit_no", "vc_audit_depart", "321", "0", "0", "3", "", "0"})),
                      Request(20037, Key(), Fields({"6", "1", "l_depart_no", "l_rank_no", "l_service_no", "l_title",
                                                    "vc_audit_no", "vc_audit_depart", "321", "0", "0", "0", "", "0"})),
                      Request(20056, Key(), Fields({"1", "1", "vc_user_no", kWizardUser})),
                      Request(20111, Key(), Fields({"3", "1", "l_depart_no", "vc_user_no", "en_index", "321",
                                                    kWizardUser, "-1.000000"})),
                  }));
        AnswerRequests();
    });
    Then([&] {
        EXPECT_EQ(WizardText(Wizard::IDC_LIST_TITLE), "等级对应服务明细表");
        EXPECT_TRUE(WizardEnabled(Wizard::IDC_NEXT));
        EXPECT_FALSE(WizardEnabled(Wizard::IDC_PREVIOUS));
        EXPECT_NE(WizardText(Wizard::IDC_TEXT).Find("※:表示不提供此项服务"), -1);
        EXPECT_NE(WizardText(Wizard::IDC_TEXT).Find("行业周报:\r\n\t每周一份的行业景气跟踪。\r\n\r\n"), -1);
        EXPECT_EQ(WizardListRow(Wizard::IDC_SERVICE_LIST, 0), (std::vector<std::string>{"晨会纪要", "△", "●", "●"}));
        EXPECT_EQ(WizardListRow(Wizard::IDC_SERVICE_LIST, 2), (std::vector<std::string>{"个股点评", "※", "※", "●"}));
        PressWizard(Wizard::IDC_NEXT);
        EXPECT_EQ(WizardComboRows(Wizard::IDC_MODE),
                  (std::vector<std::string>{"日均资产（万元）", "会员模式（元）"}));
        EXPECT_EQ(WizardText(Wizard::IDC_LIST_TITLE), "等级对应费用明细表") << "the last mode added is chosen";
        EXPECT_TRUE(WizardShows(Wizard::IDC_FEE_LIST) && WizardShows(Wizard::IDC_PAY_PERIOD));
        EXPECT_FALSE(WizardShows(Wizard::IDC_COMMISSION_LIST) || WizardShows(Wizard::IDC_SERVICE_LIST));
        EXPECT_EQ(WizardText(Wizard::IDC_NEXT), "申请");
        EXPECT_EQ(WizardComboRows(Wizard::IDC_GRADE),
                  (std::vector<std::string>{"金卡用户", "银卡用户", "普通用户"}));
        EXPECT_EQ(WizardListRow(Wizard::IDC_FEE_LIST, 1), (std::vector<std::string>{"银卡用户", "600", "1000", "1800"}));

        // The grade box and the fee list follow each other.
        ChooseWizardRow(Wizard::IDC_GRADE, 1);
        EXPECT_EQ(WizardSelectedRow(Wizard::IDC_FEE_LIST), 1);
        // The box lists the grades from the highest down and the fee list from the lowest up. Row
        // 1, 银卡用户, is the middle of three in both, while row 0 of the box, 金卡用户, is row 2 of the
        // list.
        ChooseWizardRow(Wizard::IDC_GRADE, 0);
        EXPECT_EQ(WizardSelectedRow(Wizard::IDC_FEE_LIST), 2);
        // Period row 2 is a year and picks the last fee column: 3600 for 金卡用户, and 1800 for 银卡用户
        // in the row checked above.
        ChooseWizardRow(Wizard::IDC_PAY_PERIOD, 2);

        // The question is still answered with yes; only the agreement after it is refused, so both
        // texts are recorded but no application goes out.
        accept_ = false;
        PressWizard(Wizard::IDC_NEXT);
        EXPECT_EQ(boxes_, (std::vector<std::string>{"您选择的申请方式是：会员模式（元）\r\n"
                                                    "您选择的申请等级是：金卡用户，缴费时间是一年，缴费金额为：3600"}));
        EXPECT_EQ(agreements_, (std::vector<std::string>{"金卡用户服务协议：本服务提供全部资讯栏目。\r\n\r\n"
                                                         "您可浏览的栏目列表为：\r\n晨会纪要\r\n行业周报\r\n个股点评\r\n"}));
        EXPECT_EQ(WizardText(Wizard::IDC_LIST_TITLE), "等级对应费用明细表") << "a refusal goes back to the choice";
        EXPECT_TRUE(WizardEnabled(Wizard::IDC_NEXT) && WizardEnabled(Wizard::IDC_PREVIOUS));

        const std::size_t before = frame_->sent.size();
        accept_ = true;
        // Only the grade changes. The period stays at a year, so en_rank_fee has to be 1800.
        ChooseWizardRow(Wizard::IDC_GRADE, 1);
        PressWizard(Wizard::IDC_NEXT);
        EXPECT_EQ(SentSince(before),
                  (std::vector<std::string>{Request(
                      20030, Key(),
                      Fields({"10", "1", "l_depart_no", "vc_user_no", "c_fee_type", "en_rank_fee", "c_application_type",
                              "vc_origin_rank", "vc_rank_no", "c_state", "c_service_type", "l_action_in", "321",
                              kWizardUser, "4", "1800", "3", "1", "2", "2", "2", "1"}))}));
        // With the application sent both buttons are off, so a second press cannot send it again.
        EXPECT_FALSE(WizardEnabled(Wizard::IDC_NEXT) || WizardEnabled(Wizard::IDC_PREVIOUS));
        reached_ = true;
    });
    Run();
    EXPECT_TRUE(reached_) << "every step ran";
}

TEST_F(GradeWizardTest, ADailyAssetsUserSeesCommissionsAndAnIncompleteChoiceStaysOnTheChoice) {
    GetUserRights().value6 = 0;
    // The other three answers fill the lists. The user's record would bring the membership mode
    // back, which value6 at 0 has just taken away.
    Then([&] { AnswerRequests(false, kUserFunction); });
    Then([&] {
        PressWizard(Wizard::IDC_NEXT);
        EXPECT_EQ(WizardComboRows(Wizard::IDC_MODE), (std::vector<std::string>{"日均资产（万元）"}));
        EXPECT_EQ(WizardText(Wizard::IDC_LIST_TITLE), "等级对应佣金明细表");
        EXPECT_TRUE(WizardShows(Wizard::IDC_COMMISSION_LIST));
        EXPECT_FALSE(WizardShows(Wizard::IDC_PAY_PERIOD) || WizardShows(Wizard::IDC_FEE_LIST));
        EXPECT_EQ(WizardListRow(Wizard::IDC_COMMISSION_LIST, 0), (std::vector<std::string>{"普通用户", "0-10", "0.30%"}));
        ::SendMessage(WizardItem(Wizard::IDC_GRADE), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        // The choice was cleared by message alone, without a notification, so the wizard has to
        // notice the missing grade when the button is pressed.
        PressWizard(Wizard::IDC_NEXT);
        EXPECT_EQ(WizardText(Wizard::IDC_LIST_TITLE), "等级对应佣金明细表");
        EXPECT_TRUE(boxes_.empty()) << "no grade: no question";

        answer_ = IDNO;
        PressWizard(Wizard::IDC_NEXT);
        // The question names 金卡用户 though no step chose it after the box was cleared: staying on
        // the choice has selected the first grade again.
        EXPECT_EQ(boxes_, (std::vector<std::string>{"您选择的申请方式是：日均资产（万元）\r\n您选择的申请等级是：金卡用户"}));
        EXPECT_TRUE(agreements_.empty());
        PressWizard(Wizard::IDC_PREVIOUS);
        EXPECT_EQ(WizardText(Wizard::IDC_LIST_TITLE), "等级对应服务明细表");
        reached_ = true;
    });
    Run();
    EXPECT_TRUE(reached_) << "every step ran";
}

// Starts with empty rights, so what the wizard shows after the answers can only come from the
// service. The rights are emptied before Run, because the wizard is made there.
TEST_F(GradeWizardTest, TheUsersRecordGivesHisModesGradeAndTheGradesOpenToHim) {
    CUserRights& rights = GetUserRights();
    rights.text1 = rights.text2 = rights.text4 = rights.text6 = "";
    rights.value5 = rights.value6 = 0;
    Then([&] {
        EXPECT_TRUE(WizardComboRows(Wizard::IDC_MODE).empty());
        EXPECT_EQ(WizardText(Wizard::IDC_GRADE_HIGHEST), "您可申请最高等级：");
        EXPECT_EQ(WizardText(Wizard::IDC_USER), "用户：");
        AnswerRequests();
        EXPECT_EQ(WizardText(Wizard::IDC_USER), "用户：zx8001") << "the number the service knows him by";
        EXPECT_EQ(WizardComboRows(Wizard::IDC_MODE), (std::vector<std::string>{"日均资产（万元）", "会员模式（元）"}));
        EXPECT_EQ(WizardText(Wizard::IDC_GRADE_NOW), "您目前等级：普通用户");
        EXPECT_EQ(WizardText(Wizard::IDC_GRADE_HIGHEST), "您可申请最高等级：金卡用户");
        // The grades are also written back into the global rights, one per line, in the form SetUp
        // uses.
        EXPECT_EQ(GetUserRights().GradeList(), "金卡用户\r\n银卡用户");
        reached_ = true;
    });
    Run();
    EXPECT_TRUE(reached_) << "every step ran";
}

TEST_F(GradeWizardTest, TheExitAsksFirstTheIndexValueIsReportedAndTheAutomaticPromptIsRemembered) {
    const CString ini = GetAppPath(kPathSetting) + "JolenStar.ini";
    Then([&] {
        const std::size_t before = frame_->sent.size();
        // Byte 0 is 54, the value lies at offset 8 and the rest is zero. The record may live on
        // the stack because SendMessage returns only after the wizard has handled it.
        std::uint8_t record[16] = {54};
        const double value = 12.5;
        std::memcpy(record + 8, &value, sizeof value);  // the wizard's message record, not a packet
        ::SendMessage(WizardWindow(), g_msgVormtek, sizeof record, reinterpret_cast<LPARAM>(record));
        EXPECT_EQ(SentSince(before), (std::vector<std::string>{Request(
                                         20111, Key(), Fields({"3", "1", "l_depart_no", "vc_user_no", "en_index",
                                                               "321", kWizardUser, "12.500000"}))}));
        ::SendMessage(WizardItem(Wizard::IDC_AUTO_PROMPT), BM_SETCHECK, BST_UNCHECKED, 0);
        ::SendMessage(WizardWindow(), WM_COMMAND, MAKEWPARAM(Wizard::IDC_AUTO_PROMPT, BN_CLICKED), 0);
        // Clearing the box stores 1, not 0. The default of -1 tells a missing key from a stored
        // one.
        EXPECT_EQ(IniReadInt(Wizard::kPromptSection, Wizard::kPromptKey, -1, ini), 1);

        answer_ = IDNO;
        PressWizard(IDCANCEL);
        EXPECT_TRUE(IsWindow(WizardWindow())) << "not leaving";
        answer_ = IDYES;
        PressWizard(IDCANCEL);
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(boxes_, (std::vector<std::string>{"您确定退出申请？", "您确定退出申请？"}));
    EXPECT_TRUE(testsupport::IdleScript::Done());
}

TEST_F(GradeWizardTest, TheWizardHasTheBusinessContainerMadeWithoutAParent) {
    // Holds only if the tests before it freed the library, as TearDown does; otherwise the load
    // could not be put down to this wizard.
    ASSERT_FALSE(GetBizContnrLib().IsLoaded());
    Then([&] {
        EXPECT_TRUE(GetBizContnrLib().IsLoaded());
        EXPECT_TRUE(IsWindow(BizContainerWindow()));
        EXPECT_EQ(::GetParent(BizContainerWindow()), HWND());
        reached_ = true;
    });
    Run();
    EXPECT_TRUE(reached_);
}

// Every answer is spoilt, yet a single warning is expected, and the wizard closes with IDCANCEL
// without asking whether to leave.
TEST_F(GradeWizardTest, AnAnswerWhosePrefixStatesAWrongLengthWarnsAndCloses) {
    Then([&] { AnswerRequests(true); });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(boxes_, (std::vector<std::string>{"Worning!!!!"}));
}

}  // namespace
