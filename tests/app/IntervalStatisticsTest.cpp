/*
 * Checks that a right-button drag over a chart followed by a menu choice opens the interval
 * statistics on exactly the dragged range, once for K-line bars and once for intraday minutes. The
 * fixture turns two bar indexes into screen points, plays the mouse input through the backend and
 * answers the menu and the dialog from a modal hook, which copies the dialog's range before
 * cancelling it. Each test first waits for its figure's data, then drags and compares that range
 * with the figure's own dates or clock times.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/trend/CCutStockTrend.h"
#include "chart/trend/CDrawTStockTrend.h"
#include "comm/TradingMinutes.h"
#include "grid/CAreaStatisticsDlg.h"
#include "platform/afx/MenuApi.h"
#include "platform/sys/Clock.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "tests/app/SampleReportFixture.h"
#include "tests/support/ui/WaitUntil.h"

namespace intervalstatstest {
namespace {

constexpr UINT kStageStatistics = 28716;

// What the interval statistics were opened with.
struct Opened {
    bool klineForm = false;
    std::int32_t startDate = 0;
    std::int32_t endDate = 0;
    // Clock times are held as hour times 100 plus minute, so 9:40 is 940.
    std::int32_t startTime = 0;
    std::int32_t endTime = 0;
};

class IntervalStatisticsTest : public apptest::SampleReportTest {
protected:
    // A right drag on the figure from one bar (minute) to another at mid
    // height, 阶段统计 chosen from the menu it brings; the menu's items
    // are noted. A minute is pressed halfway to the next one's x.
    std::optional<Opened> DragAndChooseStatistics(CViewCutPage* chart, CDrawTechKLine& figure, int first, int last) {
        chart->UpdateWindow();
        const int y = figure.GetChartPainter()->GetDrawArea().CenterPoint().y;
        const auto xOf = [&figure](int bar) {
            const float x = figure.GetBarX(bar);
            // The minute after the pressed one is read too. Minutes at x 100 and 103 give 101.5,
            // cut to pixel 101.
            return static_cast<int>(figure.IsTimeFigure() ? (x + figure.GetBarX(bar + 1)) / 2 : x);
        };
        POINT from{xOf(first), y};
        POINT to{xOf(last), y};
        // The order matters: the logical point becomes a client point first, and only that can be
        // shifted to the screen.
        for (POINT* point : {&from, &to}) {
            chart->LPtoDP(point);
            chart->ClientToScreen(point);
        }
        std::optional<Opened> opened;
        // The hook must be in place before the first mouse event and outlast the pump, because the
        // menu and the dialog come up while the input is being handled.
        plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind == plat::ModalKind::PopupMenu) {
                for (int i = 0; i < ::GetMenuItemCount(request.menu); ++i) menuItems.push_back(::GetMenuItemID(request.menu, i));
                // Returning the command's id stands for the user picking that item.
                return kStageStatistics;
            }
            if (auto* dialog = dynamic_cast<CAreaStatisticsDlg*>(request.object)) {
                opened = Opened{dialog->IsKLineForm(), dialog->GetStartDate(), dialog->GetEndDate(), dialog->GetStartTime(),
                                dialog->GetEndTime()};
            }
            // The dialog and any other modal request end as cancelled; without a statistics dialog
            // the result stays empty.
            return IDCANCEL;
        });
        backend_->MouseDown(from, VK_RBUTTON);
        backend_->MouseMove(POINT{(from.x + to.x) / 2, from.y});
        backend_->MouseMove(to);
        backend_->MouseUp(to, VK_RBUTTON);
        Pump();
        return opened;
    }

    // Each drag appends here and nothing clears it, so a second drag in one test would add to the
    // first one's items.
    std::vector<UINT> menuItems;
};

// On a share's K-line page the statistics run over the dates of exactly
// the dragged bars.
TEST_F(IntervalStatisticsTest, AStageStatisticsChosenAfterARightDragOnTheKLineOpensOverTheDraggedBars) {
    CViewCutPage* chart = OpenChart();
    ASSERT_NE(chart, nullptr);
    // F5 takes the opened chart from its intraday region to the K-line region cast to below.
    chart->SendMessage(WM_KEYDOWN, VK_F5, 1);
    auto* region = dynamic_cast<CCutTechAnalysis*>(chart->GetCurrentRegion());
    ASSERT_NE(region, nullptr);
    plat::Clock::Advance(kRequestDelayMs);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return region->GetMainFigure()->GetBarCount() > 40; }, "the bars"));
    CDrawTechKLine* main = region->GetMainFigure();
    // If the first bar is 100, the drag runs from 105 to 124, twenty bars counting both ends.
    const int first = main->GetFirstBar() + 5;

    const std::optional<Opened> opened = DragAndChooseStatistics(chart, *main, first, first + 19);
    EXPECT_EQ(menuItems, (std::vector<UINT>{28714, kStageStatistics, 28739}));
    ASSERT_TRUE(opened.has_value()) << "阶段统计 opened nothing";
    EXPECT_TRUE(opened->klineForm);
    EXPECT_EQ(opened->startDate, static_cast<std::int32_t>(main->GetBars()[first].time));
    EXPECT_EQ(opened->endDate, static_cast<std::int32_t>(main->GetBars()[first + 19].time));
}

// On the intraday page the drag's menu offers 阶段统计 alone, and the
// statistics run over the clock times of the dragged minutes.
TEST_F(IntervalStatisticsTest, AStageStatisticsChosenAfterARightDragOnTheIntradayChartOpensOverTheDraggedMinutes) {
    CViewCutPage* chart = OpenChart();
    ASSERT_NE(chart, nullptr);
    auto* region = dynamic_cast<CCutStockTrend*>(chart->GetCurrentRegion());
    ASSERT_NE(region, nullptr);
    plat::Clock::Advance(kRequestDelayMs);
    // More than 60 minutes cover slots 10 to 40 and slot 41, whose x the drag's end also needs.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return region->GetReceivedCount() > 60; }, "the minutes"));
    CDrawTechKLine* price = region->GetPriceFigure();
    ASSERT_NE(price, nullptr);

    const std::optional<Opened> opened = DragAndChooseStatistics(chart, *price, 10, 40);
    EXPECT_EQ(menuItems, std::vector<UINT>{kStageStatistics});
    ASSERT_TRUE(opened.has_value()) << "阶段统计 opened nothing";
    EXPECT_FALSE(opened->klineForm);
    const WORD market = region->GetStockInfo()->code.marketType;
    // The slot's clock comes in minutes since midnight: 580 gives 9 * 100 + 40, or 940, the form
    // the dialog reports.
    const auto clock = [market](int slot) {
        const int minutes = MinuteIndexToClock(market, slot, nullptr);
        return minutes / 60 * 100 + minutes % 60;
    };
    EXPECT_EQ(opened->startTime, clock(10));
    EXPECT_EQ(opened->endTime, clock(40));
}

}  // namespace
}  // namespace intervalstatstest
