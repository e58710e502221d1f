/*
 * Checks the chart painter's texts, ticks, grid lines and frame, mostly by what reaches the device
 * context. A drawing test gets a figure from the fixture, sets cells, range and flags on its
 * painter, draws between BeginPaint and EndPaint and reads back the recorded texts, lines and
 * pixels. Those records pile up during a test, so later checks index past earlier ones or remember
 * a starting size. The expected coordinates come from a plot area of x 40 to 240 and y 20 to 220,
 * larger values having smaller y. Chart flags, fonts and colours come from shared settings, not
 * from the painter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxBase.h"
#include "foundation/CPublicData.h"
#include "foundation/FontItem.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/GdiConstants.h"
#include "chart/core/CFigureGroup.h"
#include "tests/chart/core/ChartPainterFixture.h"
#include "tests/chart/core/RegionFixture.h"

namespace charttest {
namespace {

// A region that answers time labels as "value/kind".
class TimeRegion : public CKxBase {
public:
    // Echoing both arguments lets a test read from the drawn label which minute and which kind the
    // painter asked for.
    CString FormatTimeLabel(int minute, int kind) override {
        CString text;
        text.Format("%d/%d", minute, kind);
        return text;
    }
};

TEST(ChartNumberTest, NumbersAndMultipliersFormatAsLabels) {
    struct Case {
        int decimals;
        double value;
        const char* text;
    };
    // The decimals are held to 0 to 9: -3 prints 7.6 as 8, and 12 gives nine places. A value that
    // rounds to zero keeps its minus sign, -0.04 becoming -0.0.
    const Case numbers[] = {{2, 3.14159, "3.14"}, {0, 12.0, "12"},   {1, -0.04, "-0.0"},
                            {-3, 7.6, "8"},       {12, 0.5, "0.500000000"}};
    for (const Case& c : numbers) EXPECT_EQ(CChartPainter::FormatNumber(c.decimals, c.value), c.text) << c.value;
    const std::pair<int, const char*> suffixes[] = {{10, "x10"},         {100, "x百"},      {10000, "x万"},
                                                    {100000000, "x亿"}, {1000000000, "x10亿"}, {5, "越界"}};
    for (const auto& [multiplier, text] : suffixes) {
        EXPECT_EQ(CChartPainter::UnitSuffix(multiplier), CString(text)) << multiplier;
    }
}

TEST_F(ChartPainterTest, TextIsAnchoredByTheAlignment) {
    PaintedFigure& figure = MakeFigure();
    figure.painter.BeginPaint(&dc);
    // Measured after BeginPaint, so the size is taken with the device context in the state the
    // painter draws in.
    const CSize extent = dc.GetTextExtent(CString("8888"));
    struct Case {
        int horizontal, vertical;
        int x, y;
    };
    // The first number picks left, centre or right as 0, 1, 2, the second top, middle or bottom as
    // 0, 4, 8, the values of the Win32 DT_ constants. Centring moves the origin back by half the
    // text size, right and bottom by all of it.
    const Case cases[] = {
        {0, 0, 100, 100},
        {0, 4, 100, 100 - extent.cy / 2},
        {1, 0, 100 - extent.cx / 2, 100},
        {1, 4, 100 - extent.cx / 2, 100 - extent.cy / 2},
        {2, 4, 100 - extent.cx, 100 - extent.cy / 2},
        {2, 8, 100 - extent.cx, 100 - extent.cy},
        {0, 8, 100, 100 - extent.cy},  // no rule of its own
    };
    for (const Case& c : cases) {
        figure.painter.SetTextAlign(c.horizontal, c.vertical);
        figure.painter.DrawTextAt(100, 100, 0.0, "8888");
        const POINT at = Texts().back().points[0];
        EXPECT_EQ(at.x, c.x) << c.horizontal << "/" << c.vertical;
        EXPECT_EQ(at.y, c.y) << c.horizontal << "/" << c.vertical;
    }
    // The box option outlines the text first, 3 pixels short at the bottom.
    figure.painter.SetTextAlign(0, 0);
    figure.painter.DrawTextAt(50, 60, 0.0, "8888", CChartPainter::kTextBox);
    EXPECT_TRUE(HasLine({50, 60}, {50, 60 + extent.cy - 3}));
    EXPECT_TRUE(HasLine({50 + extent.cx, 60 + extent.cy - 3}, {50 + extent.cx, 60}));
    figure.painter.EndPaint();
}

TEST_F(ChartPainterTest, BottomTextsLabelEveryFifthTickAndSkipTheFirstOnRequest) {
    PaintedFigure& figure = MakeFigure();
    TestPainter& painter = figure.painter;
    painter.SetSecondRange(0, 50, -1, -1, 1, 0, -1);
    painter.AddFlags(CChartPainter::kSkipFirstLabel);
    painter.BeginPaint(&dc);
    painter.SetTextAlign(1, 0);
    painter.DrawBottomTexts();
    painter.EndPaint();
    // 51 positions 4 pixels apart: labels 5, 10, ... 50 every 20 pixels,
    // but for 45, which the closing 50, pulled inside the chart, would cover.
    std::vector<std::string> expected;
    for (int value = 5; value <= 40; value += 5) expected.push_back(std::to_string(value));
    expected.push_back("50");
    EXPECT_EQ(TextStrings(), expected);
    EXPECT_EQ(Texts().front().points[0].y, 224);
    // Ticks between the ends: short ones, and longer ones under labels.
    const auto lines = Lines();
    // Of the 49 inner positions, the 40 that are no multiple of five get a short tick and the
    // eight labelled ones, 5 to 40, a long one. The total of 48 leaves none for 45, whose label
    // was dropped.
    ASSERT_EQ(lines.size(), 48U);
    EXPECT_EQ(std::ranges::count_if(lines, [](const auto& r) { return r.points[1].y == 224; }), 8);
    EXPECT_TRUE(HasLine({44, 220}, {44, 222}));
    EXPECT_TRUE(HasLine({60, 220}, {60, 224}));
}

TEST_F(ChartPainterTest, BottomLabelsThatWouldOverlapAreDropped) {
    PaintedFigure& figure = MakeFigure();
    TestPainter& painter = figure.painter;
    // Labels of up to nine digits do not all fit on 200 pixels. How many remain depends on the
    // font, so the test asks only for at least two, fewer than eleven, and a gap between
    // neighbours.
    painter.SetSecondRange(0, 500000000, -1, -1, 1, 0, -1);
    painter.BeginPaint(&dc);
    painter.SetTextAlign(1, 0);
    painter.DrawBottomTexts();
    painter.EndPaint();
    const auto texts = Texts();
    ASSERT_GE(texts.size(), 2U);
    EXPECT_LT(texts.size(), 11U);
    for (std::size_t i = 1; i < texts.size(); ++i) {
        EXPECT_GT(texts[i].rect.left, texts[i - 1].rect.right) << texts[i].text;
    }
}

TEST_F(ChartPainterTest, TimeLabelsComeFromTheOwnersRegion) {
    TimeRegion region;
    PaintedFigure& figure = MakeFigure();
    figure.SetParent(&region);
    TestPainter& painter = figure.painter;
    painter.AddFlags(CChartPainter::kTimeAxis);
    painter.SetXCells(2);
    // On a time axis the fourth argument is the starting minute and the fifth the minutes per
    // cell: two cells give 100, 130 and 160. The painter asks for kind 3, and for kind 4 on the
    // closing label.
    painter.SetSecondRange(-1, -1, -1, 100, 30, -1, -1);
    painter.BeginPaint(&dc);
    painter.DrawBottomTexts();
    EXPECT_EQ(TextStrings(), (std::vector<std::string>{"100/3", "130/3", "160/4"}));
    // The first and the last label stay inside the chart.
    const auto texts = Texts();
    EXPECT_EQ(texts.front().rect.left, painter.GetDrawArea().left);
    EXPECT_EQ(texts.back().rect.right, painter.GetDrawArea().right);
    // With this style bit on the region the painter asks for kind 2, so the label depends on the
    // owner's style as well as on the painter's own settings.
    region.AddStyle(0x200000);
    EXPECT_EQ(painter.FormatTimeLabel(7, TRUE), "7/2");
    // Without a parent region nothing can format the minute, and the label is empty rather than a
    // raw number.
    figure.SetParent(nullptr);
    EXPECT_EQ(painter.FormatTimeLabel(7, TRUE), "");
    painter.EndPaint();
}

// A narrow chart's time labels, those at the ends pulled inside it, never
// run into each other; the closing label keeps its place.
TEST_F(ChartPainterTest, TimeLabelsPulledInsideAtTheEndsDoNotOverlapTheirNeighbours) {
    TimeRegion region;
    PaintedFigure& figure = MakeFigure();
    figure.SetParent(&region);
    TestPainter& painter = figure.painter;
    painter.AddFlags(CChartPainter::kTimeAxis);
    // Eight cells leave 25 pixels each, and the closing label stands for 1000 + 8 * 30 = 1240.
    // When labels collide, an inner one has to give way.
    painter.SetXCells(8);
    painter.SetSecondRange(-1, -1, -1, 1000, 30, -1, -1);
    painter.BeginPaint(&dc);
    painter.SetTextAlign(1, 0);
    painter.DrawBottomTexts();
    painter.EndPaint();
    // The region is a local of this test and the figure is not, so the figure's parent pointer is
    // cleared before the region goes out of scope.
    figure.SetParent(nullptr);
    const auto texts = Texts();
    ASSERT_GE(texts.size(), 3U);
    EXPECT_EQ(texts.front().rect.left, painter.GetDrawArea().left);
    EXPECT_EQ(texts.back().rect.right, painter.GetDrawArea().right);
    EXPECT_EQ(texts.back().text, "1240/4") << "the closing label";
    for (std::size_t i = 1; i < texts.size(); ++i) {
        EXPECT_GT(texts[i].rect.left, texts[i - 1].rect.right) << texts[i - 1].text << " " << texts[i].text;
    }
}

TEST_F(ChartPainterTest, PlainAxisLabelsAreColouredByTheirSideOfTheMiddle) {
    PaintedFigure& figure = MakeFigure();
    TestPainter& painter = figure.painter;
    painter.AddFlags(CChartPainter::kPlainAxis | CChartPainter::kTopLabel | CChartPainter::kBottomLabel);
    painter.SetValueRange(0, 100, -1, -1, 1, 0, -1);
    painter.BeginPaint(&dc);
    painter.SetTextAlign(2, 4);
    painter.DrawLeftTexts();
    painter.EndPaint();
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 11U);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(texts[i].text, std::to_string(100 - 10 * i));
        // Item 9 colours the labels above the middle, 11 the middle one and 10 those below; i
        // counts from the top, so the colour changes at i = 5, the value 50.
        const int item = i < 5 ? 9 : i == 5 ? 11 : 10;
        EXPECT_EQ(texts[i].color, ItemColour(item)) << i;
    }
    // Labels end gap pixels left of the chart; major ticks start there.
    EXPECT_EQ(texts[5].rect.right, 37);
    EXPECT_TRUE(HasLine({37, 120}, {40, 120}));
    // Row 124 lies between the label rows 120 and 140 and gets a tick of 1 pixel, where a labelled
    // row gets 3.
    EXPECT_TRUE(HasLine({39, 124}, {40, 124}));

    // Without the end flags the first and last labels are left out.
    painter.RemoveFlags(CChartPainter::kTopLabel | CChartPainter::kBottomLabel);
    painter.BeginPaint(&dc);
    painter.DrawLeftTexts();
    painter.SetValueRange(0, 0, -1, -1, -1, -1, -1);
    painter.DrawLeftTexts();  // nothing without a range
    painter.EndPaint();
    EXPECT_EQ(Texts().size(), 11U + 9U);
}

TEST_F(ChartPainterTest, RightTextsShowPercentagesOfTheReference) {
    PaintedFigure& figure = MakeFigure();
    TestPainter& painter = figure.painter;
    painter.AddFlags(CChartPainter::kTopLabel);
    painter.SetYCells(2);
    // The fourth argument is the reference of the percentages. With 0 there is nothing to divide
    // by, and both labels read 0.00%. Two cells without the bottom flag give two labels per pass,
    // the top and the middle.
    painter.SetValueRange(90, 110, -1, 0, 1, 0, -1);
    painter.BeginPaint(&dc);
    painter.DrawRightTexts();
    EXPECT_EQ(TextStrings(), (std::vector<std::string>{"0.00%", "0.00%"}));
    painter.SetValueRange(90, 110, -1, 100, 1, 0, -1);
    painter.DrawRightTexts();
    EXPECT_EQ(Texts()[2].text, "10.00%");
    EXPECT_EQ(Texts()[2].points[0].x, 243);  // left-aligned after the gap
    // (99.996 - 100) / 100 is -0.004%, which rounds to zero and loses its sign; the middle value,
    // 89.998, gives -10.002% and keeps it.
    painter.SetValueRange(80, 99.996, -1, 100, 1, 0, -1);
    painter.DrawRightTexts();
    EXPECT_EQ(Texts()[4].text, "0.00%") << "no minus on a distance shown as 0";
    EXPECT_EQ(Texts()[5].text, "-10.00%") << "below the reference";
    painter.SetValueRange(90, 110, -1, 100, 1, 0, -1);
    painter.AddFlags(CChartPainter::kValueLabels);
    painter.DrawRightTexts();
    EXPECT_EQ(Texts()[6].text, "110");
    painter.SetAxisKind(CChartPainter::kEqualRatioAxis);  // only for linear axes
    painter.DrawRightTexts();
    painter.EndPaint();
    EXPECT_EQ(Texts().size(), 8U);
}

TEST_F(ChartPainterTest, VerticalGridLinesAreDottedWithASolidLineEveryEighth) {
    GetPublicData()->ChartFlags()[0] = 0x8;
    PaintedFigure& figure = MakeFigure();
    TestPainter& painter = figure.painter;
    painter.SetXCells(16);
    painter.SetYCells(0);
    painter.BeginPaint(&dc);
    painter.DrawGrid();
    EXPECT_TRUE(HasLine({140, 21}, {140, 219}));
    EXPECT_EQ(Lines().size(), 1U);
    // Positions are truncated, 52.5 giving column 52. Dots on rows 21, 24 and so on to 219 make
    // (219 - 21) / 3 + 1 = 67.
    const int x1 = 40 + 200 / 16;
    EXPECT_EQ(PixelsAtColumn(x1), 67);  // rows 21 to 219, every third
    EXPECT_EQ(PixelsAtColumn(65), 67);
    EXPECT_EQ(dc.GetPixel(x1, 21), ItemColour(20));
    EXPECT_EQ(dc.GetPixel(x1, 22), RGB(255, 255, 255));

    // With the even-lines flag the even lines are continuous.
    dc.FillSolidRect(0, 0, 320, 260, RGB(255, 255, 255));
    painter.AddFlags(CChartPainter::kSolidEvenLines);
    painter.DrawGrid();
    EXPECT_EQ(PixelsAtColumn(65), 67 + 199);
    EXPECT_EQ(dc.GetPixel(65, 22), ItemColour(20));
    EXPECT_EQ(dc.GetPixel(40 + 3 * 200 / 16, 22), RGB(255, 255, 255));
    painter.EndPaint();
}

TEST_F(ChartPainterTest, HorizontalGridLinesFollowTheAxisKind) {
    GetPublicData()->ChartFlags()[0] = 0x2;
    PaintedFigure& figure = MakeFigure();
    TestPainter& painter = figure.painter;
    painter.SetValueRange(0, 100, -1, -1, -1, -1, -1);
    painter.BeginPaint(&dc);
    // Lists the distinct rows with a dot at x = 41, the first column inside the plot, in the order
    // first drawn. Records pile up, so a later grid only appends rows not seen before.
    const auto rowsDrawn = [this] {
        std::vector<int> rows;
        for (const auto& r : dc.RecordsOf(plat::DrawOp::SetPixel)) {
            if (r.points[0].x == 41 && std::ranges::find(rows, r.points[0].y) == rows.end()) rows.push_back(r.points[0].y);
        }
        return rows;
    };
    painter.SetAxisKind(CChartPainter::kQuarterAxis);
    painter.DrawGrid();
    EXPECT_EQ(rowsDrawn(), (std::vector<int>{70, 120, 170}));
    EXPECT_TRUE(painter.GetAxisValues().empty());

    painter.SetAxisKind(CChartPainter::kGoldenAxis);
    painter.AddFlags(CChartPainter::kPlainAxis);  // the middle line is solid
    painter.DrawGrid();
    // The golden rows lie at about 0.191, 0.382, 0.618 and 0.809 of the height: 20 + 200 * 0.382 =
    // 96.4 becomes row 96. The first three entries are left from the quarter grid.
    EXPECT_EQ(rowsDrawn(), (std::vector<int>{70, 120, 170, 58, 96, 143, 181}));
    EXPECT_TRUE(HasLine({40, 120}, {239, 120}));

    // A formula's reference lines stop the grid rows and survive the grid.
    painter.AddAxisValue(25, FALSE);
    painter.DrawGrid();
    EXPECT_EQ(painter.GetAxisValues(), std::vector<double>{25});
    painter.EndPaint();
}

TEST_F(ChartPainterTest, RatioAxisRowsAreEqualRatiosOfTheRange) {
    GetPublicData()->ChartFlags()[0] = 0x2;
    PaintedFigure& figure = MakeFigure();
    TestPainter& painter = figure.painter;
    painter.SetYCells(2);
    // Two cells from 10 to 1000 mean a factor of 10 per cell, so the one inner row stands for 100
    // and sits at y = 120, where a linear axis would have 505.
    painter.SetValueRange(10, 1000, -1, -1, -1, -1, -1);
    painter.SetAxisKind(CChartPainter::kEqualRatioAxis);
    painter.BeginPaint(&dc);
    painter.DrawGrid();
    painter.EndPaint();
    // 100 lies halfway on the ratio scale.
    EXPECT_EQ(dc.GetPixel(41, 120), ItemColour(19));
    EXPECT_EQ(PixelsAtColumn(41), 1);

    // The labels run from the maximum at the top to the minimum at the bottom.
    painter.AddFlags(CChartPainter::kTopLabel | CChartPainter::kBottomLabel | CChartPainter::kValueLabels);
    painter.BeginPaint(&dc);
    painter.SetTextAlign(2, 4);
    painter.DrawPriceAxisTexts();
    painter.EndPaint();
    const auto texts = Texts();
    ASSERT_EQ(TextStrings(), (std::vector<std::string>{"1000", "100", "10"}));
    const int rows[] = {20, 120, 220};
    for (int i = 0; i < 3; ++i) {
        const int h = texts[i].rect.bottom - texts[i].rect.top;
        EXPECT_EQ(texts[i].points[0].y, static_cast<int>(rows[i] - h / 2.0)) << i;
    }
}

TEST_F(ChartPainterTest, ThePriceAxisLabelsDifferencesInTheFirstGroupAndValuesElsewhere) {
    PaintedFigure& figure = MakeFigure();
    TestPainter& painter = figure.painter;
    painter.SetYCells(2);
    painter.SetValueRange(90, 110, -1, 100, 1, 1, -1);
    painter.AddFlags(CChartPainter::kTopLabel | CChartPainter::kBottomLabel);
    painter.BeginPaint(&dc);
    painter.DrawPriceAxisTexts();  // no groups: values
    EXPECT_EQ(TextStrings(), (std::vector<std::string>{"110.0", "100.0", "90.0"}));

    ListView view;
    CKxBase region;
    figure.SetParent(&region);
    region.m_arrChildren.push_back(&figure);
    CChartPainter::GroupList groups;
    groups.push_back(std::make_unique<CFigureGroup>(CRect(), &view, &region));
    // Membership in the first group turns the left labels from values into distances from the
    // reference 100: 110 reads 10.00, with two decimals where the plain value had the one set on
    // the range.
    groups.back()->AddMember(figure.GetId(), FALSE);
    painter.SetFigureLists(nullptr, &groups);
    painter.DrawPriceAxisTexts();
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 6U);
    EXPECT_EQ(texts[3].text, "10.00");
    EXPECT_EQ(texts[3].color, ItemColour(9));
    EXPECT_EQ(texts[4].text, "0.00");
    EXPECT_EQ(texts[4].color, ItemColour(11));
    EXPECT_EQ(texts[5].text, "-10.00");
    EXPECT_EQ(texts[5].color, ItemColour(10));

    // On the right: percentages of the reference, signed below it.
    painter.DrawPriceAxisRightTexts();
    EXPECT_EQ(Texts()[6].text, "10.00%");
    EXPECT_EQ(Texts()[6].rect.right, 278);
    EXPECT_EQ(Texts()[7].text, "0.00%");
    EXPECT_EQ(Texts()[8].text, "-10.00%");
    EXPECT_EQ(Texts()[8].color, ItemColour(10));
    painter.EndPaint();

    // In the margin measured in a large axis font every percent label, a
    // fall's minus too, starts clear of the axis line.
    FontItem* axisFont = GetPublicData()->GetFontItem(2011);
    // The font belongs to the shared settings, so the usual one is set aside and put back at the
    // end; later tests would otherwise measure with the larger font.
    std::unique_ptr<CFont> usual = std::move(axisFont->font);
    LOGFONT look{};
    look.lfHeight = -20;
    std::strcpy(look.lfFaceName, "宋体");
    axisFont->font = std::make_unique<CFont>();
    ASSERT_TRUE(axisFont->font->CreateFontIndirect(&look));
    painter.AddFlags(CChartPainter::kRightMargin);
    // The margin depends on the axis font and on the margin flag, so this has to follow both
    // changes and precede the reading of GetMargins.
    painter.RecalcMargins(&dc);
    painter.SetDrawRect(CRect(0, 0, 280, 240));
    // The bottom label becomes (10 - 100) / 100 = -90.00%, whose minus makes it wider than the
    // 10.00% at the top.
    painter.SetValueRange(10, 110, -1, 100, 1, 1, -1);
    const std::size_t before = Texts().size();
    painter.BeginPaint(&dc);
    painter.DrawPriceAxisRightTexts();
    painter.EndPaint();
    const auto percents = Texts();
    EXPECT_EQ(percents.back().text, "-90.00%");
    const int axisLine = 280 - painter.GetMargins().right;
    for (std::size_t i = before; i < percents.size(); ++i) {
        EXPECT_GE(percents[i].rect.left, axisLine + CChartPainter::kRightLabelMargin) << percents[i].text;
    }
    axisFont->font = std::move(usual);
}

TEST_F(ChartPainterTest, PriceLabelsWiderThanTheMarginAreScaledWithAUnit) {
    PaintedFigure& figure = MakeFigure();
    TestPainter& painter = figure.painter;
    painter.SetYCells(2);
    // 30 pixels are too few for 90000000 in full, which forces the painter to divide the labels
    // and add a unit text.
    painter.GetMargin(0)->size = 30;
    painter.SetValueRange(0, 90000000, -1, -1, 1, 0, -1);
    painter.AddFlags(CChartPainter::kTopLabel | CChartPainter::kValueLabels);
    painter.BeginPaint(&dc);
    painter.SetTextAlign(2, 4);
    painter.DrawPriceAxisTexts();
    painter.EndPaint();
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 3U);
    const plat::DrawRecord& unit = texts.back();
    // The multiplier depends on the font's width, so the test finds it by comparing suffixes. With
    // 10000, for example, the labels would be 9000 and 4500.
    int multiplier = 10;
    while (multiplier <= 100000000 && CChartPainter::UnitSuffix(multiplier).GetString() != unit.text) multiplier *= 10;
    ASSERT_LE(multiplier, 100000000) << unit.text;
    EXPECT_EQ(texts[0].text, std::to_string(90000000 / multiplier));
    EXPECT_EQ(texts[1].text, std::to_string(45000000 / multiplier));
    // The unit is boxed, above the last tick, in the inverse background.
    EXPECT_EQ(unit.color, ~ItemColour(4) & 0xFFFFFF);
    // The unit is centred on row 212, 8 pixels above the plot's bottom, and keeps the same 3 pixel
    // gap to the axis as the labels.
    EXPECT_EQ(unit.points[0].y, 212 - (unit.rect.bottom - unit.rect.top) / 2);
    EXPECT_EQ(unit.rect.right, 37);
}

// A value label on the right that would reach the axis line (at 240) is
// scaled with a unit, also when the scaled label rounds up to another
// digit or a negative minimum's sign makes it wider than the maximum's:
// every label and the unit start a label margin past the line (four
// cells: the unit takes the lowest row, a negative label the one above).
TEST_F(ChartPainterTest, RightValueLabelsKeepClearOfTheAxisLine) {
    // Runs of nines are the awkward case: 999 / 10 = 99.9 prints as 100 without decimals, so the
    // division saves no digit. Whether a label fits has to be judged on its formatted text.
    const std::pair<double, double> ranges[] = {
        {0, 999.0}, {0, 99999.0}, {0, 999999.0}, {0, 9999999.0}, {0, 99999999.0}, {-99999999.0, 9999999.0},
    };
    for (const auto& [min, max] : ranges) {
        SCOPED_TRACE(min);
        SCOPED_TRACE(max);
        PaintedFigure& figure = MakeFigure();
        TestPainter& painter = figure.painter;
        painter.SetYCells(4);
        painter.SetValueRange(min, max, -1, -1, 1, 0, -1);
        painter.AddFlags(CChartPainter::kTopLabel | CChartPainter::kValueLabels);
        const std::size_t before = Texts().size();
        painter.BeginPaint(&dc);
        painter.DrawPriceAxisRightTexts();
        painter.EndPaint();
        const auto texts = Texts();
        // Guards the loop below, which would pass without checking anything if no label were
        // drawn.
        ASSERT_GT(texts.size(), before);
        for (std::size_t i = before; i < texts.size(); ++i) {
            EXPECT_GE(texts[i].rect.left, 240 + CChartPainter::kRightLabelMargin) << texts[i].text;
        }
    }
}

TEST_F(ChartPainterTest, ReferenceLinesAreDrawnWithTheirValuesOnTheRight) {
    // No chart flags are set, yet DrawGrid still draws the added axis value: 25 lies at 220 - 25 *
    // 2 = 170.
    GetPublicData()->ChartFlags()[0] = 0;
    PaintedFigure& figure = MakeFigure();
    TestPainter& painter = figure.painter;
    painter.SetValueRange(0, 100, -1, -1, 1, 0, -1);
    painter.AddAxisValue(25, FALSE);
    painter.AddAxisValue(0, FALSE);  // the minimum gets no line
    painter.BeginPaint(&dc);
    painter.DrawGrid();
    painter.DrawPriceAxisRightTexts();
    painter.EndPaint();
    EXPECT_EQ(TextStrings(), std::vector<std::string>{"25"});
    EXPECT_EQ(Texts()[0].rect.right, 280);
    EXPECT_EQ(dc.GetPixel(41, 170), ItemColour(19));
    EXPECT_TRUE(HasLine({243, 170}, {240, 170}));
}

TEST_F(ChartPainterTest, ValuesAtRowsAreReadBackFromTheAxis) {
    PaintedFigure& figure = MakeFigure();
    TestPainter& painter = figure.painter;
    painter.SetValueRange(0, 100, -1, -1, 1, 1, -1);
    CString text;
    // Row 70 is 150 of the 200 pixels above the bottom, hence 75.0. At 221, one row outside the
    // plot, the call returns 0 and empties the text.
    EXPECT_EQ(painter.FormatValueAtY(text, 70), 1);
    EXPECT_EQ(text, "75.0");
    EXPECT_EQ(painter.FormatValueAtY(text, 221), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(painter.FormatValueAtY(text, 10), 0);  // above the maximum
    painter.SetValueRange(10, 1000, -1, -1, 1, 0, -1);
    painter.SetAxisKind(CChartPainter::kEqualRatioAxis);
    EXPECT_EQ(painter.FormatValueAtY(text, 120), 1);
    EXPECT_EQ(text, "100");
    // Only the fifth argument changes, from 1 to 0, and the row that just read 100 now yields
    // nothing.
    painter.SetValueRange(10, 1000, -1, -1, 0, 0, -1);
    EXPECT_EQ(painter.FormatValueAtY(text, 120), 0);
}

TEST_F(ChartPainterTest, PaintingFillsAndFramesInTheSettingsColours) {
    ColorItem& frame = *CChartPainter::FindColorItem(21);
    // The item found is part of the shared settings, so it is copied here and written back at the
    // end for the tests that follow.
    const ColorItem savedFrame = frame;
    frame.colour = RGB(1, 2, 3);
    PaintedFigure& figure = MakeFigure();
    TestPainter& painter = figure.painter;
    painter.AddFlags(CChartPainter::kFillBackground | CChartPainter::kBorder);
    // Starting from OPAQUE makes both steps visible: BeginPaint switches to TRANSPARENT and
    // EndPaint restores the mode it found.
    dc.SetBkMode(OPAQUE);
    painter.BeginPaint(&dc);
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    EXPECT_EQ(dc.GetPixel(10, 10), ItemColour(47));
    EXPECT_EQ(dc.GetPixel(0, 100), RGB(1, 2, 3));
    painter.EndPaint();
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    frame = savedFrame;
}

TEST_F(ChartPainterTest, AxesDrawTheFrameAndTextsByTheOwnersLayout) {
    GetPublicData()->ChartFlags()[0] = 0;
    PaintedFigure& figure = MakeFigure();
    TestPainter& painter = figure.painter;
    painter.AddFlags(CChartPainter::kRightTexts | CChartPainter::kBottomTexts | CChartPainter::kTopLabel);
    painter.SetYCells(2);
    painter.SetXCells(1);
    painter.SetValueRange(0, 100, -1, -1, 1, 0, -1);
    painter.SetSecondRange(0, 1, -1, -1, 1, 0, -1);
    painter.BeginPaint(&dc);
    painter.DrawAxes(FALSE);
    painter.EndPaint();
    // A normal figure with a right margin: right side and bottom to the
    // plot area's right edge, the top dotted.
    EXPECT_TRUE(HasLine({240, 0}, {240, 220}));
    EXPECT_TRUE(HasLine({40, 220}, {282, 220}));
    EXPECT_EQ(dc.GetPixel(43, 20), ItemColour(40));
    // Bottom, left and right texts in the axis-text colour.
    EXPECT_EQ(TextStrings(), (std::vector<std::string>{"0", "1", "100", "50", "100", "50"}));
    EXPECT_EQ(Texts()[2].color, ItemColour(24));

    // A compact plain figure has a closed frame and no price texts on the right.
    PaintedFigure& compact = MakeFigure(ChartPainterOwner::kCompactLayout);
    compact.painter.SetFlags(CChartPainter::kPlainAxis);
    compact.painter.BeginPaint(&dc);
    // The first figure's lines are already recorded, so the four sides of the frame show as an
    // increase of four.
    const std::size_t before = Lines().size();
    compact.painter.DrawFrame(FALSE);
    compact.painter.EndPaint();
    EXPECT_EQ(Lines().size(), before + 4);
}

}  // namespace
}  // namespace charttest
