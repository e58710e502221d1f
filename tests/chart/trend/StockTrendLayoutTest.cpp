/*
 * Checks how a stock's trend region divides its rectangle among the price, volume and line
 * figures, and how answers, mode changes and a new stock reach those figures. Most tests build a
 * region through the fixture, call Layout or deliver an answer, and then read the figures back
 * through the region's getters. The mode word is written to the view's page info before the region
 * is made, since a new region starts in the mode it finds there. Layout's last argument chooses
 * between the current proportions (TRUE) and the mode's own (FALSE).
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chart/figure/CAreaStatChart.h"
#include "chart/figure/CDrawSplitterBar.h"
#include "chart/trend/CCutStockTrend.h"
#include "chart/trend/CDrawTStockTrend.h"
#include "chart/trend/CDrawTVolume.h"
#include "chart/trend/TrendLineStrategy.h"
#include "tests/chart/trend/StockTrendFixture.h"

namespace {

using trendtest::kShares;
using trendtest::StockTrendTest;

class StockTrendLayoutTest : public StockTrendTest {
protected:
    static int Height(const CKxBase* figure) { return figure->GetRect().Height(); }
    // Gives null for an id that is no splitter bar, so callers pass only the region's two splitter
    // ids.
    static const CDrawSplitterBar* Bar(const CCutStockTrend& region, DWORD id) {
        return dynamic_cast<const CDrawSplitterBar*>(region.FindChild(id));
    }
};

TEST_F(StockTrendLayoutTest, ModesShareTheHeightAmongTheirFigures) {
    auto region = Region();
    // Two thirds of the 300 rows go to the price. CRect's bottom is exclusive, so the price ends
    // at row 199, the volume starts at 201, and row 200 belongs to neither.
    region->Layout(CRect(0, 0, 400, 300), &view_, FALSE);
    EXPECT_EQ(region->GetPriceFigure()->GetRect(), CRect(0, 0, 400, 200));
    EXPECT_EQ(region->GetVolumeFigure()->GetRect(), CRect(0, 201, 400, 300));
    EXPECT_EQ(region->GetUpperSubFigure(), region->GetVolumeFigure());

    region->SetSubIndicator(CCutStockTrend::kModeBuySellForce, FALSE);
    // In this mode the price gets half of 300 and the volume a quarter, 150 to 225, which leaves
    // the last quarter below it. Here the two figures touch without a free row.
    region->Layout(CRect(0, 0, 400, 300), &view_, FALSE);
    EXPECT_EQ(Height(region->GetPriceFigure()), 150);
    EXPECT_EQ(region->GetVolumeFigure()->GetRect(), CRect(0, 150, 400, 225));
}

TEST_F(StockTrendLayoutTest, ANewRectangleStacksTheFiguresInItAgain) {
    auto region = Region();
    region->Layout(CRect(0, 0, 400, 300), &view_, FALSE);
    // No Layout call follows, so SetRect itself must restack the figures: 150 rows give the price
    // 100, and the volume reaches the bottom.
    region->SetRect(CRect(0, 0, 200, 150), &view_);
    EXPECT_EQ(region->GetPriceFigure()->GetRect(), CRect(0, 0, 200, 100));
    EXPECT_EQ(region->GetVolumeFigure()->GetRect().bottom, 150);
}

TEST_F(StockTrendLayoutTest, TheEtfViewShowsItsLinesBelowTheVolume) {
    view_.GetPageInfo()->secondWord = CCutStockTrend::kModeEtfLines;
    auto region = Region();
    region->Layout(CRect(0, 0, 400, 400), &view_, FALSE);
    // The line figure takes the last quarter of the 400 rows.
    EXPECT_EQ(region->GetLineFigure()->GetRect(), CRect(0, 300, 400, 400));
    EXPECT_TRUE(region->GetLineFigure()->IsVisible());
    EXPECT_EQ(region->GetUpperSubFigure(), region->GetLineFigure());
    EXPECT_TRUE(Bar(*region, CCutStockTrend::kLowerSplitterId)->HasNeighbours());
}

TEST_F(StockTrendLayoutTest, KeepingProportionsFollowsADraggedSplitter) {
    auto region = Region();
    region->Layout(CRect(0, 0, 400, 300), &view_, FALSE);
    // The user dragged the bar up to 100.
    region->GetPriceFigure()->SetRect(CRect(0, 0, 400, 100), nullptr);
    region->GetVolumeFigure()->SetRect(CRect(0, 101, 400, 300), nullptr);
    // The price holds 100 of 300 rows, so a third of 600 gives 200. The next call, with FALSE,
    // drops the dragged share and returns to two thirds, 400.
    region->Layout(CRect(0, 0, 400, 600), &view_, TRUE);
    EXPECT_EQ(Height(region->GetPriceFigure()), 200);
    region->Layout(CRect(0, 0, 400, 600), &view_, FALSE);
    EXPECT_EQ(Height(region->GetPriceFigure()), 400);
}

TEST_F(StockTrendLayoutTest, ASliverOfAHeightDoesNotLoseTheVolumesShare) {
    auto region = Region();
    region->Layout(CRect(0, 0, 400, 300), &view_, FALSE);
    // The page comes back from an icon through a height of two pixels.
    region->Layout(CRect(0, 0, 400, 2), &view_, TRUE);
    // Two rows cannot express a split of two to one. Proportions taken from those tiny rectangles
    // would be lost, so 400 of 600 shows that the earlier share outlived them.
    region->Layout(CRect(0, 0, 400, 600), &view_, TRUE);
    EXPECT_EQ(Height(region->GetPriceFigure()), 400);
    EXPECT_EQ(region->GetVolumeFigure()->GetRect(), CRect(0, 401, 400, 600));
}

TEST_F(StockTrendLayoutTest, OpenInterestCannotBeResized) {
    auto region = Region();
    region->Layout(CRect(0, 0, 400, 300), &view_, FALSE);
    EXPECT_TRUE(Bar(*region, CCutStockTrend::kUpperSplitterId)->HasNeighbours());
    // The bars must lose their neighbours through the mode change alone, as no Layout call comes
    // between it and the checks.
    region->SetSubIndicator(CCutStockTrend::kModeOpenInterest, FALSE);
    EXPECT_FALSE(Bar(*region, CCutStockTrend::kUpperSplitterId)->HasNeighbours());
    EXPECT_FALSE(Bar(*region, CCutStockTrend::kLowerSplitterId)->HasNeighbours());
}

TEST_F(StockTrendLayoutTest, AResetShowsEverySlotFromTheFirst) {
    auto region = Region();
    EXPECT_EQ(region->GetPriceFigure()->GetFirstBar(), 0);
    // A day has 241 slots here, numbered 0 to 240, and all of them are shown before any answer has
    // arrived.
    EXPECT_EQ(region->GetPriceFigure()->GetShownCount(), 241);
    EXPECT_EQ(region->GetVolumeFigure()->GetShownCount(), 241);
}

TEST_F(StockTrendLayoutTest, AnswersReachTheFiguresAndAResetClearsThem) {
    auto region = Region();
    Deliver(*region, MinuteAnswer(*region, 1000, {{1000, 100}, {1030, 300}}));
    const CDrawTStockTrend* price = region->GetPriceFigure();
    EXPECT_EQ(price->GetCount(), 2);
    // Addresses are compared because the figure must refer to the region's own series, not to a
    // copy that later pushes would leave behind.
    EXPECT_EQ(price->GetTrendSeries(), &region->GetTrendSeries());
    EXPECT_EQ(&price->GetLines(), &TrendLineStrategy::PriceWithAverage());
    EXPECT_EQ(price->GetBase(), 1000);
    EXPECT_EQ(region->GetVolumeFigure()->GetDataCount(), 2);
    EXPECT_EQ(region->GetVolumeFigure()->GetTrendSeries(), &region->GetTrendSeries());
    // A minute's price lies inside the price figure.
    region->Layout(CRect(0, 0, 400, 300), &view_, FALSE);
    POINT at{};
    ASSERT_EQ(region->GetValuePoint(1, &at, region->GetPriceFigure()), 1);
    EXPECT_TRUE(price->GetRect().PtInRect(at)) << at.x << "," << at.y;

    region->SetStock(Stock(kShares, "600001"));
    // The pointer taken before SetStock is still used, so the figure has to survive a change of
    // stock. Its data is gone at once, while the base is already 500 without an answer for the new
    // stock.
    EXPECT_EQ(price->GetCount(), 0);
    EXPECT_EQ(price->GetBase(), 500);
    EXPECT_EQ(region->GetVolumeFigure()->GetDataCount(), 0);
}

TEST_F(StockTrendLayoutTest, ExchangeRatesGiveThePriceFigureNoAverage) {
    commtest::MarketBuilder(0x8100, 20240503).SubMarket("汇率", 0, {{"USDCNY", "美元人民币", 7000}}).Register();
    auto region = Region(CCutStockTrend::kStyleFullPage, Stock(0x8100, "USDCNY"));
    Deliver(*region, MinuteAnswer(*region, 7000, {{7001, 5}, {7002, 7}}));
    EXPECT_EQ(region->GetPriceFigure()->GetCount(), 2);
    EXPECT_EQ(&region->GetPriceFigure()->GetLines(), &TrendLineStrategy::PriceOnly());
    // Exchange rates count ticks per minute, not a running total.
    EXPECT_EQ(Series(region->GetVolumes(), 2), (std::vector<std::int32_t>{5, 7}));
}

TEST_F(StockTrendLayoutTest, TheEtfViewHasBothFiguresDrawTheirLineSets) {
    view_.GetPageInfo()->secondWord = CCutStockTrend::kModeEtfLines;
    auto region = Region();
    Deliver(*region, MinuteAnswer(*region, 1000, {{1000, 100}}));
    // The two figures must not share one line set, so each is compared by address with its own.
    EXPECT_EQ(&region->GetPriceFigure()->GetLines(), &TrendLineStrategy::LineSetA());
    EXPECT_EQ(&region->GetLineFigure()->GetLines(), &TrendLineStrategy::LineSetB());
}

TEST_F(StockTrendLayoutTest, TheViewOpensTheRegionByItsClassName) {
    CStockInfo* stock = const_cast<CStockInfo*>(Stock(kShares, "600000"));
    // The page's second word is the only place where this test names the mode, so the region can
    // have it only from there.
    view_.GetPageInfo()->secondWord = CCutStockTrend::kModeVolumeRatio;
    view_.OpenRegion(RegionKind::kStockTrend, 0, stock);
    auto* region = dynamic_cast<CCutStockTrend*>(view_.GetCurrentRegion());
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->GetMode(), CCutStockTrend::kModeVolumeRatio);
    EXPECT_NE(region->GetPriceFigure(), nullptr);
    EXPECT_EQ(region->GetStockInfo()->code, stock->code);
    EXPECT_EQ(region->GetPriceFigure()->GetParent(), region);
}

TEST_F(StockTrendLayoutTest, ThePriceFigureKeepsItsValueAxesThroughItsLayout) {
    auto region = Region();
    region->Layout(CRect(0, 0, 400, 300), &view_, FALSE);
    CChartPainter* painter = region->GetPriceFigure()->GetPainter();
    // Layout must leave the text flags set on both sides and keep room for the texts, hence the
    // margins above zero.
    EXPECT_TRUE(painter->HasFlags(CChartPainter::kLeftTexts));
    EXPECT_TRUE(painter->HasFlags(CChartPainter::kRightTexts));
    EXPECT_GT(painter->GetMargins().left, 0);
    EXPECT_GT(painter->GetMargins().right, 0);
}

}  // namespace
