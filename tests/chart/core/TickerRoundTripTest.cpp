/*
 * Runs the index tickers end to end over a real socket: the status window's request goes through a
 * logged-in channel to a quote server in the test, and the answer must appear in the ticker cells.
 * SetUp prepares markets, server and configuration, opens a page whose MergingFrame completes the
 * login, and waits until both are done. AnswerTickers supplies the server's reply.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "chart/core/TickerRequestApi.h"
#include "comm/CommDataManager.h"
#include "comm/CommThreadData.h"
#include "comm/MarketTables.h"
#include "comm/ServerKinds.h"
#include "disk/road/ServerConfigMerge.h"
#include "frame/CChildFrame.h"
#include "frame/StatusIndexRequestApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/sys/Clock.h"
#include "shell/CStatusBarWnd.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/ShellServices.h"
#include "shell/StatusIndexRequestApi.h"
#include "tests/comm/ChannelFixture.h"
#include "tests/frame/PageFrameFixture.h"
#include "tests/shell/TickerFixture.h"
#include "tests/support/quoteserver/QuoteServer.h"
#include "tests/support/ui/WaitUntil.h"

namespace charttest {
namespace {

const StockCode kTickerShanghai = shelltest::TickerCode(0x1100, "1A0001");

// A batch that holds a ticker request is answered with the Shanghai
// index's quote.
std::vector<std::string> AnswerTickers(std::string_view request) {
    // The two type bytes may stand anywhere in the batch, since the ticker request is one entry
    // among others. Other requests get no answer.
    if (request.find(std::string_view("\x02\x0A", 2)) == std::string_view::npos) return {};
    return {shelltest::TickerAnswer().Record(kTickerShanghai, 3030000, 0).Bytes()};
}

// A page frame that takes the merged server configuration back after a
// login, as the program's start-up messages do.
class MergingFrame : public CChildFrame {
    DECLARE_DYNCREATE(MergingFrame)
public:
    // Counts the merged configurations taken back; SetUp waits for the first before a test may
    // send.
    int merged = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // lParam carries the merge job to the login, and the message ends here. Other messages go
        // on to the page frame, on whose handling the page depends.
        if (message == g_msgGetZelMain && wParam == SubCommand(message, kServerConfigMergedCommand)) {
            ++merged;
            Router().Login().OnServerConfigMerged(reinterpret_cast<ServerConfigJob*>(lParam));
            return 0;
        }
        return CChildFrame::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(MergingFrame, CChildFrame)

// The program's main frame with a page open and channel 1 logged in at a
// quote server on the loopback address.
class TickerRoundTripTest : public frametest::PageFrameTest {
protected:
    void SetUp() override {
        PageFrameTest::SetUp();
        shelltest::AddTickerMarket(0x1100, 1000, {{0x1100, "1A0001", "上证指数", 3000000}});
        shelltest::AddTickerMarket(0x1200, 1000, {{0x1200, "2A01", "深证成指", 10000000}});
        // The server must be listening before the configuration is written, because its port
        // number goes into the server entry.
        ASSERT_TRUE(quotes_.IsListening());
        quotes_.SetRequestHandler(AnswerTickers);
        SetServerKindFlags(-1, 0);
        commtest::WriteServers({commtest::MakeServer("行情测试", "127.0.0.1", quotes_.Port())});
        commtest::InstallSiteConfig(commtest::MakeSiteConfig({"行情测试"}, true));
        // The page's frame makes the channels with the program's set-up;
        // their timers start as the first page starts them.
        frame_ = dynamic_cast<MergingFrame*>(
            Open(RUNTIME_CLASS(CViewCutPage), kPageTypeReport, RUNTIME_CLASS(MergingFrame)));
        ASSERT_NE(frame_, nullptr);
        GetShellServices().sendStatusIndexRequests = &SendTickerRequests;
        GetCommDataManager().CreateChannels(Main()->m_hWnd, g_msgCommData, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE,
                                            FALSE, nullptr);
        GetCommDataManager().StartTimers(TRUE, CommDataManager::kEveryTimer, TRUE);
        // One tick of the test clock makes the channel timers just started come due.
        plat::Clock::Advance(CommThreadData::kTickMs);
        // Both conditions are needed: the login status of kind 1 alone does not show that the
        // frame has taken the merged configuration back.
        ASSERT_TRUE(testsupport::WaitUntil([this] { return GetServerKindStatus(1) == 1 && frame_->merged == 1; },
                                           "the login", commtest::kNetworkWaitMs));
    }
    void TearDown() override {
        // The channels close before the services and market tables are taken away, so no answer
        // arrives after them.
        GetCommDataManager().CloseAllChannels();
        GetShellServices() = ShellServices();
        DestroyAllMarketTables();
        PageFrameTest::TearDown();
    }

    testsupport::QuoteServer quotes_;
    MergingFrame* frame_ = nullptr;
};

TEST_F(TickerRoundTripTest, TheTickersRequestedAtTheServerShowItsQuotes) {
    auto* status = dynamic_cast<CStatusBarWnd*>(ProgramStatusWindow());
    ASSERT_NE(status, nullptr);
    SendStatusIndexRequests();
    ASSERT_TRUE(quotes_.WaitForRequests(1, commtest::kNetworkWaitMs));
    // A reference to the live cells, so each poll below sees what has arrived since. The size is
    // checked before cells[1] is read.
    const auto& cells = status->TickerData().Cells();
    // The answered 3030000 appears as 3030.00, with a plus sign because it lies above the 3000000
    // set up for the index.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return cells.size() > 1 && cells[1].text == "+3030.00 "; },
                                       "the quote in the tickers", commtest::kNetworkWaitMs));
}

}  // namespace
}  // namespace charttest
