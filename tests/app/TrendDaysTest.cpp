/*
 * Drives the intraday trend commands through the running program. The test opens the first listed
 * stock's chart from the quote report, leaves the intraday chart with F5, then sends menu commands
 * to the main window and reads the chart's page record and current region. The steps build on each
 * other, since each command acts on the page the step before left showing.
 */
#include <gtest/gtest.h>

#include "chart/core/PageInfo.h"
#include "chart/core/RequestDispatchApi.h"
#include "chart/trend/CCutStockTrend.h"
#include "foundation/PageWord.h"
#include "frame/ProgramInitApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/afx/CWinThread.h"
#include "shell/CKxControlApp.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "tests/app/SampleReportFixture.h"
#include "tests/views/PageFrameFixture.h"
#include "views/CViewCutPage.h"

namespace trenddaystest {
namespace {

constexpr int kQuotePage = -1;

class TrendDaysTest : public apptest::SampleReportTest {
protected:
    // SendMessage returns after the command is handled, so results can be read on the next line.
    static void Send(UINT id) { AfxGetMainWnd()->SendMessage(WM_COMMAND, id, 0); }
};

// From the K-line page the trend commands show the stock's intraday chart
// of their days in place, today's alone or several days.
TEST_F(TrendDaysTest, TheTrendCommandsShowTheDaysOfTheCurrentStock) {
    CViewCutPage* report = ActiveView(FindOpenPageView(kPageTypeReport, FALSE));
    ASSERT_NE(report, nullptr);
    report->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    report->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    CViewCutPage* chart = ActiveView(FindOpenPageView(kQuotePage, FALSE));
    ASSERT_NE(chart, nullptr);
    // Copied now so that the later check can tell a switch in place from a chart of another stock.
    const StockCode stock = Record(chart).stockCode;
    chart->SendMessage(WM_KEYDOWN, VK_F5, 1);
    // Without this the trend check after the command could pass with nothing done.
    ASSERT_NE(Record(chart).pageWord, pageword::kTrend);

    Send(29940);
    EXPECT_EQ(Record(chart).pageWord, pageword::kTrend);
    EXPECT_EQ(Record(chart).stockCode, stock);
    auto* trend = dynamic_cast<CCutStockTrend*>(chart->GetCurrentRegion());
    ASSERT_NE(trend, nullptr);
    EXPECT_TRUE(trend->HasStyle(CCutStockTrend::kStyleMultiDay));
    // Four days beyond today's; the single-day command below brings this back to 0.
    EXPECT_EQ(trend->GetExtraDays(), 4);

    Send(29858);
    // Fetched again because the command may have put another region in place of the old one.
    trend = dynamic_cast<CCutStockTrend*>(chart->GetCurrentRegion());
    ASSERT_NE(trend, nullptr);
    EXPECT_FALSE(trend->HasStyle(CCutStockTrend::kStyleMultiDay));
    EXPECT_EQ(trend->GetExtraDays(), 0);

    // Back on the K-line, today's trend comes in place too.
    chart->SendMessage(WM_KEYDOWN, VK_F5, 1);
    ASSERT_NE(Record(chart).pageWord, pageword::kTrend);
    Send(29858);
    EXPECT_EQ(Record(chart).pageWord, pageword::kTrend);
    EXPECT_EQ(GetActiveChildFrame(), FindOpenPageView(kQuotePage, FALSE));
}

}  // namespace
}  // namespace trenddaystest
