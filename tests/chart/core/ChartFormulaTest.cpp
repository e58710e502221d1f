/*
 * Feeds drawing instructions of a formula line to a chart painter and checks the recorded lines,
 * shapes, texts and images. An Instruction is copied by Fill into the extension of a formula
 * value, which then goes to the painter through Point for a single point or through Line for a
 * whole series. The fixture starts painting in its constructor and ends it in its destructor, so a
 * test that wants another target must end and restart painting itself. Records pile up during a
 * test, which is why many checks compare with an earlier count or take the last record.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <regex>
#include <string>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/core/ValueImagePoint.h"
#include "foundation/AppPath.h"
#include "foundation/ColorItem.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaSeries.h"
#include "formula/FormulaValue.h"
#include "formula/FormulaValueExt.h"
#include "formula/PublicFormulaObjects.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/sys/FileApi.h"
#include "tests/chart/core/ChartPainterFixture.h"
#include "tests/support/ui/SolidImages.h"
#include "widgets/SkinImageApi.h"

namespace charttest {
namespace {

constexpr COLORREF kLineColour = RGB(10, 20, 30);

// A drawing instruction: kind, two parameters, mode, number, values.
struct Instruction {
    // The tests name the fields they set, and designated initializers must follow this order.
    // Fields left out keep their defaults.
    int kind = 0;
    int first = 0;
    int second = 0;
    int mode = 0;
    double number = 0.0;
    std::vector<double> values{};
    const char* text = nullptr;
};

// The first four fields are narrowed to bytes, so they must lie between 0 and 255. Text and values
// are set only when given: an instruction without values leaves the list empty, and some kinds
// draw differently then.
void Fill(FormulaValueExt& ext, const Instruction& from) {
    ext.style = {static_cast<std::uint8_t>(from.kind), static_cast<std::uint8_t>(from.first),
                 static_cast<std::uint8_t>(from.second), static_cast<std::uint8_t>(from.mode)};
    ext.number = from.number;
    if (from.text != nullptr) ext.SetText(from.text);
    if (!from.values.empty()) {
        ext.Sub().Allocate(static_cast<int>(from.values.size()));
        for (std::size_t i = 0; i < from.values.size(); ++i) ext.Sub()[static_cast<int>(i)] = from.values[i];
    }
}

class ChartFormulaTest : public ChartPainterTest {
protected:
    ChartFormulaTest() : painter(MakeFigure().painter) {
        item.colour = kLineColour;
        painter.BeginPaint(&dc);
    }
    ~ChartFormulaTest() override { painter.EndPaint(); }

    // One point instruction at p1 and p2 (index 0, bar width 8); the
    // points as the call left them.
    std::pair<POINT, POINT> Point(const Instruction& from, POINT p1, POINT p2, double value = 0.0,
                                  int index = 0) {
        FormulaValueExt ext;
        Fill(ext, from);
        EXPECT_EQ(painter.DrawFormulaPoint(item, p1, p2, FormulaValue(value), ext, index, 8, {}, {}), -1);
        return {p1, p2};
    }

    // A line of count values whose last point carries the instruction.
    int Line(const Instruction& from, int count, int index) {
        FormulaSeries values;
        values.Allocate(count);
        FormulaValue carrier(1.0);
        // The extension has to exist before Fill writes through it.
        carrier.SetExt(FormulaValueExt::New());
        Fill(*carrier.Ext(), from);
        values.Assign(count - 1, carrier);
        return painter.DrawFormulaLine(item, values, count, index, 100);
    }

    TestPainter& painter;
    ColorItem item;
};

TEST_F(ChartFormulaTest, SticksTakeTheirWidthFromTheBarOrTheSize) {
    struct Case {
        Instruction instruction;
        int left;
        int right;
        bool filled;
    };
    const Case cases[] = {
        {{.kind = 5, .first = 255}, 96, 104, true},  // one bar wide
        {{.kind = 5, .first = 10}, 95, 104, true},   // s = 50: the bar width made odd
        {{.kind = 5, .first = 7, .second = 1, .values = {1}}, 98, 102, false},
        {{.kind = 5}, 100, 100, false},  // no size: a line, nothing to fill
    };
    // Each case gets its own target so that the counts of lines and fills belong to one stick.
    painter.EndPaint();
    for (const Case& c : cases) {
        plat::RecordingDC on{320, 260};
        painter.BeginPaint(&on);
        FormulaValueExt ext;
        Fill(ext, c.instruction);
        POINT p1{100, 60};
        POINT p2{100, 120};
        painter.DrawFormulaPoint(item, p1, p2, FormulaValue(0.0), ext, 0, 8, {}, {});
        const auto lines = on.RecordsOf(plat::DrawOp::Line);
        ASSERT_EQ(lines.size(), 4U);
        // The outline starts at the top left corner and its second line ends at the bottom right,
        // so these two points give both columns. A stick without width still records four lines.
        EXPECT_EQ(CPoint(lines[0].points[0]), CPoint(c.left, 60));
        EXPECT_EQ(CPoint(lines[1].points[1]), CPoint(c.right, 120));
        const auto fills = on.RecordsOf(plat::DrawOp::SolidRect);
        ASSERT_EQ(fills.size(), c.filled ? 1U : 0U);
        if (c.filled) {
            EXPECT_EQ(fills[0].color, kLineColour);
        }
        painter.EndPaint();
    }
    // The destructor ends painting, so the fixture's own target is made current again.
    painter.BeginPaint(&dc);
}

TEST_F(ChartFormulaTest, StraightLinesExtendToTheChartEdges) {
    // A horizontal line extended both ways crosses the whole chart.
    auto [p1, p2] = Point({.kind = 2, .mode = 3}, {100, 100}, {150, 100});
    EXPECT_TRUE(HasLine({100, 100}, {150, 100}));
    // The line is drawn as given and then once more in its extended form. The chart spans columns
    // 40 to 240, and the returned points have moved to those edges.
    EXPECT_TRUE(HasLine({40, 100}, {240, 100}));
    EXPECT_EQ(CPoint(p1), CPoint(40, 100));
    EXPECT_EQ(CPoint(p2), CPoint(240, 100));
    // The handle sits around the original first point, two pixels to each side, and not around the
    // extended end.
    EXPECT_EQ(CRect(dc.RecordsOf(plat::DrawOp::Rectangle)[0].rect), CRect(98, 98, 102, 102));
    // Extended to the right a steep line stops at the chart top.
    std::tie(p1, p2) = Point({.kind = 2, .mode = 2}, {100, 100}, {110, 80});
    // The line climbs 2 rows per column. From row 80 to the top at 20 are 60 rows, so it ends 30
    // columns further, at 140.
    EXPECT_TRUE(HasLine({110, 80}, {140, 20}));
    // A vertical line is not extended.
    const std::size_t drawn = Lines().size();
    Point({.kind = 2, .mode = 3}, {100, 100}, {100, 50});
    EXPECT_EQ(Lines().size(), drawn + 1);
}

TEST_F(ChartFormulaTest, ATextWithABackslashNDrawsTwoLines) {
    // The text holds a backslash and the letter n as two characters, not a line feed.
    Point({.kind = 3, .text = "ab\\ncd"}, {0, 0}, {100, 100});
    ASSERT_EQ(TextStrings(), (std::vector<std::string>{"ab", "cd"}));
    const auto texts = Texts();
    const int h = texts[0].rect.bottom - texts[0].rect.top;
    // The text begins 5 pixels right of the second point. At column 239 that would be 244, past
    // the edge at 240, hence the shift checked at the end.
    EXPECT_EQ(texts[0].rect.left, 105);
    EXPECT_EQ(texts[1].points[0].y - texts[0].points[0].y, h + 1);
    EXPECT_EQ(texts[0].color, kLineColour);
    // Near the right edge the text moves left to end at it.
    Point({.kind = 3, .text = "ab"}, {0, 0}, {239, 100});
    EXPECT_EQ(Texts().back().rect.right, 240);
}

TEST_F(ChartFormulaTest, PolylinePiecesJoinTheirPointsAcrossCalls) {
    // A first parameter of 1 starts a new piece, and 0 joins the point to the one before. The
    // painter remembers that point between calls, so the order counts. Five points in two pieces
    // give three lines, and none links column 80 to 120.
    Point({.kind = 4, .first = 1}, {60, 100}, {});
    Point({.kind = 4}, {70, 90}, {});
    Point({.kind = 4}, {80, 110}, {});
    Point({.kind = 4, .first = 1}, {120, 100}, {});
    Point({.kind = 4}, {130, 100}, {});
    EXPECT_EQ(Lines().size(), 3U);
    EXPECT_TRUE(HasLine({60, 100}, {70, 90}));
    EXPECT_TRUE(HasLine({70, 90}, {80, 110}));
    EXPECT_TRUE(HasLine({120, 100}, {130, 100}));
}

TEST_F(ChartFormulaTest, SlopedLinesStopAtTheChartBorder) {
    // Slope 5 from (100, 100): the bottom (220) is reached at column 124.
    Point({.kind = 10, .number = 5.0}, {100, 100}, {200, 0});
    // The slope counts rows downwards per column: the 120 rows from 100 to 220 take 120 / 5 = 24
    // columns.
    EXPECT_TRUE(HasLine({100, 100}, {124, 220}));
    // Only the first point draws it.
    const std::size_t drawn = Lines().size();
    Point({.kind = 10, .number = 5.0}, {100, 100}, {200, 0}, 0.0, 1);
    EXPECT_EQ(Lines().size(), drawn);
    // A start below the chart ends the walk at the start column.
    Point({.kind = 10, .number = 1.0}, {100, 230}, {150, 0});
    EXPECT_TRUE(HasLine({100, 230}, {100, 230}));
    // Kind 8 limits the end row and mirrors it to the left in mode 1.
    auto [p1, p2] = Point({.kind = 8, .mode = 1, .number = -2.0}, {100, 100}, {150, 0});
    // Over 50 columns the slope of -2 leads to row 0, which is limited to the chart top at 20. The
    // end column 150 is then mirrored around 100 to 50.
    EXPECT_EQ(CPoint(p2), CPoint(50, 20));
    EXPECT_TRUE(HasLine({100, 100}, {50, 20}));
}

TEST_F(ChartFormulaTest, IconsPickTheirImageByTheFirstParameter) {
    GetPublicFormulaObjects().InitSharedObjects(*GetPublicData(), {});
    // The pairs are the parameter and the expected image. The numbers do not run in step, 16 and
    // 17 even share an image, and 0 and 255 are the ends of the byte range.
    const int cases[][2] = {{7, 127}, {16, 118}, {17, 118}, {0, 106}, {255, 107}};
    for (const auto& [k, image] : cases) {
        const auto [p1, p2] = Point({.kind = 1, .first = k}, {0, 0}, {100, 60});
        EXPECT_EQ(CPoint(p2), CPoint(95, 60));
        // Earlier cases stay recorded, so the last image is the one just drawn.
        const auto drawn = dc.RecordsOf(plat::DrawOp::Image).back();
        EXPECT_EQ(drawn.image, image) << k;
        EXPECT_EQ(CPoint(drawn.rect.left, drawn.rect.top), CPoint(95, 60));
    }
    // Points before the line's start draw none.
    const std::size_t drawn = dc.Records().size();
    Point({.kind = 1, .first = 1}, {0, 0}, {100, 60}, 0.0, -1);
    EXPECT_EQ(dc.Records().size(), drawn);
}

TEST_F(ChartFormulaTest, BuyMarksDrawTheLetterALineAndATriangle) {
    Point({.kind = 7, .first = 1, .mode = 1}, {100, 100}, {100, 140});
    ASSERT_EQ(TextStrings(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(Texts()[0].color, ItemColour(9));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(CPoint(lines[0].points[0]), CPoint(88, 100));
    // LOGPEN keeps the pen width in the x part of a point.
    EXPECT_EQ(lines[0].pen.lopnWidth.x, 2);
    EXPECT_EQ(lines[0].pen.lopnColor, RGB(219, 219, 0));
    const auto triangles = dc.RecordsOf(plat::DrawOp::Polygon);
    ASSERT_EQ(triangles.size(), 1U);
    EXPECT_EQ(triangles[0].pen.lopnStyle, static_cast<UINT>(PS_DASHDOT));
    // Another first parameter draws nothing.
    const std::size_t drawn = dc.Records().size();
    Point({.kind = 7, .first = 2, .mode = 1}, {100, 100}, {100, 140});
    EXPECT_EQ(dc.Records().size(), drawn);
}

TEST_F(ChartFormulaTest, AFormulaCandleIsDrawnFromItsFourPrices) {
    // The range of 200 covers the 200 chart rows, so a price p lies at row 220 - p.
    painter.SetValueRange(0, 200, -1, -1, -1, -1, -1);
    // Open 100, high 150, low 50, close 120 at column 100.
    Point({.kind = 11, .values = {100, 150, 50}}, {100, 0}, {0, 0}, 120.0);
    EXPECT_TRUE(HasLine({100, 70}, {100, 170}));
    const auto fill = dc.RecordsOf(plat::DrawOp::FillRect);
    ASSERT_EQ(fill.size(), 1U);
    // The body runs from the close at row 100 to the open at row 120, and the fill starts one
    // pixel inside the outline.
    EXPECT_EQ(CRect(fill[0].rect), CRect(97, 101, 104, 120));
    EXPECT_EQ(fill[0].brush.lbColor, ItemColour(43));
    EXPECT_EQ(Lines()[0].pen.lopnColor, ItemColour(41));
}

TEST_F(ChartFormulaTest, BandsFillToTheBorderOrBetweenTwoLines) {
    Point({.kind = 18, .first = 1, .mode = 2, .values = {static_cast<double>(RGB(1, 2, 3))}}, {60, 100}, {70, 90});
    const auto bands = dc.RecordsOf(plat::DrawOp::Polygon);
    ASSERT_EQ(bands.size(), 1U);
    EXPECT_EQ(bands[0].points.size(), 4U);
    // Mode 2 closes the band at the chart bottom: the third corner lies straight below the second
    // point, at row 220.
    EXPECT_EQ(CPoint(bands[0].points[2]), CPoint(70, 220));
    EXPECT_EQ(bands[0].brush.lbColor, RGB(1, 2, 3));
    // Without values the line's brush fills it.
    FormulaValueExt ext;
    Fill(ext, {.kind = 18, .mode = 3});
    POINT p1{60, 100};
    POINT p2{70, 90};
    // The call is made directly because Point passes empty points for the second line, and mode 3
    // needs them.
    painter.DrawFormulaPoint(item, p1, p2, FormulaValue(0.0), ext, 0, 8, {60, 120}, {70, 130});
    const auto between = dc.RecordsOf(plat::DrawOp::Polygon).back();
    // After the second point comes its partner on the other line. Going back in this order keeps
    // the two sides of the band from crossing.
    EXPECT_EQ(CPoint(between.points[2]), CPoint(70, 130));
    EXPECT_EQ(between.brush.lbColor, kLineColour);
}

TEST_F(ChartFormulaTest, WholeLineInstructionsAnswerWhetherThePointsAreDrawn) {
    // An answer of 0 leaves the points still to be drawn one by one; 1 means that nothing remains
    // to be done for them.
    EXPECT_EQ(Line({.kind = 2}, 3, 2), 0);   // a point instruction
    EXPECT_EQ(Line({.kind = 13}, 3, 2), 1);
    EXPECT_EQ(painter.DrawFormulaLine(item, FormulaSeries(), 3, 2, 100), 1);  // no values
    // A histogram from the right border: 200 / 3 pixels for the maximum.
    EXPECT_EQ(Line({.kind = 9, .first = 1, .number = 4.0, .values = {4, 2}}, 3, 0), 1);
    // The whole part of 200 / 3 is 66, so the maximum 4 reaches from 240 to 174. The value 2 gets
    // half, 33 pixels, and ends at 207. Each value takes one row, counted from the chart top.
    EXPECT_TRUE(HasLine({240, 20}, {174, 20}));
    EXPECT_TRUE(HasLine({240, 21}, {207, 21}));
    // A gradient only at the last point.
    EXPECT_EQ(Line({.kind = 14, .values = {255, 0, 0}}, 3, 1), 1);
    // The two lines are those of the histogram, so the gradient drew nothing at point 1 of 3. At
    // the last point it adds 200 lines, as many as the chart has pixels across.
    EXPECT_TRUE(dc.RecordsOf(plat::DrawOp::Line).size() == 2U);
    Line({.kind = 14, .values = {255, 0, 0}}, 3, 2);
    EXPECT_EQ(Lines().size(), 2U + 200U);
}

TEST_F(ChartFormulaTest, TheOrderSizeStatisticShowsSharesOnlyForNonZeroValues) {
    const auto percentages = [this] {
        std::vector<std::string> found;
        for (const std::string& text : TextStrings()) {
            // The whole text must be digits and a percent sign, so captions and legends are not
            // picked up.
            if (std::regex_match(text, std::regex("[0-9]+%"))) found.push_back(text);
        }
        return found;
    };
    // Values without an extension draw no bars; with all values 0 no
    // share is shown.
    Line({.kind = 19, .values = {0, 0, 0, 0, 0, 0}}, 2, 1);
    EXPECT_TRUE(percentages().empty());
    EXPECT_EQ(TextStrings().size(), 3U + 6U);  // captions and legends

    FormulaSeries values;
    values.Allocate(1);
    FormulaValue carrier(1.0);
    carrier.SetExt(FormulaValueExt::New());
    Fill(*carrier.Ext(), {.kind = 19, .values = {1, 3, 0, 0, 2, 2}});
    for (int i = 0; i < 6; ++i) {
        // Each of the six values gets an extension whose number is its colour. That extension
        // makes its bar appear, in contrast to the plain values of the first call.
        FormulaValue coloured(carrier.Ext()->Sub()[i]);
        coloured.SetExt(FormulaValueExt::New());
        coloured.Ext()->number = RGB(0, 0, 100 + i);
        carrier.Ext()->Sub().Assign(i, coloured);
    }
    values.Assign(0, carrier);
    painter.DrawFormulaLine(item, values, 1, 0, 100);
    // Shares are worked out within pairs: 1 and 3 give 25% and 75%, 2 and 2 give 50% each. The
    // pair of zeros has no total to divide by and shows nothing.
    EXPECT_EQ(percentages(), (std::vector<std::string>{"25%", "75%", "50%", "50%"}));
}

TEST_F(ChartFormulaTest, ValueImagesArePlacedByBothRanges) {
    GetPublicFormulaObjects().InitSharedObjects(*GetPublicData(), {});
    // A value range of 0.00001 counts as 1.
    painter.SetValueRange(5.0, 5.00001, -1, -1, -1, -1, -1);
    painter.SetSecondRange(0.0, 10.0, -1, -1, -1, -1, -1);
    const double invalid = kFormulaInvalid;
    // The first number is placed on the second range and gives the row, the second on the value
    // range and gives the column. The invalid entry is skipped.
    const ValueImagePoint points[] = {{5.0, 5.5, 24}, {invalid, 5.5, 22}, {10.0, 100.0, 22}};
    painter.DrawValueImages(points, 0, 3, item);
    const auto images = dc.RecordsOf(plat::DrawOp::Image);
    ASSERT_EQ(images.size(), 2U);
    EXPECT_EQ(images[0].image, 24);
    // With the range counted as 1, 5.5 lies halfway across at column 140, and 5.0 of 10 lies at
    // row 120. The image is centred there, 8 pixels back each way.
    EXPECT_EQ(CPoint(images[0].rect.left, images[0].rect.top), CPoint(132, 112));
    // Kept inside the chart.
    EXPECT_EQ(CPoint(images[1].rect.left, images[1].rect.top), CPoint(224, 12));
    painter.DrawValueImages(points, -1, 3, item);
    // A negative start or a count of zero draws nothing, so the number of images stays at two.
    painter.DrawValueImages(points, 0, 0, item);
    EXPECT_EQ(dc.RecordsOf(plat::DrawOp::Image).size(), 2U);
}

TEST_F(ChartFormulaTest, BitmapFilesComeFromTheFaceFolders) {
    const CString folder = GetFaceFolder(3) + "images\\";
    // The bitmap goes into a real folder on disk, which has to exist before the file is written;
    // the file is deleted at the end.
    CreateFolderPath(folder, TRUE);
    ASSERT_TRUE(testsupport::WriteSolidBitmap((folder + "2.bmp").GetString(), 6, 4, RGB(200, 0, 0)));
    EXPECT_TRUE(CChartPainter::DrawNumberedBitmap(&dc, 100, 50, 2, 3, 0));
    EXPECT_TRUE(CChartPainter::DrawNumberedBitmap(&dc, 100, 50, 2, 3, (10 << 16) | 1));
    // Number 9 has no file in this folder: the call answers FALSE and records no blit.
    EXPECT_FALSE(CChartPainter::DrawNumberedBitmap(&dc, 100, 50, 9, 3, 0));
    const auto blits = dc.RecordsOf(plat::DrawOp::Blit);
    ASSERT_EQ(blits.size(), 2U);
    EXPECT_EQ(CRect(blits[0].rect), CRect(100, 50, 106, 54));
    // Widened by 10 and centred on x.
    EXPECT_EQ(CRect(blits[1].rect), CRect(92, 50, 108, 54));
    DeleteFile(folder + "2.bmp");
}

}  // namespace
}  // namespace charttest
