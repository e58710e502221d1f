#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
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

constexpr int kReportPage = 26201;
constexpr int kQuotePage = -1;
constexpr UINT kStageStatistics = 28716;

class IntervalStatisticsTest : public apptest::SampleReportTest {};

// A right drag over twenty bars of a share's K-line page, then 阶段统计
// from the menu the drag brings: the interval statistics run modally over
// the dates of exactly those bars.
TEST_F(IntervalStatisticsTest, AStageStatisticsChosenAfterARightDragOpensOverTheDraggedBars) {
    CViewCutPage* report = ActiveView(FindOpenPageView(kReportPage, FALSE));
    ASSERT_NE(report, nullptr);
    report->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    report->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    CViewCutPage* chart = ActiveView(FindOpenPageView(kQuotePage, FALSE));
    ASSERT_NE(chart, nullptr);
    chart->SendMessage(WM_KEYDOWN, VK_F5, 1);
    auto* region = dynamic_cast<CCutTechAnalysis*>(chart->GetCurrentRegion());
    ASSERT_NE(region, nullptr);
    plat::Clock::Advance(kRequestDelayMs);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return region->GetMainFigure()->GetBarCount() > 40; }, "the bars"));
    chart->UpdateWindow();
    CDrawTechKLine* main = region->GetMainFigure();
    const int first = main->GetFirstBar() + 5;
    const int last = first + 19;
    const int y = main->GetChartPainter()->GetDrawArea().CenterPoint().y;
    POINT from{static_cast<int>(main->GetBarX(first)), y};
    POINT to{static_cast<int>(main->GetBarX(last)), y};
    for (POINT* point : {&from, &to}) {
        chart->LPtoDP(point);
        chart->ClientToScreen(point);
    }

    std::vector<UINT> menuItems;
    std::optional<std::pair<std::int32_t, std::int32_t>> shown;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::PopupMenu) {
            for (int i = 0; i < ::GetMenuItemCount(request.menu); ++i) menuItems.push_back(::GetMenuItemID(request.menu, i));
            return kStageStatistics;
        }
        if (auto* dialog = dynamic_cast<CAreaStatisticsDlg*>(request.object)) {
            EXPECT_TRUE(dialog->IsKLineForm());
            shown.emplace(dialog->GetStartDate(), dialog->GetEndDate());
        }
        return IDCANCEL;
    });
    backend_->MouseDown(from, VK_RBUTTON);
    backend_->MouseMove(POINT{(from.x + to.x) / 2, y});
    backend_->MouseMove(to);
    backend_->MouseUp(to, VK_RBUTTON);
    Pump();

    EXPECT_EQ(menuItems, (std::vector<UINT>{28714, kStageStatistics, 28739}));
    ASSERT_TRUE(shown.has_value()) << "阶段统计 opened nothing";
    EXPECT_EQ(shown->first, static_cast<std::int32_t>(main->GetBars()[first].time));
    EXPECT_EQ(shown->second, static_cast<std::int32_t>(main->GetBars()[last].time));
}

}  // namespace
}  // namespace intervalstatstest
