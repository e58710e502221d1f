/*
 * Checks how the volume figure turns a series of volumes into an axis, a title and lines. The
 * tests change the shared series, announce the change through SeriesChanged, and then read the
 * axis or inspect what was drawn on a recording surface. Pushes and complete updates are told
 * apart, because they treat the previous maximum differently. The last test steps a replay and
 * compares its line counts with those of a normal draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "chart/core/ChartValueRange.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/trend/CDrawTVolume.h"
#include "chart/trend/TrendSeries.h"
#include "comm/CStockInfo.h"
#include "platform/gdi/DrawRecord.h"
#include "platform/gdi/RecordingDC.h"
#include "tests/chart/trend/TrendFigureFixture.h"

namespace trendtest {
namespace {

class VolumeFigureTest : public charttest::ChartPainterTest {
protected:
    // The figure is given the address of the series, so a test edits series.volumes first and then
    // calls SeriesChanged to have the axis follow.
    VolumeFigureTest() {
        volume.Size(3, 4);
        volume.SetTrendSeries(&series);
        series.volumes = {100, 300, 200};
    }

    bool DrewText(const std::string& text) const {
        const auto texts = TextStrings();
        return std::ranges::find(texts, text) != texts.end();
    }

    SizedFigure<CDrawTVolume> volume;
    TrendSeries series;
};

TEST_F(VolumeFigureTest, UpdatesWidenTheAxisToTheLargestVolume) {
    volume.SeriesChanged(UpdateOf(3), nullptr);
    EXPECT_DOUBLE_EQ(volume.GetMaximum(), 300.0);
    // The maximum is spread over the four rows set by Size: 300 / 4 = 75.
    EXPECT_DOUBLE_EQ(volume.GetValuePerRow(), 75.0);
    EXPECT_EQ(volume.GetUpdateRect(), volume.GetRect());

    // A push that only extends the day below the maximum keeps the axis
    // and repaints only the drawing area.
    series.volumes[2] = 250;
    volume.SeriesChanged(UpdateOf(3, 2), nullptr);
    EXPECT_DOUBLE_EQ(volume.GetMaximum(), 300.0);
    EXPECT_EQ(volume.GetUpdateRect(), volume.GetPainter()->GetDrawArea());

    // A push keeps the old maximum as its start; a complete update starts
    // afresh.
    series.volumes[2] = 400;
    volume.SeriesChanged(UpdateOf(3, 2), nullptr);
    EXPECT_DOUBLE_EQ(volume.GetMaximum(), 400.0);
    series.volumes[2] = 0x7FFFFFFF;
    volume.SeriesChanged(UpdateOf(3), nullptr);
    // The slot holding 0x7FFFFFFF takes no part in the maximum, and the complete update forgets
    // the earlier 400, which leaves the 300 of slot 1.
    EXPECT_DOUBLE_EQ(volume.GetMaximum(), 300.0);

    volume.SeriesChanged(UpdateOf(0), nullptr);
    EXPECT_DOUBLE_EQ(volume.GetMaximum(), 0.0);
    EXPECT_DOUBLE_EQ(volume.GetValuePerRow(), 0.0);
    EXPECT_EQ(volume.GetDataCount(), 0);
}

TEST_F(VolumeFigureTest, AxisRangeExchange) {
    volume.SeriesChanged(UpdateOf(3), nullptr);
    EXPECT_EQ(volume.TransferAxisRange(nullptr, TRUE), 0);
    ChartValueRange range;
    EXPECT_EQ(volume.TransferAxisRange(&range, FALSE), 1);
    EXPECT_EQ(range.second, 300);
    // FALSE reads the figure's range and TRUE sets it; kKeepValue in a field leaves the figure's
    // own maximum as it was.
    range.second = CDrawTVolume::kKeepValue;
    volume.TransferAxisRange(&range, TRUE);
    EXPECT_DOUBLE_EQ(volume.GetMaximum(), 300.0);
    range.second = 900;
    volume.TransferAxisRange(&range, TRUE);
    EXPECT_DOUBLE_EQ(volume.GetMaximum(), 900.0);
}

TEST_F(VolumeFigureTest, TitleNamesTicksForTheTickMarketClass) {
    volume.SeriesChanged(UpdateOf(3), nullptr);
    CKxDrawObj region;
    CStockInfo stock;
    stock.code.marketType = 0x8123;
    region.SetStockInfo(&stock);
    volume.SetParent(&region);
    volume.Draw(&dc, volume.GetRect());
    EXPECT_TRUE(DrewText("跳动量   "));

    stock.code.marketType = 0x1100;
    region.SetStockInfo(&stock);
    volume.Draw(&dc, volume.GetRect());
    EXPECT_TRUE(DrewText("成交量   "));
    // The volume lines were drawn, one per slot.
    EXPECT_GE(Lines().size(), 6u);
}

// A replay draws the volumes up to its position, its end all of them.
TEST_F(VolumeFigureTest, AReplayDrawsTheVolumesUpToItsPosition) {
    volume.SeriesChanged(UpdateOf(3), nullptr);
    // Each call draws on a fresh surface, so the count belongs to that one draw.
    const auto lines = [this](bool replay) {
        plat::RecordingDC surface(320, 260);
        if (replay) {
            volume.DrawReplay(&surface, volume.GetRect());
        } else {
            volume.Draw(&surface, volume.GetRect());
        }
        return surface.RecordsOf(plat::DrawOp::Line).size();
    };
    const std::size_t whole = lines(false);
    volume.BeginReplay();
    ASSERT_EQ(volume.GetReplayTotal(), 3);
    const std::size_t none = lines(true);
    volume.ReplayStep(1);
    const std::size_t one = lines(true);
    // Steps add up: 1 and then 2 reach the total of 3, where the replay draws as many lines as the
    // normal figure.
    volume.ReplayStep(2);
    EXPECT_LT(none, one);
    EXPECT_LT(one, lines(true));
    EXPECT_EQ(lines(true), whole);
    volume.EndReplay();
    EXPECT_EQ(lines(false), whole);
}

}  // namespace
}  // namespace trendtest
