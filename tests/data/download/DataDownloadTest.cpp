#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "comm/PacketTypes.h"
#include "data/common/ServerMaintenanceApi.h"
#include "data/download/CDataDownload.h"
#include "data/download/DownloadSharedState.h"
#include "formula/DragDataRecord.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CTreeCtrl.h"
#include "platform/afx/CWnd.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/core/CTime.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/comm/ChannelFixture.h"
#include "tests/data/download/DownloadFixture.h"
#include "tests/support/ui/WaitUntil.h"

namespace downloadtest {
namespace {

namespace dp = downloadpacket;

const char kDayFile[] = "C:\\JolenStar\\data\\国内股票-上证证券\\day\\600000.day";

class DataDownloadTest : public DownloadDialogTest {
protected:
    // The run that sent the count-th download request has ended; the status
    // line may still hold an earlier run's end until then.
    ::testing::AssertionResult WaitForRunEnd(std::size_t requests) {
        return testsupport::WaitUntil(
            [&] { return DownloadRequests().size() == requests && Text(CDataDownload::kStartButton) == "开始(&B)"; },
            "the end of the run");
    }
};

TEST_F(DataDownloadTest, TheMarketsAreListedAndADayDownloadReplacesTheFile) {
    OpenListed();
    CString caption;
    dialog_->GetWindowText(caption);
    CString expected;
    expected.Format("从 127.0.0.1:%i 下载", static_cast<int>(quotes_.Port()));
    EXPECT_EQ(caption, expected);
    EXPECT_EQ(Operations(), (std::vector<CString>{"1分钟数据", "5分钟数据", "日线"}));
    EXPECT_EQ(Text(CDataDownload::kOperationList), "日线");
    EXPECT_FALSE(dialog_->GetDlgItem(CDataDownload::kDataPathButton)->IsWindowVisible());
    EXPECT_EQ(Tree().GetItemText(Tree().GetRootItem()), "所有品种");
    EXPECT_EQ(Children(), (std::vector<CString>{"国内股票-上证证券", "国内股票-深证证券"}));
    ASSERT_EQ(DownloadRequests().size(), 1u);
    EXPECT_EQ(DownloadRequests()[0], dp::BuildMarketListRequest(dialog_->m_hWnd.value, 0x03));

    // 日线 with 全部补充 for the Shanghai market; the bars come compressed.
    ServeBars(Stock(0x1101, "600000"), dp::kAnswerReplace, {20120514, 20120515}, true);
    CheckChild(0);
    dialog_->CheckDlgButton(CDataDownload::kCompleteAll, BST_CHECKED);
    Press(CDataDownload::kCompleteAll);
    EXPECT_FALSE(dialog_->GetDlgItem(CDataDownload::kStartPicker)->IsWindowEnabled());
    Press(CDataDownload::kStartButton);
    EXPECT_EQ(Text(CDataDownload::kStartButton), "终止(&S)");
    EXPECT_FALSE(Tree().IsWindowEnabled());
    ASSERT_TRUE(WaitForStatus("顺利完成"));
    const std::vector<std::string> requests = DownloadRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1], dp::BuildRequest({.key = dialog_->m_hWnd.value, .flags = 0x03, .codes = {Market(0x1100)}}));
    EXPECT_EQ(FileDates(kDayFile), (std::vector<std::int32_t>{20120514, 20120515}));
    EXPECT_EQ(Text(CDataDownload::kStartButton), "开始(&B)");
    EXPECT_TRUE(Tree().IsWindowEnabled());
    int low = 0;
    int high = 0;
    static_cast<CProgressCtrl*>(dialog_->GetDlgItem(CDataDownload::kProgress))->GetRange(low, high);
    EXPECT_EQ(high, 2) << "the progress counts the market's stocks";
}

