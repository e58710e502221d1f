#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "chart/kline/CTechAnalysisObj.h"
#include "chart/kline/BarsUpdate.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/trend/CDrawTMinuteIndicator.h"
#include "chart/trend/CDrawTStockTrend.h"
#include "chart/trend/CDrawTVolume.h"
#include "chart/trend/CDrawTVolumeRatio.h"
#include "chart/trend/MinuteIndicatorStrategy.h"
#include "chart/trend/TrendSeries.h"
#include "disk/files/KLineRecord.h"
#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/FormulaDataContext.h"
#include "formula/FormulaLibrary.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/CPublicData.h"
#include "tests/chart/trend/TrendFigureFixture.h"

namespace trendtest {
namespace {

constexpr char kIndicatorName[] = "TRENDIND";

// One indicator formula, "A:CLOSE;", over three minutes whose closes the
// current data source holds as 10, 30 and 20.
class TrendIndicatorTest : public charttest::ChartPainterTest {
protected:
    static void SetUpTestSuite() {
        ChartPainterTest::SetUpTestSuite();
        GetPublicFormulaObjects().InitSharedObjects(*GetPublicData(), {});
    }
    void SetUp() override {
        ChartPainterTest::SetUp();
        library_.Install();
        SetFormulaDataSource(&GetPublicFormulaObjects().GetDataSource());
        auto expression = std::make_unique<CExpression>();
        expression->SetName(kIndicatorName);
        expression->SetKind(1);
        expression->SetSource("A:CLOSE;");
        ASSERT_EQ(expression->CompileAndCount(), 0);
        expression_ = expression.get();
        auto entry = std::make_unique<CExpValue>();
        entry->SetExpression(std::move(expression));
        GetPublicFormulaObjects().GetFormulaTable(0)->Set(expression_->GetKeyName(), std::move(entry));
        for (std::int32_t close : {1000, 3000, 2000}) {
            KLineRecord bar{};
            bar.time = 20240102 + static_cast<std::int32_t>(bars_.size());
            bar.open = bar.high = bar.low = bar.close = close;
            bars_.push_back(bar);
        }
        GetPublicFormulaObjects().GetDataSource().SetKLineData(bars_.data(), 3, 1, 1, 100, 2, false);
        record_.bars = KLineBarView(&bars_, 3);
    }
    void TearDown() override {
        GetPublicFormulaObjects().GetFormulaTable(0)->RemoveFormula(kIndicatorName, 1);
        GetPublicFormulaObjects().GetDataSource().ClearSeriesCache();
        ChartPainterTest::TearDown();
    }

    // The figure carries the indicator, calculated on the three bars.
    template <class Figure>
    void Calculate(SizedFigure<Figure>& figure) {
        figure.Size(3, 4);
        figure.SetParent(&region_);
        figure.SetIndicator(kIndicatorName, expression_);
        figure.RecalcIndicator({0, &record_, nullptr, 0});
    }

    FakeTrendRegion region_;
    BarsUpdate record_;

private:
    FormulaLibrary library_;
    CExpression* expression_ = nullptr;
    std::vector<KLineRecord> bars_;
};

TEST_F(TrendIndicatorTest, AVolumeFigureDrawsItsIndicatorOnTheIndicatorsOwnAxis) {
    SizedFigure<CDrawTVolume> volume;
    Calculate(volume);
    CTechAnalysisObj* series = volume.GetSeries();
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->GetDataCount(), 3);
    TrendSeries data;
    data.volumes = {5, 6, 7};
    volume.SetTrendSeries(&data);
    volume.SeriesChanged(UpdateOf(3), nullptr);

