#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include "chart/core/RequestDispatchApi.h"
#include "chart/trend/CCutStockTrend.h"
#include "comm/CommConnection.h"
#include "comm/CommDataManager.h"
#include "comm/FieldIds.h"
#include "comm/MarketTables.h"
#include "disk/info/InfoFolders.h"
#include "disk/files/LocalDataPaths.h"
#include "foundation/AppPath.h"
#include "frame/CKxChildFrame.h"
#include "frame/MainLinkCommands.h"
#include "frame/ProgramInitApi.h"
#include "frame/TransferProgress.h"
#include "grid/CKxGridTable.h"
#include "platform/net/NetClock.h"
#include "platform/sys/Clock.h"
#include "platform/win/Backend.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "sample/SampleMarket.h"
#include "server/SampleQuoteServer.h"
#include "server/TerminalSite.h"
#include "shell/PageFrame.h"
#include "shell/PageTypeApi.h"
#include "tests/app/WiredProgram.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SmallOpenSample.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ui/WaitUntil.h"
#include "tests/views/PageFrameFixture.h"
#include "views/CPageTableWnd.h"
#include "views/CViewCutPage.h"

// The terminal against the sample quote server: the server plays the
// sample's open day in a child process of its own (its own program folder
// and market tables) at an accelerated speed, and the program, started on
// the same sample without that day, logs in over loopback as a user's
// would. The waits are bounded waits on what the program shows, moving the
// program's virtual clock on with the real one as they poll.
namespace livesessiontest {
namespace {

constexpr int kQuotePage = -1;
constexpr WORD kShanghai = 0x1100;
constexpr int kPlayedDate = testsupport::kOpenSampleDate;
constexpr char kServerBody[] = "live-session-server";
constexpr char kServerFolderVariable[] = "JS_LIVE_SERVER_FOLDER";
// Two minutes of the day a second.
constexpr double kServerSpeed = 120;
constexpr int kDroppedReport = -1;
constexpr DWORD kCountdownPace = 10;

// The server of the child: reports its port, then drops its clients on
// SIGUSR1 (reporting it) until SIGTERM.
bool ServeSample(const testsupport::ChildProcess::Report& report) {
    // A test program that dies takes its server with it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const char* folder = std::getenv(kServerFolderVariable);
    if (folder == nullptr) return false;
    setenv("JOLENSTAR_HOME", folder, 1);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGUSR1);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    plat::Backend::Install(std::make_shared<plat::HeadlessBackend>());
    InitLocalDataPaths();
    if (!SampleMarket::Generate(testsupport::SmallOpenSample(), nullptr).written) return false;
    SampleQuoteServer::Settings settings;
    settings.speed = kServerSpeed;
    SampleQuoteServer server(testsupport::SmallOpenSample(), settings);
    if (!server.IsListening()) return false;
    report(server.Port());
    for (int signal = 0; sigwait(&signals, &signal) == 0 && signal == SIGUSR1;) {
        server.DropClients();
        report(kDroppedReport);
    }
    return true;
}
// Each test's program folder is another.
const bool g_pathsReset = (testsupport::AddPerTestReset([] {
                               ResetAppPathCache();
                               ResetLocalDataPaths();
                               ResetInfoProvider();
                           }),
                           true);
const bool g_serverRegistered = testsupport::ChildProcess::Register(kServerBody, ServeSample);

class LiveSessionTest : public viewtest::PageAppTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(SampleMarket::Generate(testsupport::SmallOpenSample(), nullptr).written);
        setenv(kServerFolderVariable, serverFolder_.Path().c_str(), 1);
        server_.emplace(kServerBody);
        const std::optional<int> port = server_->NextReport();
        ASSERT_TRUE(port.has_value()) << "the server did not start";
        ASSERT_TRUE(TerminalSite::PointAt(static_cast<WORD>(*port)));
        // The program's start makes its channels anew, owned by its window.
        GetCommDataManager().CloseAllChannels();
        RearmProgramInit();
        CKxChildFrame::RearmCommunicationStart();
        MainLinkCommands::RearmTimers();
        wired_.emplace();
        PageAppTest::SetUp();
    }
    void TearDown() override {
        GetCommDataManager().CloseAllChannels();
        TransferProgress::Close();
        DiscardPendingRequests();
        RearmProgramInit();
        CKxChildFrame::RearmCommunicationStart();
        PageAppTest::TearDown();
        wired_.reset();
        server_.reset();
    }

    // Waits until the condition holds; meanwhile the program's clock keeps
    // pace with the real one, as a running program's does, so that its
    // connection timers give the server the time they give it there. A
    // faster pace suits a wait on the program's own timers alone.
    static ::testing::AssertionResult RunUntil(const std::function<bool()>& condition, std::string_view what,
                                               DWORD pace = 1) {
        std::uint64_t last = plat::NetClock::NowMs();
        return testsupport::WaitUntil(
            [&] {
                const std::uint64_t now = plat::NetClock::NowMs();
                if (now > last) plat::Clock::Advance(static_cast<DWORD>(now - last) * pace);
                last = now;
                return condition();
            },
            what);
    }
    static DWORD QuoteConnection() {
        CommConnection* connection = GetCommDataManager().FindChannelConnection(1);
        return connection != nullptr && connection->IsConnected() ? connection->Handle() : 0;
    }
    // Connecting, or connected anew.
    static bool Reconnecting(DWORD before) {
        CommConnection* connection = GetCommDataManager().FindChannelConnection(1);
        if (connection == nullptr) return false;
        const LONG status = connection->GetConnectStatus(0);
        return status == 1 || status == 2 || (QuoteConnection() != 0 && QuoteConnection() != before);
    }
    static CViewCutPage* ActiveView(PageFrame* frame) {
        return frame != nullptr ? ViewOfPage(ActivePage(frame)) : nullptr;
    }
    // The 现价 of the report's first row.
    static CString FirstPrice(CKxGridTable* grid) {
        return grid->GetItemText(grid->GetFixedRowCount(), grid->FindColumnByField(kFieldPrice));
    }

    testsupport::TemporaryFolder serverFolder_;
    std::optional<testsupport::ChildProcess> server_;
    std::optional<apptest::WiredProgram> wired_;
};

