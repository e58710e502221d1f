/*
 * Checks which texts the trend region paints as its title or caption for different stocks, modes
 * and styles. A region is drawn into a recording DC, the text records are collected, and each
 * expected string is looked up among them. Most tests call the title drawing directly through
 * TitleOf; small panels draw no title that way, so their caption is tested through a full layout
 * and draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chart/trend/CCutStockTrend.h"
#include "foundation/CPublicData.h"
#include "tests/chart/core/ChartPainterFixture.h"
#include "tests/chart/trend/StockTrendFixture.h"

namespace {

class StockTrendTitleTest : public trendtest::StockTrendTest {
protected:
    // The function-local static makes the registration run once per process, even if the suite is
    // set up again.
    static void SetUpTestSuite() { [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems(); }

    // Paints only the title, between BeginPaint and EndPaint, and returns the texts in the order
    // they were recorded.
    std::vector<std::string> TitleOf(CCutStockTrend& region) {
        charttest::PaintedFigure figure;
        figure.painter.SetDrawRect(CRect(0, 0, 400, 200));
        figure.painter.BeginPaint(&dc_);
        region.DrawTitle(&figure.painter, nullptr);
        figure.painter.EndPaint();
        std::vector<std::string> texts;
        for (const plat::DrawRecord& record : dc_.RecordsOf(plat::DrawOp::Text)) texts.push_back(record.text);
        return texts;
    }
    static bool Holds(const std::vector<std::string>& texts, const char* wanted) {
        // The wanted text goes through CString as well before the comparison, and the whole text
        // must match, not a part of it.
        return std::ranges::find(texts, CString(wanted).str()) != texts.end();
    }

    plat::RecordingDC dc_{400, 200};
};

TEST_F(StockTrendTitleTest, TheTitleNamesTheStockTheChartAndTheMode) {
    auto region = Region();
    region->SetSubIndicator(CCutStockTrend::kModeVolumeRatio, FALSE);
    const std::vector<std::string> texts = TitleOf(*region);
    EXPECT_TRUE(Holds(texts, "浦发银行 600000"));
    EXPECT_TRUE(Holds(texts, "分时"));
    EXPECT_TRUE(Holds(texts, "均线"));
    EXPECT_TRUE(Holds(texts, "成交量"));
    EXPECT_TRUE(Holds(texts, "量比指标"));
    // The width is read after TitleOf has drawn the title.
    EXPECT_GT(region->GetTitleWidth(), 0);
}

// For this market the tick count label takes the place of the volume label, and the average is
// left out.
TEST_F(StockTrendTitleTest, AnExchangeRateHasTicksAndNoAverage) {
    commtest::MarketBuilder(0x8100, 20240503).SubMarket("汇率", 0, {{"USDCNY", "美元人民币", 7000}}).Register();
    auto region = Region(CCutStockTrend::kStyleFullPage, Stock(0x8100, "USDCNY"));
    const std::vector<std::string> texts = TitleOf(*region);
    EXPECT_TRUE(Holds(texts, "跳动量"));
    EXPECT_FALSE(Holds(texts, "均线"));
    EXPECT_FALSE(Holds(texts, "成交量"));
}

TEST_F(StockTrendTitleTest, TheTickAndEtfViewsNameTheirCharts) {
    EXPECT_TRUE(Holds(TitleOf(*Region(CCutStockTrend::kStyleTick)), "TICK图"));

    // Changed only after the tick region has been made and drawn, so just the second region takes
    // the ETF mode.
    view_.GetPageInfo()->secondWord = CCutStockTrend::kModeEtfLines;
    auto etf = Region();
    const std::vector<std::string> lines = TitleOf(*etf);
    EXPECT_TRUE(Holds(lines, "成交价"));
    EXPECT_TRUE(Holds(lines, "IOPV"));
    EXPECT_FALSE(Holds(lines, "分时"));
}

TEST_F(StockTrendTitleTest, PanelsAndPastDaysDrawNoTitleLine) {
    EXPECT_TRUE(TitleOf(*Region(CCutStockTrend::kStyleSmallPanel)).empty());
    EXPECT_TRUE(TitleOf(*Region(CKxBase::kStyleHistory)).empty());
}

TEST_F(StockTrendTitleTest, SmallPanelsDrawTheirCaption) {
    struct Case {
        DWORD style;
        const char* caption;
    };
    constexpr DWORD kCaptioned = CCutStockTrend::kStyleSmallPanel | CCutStockTrend::kStyleCaptioned;
    // The caption style swaps the date for the stock's name and code.
    for (const Case c : {Case{CCutStockTrend::kStyleSmallPanel, "2024/05/03 五"}, Case{kCaptioned, "浦发银行-600000"}}) {
        auto region = Region(c.style);
        region->Layout(CRect(0, 0, 400, 200), &view_, FALSE);
        // A new DC for each case, so a caption drawn by the first cannot satisfy the second.
        plat::RecordingDC dc(400, 200);
        region->Draw(&dc, CRect(0, 0, 400, 200));
        std::vector<std::string> texts;
        for (const plat::DrawRecord& record : dc.RecordsOf(plat::DrawOp::Text)) texts.push_back(record.text);
        EXPECT_TRUE(Holds(texts, c.caption)) << c.caption;
    }
}

}  // namespace
