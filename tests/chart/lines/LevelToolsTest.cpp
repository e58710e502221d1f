/*
 * Checks the drawing tools that derive a set of lines from two points: percent, golden, Gann,
 * speed, cycle and Fibonacci lines. A figure makes each tool by its type number; the tests then
 * read the lines through GetSegment, drag handles, and take labels from a recording device. Levels
 * can come from the style file, so a test that sets them writes the file before it makes the tool.
 * On the plot of 200 pixels a value v stands at y 200 - v, so a higher value has a smaller y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chart/lines/CDrawLineCycle.h"
#include "chart/lines/CDrawLineFibonacci.h"
#include "chart/lines/CDrawLineGann.h"
#include "chart/lines/CDrawLineGolden.h"
#include "chart/lines/CDrawLinePercent.h"
#include "chart/lines/CDrawLineSpeed.h"
#include "foundation/ViewFlagBits.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/sys/ProfileApi.h"
#include "tests/chart/lines/LineToolFixture.h"

namespace {

using linestest::LineToolTest;
using linestest::StyleFile;

// The y of every segment 1 to the handle count, -1 for an empty one.
std::vector<int> SegmentHeights(const CDrawLineTool& tool) {
    std::vector<int> heights;
    for (int index = 1; index <= tool.GetHandleCount(); ++index) {
        const PixelSegment segment = tool.GetSegment(index);
        heights.push_back(segment.IsEmpty() ? -1 : segment.first.y);
    }
    return heights;
}

// Takes the labels in the order they are drawn. The tool really is drawn, and two tests rely on
// that: they read anchors afterwards that differ from the ones the tool was made with.
std::vector<std::string> LabelsOf(CDrawLineTool& tool) {
    plat::RecordingDC dc(200, 200);
    tool.Draw(&dc, CRect(0, 0, 200, 200));
    std::vector<std::string> labels;
    for (const auto& record : dc.RecordsOf(plat::DrawOp::Text)) labels.push_back(record.text);
    return labels;
}

class LevelToolsTest : public LineToolTest {
protected:
    // A tool of the kind made by the figure, point 1 at (50, 100) (value
    // 100) and point 2 at (60, 20) (value 180) unless given.
    CDrawLineTool* Make(int type, const CRect& rect = CRect(50, 100, 60, 20)) {
        CDrawLineTool* tool = figure.CreateLineTool(type, rect);
        // The figure is given the tool and the test keeps a bare pointer, which it does not
        // delete.
        figure.AddUserLine(tool);
        return tool;
    }
};

TEST_F(LevelToolsTest, LevelLinesStandAtTheirShareOfTheMoveAcrossThePlot) {
    // Value 100 + 80 * level, at pixel y 200 - value (truncated).
    CDrawLineTool* percent = Make(30089);
    // Handle count 12: the last number has no level.
    EXPECT_EQ(SegmentHeights(*percent), (std::vector<int>{100, 20, 90, 80, 73, 70, 60, 50, 46, 40, 30, -1}));
    const PixelSegment level = percent->GetSegment(3);
    EXPECT_EQ(level.first.x, 0) << "run across the plot both ways";
    EXPECT_EQ(level.second.x, 200);
    EXPECT_EQ(Make(30088)->GetHandleCount(), 6);
    // Golden levels 1.618 and 2.618 lie beyond point 2 when it is above.
    CDrawLineTool* golden = Make(30087, CRect(50, 180, 60, 140));
    // Point 1 has value 20 here and the move is 40. Level 0.618 gives 44.72 and y 155, and 1.618
    // gives 84.72 and y 115, above point 2 at y 140.
    EXPECT_EQ(SegmentHeights(*golden), (std::vector<int>{180, 140, 170, 164, 160, 155, 115, 75}));
}

TEST_F(LevelToolsTest, LabelsShowTheLevelsAndTheViewCanHideThem) {
    // Nine labels for eleven lines: the two lines through the points have none.
    EXPECT_EQ(LabelsOf(*Make(30089)), (std::vector<std::string>{"12.50%", "25.00%", "33.00%", "37.50%", "50.00%",
                                                                  "62.50%", "66.70%", "75.00%", "87.50%"}));
    EXPECT_EQ(LabelsOf(*Make(30088)), (std::vector<std::string>{"25.00%", "33.00%", "50.00%"}));
    EXPECT_EQ(LabelsOf(*Make(30087, CRect(50, 180, 60, 140))),
              (std::vector<std::string>{"0.236", "0.382", "0.500", "0.618", "1.618", "2.618"}));
    view->SetViewFlags(viewflag::kObjectDrag, FALSE);
    EXPECT_TRUE(LabelsOf(*Make(30089)).empty());
}

TEST_F(LevelToolsTest, APercentToolOnOneBarIsWidenedAndItsLevelsDragOnlyBetweenThePoints) {
    CDrawLineTool* percent = Make(30089, CRect(50, 100, 50, 20));
    // Called for the drawing, not for the labels: afterwards point 2 stands at 51 instead of on
    // point 1's bar.
    LabelsOf(*percent);
    EXPECT_EQ(percent->GetAnchors().x2, 51);
    // Level 0.5's handle (level 4, handle 8) where its line meets point 2's bar.
    EXPECT_EQ(percent->GetHandlePoint(8), CPoint(51, 60));
    // A reference to the tool's own levels, so it shows each change made by the moves below.
    const auto& levels = static_cast<CDrawLinePercent*>(percent)->GetLevels();
    // 100 and 20 are the heights of the points themselves, levels 0 and 1, and 10 and 110 lie
    // outside them. All four are refused and the level stays as it was.
    for (int y : {100, 20, 10, 110}) {
        percent->MoveHandle(8, 51, y, view.get());
        EXPECT_EQ(levels[4], 0.5) << y;
    }
    // y 80 is value 120, 20 of the 80 from point 1 to point 2, so the level becomes 0.25.
    percent->MoveHandle(8, 51, 80, view.get());
    EXPECT_EQ(levels[4], 0.25);
    // A level's handle number is its index plus 4, so handle 4 drags level 0. The levels are not
    // sorted after a drag: 0.5 stays in front, although level 4 is now 0.25.
    percent->MoveHandle(4, 51, 60, view.get());
    EXPECT_EQ(levels[0], 0.5);
    EXPECT_EQ(LabelsOf(*percent).front(), "50.00%");
}

TEST_F(LevelToolsTest, InterleavedZeroLevelsShiftTheLines) {
    WritePrivateProfileString("PercentLine", "Percent", "0.5;0;0;0.25", StyleFile());
    CDrawLineTool* percent = Make(30089);
    // Five handles: the two points, the two levels that are not zero, and one more. Segments
    // follow the places in the list, zeros included, so 4 and 5 fall on the zeros and 0.25, in
    // fourth place, gets no line.
    EXPECT_EQ(SegmentHeights(*percent), (std::vector<int>{100, 20, 60, -1, -1}));
    WritePrivateProfileString("GoldenLine", "Percent", "0.236;0;0.5", StyleFile());
    // 0.236 of 80 is 18.88, so the line stands at value 118.88 and y 81.
    EXPECT_EQ(SegmentHeights(*Make(30087)), (std::vector<int>{100, 20, 81, -1}));
}

TEST_F(LevelToolsTest, GoldenHandlesMoveTheWholeTool) {
    CDrawLineTool* golden = Make(30087);
    const CPoint handle = golden->GetHandlePoint(3);
    ASSERT_EQ(golden->HitTestHandle(handle.x, handle.y, view.get()), 3);
    // Unlike a percent level, a golden handle changes no level: the offset of 5 and -10 is added
    // to both points.
    golden->MoveHandle(3, handle.x + 5, handle.y - 10, view.get());
    EXPECT_EQ(golden->GetRect(), CRect(55, 90, 65, 10));
}

TEST_F(LevelToolsTest, GannLinesAreTheBoxItsGridTheFansAndTheDiagonal) {
    CDrawLineTool* gann = Make(30083, CRect(40, 150, 120, 70));
    ASSERT_EQ(gann->GetHandleCount(), 21);
    int drawn = 0;
    for (int index = 1; index <= 21; ++index) {
        const PixelSegment segment = gann->GetSegment(index);
        ASSERT_FALSE(segment.IsEmpty()) << index;
        ++drawn;
        // Segments 13 to 20 are the fans, which run on to the right or top edge of the plot. The
        // others end within the box from (40, 150) to (120, 70).
        const bool fan = index >= 13 && index <= 20;
        const bool reachesEdge = segment.second.x == 200 || segment.second.y == 0;
        EXPECT_EQ(reachesEdge, fan) << index;
    }
    EXPECT_EQ(drawn, 21);
    EXPECT_TRUE(gann->GetSegment(22).IsEmpty());
    // The first grid lines at 0.125 of the box, across and down.
    EXPECT_EQ(gann->GetSegment(5).first, CPoint(40, 140));
    EXPECT_EQ(gann->GetSegment(9).first, CPoint(50, 150));
    EXPECT_EQ(gann->GetSegment(21).second, CPoint(120, 70));
}

TEST_F(LevelToolsTest, SpeedLinesDrawAFanPerLevelAndTheMainLine) {
    WritePrivateProfileString("RvdSpeedLine", "Percent", "0.25;0.5;0.75", StyleFile());
    CDrawLineTool* speed = Make(30082, CRect(40, 150, 80, 70));
    plat::RecordingDC dc(200, 200);
    speed->Draw(&dc, CRect(0, 0, 200, 200));
    const auto lines = dc.RecordsOf(plat::DrawOp::Line);
    // Three levels from the style file and the main line make four.
    ASSERT_EQ(lines.size(), 4U);
    for (const auto& line : lines) {
        EXPECT_EQ(CPoint(line.points[0]), CPoint(40, 150));
        EXPECT_TRUE(line.points[1].x == 200 || line.points[1].y == 0) << "run on beyond point 2";
    }
}

TEST_F(LevelToolsTest, CycleLinesRepeatTheSpanAndLabelItsLength) {
    CDrawLineTool* cycle = Make(30093, CRect(20, 150, 25, 50));
    std::vector<int> xs;
    for (int index = 1; index <= cycle->GetHandleCount(); ++index) xs.push_back(cycle->GetSegment(index).first.x);
    // The points are 5 bars apart, so line n stands at 20 + 5 * (n - 1), up to 75 for the twelfth.
    EXPECT_EQ(xs, (std::vector<int>{20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75}));
    const PixelSegment first = cycle->GetSegment(1);
    EXPECT_EQ(std::min(first.first.y, first.second.y), 0) << "each line spans the plot's height";
    EXPECT_EQ(std::max(first.first.y, first.second.y), 200);
    EXPECT_EQ(LabelsOf(*cycle), (std::vector<std::string>{"5"}));
}

// The label of the line through point 2, open to the test.
class CycleLabel : public CDrawLineCycle {
public:
    using CDrawLineCycle::CDrawLineCycle;
    using CDrawLineCycle::ZoneLabel;
};

// Anchors read from a ".dawline" file may lie any distance apart.
TEST_F(LevelToolsTest, TheCycleLabelIsTheWholeSpanHoweverFarThePointsLie) {
    CycleLabel cycle(CRect(20, 150, 25, 50), &figure);
    struct Case {
        double x1;
        double x2;
        const char* label;
    };
    // The fraction is dropped and the order of the points does not matter. 2147483648 is one more
    // than a 32-bit int can hold, so the span must be worked out in a wider type.
    for (const Case c : {Case{20, 25.7, "5"}, Case{25, 20, "5"}, Case{-2147483648.0, 0, "2147483648"},
                         Case{0, -2147483648.0, "2147483648"}, Case{-3e9, 3e9, "6000000000"}}) {
        cycle.GetAnchors().x1 = c.x1;
        cycle.GetAnchors().x2 = c.x2;
        EXPECT_EQ(cycle.ZoneLabel(2), c.label) << c.x1 << " " << c.x2;
    }
    // The line through point 1 has no label.
    EXPECT_EQ(cycle.ZoneLabel(1), "");
}

TEST_F(LevelToolsTest, FibonacciLinesStandAtFibonacciBarsWhateverPointTwoWas) {
    CDrawLineTool* fibonacci = Make(30094, CRect(20, 150, 40, 50));
    const std::vector<std::string> labels = LabelsOf(*fibonacci);
    // Point 2 was made at bar 40; after the drawing it stands one bar from point 1.
    EXPECT_EQ(fibonacci->GetAnchors().x2, 21);
    std::vector<int> offsets;
    for (int index = 1; index <= fibonacci->GetHandleCount(); ++index) {
        offsets.push_back(fibonacci->GetSegment(index).first.x - 20);
    }
    EXPECT_EQ(offsets, (std::vector<int>{0, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144}));
    // The lines at offsets 0 and 1, which pass through the points, have no label, and neither has
    // the last one at 144.
    EXPECT_EQ(labels, (std::vector<std::string>{"2", "3", "5", "8", "13", "21", "34", "55", "89"}));
    // The points move only up and down.
    fibonacci->MoveHandle(2, 90, 70, view.get());
    // Of the target (90, 70) only the y is taken.
    EXPECT_EQ(fibonacci->GetRect(), CRect(20, 150, 21, 70));
}

}  // namespace