TEST_F(DataDownloadTest, RangesAreAskedByTheOperationsDatesAndMerged) {
    OpenListed();
    CheckChild(1);
    Choose(CDataDownload::kMinuteBars);
    EXPECT_TRUE(dialog_->GetDlgItem(CDataDownload::kStartPicker)->IsWindowEnabled());
    SetDays(16, 15);
    Press(CDataDownload::kStartButton);
    EXPECT_EQ(boxes_, (std::vector<CString>{"起始终止日期不对"}));
    EXPECT_EQ(DownloadRequests().size(), 1u) << "nothing is asked";

    SetDays(15, 16);
    Press(CDataDownload::kStartButton);
    ASSERT_TRUE(WaitForStatus("顺利完成"));
    const std::vector<std::string> requests = DownloadRequests();
    ASSERT_EQ(requests.size(), 2u);
    const PacketReader minutes(requests[1].data(), static_cast<int>(requests[1].size()));
    EXPECT_EQ(minutes.Get<DWORD>(dp::kPeriodAt), dp::kPeriodMinute);
    EXPECT_EQ(minutes.Get<DWORD>(dp::kStartAt), 2205150000u);
    EXPECT_EQ(minutes.Get<DWORD>(dp::kEndAt), 2205162400u);
    EXPECT_EQ(minutes.CodeAt(dp::kCodesAt), Market(0x1200));

    // A day range merges into the file it covers.
    ASSERT_TRUE(plat::CreateFolders("C:\\JolenStar\\data\\国内股票-上证证券\\day\\"));
    ServeBars(Stock(0x1101, "600000"), dp::kAnswerReplace, {20120510, 20120511, 20120520});
    Choose(CDataDownload::kDayBars);
    Press(CDataDownload::kStartButton);
    ASSERT_TRUE(WaitForRunEnd(3));
    EXPECT_EQ(Text(CDataDownload::kStatusLine1), "顺利完成");
    ServeBars(Stock(0x1101, "600000"), dp::kAnswerMerge, {20120511, 20120512});
    SetDays(11, 12);
    Press(CDataDownload::kStartButton);
    ASSERT_TRUE(WaitForRunEnd(4));
    EXPECT_EQ(Text(CDataDownload::kStatusLine1), "顺利完成");
    EXPECT_EQ(FileDates(kDayFile), (std::vector<std::int32_t>{20120510, 20120511, 20120512, 20120520}));

    // Dates that run backwards are not merged, and the end says so.
    ServeBars(Stock(0x1101, "600000"), dp::kAnswerMerge, {20120515, 20120513});
    Press(CDataDownload::kStartButton);
    ASSERT_TRUE(WaitForRunEnd(5));
    EXPECT_EQ(Text(CDataDownload::kStatusLine1), "下载结束，1 个品种的数据未能保存");
    EXPECT_EQ(FileDates(kDayFile), (std::vector<std::int32_t>{20120510, 20120511, 20120512, 20120520}));
}

