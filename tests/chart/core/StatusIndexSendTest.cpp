/*
 * Tests when the status window's index tickers are asked for, and what request leaves. A click
 * that ends in accepted settings, or a direct SendStatusIndexRequests call as at a page start,
 * runs the SendTickerRequests hook set in the shell services, and the batch ends at the recording
 * offline provider. The status window, the services and the market tables are global, so SetUp and
 * TearDown install and remove them around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/core/RequestDispatchApi.h"
#include "chart/core/TickerRequestApi.h"
#include "comm/MarketTables.h"
#include "frame/StatusIndexRequestApi.h"
#include "platform/base/ByteReader.h"
#include "platform/controls/DialogConstants.h"
#include "shell/CStatusBarWnd.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/IndexBarSettingsApi.h"
#include "shell/ShellServices.h"
#include "shell/StatusIndexRequestApi.h"
#include "tests/frame/RecordingOfflineTarget.h"
#include "tests/shell/TickerFixture.h"
#include "tests/support/ui/UiTest.h"

namespace charttest {
namespace {

// Takes the place of the settings dialog: it answers OK at once and leaves the request unchanged,
// so no modal loop runs.
INT_PTR AcceptIndexBarSettings(CWnd*, IndexBarSettingsRequest&) { return IDOK; }

// The program's status window over the two main indexes; no channel is
// connected, so what is sent reaches the recording offline provider.
class StatusIndexSendTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        shelltest::AddTickerMarket(0x1100, 1000, {{0x1100, "1A0001", "上证指数", 3000000}});
        shelltest::AddTickerMarket(0x1200, 1000, {{0x1200, "2A01", "深证成指", 10000000}});
        GetShellServices().runIndexBarSettings = &AcceptIndexBarSettings;
        GetShellServices().sendStatusIndexRequests = &SendTickerRequests;
    }
    void TearDown() override {
        GetShellServices() = ShellServices();
        // The window may be missing, as one test makes none. It is destroyed before the global
        // pointer to it is cleared.
        if (ProgramStatusWindow() != nullptr) ProgramStatusWindow()->DestroyWindow();
        ProgramStatusWindow() = nullptr;
        DiscardPendingRequests();
        DestroyAllMarketTables();
        UiTest::TearDown();
    }
    CStatusBarWnd* MakeStatusWindow() {
        auto* status = new CStatusBarWnd;
        EXPECT_TRUE(status->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 24),
                                   CWnd::FromHandle(MakeTopLevel()), CStatusBarWnd::kControlId, nullptr));
        ProgramStatusWindow() = status;
        return status;
    }
    // The last batch sent holds the ticker request alone, with both
    // indexes.
    void ExpectTickerBatch(std::size_t sent) {
        // A fatal check, because back() on an empty recording is undefined.
        ASSERT_EQ(offline_.handed.size(), sent);
        plat::ByteReader batch(offline_.handed.back().packet);
        EXPECT_EQ(batch.U16(), kPacketBatch);
        // Type (2) and 14 more bytes reach the entry count at byte 16; the next skip passes the
        // single length word, so the entry starts at byte 20.
        batch.Skip(14);
        EXPECT_EQ(batch.U16(), 1) << "one entry, no code lists";
        batch.Skip(2);
        EXPECT_EQ(batch.U16(), kPacketIndexTickers);
        // The same layout inside the entry: 2 + 14 puts its ticker count at byte 16.
        batch.Skip(14);
        EXPECT_EQ(batch.U16(), 2);
    }

    frametest::RecordingOfflineTarget offline_;
};

TEST_F(StatusIndexSendTest, TheTickersAreAskedForAtOnceAfterTheSettingsOkAndWhenAPageStarts) {
    CStatusBarWnd* status = MakeStatusWindow();
    const std::string answer = shelltest::TickerAnswer()
                                   .Record(shelltest::TickerCode(0x1100, "1A0001"), 3030000, 0)
                                   .Record(shelltest::TickerCode(0x1200, "2A01"), 10000000, 0)
                                   .Bytes();
    // The answer fills the tickers first; the click below needs an index area that is not empty.
    status->ShowIndexTickers(answer.data(), static_cast<int>(answer.size()));
    status->UpdateWindow();
    const BYTE index = GetCurrentRequestIndex();
    const CRect area = status->IndexArea();
    ASSERT_FALSE(area.IsRectEmpty());
    Click(status->m_hWnd, {area.left + 2, area.bottom - 5}, VK_RBUTTON);
    ExpectTickerBatch(1);
    // The cast lets the expected one-byte index wrap from 255 to 0.
    EXPECT_EQ(GetCurrentRequestIndex(), static_cast<BYTE>(index + 1)) << "a new request index";

    SendStatusIndexRequests();
    ExpectTickerBatch(2);
}

// With no status window the call sends nothing and does not use up a request index either.
TEST_F(StatusIndexSendTest, WithoutTickersNothingLeaves) {
    const BYTE index = GetCurrentRequestIndex();
    SendStatusIndexRequests();
    EXPECT_TRUE(offline_.handed.empty());
    EXPECT_EQ(GetCurrentRequestIndex(), index);
}

}  // namespace
}  // namespace charttest