    volume.Draw(&dc, volume.GetRect());
    // The axis runs over the closes, in display units; the figure's own
    // axis stays that of the volumes.
    const CChartPainter& painter = *volume.GetPainter();
    EXPECT_DOUBLE_EQ(painter.GetMin(), 10.0);
    EXPECT_DOUBLE_EQ(painter.GetMax(), 30.0);
    EXPECT_DOUBLE_EQ(volume.GetMaximum(), 7.0);
}

TEST_F(TrendIndicatorTest, APriceFigureRaisesTheIndicatorAxisToItsPrices) {
    SizedFigure<CDrawTStockTrend> price;
    Calculate(price);
    TrendSeries data;
    data.minutes.resize(3);
    data.minutes[1].price = 90000;
    price.SetTrendSeries(&data);
    price.SeriesChanged(UpdateOf(3, 0, 80000), nullptr, nullptr);
    price.Draw(&dc, price.GetRect());
    // The price axis, 80000 +- 3 rows of 5000 in units of 1000, lies above
    // the closes 10 to 30: both ends rise to it.
    const CChartPainter& painter = *price.GetPainter();
    EXPECT_DOUBLE_EQ(painter.GetMin(), 65.0);
    EXPECT_DOUBLE_EQ(painter.GetMax(), 95.0);
}

// No bars (a new stock before its answer): the lines of the last bars go,
// the formula stays for the next ones.
TEST_F(TrendIndicatorTest, AnEmptyRecordEmptiesTheIndicatorUntilTheNextBars) {
    SizedFigure<CDrawTVolume> volume;
    Calculate(volume);
    const BarsUpdate full = record_;
    record_.bars = KLineBarView();
    volume.RecalcIndicator({0, &record_, nullptr, 0});
    ASSERT_NE(volume.GetSeries(), nullptr);
    EXPECT_EQ(volume.GetSeries()->GetDataCount(), 0);
    volume.Draw(&dc, volume.GetRect());

    volume.RecalcIndicator({0, &full, nullptr, 0});
    EXPECT_EQ(volume.GetSeries()->GetDataCount(), 3);
}

// The index figures keep a hidden cursor's values and divide by their
// unit; the long/short figure leaves a flat range unplotted.
using IndexFigureTest = charttest::ChartPainterTest;

TEST_F(IndexFigureTest, TheIndexFiguresGrowTheirRangeAndTitleTheValueInTheirUnit) {
    CDrawTMinuteIndicator longShort(CRect(0, 0, 400, 200), CRect(), MinuteIndicatorStrategy::LongShort());
    CDrawTMinuteIndicator adl(CRect(0, 0, 400, 200), CRect(), MinuteIndicatorStrategy::Adl());
    const std::int32_t values[] = {300, -200, 500};
    for (CDrawTMinuteIndicator* figure : {&longShort, &adl}) {
        figure->SetDataCount(5);
        figure->SetPeriod(100, 0, FALSE);
        figure->OnUpdate(UpdateOf(3), {values}, nullptr);
        EXPECT_EQ(figure->GetMaximum(), 500);
        EXPECT_EQ(figure->GetMinimum(), -200);
        EXPECT_EQ(figure->GetCursorBar(), 2);
        figure->SetCursorBar(-1, nullptr, nullptr);
        EXPECT_EQ(figure->GetCursorBar(), -1) << "a hidden cursor stays hidden";
        EXPECT_DOUBLE_EQ(figure->MinuteValueItems(2)[1].value, 5.0);
    }
    EXPECT_STREQ(longShort.MinuteValueItems(0)[1].name, " 多空：");
    EXPECT_STREQ(adl.MinuteValueItems(0)[1].name, " ＡＤＬ：");
    longShort.OnUpdate(UpdateOf(0), {values}, nullptr);
    EXPECT_EQ(longShort.GetMaximum(), 0);
    EXPECT_EQ(longShort.GetTitle(), CString("[大盘-多空指标]"));
    EXPECT_EQ(adl.GetTitle(), CString("[大盘-ADL指标]"));
}

// The volume ratio is kept in hundredths: its axis and its title show
// two decimals, and a new layout leaves the newest minute in the title.
TEST_F(IndexFigureTest, TheVolumeRatioShowsHundredthsOfTheNewestMinuteAfterALayout) {
    CDrawTVolumeRatio ratio(CRect(0, 0, 400, 200), CRect());
    const std::int32_t values[] = {153, 120, 69};
    ratio.SetDataCount(5);
    ratio.OnUpdate(UpdateOf(3), {values}, nullptr);
    ratio.SetRect(CRect(0, 0, 400, 160), nullptr);
    EXPECT_EQ(ratio.GetCursorBar(), 2);
    ratio.Draw(&dc, CRect(0, 0, 400, 160));
    const std::vector<std::string> texts = TextStrings();
    EXPECT_NE(std::ranges::find(texts, "0.69"), texts.end()) << "the newest minute in the title";
    EXPECT_NE(std::ranges::find(texts, "0.77"), texts.end()) << "the axis' middle row";
}

}  // namespace
}  // namespace trendtest