// A run of the given number of answers is started; the answers wait for
// the dialog's thread, which has not taken any yet.
class DataDownloadStopTest : public DataDownloadTest, public ::testing::WithParamInterface<int> {
protected:
    void StartWaitingRun() {
        OpenListed();
        // Each answer a day of its own, so the file tells which was stored last.
        for (int i = 0; i < GetParam(); ++i) ServeBars(Stock(0x1101, "600000"), dp::kAnswerReplace, {20120401 + i});
        CheckChild(0);
        dialog_->CheckDlgButton(CDataDownload::kCompleteAll, BST_CHECKED);
        const std::size_t asked = quotes_.Requests().size();
        Press(CDataDownload::kStartButton);
        ASSERT_TRUE(quotes_.WaitForRequests(asked + 1, commtest::kNetworkWaitMs));
    }
    HWND StopButton() const { return dialog_->GetDlgItem(CDataDownload::kStartButton)->m_hWnd; }
    void FocusStopButton() { ::SetFocus(StopButton()); }
    // Keys pressed (true) and released in order, then dispatched as the
    // dialog's thread does, through the dialog's own keyboard handling.
    void Keys(std::initializer_list<std::pair<int, bool>> strokes) {
        for (const auto& [vk, down] : strokes) down ? backend_->KeyDown(vk) : backend_->KeyUp(vk);
        MSG msg;
        while (::PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
            if (CWnd::WalkPreTranslateTree(dialog_->m_hWnd, &msg)) continue;
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    void ExpectStopped() {
        EXPECT_EQ(Text(CDataDownload::kStartButton), "开始(&B)");
        EXPECT_NE(Text(CDataDownload::kStatusLine1), "顺利完成");
        EXPECT_EQ(DownloadRequests().size(), 2u);
    }
};

// However few answers are left when it comes, a click on 终止 waiting behind
// them stops the run rather than start another once they are through.
TEST_P(DataDownloadStopTest, AStopClickedWhileAnswersWaitEndsTheRun) {
    ASSERT_NO_FATAL_FAILURE(StartWaitingRun());
    Click(StopButton(), {5, 5});
    EXPECT_EQ(Text(CDataDownload::kStartButton), "开始(&B)");
    EXPECT_NE(Text(CDataDownload::kStatusLine1), "顺利完成");
    EXPECT_TRUE(Tree().IsWindowEnabled());
    EXPECT_EQ(DownloadRequests().size(), 2u);
}

// A press on 终止 whose release comes only after the run ended is let go:
// the release starts no new run.
TEST_P(DataDownloadStopTest, APressHeldOverTheEndStartsNoOtherRun) {
    ASSERT_NO_FATAL_FAILURE(StartWaitingRun());
    testsupport::UiTest::Press(StopButton(), {5, 5});
    ASSERT_TRUE(WaitForRunEnd(2));
    Release(StopButton(), {5, 5});
    EXPECT_EQ(Text(CDataDownload::kStartButton), "开始(&B)");
    EXPECT_EQ(DownloadRequests().size(), 2u);
}

// Space on the focused 终止 and Alt+S wait behind the answers as a click
// does, and stop the run.
TEST_P(DataDownloadStopTest, SpaceWaitingBehindTheAnswersEndsTheRun) {
    ASSERT_NO_FATAL_FAILURE(StartWaitingRun());
    FocusStopButton();
    Keys({{VK_SPACE, true}, {VK_SPACE, false}});
    ExpectStopped();
}

TEST_P(DataDownloadStopTest, AltSWaitingBehindTheAnswersEndsTheRun) {
    ASSERT_NO_FATAL_FAILURE(StartWaitingRun());
    FocusStopButton();
    Keys({{VK_MENU, true}, {'S', true}, {'S', false}, {VK_MENU, false}});
    ExpectStopped();
}

// Space held on 终止 over the run's end is let go; a later Space on the
// button starts a new run.
TEST_P(DataDownloadStopTest, SpaceHeldOverTheEndStartsNoOtherRun) {
    ASSERT_NO_FATAL_FAILURE(StartWaitingRun());
    FocusStopButton();
    Keys({{VK_SPACE, true}});
    ASSERT_TRUE(WaitForRunEnd(2));
    Keys({{VK_SPACE, false}});
    EXPECT_EQ(Text(CDataDownload::kStartButton), "开始(&B)");
    EXPECT_EQ(DownloadRequests().size(), 2u);

    ServeBars(Stock(0x1101, "600000"), dp::kAnswerReplace, {20120514, 20120515});
    Keys({{VK_SPACE, true}, {VK_SPACE, false}});
    EXPECT_TRUE(WaitForRunEnd(3));
}

// The answers still on their way when 终止 stops a run are neither stored
// nor counted by the next run: the stop drops the connection they came on.
// Once the dialog is connected again, the stop's text replaces the
// connection attempt's.
TEST_P(DataDownloadStopTest, AnswersLeftByAStopAreNotTakenByTheNextRun) {
    ASSERT_NO_FATAL_FAILURE(StartWaitingRun());
    const std::size_t logins = quotes_.Logins().size();
    Click(StopButton(), {5, 5});
    ExpectStopped();
    // The click is served at the first look, after at most as many answers
    // as come between looks (fewer when fewer had arrived): no answer queued
    // behind that look is stored.
    const std::vector<std::int32_t> stored = FileDates(kDayFile);
    ASSERT_LE(stored.size(), 1u);
    if (!stored.empty()) {
        EXPECT_LE(stored[0], 20120401 + std::min(GetParam(), CDataDownload::kAnswersBetweenLooks) - 1);
    }
    ASSERT_TRUE(testsupport::WaitUntil([&] { return quotes_.Logins().size() > logins; }, "the login after the stop"));
    ASSERT_TRUE(testsupport::WaitUntil([this] { return Text(CDataDownload::kStatusLine1) == "用户终止"; },
                                       "connected again, the stop's text back"));

    // The next run, for the other market, once the dialog is connected again.
    ServeBars(Stock(0x1201, "000001"), dp::kAnswerReplace, {20120601});
    Tree().SetCheck(Tree().GetChildItem(Tree().GetRootItem()), FALSE);
    CheckChild(1);
    ASSERT_TRUE(testsupport::WaitUntil(
        [this] {
            Press(CDataDownload::kStartButton);
            return Text(CDataDownload::kStartButton) == "终止(&S)";
        },
        "the next run's start"));
    EXPECT_EQ(Text(CDataDownload::kStatusLine1), "用户终止") << "the start keeps the stop's text until the run's first answer";
    ASSERT_TRUE(WaitForRunEnd(3));
    EXPECT_EQ(Text(CDataDownload::kStatusLine1), "顺利完成");
    EXPECT_EQ(FileDates(kDayFile), stored) << "no answer of the stopped run was stored";
    EXPECT_EQ(FileDates("C:\\JolenStar\\data\\国内股票-深证证券\\day\\000001.day"), (std::vector<std::int32_t>{20120601}));
}

INSTANTIATE_TEST_SUITE_P(AnswersLeft, DataDownloadStopTest, ::testing::Values(3, 200));

TEST_F(DataDownloadTest, BadListsAndStartsWithoutChoiceAreRefusedAndAStopEndsTheRun) {
    listedCount_ = 1000;
    OpenListed();
    EXPECT_EQ(Children().size(), 2u) << "the count is cut to the entries that came";
    Press(CDataDownload::kStartButton);
    EXPECT_EQ(Text(CDataDownload::kStatusLine1), "没有选中要下载的项!");

    CheckChild(0);
    Press(CDataDownload::kStartButton);
    Press(CDataDownload::kStartButton);
    EXPECT_EQ(Text(CDataDownload::kStatusLine1), "用户终止");
    EXPECT_EQ(Text(CDataDownload::kStartButton), "开始(&B)");
    EXPECT_TRUE(Tree().IsWindowEnabled());

    // Reconnecting empties the tree; the list comes again after the login.
    ASSERT_TRUE(testsupport::WaitUntil([this] { return DownloadRequests().size() == 2; }, "the stopped run's request"));
    const std::size_t asked = DownloadRequests().size();
    Press(CDataDownload::kReconnectButton);
    EXPECT_TRUE(Children().empty());
    ASSERT_TRUE(testsupport::WaitUntil([this] { return Children().size() == 2; }, "the market list again"));
    EXPECT_EQ(DownloadRequests().size(), asked + 1);
}

TEST_F(DataDownloadTest, HandedOverStocksJoinTheTreeOnce) {
    OpenListed();
    DragDataRecord record;
    const StockCode listed = Stock(0x1101, "600001");
    const StockCode unknown = Stock(0x1101, "999999");
    record.SetStockCode(&listed);
    for (int i = 0; i < 2; ++i) {
        dialog_->SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&record));
    }
    record.SetStockCode(&unknown);
    dialog_->SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(Children(), (std::vector<CString>{"国内股票-上证证券", "国内股票-深证证券", "600001"}));
    HTREEITEM added = Tree().GetChildItem(Tree().GetRootItem());
    added = Tree().GetNextSiblingItem(Tree().GetNextSiblingItem(added));
    EXPECT_TRUE(Tree().GetCheck(added));
}

