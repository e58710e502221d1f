#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "chart/core/PageInfo.h"
#include "chart/core/RequestDispatchApi.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/right/CCutRBottom.h"
#include "chart/right/CCutRMainManager.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "disk/files/BarFiles.h"
#include "formula/CZelMainLink.h"
#include "foundation/CPublicData.h"
#include "foundation/ChartFlagBits.h"
#include "frame/SystemCommandIds.h"
#include "platform/sys/Clock.h"
#include "platform/win/ModalHook.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/PageTypeApi.h"
#include "tests/app/SampleReportFixture.h"
#include "tests/support/ui/KLinePageOpen.h"
#include "views/CKxSplitViewBase.h"
#include "views/CViewCutPage.h"
#include "views/ContentMenuApi.h"
#include "views/PageParts.h"

namespace costfigurewindowstest {
namespace {

// The unit contents: the stock panels' cost chart and the day chart.
constexpr UINT kCostPanelContent = 40549;
constexpr UINT kDayChartContent = 40536;

// A split analysis page with the right-hand panel's cost chart in one unit
// and a day chart in each of the two others, all of one page frame.
class CostFigureWindowsTest : public apptest::SampleReportTest {
protected:
    void SetUp() override {
        SampleReportTest::SetUp();
        std::uint32_t& flags = GetPublicData()->ChartFlags()[0];
        savedFlags_ = flags;
        flags = (flags & ~chartflag::kCostOverlay) | chartflag::kCostShown;
        BuildContentMenu();
        frame_ = viewtest::OpenLinkedPage("CKxSplitViewBase", kPageTypeSplit, &holder_);
        ASSERT_NE(frame_, nullptr);
        frame_->MoveWindow(0, 0, 900, 600);
        auto* top = dynamic_cast<CViewCutPage*>(frame_->GetActiveView());
        ASSERT_NE(top, nullptr);
        ASSERT_EQ(top->SplitView(CViewCutPage::kSplitColumns), 1);
        panel_ = Unit(top->GetPane1());
        CViewCutPage* charts = top->GetPane2();
        ASSERT_EQ(charts->SplitView(CViewCutPage::kSplitRows), 1);
        upper_ = Unit(charts->GetPane1());
        lower_ = Unit(charts->GetPane2());
        ASSERT_TRUE(panel_ != nullptr && upper_ != nullptr && lower_ != nullptr);
        // Two shares with a day history.
        std::vector<CStockInfo*> shares;
        CollectMarketStocks(&shares, 0x1101);
        std::erase_if(shares, [](const CStockInfo* stock) {
            const KLineArray* days = ReadLocalDayData(stock->code);
            return days == nullptr || days->empty();
        });
        ASSERT_GE(shares.size(), 2u);
        shares_ = {shares[0], shares[1]};
    }
    void TearDown() override {
        if (frame_ != nullptr && ::IsWindow(frame_->m_hWnd)) frame_->DestroyWindow();
        FreeContentMenu();
        GetPublicData()->ChartFlags()[0] = savedFlags_;
        SampleReportTest::TearDown();
    }

    static CKxSplitViewBase* Unit(CViewCutPage* view) { return dynamic_cast<CKxSplitViewBase*>(view); }
    static CViewCutPage* Content(CKxSplitViewBase* unit) { return ViewOfPage(PageOfWindow(unit->GetActiveTabView())); }
    // The content the unit's menu offers, put into the unit.
    CViewCutPage* Put(CKxSplitViewBase* unit, UINT content) {
        unit->RunContainerCommand(content, 0, 0);
        Pump();
        return Content(unit);
    }
    // The unit's day chart of another share once its bars came.
    CCutTechAnalysis* DayChart(CViewCutPage* view) {
        auto* shown = view != nullptr ? dynamic_cast<CCutTechAnalysis*>(view->GetCurrentRegion()) : nullptr;
        if (shown == nullptr) return nullptr;
        CStockInfo* share = shown->GetMainBlock()->stock == shares_[0]->code ? shares_[1] : shares_[0];
        return testsupport::OpenKLineAndWaitForBars(view, *view->CKxBaseView::GetPageInfo(), share);
    }

    // The cost chart of the panel unit, fed last by the lower unit's day
    // chart (the upper one shows a day chart too); null when it is not.
    CDrawTechKLine* CostFedByTheLowerChart() {
        CViewCutPage* upper = Put(upper_, kDayChartContent);
        lowerChart_ = Put(lower_, kDayChartContent);
        panelView_ = Put(panel_, kCostPanelContent);
        if (panelView_ == nullptr) return nullptr;
        panelView_->ShowPageStock(shares_[0]);
        auto* manager = dynamic_cast<CCutRMainManager*>(panelView_->GetRMainManager());
        if (manager == nullptr || manager->GetPanelMode() != CCutRBottom::kModeCost) return nullptr;
        auto* cost = dynamic_cast<CDrawTechKLine*>(manager->GetRBottom()->GetBottomFigure(CCutRBottom::kModeCost));
        if (cost == nullptr || DayChart(upper) == nullptr) return nullptr;
        CCutTechAnalysis* last = DayChart(lowerChart_);
        return last != nullptr && cost->GetDataBlock() == last->GetMainBlock() ? cost : nullptr;
    }

    std::uint32_t savedFlags_ = 0;
    std::unique_ptr<CKxMultiDocTemplate> holder_;
    CLinkedPageFrame* frame_ = nullptr;
    CKxSplitViewBase* panel_ = nullptr;
    CKxSplitViewBase* upper_ = nullptr;
    CKxSplitViewBase* lower_ = nullptr;
    CViewCutPage* panelView_ = nullptr;
    CViewCutPage* lowerChart_ = nullptr;
    std::array<CStockInfo*, 2> shares_{};
};

// The chart that fed the page's cost chart last is closed with its unit;
// the cost chart is painted again without its bars.
TEST_F(CostFigureWindowsTest, ClosingTheChartThatFedTheCostChartLeavesItNothingToRead) {
    CDrawTechKLine* cost = CostFedByTheLowerChart();
    ASSERT_NE(cost, nullptr);

    const HWND closed = lower_->m_hWnd;
    frame_->SetActiveView(lowerChart_, FALSE);
    frame_->SendMessage(WM_COMMAND, syscmd::kDeleteUnit, 0);
    ASSERT_FALSE(::IsWindow(closed));
    EXPECT_EQ(cost->GetDataBlock(), nullptr);
    panelView_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// 删除单元 picked from the menu of a right click on that chart: the unit
// closes once the click is over, not under the handlers still running.
TEST_F(CostFigureWindowsTest, AUnitClosedFromItsChartsMenuClosesAfterTheClick) {
    CDrawTechKLine* cost = CostFedByTheLowerChart();
    ASSERT_NE(cost, nullptr);
    plat::ModalHook::Scope hook([](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        return request.kind == plat::ModalKind::PopupMenu ? INT_PTR{syscmd::kDeleteUnit} : INT_PTR{IDCANCEL};
    });

    const HWND closed = lower_->m_hWnd;
    CRect area;
    lowerChart_->GetClientRect(&area);
    const LPARAM at = MAKELPARAM(area.CenterPoint().x, area.CenterPoint().y);
    // The chart's drag loop takes the release; the press shows the menu.
    lowerChart_->PostMessage(WM_RBUTTONUP, 0, at);
    lowerChart_->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, at);
    Pump();
    ASSERT_FALSE(::IsWindow(closed));
    EXPECT_EQ(cost->GetDataBlock(), nullptr);
    panelView_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

}  // namespace
}  // namespace costfigurewindowstest
