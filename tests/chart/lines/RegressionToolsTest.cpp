/*
 * Places the regression line tools on bars with known closes and checks the fitted line, the
 * parallel lines around it, hit testing and storage against values worked out by hand. A test
 * usually fills the figure with SetCloses first, because Fitted drags point 2 to its final bar and
 * the fit reads the bars present at that moment. The last test writes a figure to a memory file
 * and loads it into a second one, with another line stored behind the band.
 */
#include <gtest/gtest.h>

#include <vector>

#include "chart/lines/CDrawLineRegBand.h"
#include "chart/lines/CDrawLineRegChannel.h"
#include "chart/lines/CDrawLineRegression.h"
#include "chart/lines/CDrawLineSegment.h"
#include "platform/core/CArchive.h"
#include "platform/sys/CMemFile.h"
#include "tests/chart/lines/LineToolFixture.h"

namespace {

using linestest::LineToolTest;

// In these tests x is a bar number and a value is 200 minus the pixel y, so a tool placed at y 100
// starts at value 100 and one dragged to y 90 ends at 110.
class RegressionToolsTest : public LineToolTest {
protected:
    // Bars 0 to closes.size() - 1 with the closes; highs and lows 2 away.
    void SetCloses(const std::vector<int>& closes) {
        // Clearing first lets one test lay out a second set of bars halfway through.
        figure.bars.clear();
        for (int close : closes) {
            KLineRecord bar{};
            bar.close = close;
            bar.high = close + 2;
            bar.low = close - 2;
            figure.bars.push_back(bar);
        }
    }
    // A tool of the kind placed from bar first to bar last and fitted, as
    // the end of its drag does.
    template <typename Tool>
    Tool* Fitted(int type, int first, int last) {
        // The cast is unchecked, so type must be the number of Tool: 30090 for the line, 30091 for
        // the band, 30092 for the channel.
        auto* tool = static_cast<Tool*>(figure.CreateLineTool(type, CRect(first, 100, first + 1, 100)));
        figure.AddUserLine(tool);
        tool->MoveHandle(2, last, 90, view.get());
        return tool;
    }
};

TEST_F(RegressionToolsTest, TwoBarsFitThroughBothClosesAndCollinearClosesGiveTheirLine) {
    SetCloses({40, 50, 100, 120, 60});
    auto* two = Fitted<CDrawLineRegression>(30090, 2, 3);
    // The closes of bars 2 and 3 are 100 and 120, and a least-squares line over two points passes
    // through both.
    EXPECT_DOUBLE_EQ(two->GetFittedLine().y1, 100);
    EXPECT_DOUBLE_EQ(two->GetFittedLine().y2, 120);
    EXPECT_EQ(two->GetFittedLine().x1, 2);
    EXPECT_EQ(two->GetFittedLine().x2, 3);

    SetCloses({10, 15, 20, 25, 30, 35, 40, 45, 50, 55});
    // The closes rise 5 a bar from 20 at bar 2, so the line is at 30 on bar 4 and at 40 on bar 6.
    // The other bars reach only 2 away, so these two set the distances.
    figure.bars[4].high = 37;  // 7 above the line
    figure.bars[6].low = 34;   // 6 below it
    auto* band = Fitted<CDrawLineRegBand>(30091, 2, 8);
    EXPECT_DOUBLE_EQ(band->GetFittedLine().y1, 20);
    EXPECT_DOUBLE_EQ(band->GetFittedLine().y2, 50);
    EXPECT_DOUBLE_EQ(band->GetAbove(), 7);
    EXPECT_DOUBLE_EQ(band->GetBelow(), 6);
    EXPECT_DOUBLE_EQ(band->GetUpperLine().y1, 27);
    EXPECT_DOUBLE_EQ(band->GetUpperLine().y2, 57);
    EXPECT_DOUBLE_EQ(band->GetLowerLine().y1, 14);
    EXPECT_DOUBLE_EQ(band->GetLowerLine().y2, 44);
    // The points take the band's corners.
    EXPECT_DOUBLE_EQ(band->GetAnchors().y1, 27);
    // The points pair the start of the upper line, 20 + 7 = 27, with the end of the lower line, 50
    // - 6 = 44.
    EXPECT_DOUBLE_EQ(band->GetAnchors().y2, 44);
}

// The line runs to point 2, past the last bar; it fits the closes of the
// bars there, so over two bars it passes through both closes.
TEST_F(RegressionToolsTest, ASpanPastTheLastBarFitsTheBarsThereAndRunsOnToPointTwo) {
    SetCloses({0, 0, 0, 100, 110});
    auto* band = Fitted<CDrawLineRegBand>(30091, 3, 7);
    EXPECT_DOUBLE_EQ(band->GetFittedLine().y1, 100);
    // Bars 3 and 4 rise by 10, so four bars on from bar 3 the line is at 100 + 4 * 10 = 140.
    EXPECT_DOUBLE_EQ(band->GetFittedLine().y2, 140);
    EXPECT_EQ(band->GetFittedLine().x2, 7);
    // Only the bars there give the extremes.
    EXPECT_DOUBLE_EQ(band->GetAbove(), 2);
    EXPECT_DOUBLE_EQ(band->GetBelow(), 2);
    // With one bar there nothing is fitted: the line stays between its
    // points (values 200 - 100 and 200 - 90).
    auto* one = Fitted<CDrawLineRegression>(30090, 4, 9);
    EXPECT_DOUBLE_EQ(one->GetFittedLine().y1, 100);
    EXPECT_DOUBLE_EQ(one->GetFittedLine().y2, 110);
}

TEST_F(RegressionToolsTest, PointTwoLeftOfPointOneCollapsesOntoItAndKeepsTheLines) {
    SetCloses({10, 20, 30, 40, 50, 60});
    auto* band = Fitted<CDrawLineRegBand>(30091, 1, 4);
    const LineAnchors upper = band->GetUpperLine();
    // Bar 0 lies left of point 1 at bar 1. The points collapse, but the lines of the last fit must
    // stay, which the copy taken before the move shows.
    band->MoveHandle(2, 0, 90, view.get());
    EXPECT_EQ(band->GetAnchors().x2, band->GetAnchors().x1);
    EXPECT_EQ(band->GetUpperLine().y1, upper.y1);
    EXPECT_EQ(band->GetUpperLine().x2, upper.x2);
}

TEST_F(RegressionToolsTest, WithoutBarsTheToolIsThePlainLineBetweenItsPoints) {
    auto* regression = Fitted<CDrawLineRegression>(30090, 20, 80);
    EXPECT_EQ(regression->GetFittedLine().x2, 80);
    EXPECT_DOUBLE_EQ(regression->GetFittedLine().y1, 100);
    EXPECT_DOUBLE_EQ(regression->GetFittedLine().y2, 110);
    auto* band = Fitted<CDrawLineRegBand>(30091, 20, 80);
    EXPECT_TRUE(band->GetSegment(2).IsEmpty()) << "a new band has no outer lines before a fit";
}

TEST_F(RegressionToolsTest, TheChannelsOuterLinesReachTheRightEdgeAndTheLowerLineIsNotHit) {
    SetCloses(std::vector<int>(150, 100));
    // Highs and lows 10 from the flat closes put the outer lines at 110 and 90, clear of the
    // middle line at 100.
    for (KLineRecord& bar : figure.bars) bar.high = 110, bar.low = 90;
    auto* band = Fitted<CDrawLineRegBand>(30091, 20, 80);
    auto* channel = Fitted<CDrawLineRegChannel>(30092, 20, 80);
    // Segment 1 is the middle line, 2 and 3 the outer ones. The band ends all of them at point 2,
    // while the channel carries just the outer ones on to x 200.
    EXPECT_EQ(band->GetSegment(2).second.x, 80);
    EXPECT_EQ(channel->GetSegment(2).second.x, 200);
    EXPECT_EQ(channel->GetSegment(3).second.x, 200);
    EXPECT_EQ(channel->GetSegment(1).second.x, 80);
    // Upper line at 110 (pixel 90), lower at 90 (pixel 110).
    EXPECT_EQ(channel->HitTestHandle(50, 90, view.get()), -2);
    EXPECT_EQ(channel->HitTestHandle(50, 110, view.get()), 0);
}

TEST_F(RegressionToolsTest, AStoredBandReadsBackAsABandAndTheNextLineIntact) {
    SetCloses({10, 20, 30, 40, 50, 60});
    auto* band = Fitted<CDrawLineRegBand>(30091, 1, 4);
    band->SetLineType(30091);
    // The segment is stored behind the band, so a band that reads back more or less than it wrote
    // would spoil the segment's type and values.
    auto* segment = new CDrawLineSegment(CRect(10, 20, 30, 40), &figure);
    segment->SetLineType(30084);
    figure.AddUserLine(segment);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        figure.Serialize(ar);
        // Closing flushes what the archive still buffers, which must happen before the file is
        // rewound and read.
        ar.Close();
    }
    file.SeekToBegin();
    linestest::PlainFigure loaded;
    loaded.SetView(view.get());
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    ASSERT_EQ(loaded.GetUserLines().size(), 2U);
    const auto* read = dynamic_cast<const CDrawLineRegBand*>(loaded.GetUserLines()[0]);
    ASSERT_NE(read, nullptr);
    // The cast above would also accept a class derived from the band, so this one rules out that a
    // channel was created.
    EXPECT_EQ(dynamic_cast<const CDrawLineRegChannel*>(read), nullptr);
    EXPECT_EQ(read->GetAbove(), band->GetAbove());
    EXPECT_EQ(read->GetLowerLine().y2, band->GetLowerLine().y2);
    EXPECT_EQ(loaded.GetUserLines()[1]->GetLineType(), 30084);
    EXPECT_EQ(loaded.GetUserLines()[1]->GetAnchors().y1, segment->GetAnchors().y1);
    EXPECT_EQ(loaded.GetUserLines()[1]->GetAnchors().y2, segment->GetAnchors().y2);
}

}  // namespace
