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

    std::uint32_t savedFlags_ = 0;
    std::unique_ptr<CKxMultiDocTemplate> holder_;
    CLinkedPageFrame* frame_ = nullptr;
    CKxSplitViewBase* panel_ = nullptr;
    CKxSplitViewBase* upper_ = nullptr;
    CKxSplitViewBase* lower_ = nullptr;
    std::array<CStockInfo*, 2> shares_{};
};

// The chart that fed the page's cost chart last is closed with its unit;
// the cost chart is painted again without its bars.
TEST_F(CostFigureWindowsTest, ClosingTheChartThatFedTheCostChartLeavesItNothingToRead) {
    CViewCutPage* upper = Put(upper_, kDayChartContent);
    CViewCutPage* lower = Put(lower_, kDayChartContent);
    CViewCutPage* panel = Put(panel_, kCostPanelContent);
    ASSERT_NE(panel, nullptr);
    panel->ShowPageStock(shares_[0]);
    auto* manager = dynamic_cast<CCutRMainManager*>(panel->GetRMainManager());
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->GetPanelMode(), CCutRBottom::kModeCost);
    auto* cost = dynamic_cast<CDrawTechKLine*>(manager->GetRBottom()->GetBottomFigure(CCutRBottom::kModeCost));
    ASSERT_NE(cost, nullptr);
    ASSERT_NE(DayChart(upper), nullptr);
    CCutTechAnalysis* last = DayChart(lower);
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(cost->GetDataBlock(), last->GetMainBlock()) << "the lower chart fed the cost chart last";

    const HWND closed = lower_->m_hWnd;
    frame_->SetActiveView(lower, FALSE);
    frame_->SendMessage(WM_COMMAND, syscmd::kDeleteUnit, 0);
    ASSERT_FALSE(::IsWindow(closed));
    EXPECT_EQ(cost->GetDataBlock(), nullptr);
    panel->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

}  // namespace
}  // namespace costfigurewindowstest