TEST_F(DataDownloadTest, TheServerModeOffersEveryOperation) {
    SetServerMaintenanceBuild(true);
    OpenListed();
    EXPECT_EQ(Operations().size(), 11u);
    EXPECT_EQ(Operations()[0], "当日数据(服务器使用)");
    EXPECT_TRUE(dialog_->GetDlgItem(CDataDownload::kDataPathButton)->IsWindowVisible());
    Choose(CDataDownload::kDeleteDayBars);
    EXPECT_FALSE(dialog_->GetDlgItem(CDataDownload::kCompleteAll)->IsWindowEnabled());
    EXPECT_TRUE(dialog_->GetDlgItem(CDataDownload::kStartPicker)->IsWindowEnabled());
    CheckChild(0);
    SetDays(15, 15);
    Press(CDataDownload::kStartButton);
    EXPECT_EQ(boxes_, (std::vector<CString>{"您执行了删除服务器数据的操作，确认是否继续?"}));
    ASSERT_TRUE(WaitForStatus("顺利完成"));
    const std::string deleted = DownloadRequests().back();
    EXPECT_EQ(PacketReader(deleted.data(), static_cast<int>(deleted.size())).Get<WORD>(dp::kKindAt), dp::kKindDelete);
}

TEST_F(DataDownloadTest, DialogsInThreadsOfTheirOwnCloseTheProgramWhenTheLastCloses) {
    const HWND main = MakeTopLevel();
    DownloadSharedState::SetMainWindowOnce(main);
    CString caption;
    caption.Format("从 127.0.0.1:%i 下载", static_cast<int>(quotes_.Port()));
    OpenDataDownload();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return WindowsTitled(caption).size() == 1; }, "the first dialog"));
    // 新建下载 in the first dialog opens a second with its own connection.
    ::SendMessage(WindowsTitled(caption)[0], WM_COMMAND, MAKEWPARAM(CDataDownload::kNewDownloadButton, BN_CLICKED), 0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return WindowsTitled(caption).size() == 2; }, "the second dialog"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return quotes_.Logins().size() == 2; }, "two logins"));
    EXPECT_EQ(DownloadSharedState::DialogCount(), 2);

    const std::vector<HWND> dialogs = WindowsTitled(caption);
    ::CheckDlgButton(dialogs[0], CDataDownload::kCloseMainWhenDone, BST_CHECKED);
    ::SendMessage(dialogs[0], WM_COMMAND, MAKEWPARAM(CDataDownload::kCloseMainWhenDone, BN_CLICKED), 0);
    EXPECT_TRUE(DownloadSharedState::ClosesMainWhenDone());
    ::PostMessage(dialogs[0], WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return DownloadSharedState::DialogCount() == 1; }, "the first close"));
    Pump();
    EXPECT_TRUE(Messages(main, {WM_CLOSE}).empty()) << "one dialog is still open";
    ::PostMessage(dialogs[1], WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !Messages(main, {WM_CLOSE}).empty(); }, "the program's close"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return WindowsTitled(caption).empty(); }, "both dialogs gone"));
}

}  // namespace
}  // namespace downloadtest