TEST_F(LiveSessionTest, TheReportAndAnIntradayChartMoveWithThePushesAndCatchUpAfterADroppedConnection) {
    CViewCutPage* report = ActiveView(FindOpenPageView(kPageTypeReport, FALSE));
    ASSERT_NE(report, nullptr);
    ASSERT_NE(report->GetTableWindow(), nullptr);
    auto* grid = dynamic_cast<CKxGridTable*>(report->GetTableWindow()->GetActiveGrid());
    ASSERT_NE(grid, nullptr);

    // The program's tables are of the day before the one played.
    const CMarketTable* shanghai = GetMarketTable(kShanghai);
    ASSERT_NE(shanghai, nullptr);
    // The header is packed: its date is read by value.
    const auto date = [shanghai] { return int{shanghai->marketImage.header.tradeDate}; };
    ASSERT_NE(date(), kPlayedDate);

    ASSERT_TRUE(RunUntil([] { return QuoteConnection() != 0; }, "the login"));
    EXPECT_TRUE(RunUntil([&] { return date() == kPlayedDate; }, "the market tables"));
    EXPECT_TRUE(RunUntil([] { return TransferProgress::Window() == nullptr; }, "the transfer's end"));
    // The report shown before the login asks the server again and follows
    // its pushes: its first price moves at least twice.
    CString price = FirstPrice(grid);
    for (int move = 0; move < 2; ++move) {
        ASSERT_TRUE(RunUntil([&] { return FirstPrice(grid) != price; }, "a moved price")) << move;
        price = FirstPrice(grid);
    }

    // Sorted by 涨幅%, which the server sorts, the rows are the sorted
    // page's, and the first row's price follows the pushes for it.
    const int first = grid->GetFixedRowCount();
    const CStockInfo* unsorted = grid->GetRowStock(first);
    CRect header;
    ASSERT_TRUE(grid->GetCellRect(0, grid->FindColumnByField(kFieldChangePercent), header));
    Click(grid->m_hWnd, header.CenterPoint());
    ASSERT_TRUE(RunUntil([&] { return grid->GetRowStock(first) != unsorted; }, "the sorted page"));
    const CStockInfo* top = grid->GetRowStock(first);
    price = FirstPrice(grid);
    for (int move = 0; move < 2; ++move) {
        ASSERT_TRUE(RunUntil([&] { return FirstPrice(grid) != price; }, "a moved price of the sorted page")) << move;
        ASSERT_EQ(grid->GetRowStock(first), top);
        price = FirstPrice(grid);
    }

    // Enter opens the row's stock on its intraday page, whose line grows
    // minute by minute with the pushes.
    report->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    CViewCutPage* chart = ActiveView(FindOpenPageView(kQuotePage, FALSE));
    ASSERT_NE(chart, nullptr);
    auto* trend = dynamic_cast<CCutStockTrend*>(chart->GetCurrentRegion());
    ASSERT_NE(trend, nullptr);
    ASSERT_TRUE(RunUntil([&] { return trend->GetReceivedCount() > 0; }, "the day's minutes"));
    int minutes = trend->GetReceivedCount();
    ASSERT_TRUE(RunUntil([&] { return trend->GetReceivedCount() > minutes; }, "a pushed minute"));

    // A dropped connection logs in again, and the chart catches up.
    const DWORD before = QuoteConnection();
    server_->Signal(SIGUSR1);
    ASSERT_EQ(server_->NextReport(), kDroppedReport);
    // The channel connects again when its ten-tick countdown from the last
    // probe runs out: a wait on the program's own timer alone.
    ASSERT_TRUE(RunUntil([&] { return Reconnecting(before); }, "a new connection", kCountdownPace));
    ASSERT_TRUE(RunUntil([&] { return QuoteConnection() != 0 && QuoteConnection() != before; }, "a new login"));
    minutes = trend->GetReceivedCount();
    EXPECT_TRUE(RunUntil([&] { return trend->GetReceivedCount() > minutes; }, "a minute after the new login"));
}

}  // namespace
}  // namespace livesessiontest
