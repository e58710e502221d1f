/*
 * Runs the attachment download dialog against a scripted quote server on the loopback address and
 * a headless desktop that records what it is asked to open. A test scripts the server, calls Start
 * and waits while messages are served: the dialog connects, sends its request and turns the answer
 * into a file. The program-wide slot Dialog::OpenDialog() names the current dialog and is null
 * again once that has ended. Tests hold on to the HWND rather than the object, because the dialog
 * can close itself during a wait and IsWindow can still be asked about an old handle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comm/CSiteSettingsBase.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/ServerKinds.h"
#include "comm/SiteConfig.h"
#include "disk/info/InfoIndexRecord.h"
#include "comm/InfoPacketLayout.h"
#include "foundation/AppPath.h"
#include "info/CDlgDownloadAttachFile.h"
#include "info/CDlgKxInfoDataBrowse.h"
#include "info/SpecialInfoApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/controls/ProgressConstants.h"
#include "platform/controls/StaticConstants.h"
#include "platform/net/AnswerCompressionApi.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ProfileApi.h"
#include "platform/win/HeadlessDesktop.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/comm/ChannelFixture.h"
#include "tests/support/CompleteAnswer.h"
#include "tests/support/InfoIndexAnswer.h"
#include "tests/support/quoteserver/AnswerPackets.h"
#include "tests/support/quoteserver/QuoteServer.h"
#include "tests/support/ui/UiTest.h"
#include "tests/support/ui/WaitUntil.h"

namespace downloadattachtest {
namespace {

using Dialog = CDlgDownloadAttachFile;
using testsupport::FaultPlan;
using testsupport::QuoteServer;
using testsupport::WaitUntil;

// The attachment request a creator builds: type 0x0507 keyed to the
// dialog, 420 bytes.
std::string AttachRequest(DWORD key) {
    RequestHeader header;
    header.type = kPacketInfoBrowserContent;
    // The answer repeats this key, and the dialog uses it to tell its own answer from one meant
    // for another window.
    header.key = key;
    PacketWriter request(header);
    request.PadTo(infolayout::kRequestSize);
    return request.Take();
}

// The answer to a request: its first 420 bytes, the data's length at 416
// (as given, or the data's), then the data.
std::string AttachAnswer(std::string_view request, const std::string& data, std::optional<DWORD> claimed = {}) {
    // A claimed length that differs from the real one makes a broken answer, such as 4 for the
    // three bytes "abc".
    return testsupport::InfoDataAnswer(request, data, claimed.value_or(static_cast<DWORD>(data.size())));
}

// The download dialog on a quote server of the loopback address that is
// the main server: its answers are scripted per test, the desktop records
// what it is asked to open and has an application for ".txt" files only.
class DownloadAttachDialogTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GetAppPath(kPathSetting);
        // The site settings and server flags are shared by the whole program, so they are reset
        // before the test's own server is entered.
        GetSiteConfig() = SiteConfig();
        SetServerKindFlags(-1, 0);
        ASSERT_TRUE(server_.IsListening());
        // Only the port is variable: the server entered here is the one already listening in this
        // process, which is why that is asserted first.
        commtest::WriteServers({commtest::MakeServer("行情主站", "127.0.0.1", server_.Port())});
        commtest::InstallSiteConfig(commtest::MakeSiteConfig({"行情主站"}, false));
        plat::Desktop::Install(desktop_);
        desktop_->SetDefaultApplication(".txt");
    }
    void TearDown() override {
        // The dialog goes first, while the desktop is still installed and the server, a member of
        // the fixture, still exists.
        Dialog::CloseOpenDialog();
        plat::Desktop::Install(nullptr);
        UiTest::TearDown();
    }

    // What a creator does: closes the open dialog, makes a new one named
    // by the program-wide slot, hands it its texts and request, shows it.
    Dialog* Start(const char* fileName, UINT templateId = Dialog::IDD_ATTACHMENT) {
        // The old dialog has to end before the slot is overwritten, since closing works through
        // the slot. The new dialog gets the slot's address, and the tests see the slot turn null
        // when it ends.
        Dialog::CloseOpenDialog();
        auto* dialog = new Dialog(nullptr, &Dialog::OpenDialog(), templateId);
        Dialog::OpenDialog() = dialog;
        dialog->m_strCaption = "下载附件";
        dialog->m_strNameLabel = "附件名称";
        dialog->m_strFileName = fileName;
        // The key comes from the dialog object, so the request can only be built after the
        // constructor. Texts and request are set before CreateModeless because the tests read the
        // labels as soon as Start returns.
        dialog->m_request = AttachRequest(dialog->RequestKey());
        EXPECT_TRUE(dialog->CreateModeless());
        return dialog;
    }
    void AnswerWith(const std::string& data) {
        // The handler is called long after this function has returned, so it captures its own copy
        // of the data.
        server_.SetRequestHandler([data](std::string_view request) -> std::vector<std::string> {
            return {AttachAnswer(request, data)};
        });
    }

    static CString Text(HWND dialog, int id) {
        char text[256] = {};
        GetDlgItemText(dialog, id, text, sizeof text);
        return text;
    }
    static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
    static ::testing::AssertionResult StatusBecomes(HWND dialog, const char* status) {
        return WaitUntil([&] { return Text(dialog, Dialog::IDC_STATUS) == status; }, status);
    }
    static ::testing::AssertionResult Closes(HWND dialog) {
        return WaitUntil([&] { return !IsWindow(dialog); }, "the dialog's end");
    }
    // Waits, serving this thread's messages, until the server was asked.
    ::testing::AssertionResult Asked() {
        return WaitUntil([&] { return !server_.Requests().empty(); }, "the request");
    }
    void ClickButton(HWND dialog, int id) { Click(GetDlgItem(dialog, id), {5, 5}); }
    // The files the desktop was asked to open.
    std::vector<std::string> Opened() const {
        std::vector<std::string> files;
        for (const std::string& call : desktop_->Calls()) {
            if (call.rfind("OpenUri file://", 0) == 0) files.push_back(call.substr(15));
        }
        return files;
    }

    QuoteServer server_;
    // Shared with plat::Desktop through Install; this reference lets the tests read the recorded
    // calls and change the file types.
    std::shared_ptr<plat::HeadlessDesktop> desktop_ = std::make_shared<plat::HeadlessDesktop>();
};

DWORD KeyOf(const std::string& request) {
    DWORD key = 0;
    // Copied out because the bytes of a string need not be aligned for a DWORD. The request must
    // reach at least four bytes past kKeyOffset.
    std::memcpy(&key, request.data() + infolayout::kKeyOffset, sizeof key);
    return key;
}

std::string FileContents(const std::string& hostPath) {
    // A file that cannot be opened reads as an empty string, so a match with real contents also
    // proves that the file is there.
    std::ifstream in(hostPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(DownloadAttachDialogTest, AnAttachmentWithAProgramIsFetchedAtOnceOpenedAndTheDialogCloses) {
    Dialog* dialog = Start("年报.txt");
    const HWND hwnd = dialog->GetSafeHwnd();
    // Fetched while the dialog exists; it is compared with the request after the window has
    // closed.
    const DWORD key = dialog->RequestKey();
    EXPECT_EQ(Text(hwnd, Dialog::IDC_NAME_LABEL), "附件名称");
    EXPECT_EQ(Text(hwnd, Dialog::IDC_FILE_NAME), "年报.txt");
    EXPECT_EQ(Text(hwnd, Dialog::IDC_CHECK_RESULT), "已经检测到相应软件,您可以直接下载阅读此文件.");
    EXPECT_EQ(IsDlgButtonChecked(hwnd, Dialog::IDC_AUTO_OPEN), BST_CHECKED);
    EXPECT_FALSE(Enabled(hwnd, Dialog::IDC_OPEN));

    // Asked for as soon as the connection is up.
    ASSERT_TRUE(Asked());
    EXPECT_TRUE(StatusBecomes(hwnd, "链接成功..."));
    EXPECT_FALSE(Enabled(hwnd, IDOK));
    // Pushed by the test instead of a handler, so that the connected state could be examined
    // before the answer makes the dialog close itself.
    server_.Push(AttachAnswer(server_.Requests()[0], "报告内容"));
    ASSERT_TRUE(Closes(hwnd));
    EXPECT_EQ(Dialog::OpenDialog(), nullptr);
    ASSERT_EQ(server_.Requests().size(), 1u);
    EXPECT_EQ(KeyOf(server_.Requests()[0]), key);
    const auto opened = Opened();
    ASSERT_EQ(opened.size(), 1u);
    // Only the ending is checked, as the desktop is given a stored file whose name need not be the
    // attachment's.
    EXPECT_EQ(opened[0].substr(opened[0].size() - 4), ".txt");
    EXPECT_EQ(FileContents(opened[0]), "报告内容");
}

// The dialog and the square beside the name show the desktop's icon of
// the file's type; a type the desktop has no icon for leaves them empty.
TEST_F(DownloadAttachDialogTest, TheDialogShowsTheDesktopsIconOfTheFilesType) {
    // Registered in lower case while the file ends in ".TXT", so the lookup must ignore case. The
    // low byte is red, as in a COLORREF, hence the expected pixel of RGB(255, 0, 0).
    desktop_->SetFileTypeIcon(".txt", 0xFF0000FF);
    Dialog* dialog = Start("年报.TXT");
    const HWND hwnd = dialog->GetSafeHwnd();
    const auto icon = static_cast<DWORD>(SendDlgItemMessage(hwnd, Dialog::IDC_TYPE_ICON, STM_GETICON, 0, 0));
    ASSERT_NE(icon, 0u);
    EXPECT_EQ(static_cast<DWORD>(SendMessage(hwnd, WM_GETICON, ICON_BIG, 0)), icon);
    const std::vector<std::string> calls = desktop_->Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), std::string("FileTypeIcon ") + u8"年报.TXT" + " 32"), calls.end());
    RECT square{};
    GetWindowRect(GetDlgItem(hwnd, Dialog::IDC_TYPE_ICON), &square);
    // The window rectangle is in screen coordinates, so its centre is converted to the dialog's
    // client area before the pixel is read there.
    POINT centre{(square.left + square.right) / 2, (square.top + square.bottom) / 2};
    ScreenToClient(hwnd, &centre);
    // Lets the dialog paint; without it the pixel could be read before the icon is drawn.
    Pump();
    EXPECT_EQ(ScreenPixel(hwnd, centre), RGB(255, 0, 0));

    dialog = Start("数据.xls");
    EXPECT_EQ(SendDlgItemMessage(dialog->GetSafeHwnd(), Dialog::IDC_TYPE_ICON, STM_GETICON, 0, 0), 0);
}

TEST_F(DownloadAttachDialogTest, WithoutAProgramTheUserStartsTheDownloadAndOpensTheKeptFile) {
    WritePrivateProfileString(Dialog::kReaderSection, Dialog::kReaderKey, "https://reader.example/get",
                              GetApplicationIniName());
    AnswerWith("%PDF-1.4");
    const HWND hwnd = Start("说明.PDF")->GetSafeHwnd();
    // Opening the dialog already records calls such as the icon query. They are dropped so that
    // the link's call can be compared as the whole list.
    desktop_->ClearCalls();
    EXPECT_EQ(Text(hwnd, Dialog::IDC_CHECK_RESULT), "未安装相应的软件,请到相关网站下载并安装.");
    // The text is a link to the reader's page.
    EXPECT_NE(GetWindowLong(GetDlgItem(hwnd, Dialog::IDC_CHECK_RESULT), GWL_STYLE) & SS_NOTIFY, 0);
    // A static control reports clicks to its parent only with SS_NOTIFY, so the style checked
    // above is what lets this click arrive.
    ClickButton(hwnd, Dialog::IDC_CHECK_RESULT);
    EXPECT_EQ(desktop_->Calls(), std::vector<std::string>{"OpenUri https://reader.example/get"});
    desktop_->ClearCalls();

    // Connected, nothing is asked until "下载".
    ASSERT_TRUE(StatusBecomes(hwnd, "链接成功..."));
    EXPECT_TRUE(Enabled(hwnd, IDOK));
    EXPECT_TRUE(server_.Requests().empty());

    // Clears the box for opening automatically. The finished dialog then stays and enables its
    // open button instead of opening the file and closing.
    ClickButton(hwnd, Dialog::IDC_AUTO_OPEN);
    ClickButton(hwnd, IDOK);
    EXPECT_FALSE(Enabled(hwnd, IDOK));
    ASSERT_TRUE(WaitUntil([&] { return Enabled(hwnd, Dialog::IDC_OPEN); }, "打开 enabled"));
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_TRUE(Opened().empty());
    EXPECT_EQ(server_.Requests().size(), 1u);

    ClickButton(hwnd, Dialog::IDC_OPEN);
    EXPECT_FALSE(IsWindow(hwnd));
    const auto opened = Opened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].substr(opened[0].size() - 4), ".PDF");
    EXPECT_EQ(FileContents(opened[0]), "%PDF-1.4");
}

TEST_F(DownloadAttachDialogTest, ProgressFollowsTheArrivingAnswer) {
    const std::string data(3 << 20, 'd');
    AnswerWith(data);
    // Slows the answer down so that the bar can be caught between its two ends; at full speed the
    // dialog might close before the first look.
    server_.AddFault(FaultPlan{FaultPlan::Kind::Slow, plat::WireFrame::Kind::Answer, 40, 256 << 10});
    const HWND hwnd = Start("大文件.txt")->GetSafeHwnd();
    const HWND bar = GetDlgItem(hwnd, Dialog::IDC_PROGRESS);
    LRESULT high = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            // The dialog closes itself when the download is complete, so the bar may be gone at
            // any look. Zeros then make the condition false. PBM_GETRANGE with FALSE returns the
            // upper limit.
            high = IsWindow(bar) ? SendMessage(bar, PBM_GETRANGE, FALSE, 0) : 0;
            const LRESULT position = IsWindow(bar) ? SendMessage(bar, PBM_GETPOS, 0, 0) : 0;
            return position > 0 && position < high;
        },
        "a position part of the way"));
    // The answer has 420 bytes ahead of the data, so a range taken from its full length lies above
    // the data's size.
    EXPECT_GT(high, static_cast<LRESULT>(data.size()));
    EXPECT_EQ(Text(hwnd, Dialog::IDC_STATUS), "");
    ASSERT_TRUE(Closes(hwnd));
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(FileContents(Opened()[0]).size(), data.size());
}

TEST_F(DownloadAttachDialogTest, ProgressNoticesSetTheRangeOnceAndThePositionEachTime) {
    // The server takes the request and sends nothing, so the notices sent below are the only ones
    // that move the bar.
    server_.SetRequestHandler([](std::string_view) { return std::vector<std::string>{}; });
    const HWND hwnd = Start("a.txt")->GetSafeHwnd();
    const HWND bar = GetDlgItem(hwnd, Dialog::IDC_PROGRESS);
    const auto notice = [&](LONG position, LONG total) {
        SendMessage(hwnd, g_msgProgressNotice, static_cast<WPARAM>(position), total);
        return std::pair{SendMessage(bar, PBM_GETRANGE, FALSE, 0), SendMessage(bar, PBM_GETPOS, 0, 0)};
    };
    EXPECT_EQ(notice(10, 500), (std::pair<LRESULT, LRESULT>{500, 10}));
    // The total of 900 is ignored because a range of 500 is already set. Reaching 500 of 500 ends
    // that download, which is why the later total of 50 is accepted.
    EXPECT_EQ(notice(20, 900), (std::pair<LRESULT, LRESULT>{500, 20}));
    EXPECT_EQ(notice(500, 500), (std::pair<LRESULT, LRESULT>{500, 500}));
    // The next download starts a range of its own.
    EXPECT_EQ(notice(5, 50), (std::pair<LRESULT, LRESULT>{50, 5}));
}

TEST_F(DownloadAttachDialogTest, ACompressedAnswerIsInflatedAndAnAnswerForAnotherWindowEndsTheDialog) {
    server_.SetRequestHandler([](std::string_view request) -> std::vector<std::string> {
        return {plat::CompressAnswer(AttachAnswer(request, "压缩的内容"))};
    });
    HWND hwnd = Start("a.txt")->GetSafeHwnd();
    ASSERT_TRUE(Closes(hwnd));
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(FileContents(Opened()[0]), "压缩的内容");

    // Forgets the first file, so that the last check speaks only of the second dialog.
    desktop_->ClearCalls();
    server_.SetRequestHandler([](std::string_view request) -> std::vector<std::string> {
        std::string answer = AttachAnswer(request, "x");
        // XOR with a nonzero value changes the byte whatever it was, so this key cannot match the
        // dialog's.
        answer[infolayout::kKeyOffset] ^= 0x40;
        return {answer};
    });
    hwnd = Start("b.txt")->GetSafeHwnd();
    ASSERT_TRUE(Closes(hwnd));
    EXPECT_TRUE(Opened().empty());
}

TEST_F(DownloadAttachDialogTest, AnswerStatesMoveTheBarAndAnUnknownStateIsAnError) {
    server_.SetRequestHandler([](std::string_view) { return std::vector<std::string>{}; });
    const HWND hwnd = Start("a.txt")->GetSafeHwnd();
    // Waits for the connection's own status text first, so that it cannot overwrite a status
    // expected below.
    ASSERT_TRUE(StatusBecomes(hwnd, "链接成功..."));
    const HWND bar = GetDlgItem(hwnd, Dialog::IDC_PROGRESS);
    // The cases run in order on one dialog and build on each other. State 2 brings a total of 0,
    // yet the range stays at the 1000 set by the start. State 16 puts the bar back to 0 of 100,
    // and 7, the unknown state, leaves the bar alone and shows the error text.
    const struct {
        ULONG_PTR state;
        LONG received;
        LONG total;
        LRESULT high;
        LRESULT position;
        const char* status;
    } cases[] = {
        {CommEvent::kArriving, 300, 1000, 1000, 300, ""},  // the start, with what has arrived
        {2, 600, 0, 1000, 600, ""},                        // progress
        {16, 0, 0, 100, 0, ""},                            // reset
        {7, 0, 0, 100, 0, "接收数据(出错)..."},
    };
    for (const auto& c : cases) {
        CommEvent event;
        event.eventCode = CommEvent::kAnswerData;
        event.state = c.state;
        event.receivedLength = c.received;
        event.totalLength = c.total;
        // SendMessage returns only after the dialog has handled the event, so a pointer to a local
        // object is good enough.
        SendMessage(hwnd, g_msgCommData, 0, reinterpret_cast<LPARAM>(&event));
        EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, FALSE, 0), c.high) << c.state;
        EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), c.position) << c.state;
        EXPECT_EQ(Text(hwnd, Dialog::IDC_STATUS), c.status) << c.state;
    }
    EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(DownloadAttachDialogTest, AnAnswerFromAConnectionTheManagerDoesNotKnowIsTakenOnceAndEndsTheDialog) {
    server_.SetRequestHandler([](std::string_view) { return std::vector<std::string>{}; });
    const HWND hwnd = Start("a.txt")->GetSafeHwnd();
    ASSERT_TRUE(Asked());
    // The manager hands such a report to both of the dialog's sink
    // operations; the first ends the dialog.
    const std::string answer = AttachAnswer(server_.Requests()[0], "内容");
    CommEvent event = testsupport::CompleteAnswerEvent(answer);
    // Zero stands for no connection of the manager's, which sends the report down the path
    // described above.
    event.connection = 0;
    SendMessage(hwnd, g_msgCommData, 0, reinterpret_cast<LPARAM>(&event));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Dialog::OpenDialog(), nullptr);
    // Exactly one file shows that the second delivery does nothing once the first has ended the
    // dialog.
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(FileContents(Opened()[0]), "内容");
}

TEST_F(DownloadAttachDialogTest, ExitDuringTheDownloadDropsTheConnectionAndClearsTheSlot) {
    server_.SetRequestHandler([](std::string_view) { return std::vector<std::string>{}; });
    const HWND hwnd = Start("a.txt")->GetSafeHwnd();
    ASSERT_TRUE(Asked());
    ClickButton(hwnd, IDCANCEL);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Dialog::OpenDialog(), nullptr);
    // The server learns of the dropped connection some time after the window is gone, so this
    // waits for its client count to reach 0.
    EXPECT_TRUE(server_.WaitForClients(0, testsupport::kWaitLimitMs));
}

TEST_F(DownloadAttachDialogTest, FailedTransfersShowTheirStateAndLeaveTheDialogOpen) {
    // The connection lost in the middle of the answer.
    AnswerWith(std::string(100000, 'x'));
    server_.AddFault(FaultPlan{FaultPlan::Kind::Reset, plat::WireFrame::Kind::Answer, 0, 5000});
    HWND hwnd = Start("a.txt")->GetSafeHwnd();
    ASSERT_TRUE(StatusBecomes(hwnd, "断开链接..."));
    EXPECT_FALSE(Enabled(hwnd, IDOK));
    // The timer stopped with the connection: the dialog waits for the user.
    plat::Clock::Advance(Dialog::kDownloadTimeoutMs + 1000);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_TRUE(Opened().empty());

    // An answer claiming more data than it holds opens nothing.
    server_.SetRequestHandler([](std::string_view request) -> std::vector<std::string> {
        return {AttachAnswer(request, "abc", 4)};
    });
    hwnd = Start("b.txt")->GetSafeHwnd();
    ASSERT_TRUE(StatusBecomes(hwnd, "接收数据(出错)..."));
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_FALSE(Enabled(hwnd, Dialog::IDC_OPEN));
    EXPECT_TRUE(Opened().empty());

    // No server at all.
    server_.Stop();
    // Start also closes the failed dialog left from the previous step, so each of the three
    // failures is seen on a dialog of its own.
    hwnd = Start("c.txt")->GetSafeHwnd();
    ASSERT_TRUE(StatusBecomes(hwnd, "链接错误..."));
    EXPECT_FALSE(Enabled(hwnd, IDOK));
    EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(DownloadAttachDialogTest, ASilentServerLetsTheTimerCloseTheDialogAfterThirtySeconds) {
    server_.SetRequestHandler([](std::string_view) { return std::vector<std::string>{}; });
    const HWND hwnd = Start("a.txt")->GetSafeHwnd();
    ASSERT_TRUE(Asked());
    // Moves the program's clock instead of waiting: first to 100 ms before the limit, then by 200
    // to 100 ms after it. The window is checked straight after each step, so the timer has to fire
    // within Advance.
    plat::Clock::Advance(Dialog::kDownloadTimeoutMs - 100);
    EXPECT_TRUE(IsWindow(hwnd));
    plat::Clock::Advance(200);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Dialog::OpenDialog(), nullptr);
}

TEST_F(DownloadAttachDialogTest, ASecondDownloadClosesTheFirstDialog) {
    server_.SetRequestHandler([](std::string_view) { return std::vector<std::string>{}; });
    const HWND first = Start("a.txt")->GetSafeHwnd();
    Dialog* second = Start("b.txt");
    EXPECT_FALSE(IsWindow(first));
    // The first dialog's end clears the slot, so it must happen before the second is stored there;
    // otherwise the slot would be null here.
    EXPECT_EQ(Dialog::OpenDialog(), second);
    EXPECT_TRUE(IsWindow(second->GetSafeHwnd()));
}

TEST_F(DownloadAttachDialogTest, TheIndexTemplateCancelsWithItsOpenButton) {
    server_.SetRequestHandler([](std::string_view) { return std::vector<std::string>{}; });
    const HWND hwnd = Start("公告", Dialog::IDD_SPECIAL_INDEX)->GetSafeHwnd();
    char caption[64] = {};
    GetWindowText(hwnd, caption, sizeof caption);
    EXPECT_STREQ(caption, "下载附件");
    EXPECT_EQ(Text(hwnd, Dialog::IDC_OPEN), "取消");
    EXPECT_EQ(Text(hwnd, Dialog::IDC_CHECK_RESULT), "");
    // The request goes out without a click, although the name has no extension by which a program
    // could be found.
    ASSERT_TRUE(Asked());
    ClickButton(hwnd, Dialog::IDC_OPEN);
    EXPECT_FALSE(IsWindow(hwnd));
}

// The index answer to a request: its header's first 16 bytes, its item
// block, the data's length, then 256-byte records, newest last.
std::string IndexAnswer(std::string_view request, const std::vector<const char*>& titles) {
    std::string data;
    // Counts up by one per title, so the second of two gets 20240311. The plain increment gives
    // real dates for up to 22 titles, ending at 20240331.
    LONG date = 20240310;
    for (const char* title : titles) {
        InfoIndexRecord record = testsupport::InfoIndexItem(date, 0, std::string_view(title).substr(0, 60));
        data.append(reinterpret_cast<const char*>(record.bytes), InfoIndexRecord::kSize);
        ++date;
    }
    // The item block lies at a different offset in a request than in an answer, so it is cut out
    // and joined on rather than copied along with the header.
    std::string answer(request.substr(0, infolayout::kAnswerBlockOffset));
    answer += request.substr(infolayout::kRequestBlockOffset, infolayout::kItemBlockSize);
    // Counts bytes, not records: two titles give 512.
    const DWORD length = static_cast<DWORD>(data.size());
    answer.append(reinterpret_cast<const char*>(&length), sizeof length);
    return answer + data;
}

TEST_F(DownloadAttachDialogTest, ASpecialIndexAnswerOpensItsRecordsInTheInformationBrowser) {
    server_.SetRequestHandler([](std::string_view request) -> std::vector<std::string> {
        return {IndexAnswer(request, {"旧公告", "新公告"})};
    });
    RegisterSpecialInfo("公司公告", 1234);
    DownloadSpecialInfo("公司公告", kSpecialInfoSection, 0);
    ASSERT_NE(Dialog::OpenDialog(), nullptr);
    // The handle is taken before the wait starts, because the slot is cleared when the dialog
    // ends.
    const HWND hwnd = Dialog::OpenDialog()->GetSafeHwnd();
    ASSERT_TRUE(Closes(hwnd));
    CDlgKxInfoDataBrowse* browser = CDlgKxInfoDataBrowse::PopupInstance();
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->m_list.GetItemCount(), 2);
    // The answer's last record is listed first, so the newest announcement is on top.
    EXPECT_EQ(browser->m_list.GetItemText(0, 0), "2024年03月11日00:00:01  新公告");
    browser->DestroyWindow();

    // An answer of a past request opens nothing.
    server_.SetRequestHandler([](std::string_view request) -> std::vector<std::string> {
        std::string answer = IndexAnswer(request, {"过时"});
        // Any nonzero XOR makes the sequence differ from that of the request just sent. The dialog
        // still closes, but its records go nowhere.
        answer[infolayout::kSequenceOffset] ^= 0x5A;
        return {answer};
    });
    DownloadSpecialInfo("公司公告", kSpecialInfoSection, 0);
    ASSERT_TRUE(Closes(Dialog::OpenDialog()->GetSafeHwnd()));
    EXPECT_EQ(CDlgKxInfoDataBrowse::PopupInstance(), nullptr);
}

}  // namespace
}  // namespace downloadattachtest
