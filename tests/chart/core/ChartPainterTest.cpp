/*
 * Checks how a chart painter turns rectangles, margins, flags and value ranges into pixels, and
 * how painters reach other figures through shared lists. The fixture's figure has a drawing
 * rectangle of 280 by 240 that leaves a chart of 200 by 200 inside the margins, so the expected
 * numbers can be worked out by hand. The mapping tests set the fractions and the data range first
 * and the drawing rectangle last. Tests that need no figure use a painter with a null owner. The
 * last test covers the free functions that tell missing values from real ones.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/core/CFigureGroup.h"
#include "chart/core/ChartValueApi.h"
#include "tests/chart/core/ChartPainterFixture.h"
#include "tests/chart/core/RegionFixture.h"

namespace charttest {
namespace {

TEST_F(ChartPainterTest, ANewPainterHasItsDefaultMarginsCellsAndColours) {
    TestPainter painter(nullptr);
    EXPECT_EQ(painter.GetMargins(), CRect(66, 0, 50, 0));
    // 0x10000 and 0x40000 are the flags of the left and right margins. The top margin is therefore
    // 0 above, although its record below already has a size of 20.
    EXPECT_EQ(painter.GetFlags(), 0x50010U);
    EXPECT_EQ(painter.GetXCells(), 10);
    EXPECT_EQ(painter.GetYTicks(), 50);
    EXPECT_EQ(painter.GetMargin(1)->size, 20);
    EXPECT_EQ(painter.GetMargin(0x103)->size, 23);  // the low byte names the side
    EXPECT_EQ(painter.GetMargin(4), nullptr);
    EXPECT_EQ(painter.GetColorSlot(CChartPainter::kBackgroundSlot)->id, 47);
    EXPECT_EQ(painter.GetAxisTextItem().id, 24);
}

TEST_F(ChartPainterTest, SetValueRangeKeepsWhatIsPassedAsMinusOne) {
    TestPainter painter(nullptr);
    painter.SetValueRange(1, 9, 3.0, 5.0, 100, 2, 0);
    // -1 means "leave as it is" for the arguments after the minimum and the maximum, so 3.0, 5.0,
    // 100 and 2 from the first call must survive.
    painter.SetValueRange(2, 8, -1.0, -1.0, -1, -1, -1);
    EXPECT_EQ(painter.GetMin(), 2);
    EXPECT_EQ(painter.GetMax(), 8);
    EXPECT_EQ(painter.GetExtra(), 3.0);
    EXPECT_EQ(painter.GetReference(), 5.0);
    EXPECT_EQ(painter.GetDivisor(), 100);
    EXPECT_EQ(painter.GetDecimals(), 2);
    // For the reference, the marker of a missing value is passed over in the same way as -1.
    painter.SetValueRange(2, 8, -1.0, 2147483647.0, -1, -1, -1);
    EXPECT_EQ(painter.GetReference(), 5.0);
}

TEST_F(ChartPainterTest, ValueToYMapsEachAxisKind) {
    struct Case {
        int kind;
        double min, max, value;
        // The result is the distance from the minimum in pixels, cut to a whole number. Kind 4
        // works on logarithms: 100 lies halfway between 10 and 1000, which gives 100 of 200. For
        // kind 5, log 11 / log 100 is about 0.521 and gives 104. In the second equal range the
        // minimum is the missing-value marker and counts as 0, so 0.25 * 200 + 0.5 gives 50.
        int expected;
    };
    // The chart rectangle of the fixture is 200 pixels high.
    const Case cases[] = {
        {0, 0, 100, 25, 50},     {1, 10, 20, 20, 200},     {4, 10, 1000, 100, 100},
        {5, 1, 100, 11, 104},    {7, 0, 100, 50, 100},
        {0, 3, 3, 3.5, 100},     // equal range: (v - min) * H + 0.5
        {0, 2147483647.0, 2147483647.0, 0.25, 50},
        {4, 10, 1000, 0, 0},     // no logarithm of 0
        {5, -1, 10, 5, 0},
    };
    PaintedFigure& figure = MakeFigure();
    for (const Case& c : cases) {
        figure.painter.SetAxisKind(c.kind);
        figure.painter.SetValueRange(c.min, c.max, -1, -1, -1, -1, -1);
        EXPECT_EQ(figure.painter.ValueToY(c.value), c.expected) << c.kind << " " << c.value;
    }
}

TEST_F(ChartPainterTest, TheDrawingRectangleGivesPlotAreaChartRectangleAndPixelMapping) {
    PaintedFigure& figure = MakeFigure();
    TestPainter& painter = figure.painter;
    painter.SetPlotFractions(0.1, 0.0, 0.9, 1.0);
    painter.SetDrawRect(CRect(0, 0, 300, 240));
    // The fractions cut the width of 300 to 30 - 270. The margins of 40 and 20 then leave 70 - 230
    // by 20 - 220, and the size is 230 - 70 = 160.
    EXPECT_EQ(painter.GetPlotArea(), CRect(30, 0, 270, 240));
    EXPECT_EQ(painter.GetDrawArea(), CRect(70, 20, 230, 220));
    EXPECT_EQ(painter.GetSize(), 160);
    EXPECT_EQ(painter.GetSelectRect().top, 1);
    EXPECT_EQ(painter.GetSelectRect().bottom, 19);

    painter.SetXYRange(0, 0, 160, 100);
    painter.SetDrawRect(CRect(0, 0, 300, 240));
    // One unit of x is one pixel and one unit of y is two, with y growing upwards: 70 + 80 = 150
    // and 220 - 100 = 120.
    EXPECT_EQ(painter.ValueToPoint(80, 50), CPoint(150, 120));
    // y stays one pixel inside; x is not clamped.
    EXPECT_EQ(painter.ValueToPoint(400, 500), CPoint(470, 21));
    // x gives 70 - 16 = 54, left of the chart. y would be 320 and is held at 219, one pixel above
    // the bottom.
    EXPECT_EQ(painter.ValueToPoint(-16, -50), CPoint(54, 219));

    // A chart rectangle without width or height maps to x 0, y clamped
    // to the top, then to the bottom.
    painter.SetDrawRect(CRect(0, 0, 100, 40));
    // The plot area is 10 - 90 wide, and two margins of 40 leave no width; two of 20 leave no
    // height either. Both edges lie at 20, so y is raised to 21 and then lowered to 19. Clamping
    // in the other order would give 21.
    EXPECT_EQ(painter.ValueToPoint(80, 50), CPoint(0, 19));
}

TEST_F(ChartPainterTest, MarginRectReturnsOnlyTheFirstStripOfTheFlags) {
    PaintedFigure& figure = MakeFigure();
    const CRect plot = figure.painter.GetPlotArea();
    // Left comes before bottom, and in the next check top before right. A strip runs along the
    // whole side of the plot area, corners included.
    EXPECT_EQ(figure.painter.GetMarginRect(0x10000 | 0x80000), CRect(0, 0, 40, 240));
    EXPECT_EQ(figure.painter.GetMarginRect(0x20000 | 0x40000), CRect(0, 0, 280, 20));
    EXPECT_EQ(figure.painter.GetMarginRect(0x40000), CRect(240, 0, 280, 240));
    EXPECT_EQ(figure.painter.GetMarginRect(0x80000), CRect(0, 220, 280, 240));
    EXPECT_TRUE(figure.painter.GetMarginRect(0x100).IsRectNull());
    EXPECT_EQ(plot, CRect(0, 0, 280, 240));
    // The title lies one pixel inside the top margin, and from left to right it is the chart's 40
    // - 240 moved by one.
    EXPECT_EQ(figure.painter.GetTitleRect(), CRect(41, 1, 241, 19));
}

TEST_F(ChartPainterTest, CalcMarginsFollowsTheFlagsAndTheCompactOption) {
    struct Case {
        DWORD flags;
        int options;
        // Without its flag a side gets 0. The usual layout has the top at 20 and the bottom at 23
        // + 1; the compact one has 20 + 7 and 23 + 3.
        CRect expected;
        // Made from the left record's second number: 45 + 3 = 48, or 45 + 1 = 46 when compact.
        int lineHeight;
    };
    // Left record {66, 45}, top 20, right 50, bottom 23 (the defaults).
    const Case cases[] = {
        {0x50010, 0, CRect(66, 0, 50, 0), 48},
        {0xD0110, 0, CRect(66, 20, 50, 24), 48},
        {0xD0110, 1, CRect(66, 27, 50, 26), 46},
        {0x00110, 0, CRect(0, 20, 0, 0), 48},
    };
    for (const Case& c : cases) {
        TestPainter painter(nullptr);
        painter.SetFlags(c.flags);
        CChartPainter::MarginRecord record;
        EXPECT_EQ(painter.CalcMargins(&record, c.options, nullptr), c.expected) << std::hex << c.flags;
        EXPECT_EQ(record.second, c.lineHeight);
    }
    // Axis labels wider than the usual right margin widen it.
    for (const int measured : {40, 62}) {
        TestPainter painter(nullptr);
        // Sets the measured label width by hand. The usual layout never goes below 50, so 40 gives
        // 50 and 62 stays 62, while the compact one takes the measured width as it is.
        painter.GetMargin(2)->size = measured;
        EXPECT_EQ(painter.CalcMargins(nullptr, 0, nullptr).right, std::max(measured, 50)) << measured;
        EXPECT_EQ(painter.CalcMargins(nullptr, 1, nullptr).right, measured) << measured;
    }
    // With the top-margin flag the top margin stays what it was.
    TestPainter painter(nullptr);
    painter.SetFlags(0x20110);
    painter.SetMargins(0, 33, 0, 0);
    EXPECT_EQ(painter.CalcMargins(nullptr, 0, nullptr).top, 33);
}

TEST_F(ChartPainterTest, RecalcMarginsMeasuresTheSettingsFonts) {
    TestPainter painter(nullptr);
    painter.SetFlags(0xF0110);
    // The sizes come from measuring text on the DC, so the checks below compare the margins with
    // the records and do not fix pixel numbers.
    const CRect margins = painter.RecalcMargins(&dc);
    const CChartPainter::MarginRecord& left = *painter.GetMargin(0);
    EXPECT_GT(left.size, 4);
    EXPECT_EQ(margins.left, left.size);
    EXPECT_EQ(margins.right, std::max(50, painter.GetMargin(2)->size));  // not compact
    EXPECT_EQ(margins.top, painter.GetMargin(1)->size);
    EXPECT_EQ(margins.bottom, painter.GetMargin(3)->size + 1);
    EXPECT_GT(left.second, painter.GetMargin(3)->size - 4);
}

TEST_F(ChartPainterTest, LabelFontHeightsComeFromTheSizeAndTheMargins) {
    struct Case {
        int kind;
        int height;
        int weight;
    };
    PaintedFigure& figure = MakeFigure();  // size 200, top and bottom margins 20
    const Case cases[] = {
        {0, -15, 700},  // 200 / 15 is less than 15
        {1, -15, 700}, {3, -15, 500}, {4, -15, 500}, {5, -15, 500},
        {11, -15, 0},   // at most the top margin less the gap less 2
        {12, -15, 700},
    };
    for (const Case& c : cases) {
        // The return value is the height, and the rest of the font is left in a record shared by
        // all painters. The weight has to be read before the next call changes it.
        EXPECT_EQ(figure.painter.PrepareLabelFont(c.kind), c.height) << c.kind;
        EXPECT_EQ(CChartPainter::GetLabelFont().lfWeight, c.weight) << c.kind;
    }
    figure.painter.SetMargins(40, 30, 40, 12);
    // 840 - 80 and 802 - 30 - 12 both give 760. That is large enough for the size to decide: 760 /
    // 15 gives 50 for kind 0 and 760 / 20 gives 38 for kind 1.
    figure.painter.SetDrawRect(CRect(0, 0, 840, 802));  // size 760
    EXPECT_EQ(figure.painter.PrepareLabelFont(0), -50);
    EXPECT_EQ(figure.painter.PrepareLabelFont(1), -38);
    EXPECT_EQ(figure.painter.PrepareLabelFont(4), -7);   // 12 - 4 - 1
    EXPECT_EQ(figure.painter.PrepareLabelFont(11), -25);  // 30 - 3 - 2
    EXPECT_EQ(figure.painter.PrepareLabelFont(10), -12);
    // The 0 was left by the call for kind 11 just above, so these calls must keep their order.
    EXPECT_EQ(CChartPainter::GetLabelFont().lfWeight, 0);  // unchanged by kind 10
    EXPECT_STREQ(CChartPainter::GetLabelFont().lfFaceName, Gbk("宋体").GetString());
}

TEST_F(ChartPainterTest, TheSelectionOfOneFigureClearsTheOthers) {
    CChartPainter::FigureList figures;
    for (int i = 0; i < 3; ++i) figures.push_back(std::make_unique<PaintedFigure>());
    auto painterOf = [&](int i) { return &static_cast<PaintedFigure&>(*figures[i]).painter; };
    // The painters share one list, which is how a selection in one figure can reach the others and
    // clear theirs.
    for (int i = 0; i < 3; ++i) painterOf(i)->SetFigureLists(&figures, nullptr);

    painterOf(1)->SetSelectRect(1, 2, 3, 4, nullptr, 1);  // mode 1 while nothing is selected
    EXPECT_TRUE(painterOf(1)->GetSelectRect().IsRectEmpty());
    painterOf(1)->SetSelectRect(1, 2, 30, 40, figures[1].get(), 0);
    EXPECT_TRUE(painterOf(1)->HasFlags(CChartPainter::kSelectionActive));
    // The mark is a strip without width on the left edge of the selection, both its sides at x =
    // 1.
    EXPECT_EQ(painterOf(1)->GetSelectMarkRect(), CRect(1, 2, 1, 40));
    painterOf(1)->SetSelectRect(5, 2, 30, 40, nullptr, 1);  // mode 1 moves an active one
    EXPECT_EQ(painterOf(1)->GetSelectRect().left, 5);

    painterOf(2)->SetSelectRect(9, 9, 20, 20, figures[2].get(), 0);
    EXPECT_FALSE(painterOf(1)->HasFlags(CChartPainter::kSelectionActive));
    EXPECT_TRUE(painterOf(1)->GetSelectRect().IsRectEmpty());
    EXPECT_TRUE(painterOf(1)->GetSelectMarkRect().IsRectNull());
    EXPECT_TRUE(painterOf(2)->HasFlags(CChartPainter::kSelectionActive));
    // Mode 2 does not take the passed zeros, so the selection made in mode 0 stays.
    painterOf(2)->SetSelectRect(0, 0, 0, 0, nullptr, 2);
    EXPECT_EQ(painterOf(2)->GetSelectRect(), CRect(9, 9, 20, 20));
}

TEST_F(ChartPainterTest, GroupsAreSearchedInOrderForTheFiguresAndTheirVisibleNeighbours) {
    ListView view;
    TestRegion region(CRect(0, 0, 100, 100), &view);
    std::vector<PaintedFigure*> members;
    for (int i = 0; i < 5; ++i) members.push_back(region.AddObjectChild(std::make_unique<PaintedFigure>()));
    CChartPainter::GroupList groups;
    const auto addGroup = [&](std::initializer_list<int> indexes) {
        groups.push_back(std::make_unique<CFigureGroup>(CRect(), &view, &region));
        // Members are named by id, so the figures have to be children of the region before a group
        // can refer to them.
        for (int i : indexes) groups.back()->AddMember(members[i]->GetId(), FALSE);
    };
    // Figure 0 is in both groups and figure 4 in neither, which gives the searches below a double
    // and a miss.
    addGroup({0, 1});
    addGroup({2, 3, 0});
    members[3]->Show(FALSE, nullptr);
    for (PaintedFigure* member : members) member->painter.SetFigureLists(nullptr, &groups);

    EXPECT_EQ(members[3]->painter.FindFigureGroup(), groups[1].get());
    // A painter can be asked about another figure than its own; the group found is that of the
    // argument.
    EXPECT_EQ(members[0]->painter.FindFigureGroup(members[2]), groups[1].get());
    EXPECT_EQ(members[4]->painter.FindFigureGroup(), nullptr);
    EXPECT_TRUE(members[0]->painter.IsInFirstGroup());
    EXPECT_FALSE(members[2]->painter.IsInFirstGroup());

    CChartPainter& painter = members[0]->painter;
    EXPECT_EQ(painter.NextVisibleFigure(members[0], TRUE), members[1]);
    // Backward from the first member of a group goes on with the next group.
    EXPECT_EQ(painter.NextVisibleFigure(members[0], FALSE), members[2]);
    // The hidden member is passed over, and the end of every group gives none.
    EXPECT_EQ(painter.NextVisibleFigure(members[2], TRUE), members[0]);
    // Figure 0 was just reached through the second group, yet its successor is taken from the
    // first, because the search starts again from the first group on each call.
    EXPECT_EQ(painter.NextVisibleFigure(members[0], TRUE), members[1]);
    EXPECT_EQ(painter.NextVisibleFigure(members[1], TRUE), nullptr);

    // A painter without any lists finds no group and is in none, instead of failing.
    TestPainter loose(nullptr);
    EXPECT_EQ(loose.FindFigureGroup(members[0]), nullptr);
    EXPECT_FALSE(loose.IsInFirstGroup());
}

TEST_F(ChartPainterTest, CornerButtonsAreHitSixteenPixelsApart) {
    PaintedFigure& figure = MakeFigure();
    TestPainter& painter = figure.painter;
    painter.RemoveFlags(CChartPainter::kRightMargin);
    // Left margin: the buttons start one pixel into the plot area.
    EXPECT_EQ(painter.GetCornerRect(2), CRect(1, 0, 1, 20));
    EXPECT_EQ(painter.GetCornerRect(1), CRect(0, 0, 40, 20));
    EXPECT_EQ(painter.HitCornerButton(5, 10, 0x20 | 0x100 | 0x80), 0x20);
    // The first button covers x from 1 and the next starts at 17, so 20 falls on the second. The
    // order is fixed by the button and not by its bit value, as 0x100 comes before 0x80.
    EXPECT_EQ(painter.HitCornerButton(20, 10, 0x20 | 0x100 | 0x80), 0x100);
    // Buttons that are not asked for take up no room: 0x200 is now the first and 0x40 the second.
    EXPECT_EQ(painter.HitCornerButton(20, 10, 0x200 | 0x40), 0x40);
    EXPECT_EQ(painter.HitCornerButton(40, 10, 0x20 | 0x200 | 0x40), 0x40);
    // Three buttons end at 1 + 3 * 16 = 49, so 60 is past the last. In the next check y = 25 lies
    // below the margin of 20.
    EXPECT_EQ(painter.HitCornerButton(60, 10, 0x20 | 0x200 | 0x40), -1);
    EXPECT_EQ(painter.HitCornerButton(5, 25, 0x20), -1);
    // Right margin: they start at the chart's right edge.
    painter.AddFlags(CChartPainter::kRightMargin);
    EXPECT_EQ(painter.HitCornerButton(245, 5, 0x100), 0x100);
    painter.RemoveFlags(CChartPainter::kRightMargin | CChartPainter::kLeftMargin);
    EXPECT_EQ(painter.HitCornerButton(5, 5, 0x20), -1);
}

TEST(ChartValueTest, MarkersOfMissingValuesAreInvalidInEveryType) {
    const int good = 5;
    const int high = 0x7FFFFFFF;
    const int low = static_cast<int>(0x80000000U);
    // With no values given there is nothing invalid, so the answer is true.
    EXPECT_TRUE(AreValuesValid());
    EXPECT_TRUE(AreValuesValid(&good, &good));
    // One marker among the values is enough to make the whole call false.
    EXPECT_FALSE(AreValuesValid(&good, &high));
    EXPECT_FALSE(AreValuesValid(&low));

    const double d = 2147483647.0;
    const double e = -2147483648.0;
    const double fine = 3.5;
    EXPECT_TRUE(AreDoubleValuesValid(&fine));
    EXPECT_FALSE(AreDoubleValuesValid(&fine, &d));
    EXPECT_FALSE(AreDoubleValuesValid(&e));

    const float f = 2147483647.0F;  // rounds to 2^31, beyond every int
    const float g = -2147483648.0F;
    const float h = 12.9F;
    EXPECT_TRUE(AreFloatValuesValid(&h));
    EXPECT_FALSE(AreFloatValuesValid(&f));
    EXPECT_FALSE(AreFloatValuesValid(&h, &g));
}

}  // namespace
}  // namespace charttest
